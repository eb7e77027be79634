/*
 * Checks how the owner of recorded face orientations corrects a shell from its records. LooseCube
 * puts the six cube faces, all with orientation 1, in the only shell of a new body. A test then
 * turns faces over or adds one that cannot be valid, usually recording it with the owner, and
 * calls Correct. The outcome is read from the returned flag, the reported byte, the orientations
 * left in the shell and the engine's list of unsuccessful objects.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "KelBody.h"
#include "KelFace.h"
#include "KelListPtrs.h"
#include "KelM2TuvEngineReports.h"
#include "KelM2TuvInvertedFaces.h"
#include "KelM2TuvTestObjects.h"
#include "KelM2TuvTuvChecker.h"
#include "KelM2TuvVars.h"
#include "KelShell.h"
#include "KelTopExport.h"
#include "KelM2TuvEngineTestBench.h"

namespace {

// The M shell's implementation object, which answers the M face of one host face.
class ShellOwner : public KelM2TuvTestMigrObject {
 public:
  ShellOwner(KelM2TuvEngine* engine, KelMMMObject* mobject) : KelM2TuvTestMigrObject(engine, mobject, 10, 0) {}
  // Answers null for a face other than fatherFace; the pair stays null unless a test sets it.
  KelM2TuvMigrObject* GetFatherOf(KelFace* face) override { return face == fatherFace ? father : nullptr; }
  KelFace* fatherFace = nullptr;
  KelM2TuvMigrObject* father = nullptr;
};

// The host cube's faces in one loose shell of a body of their own, as the virtual faces put
// them, with the faces turned over that the test asks for, each recorded as it went in.
struct LooseCube {
  // The bench comes first because members are initialised in declaration order: body, shell and
  // owner are all made from it, and it is destroyed after the owner.
  KelM2TuvCubeBench bench;
  KelBody* body = KelBody::Create(bench.cube.factory);
  KelShell* shell = body->CreateShell(3);
  KelM2TuvTestMObject mshell{KelMMMShellType};
  ShellOwner owner{bench.engine.get(), &mshell};

  LooseCube() {
    for (KelFace* face : bench.cube.faces) shell->AddFace(face, 1);
    body->AddDomain(shell, 3);
  }
  KelFace* Face(int i) const { return bench.cube.faces[static_cast<size_t>(i)]; }
  // The shell gets the face back with orientation -1. Passing false for recorded makes a fault
  // that the owner has no record of.
  void Turn(int i, bool recorded = true) {
    shell->RemoveFace(Face(i));
    shell->AddFace(Face(i), -1);
    if (recorded) owner.AddInvertedFaceTuv(Face(i), -1);
  }
  // A face with no loop, wrong in both orientations, put in the shell and recorded.
  KelFace* AddHopelessFace() {
    KelFace* face = body->CreateFace();
    face->SetSurface(bench.cube.planes[0], 1);
    shell->AddFace(face, 1);
    owner.AddInvertedFaceTuv(face, 1);
    return face;
  }
  bool Correct(unsigned char& reported) { return owner.CheckAndUpdateInvertedFacesTuv(body, reported); }
  // Two separate checks must agree: the checker finds no error and the exported body is valid.
  bool IsValid() const { return KelM2TuvTuvChecker::StaticCheckTuv(body, nullptr) == 0 && KelTopExport(body).IsValid(); }
};

TEST(KelM2TuvInvertedFaces, TheShellTakesWhatWasFoundValid) {
  struct Case {
    const char* name;
    int turned[2];  // faces turned over and recorded, -1 for none
  };
  // Faces 0 and 2 share the cube's edge between vertices 0 and 1, which makes the second case one
  // of neighbours.
  const Case cases[] = {
      {"TurnedFace", {1, -1}},
      // Neither is valid alone against the other: the first is turned back with its recorded
      // neighbour, and both are kept so.
      {"TwoAdjacentTurnedFaces", {0, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LooseCube cube;
    for (int i : c.turned)
      if (i >= 0) cube.Turn(i);
    // Without a fault to start from, the success expected below would prove nothing.
    ASSERT_FALSE(cube.IsValid());
    unsigned char reported = 0;
    EXPECT_TRUE(cube.Correct(reported));
    EXPECT_EQ(reported, 0);
    for (int i : c.turned) {
      if (i < 0) continue;
      EXPECT_EQ(cube.shell->GetFaceOrientation(cube.Face(i)), 1) << i;
    }
    EXPECT_EQ(cube.shell->GetNbFaces(), 6);
    EXPECT_TRUE(cube.IsValid());
  }
}

TEST(KelM2TuvInvertedFaces, AFaceValidAsRecordedStaysAsItIs) {
  LooseCube cube;
  // The recorded orientation, 1, is the one the face already has in the shell, so there is a
  // record but nothing to turn.
  cube.owner.AddInvertedFaceTuv(cube.Face(4), 1);
  KelListPtrKelFace faces;
  KelRawCollint orientations;
  EXPECT_EQ(cube.owner.GetInvertedFacesTuv(faces, orientations), 1);
  unsigned char reported = 0;
  EXPECT_TRUE(cube.Correct(reported));
  EXPECT_EQ(cube.shell->GetFaceOrientation(cube.Face(4)), 1);
}

TEST(KelM2TuvInvertedFaces, AFaceThatCannotBeFixedStaysInTheShellInCommercialMode) {
  LooseCube cube;
  KelFace* hopeless = cube.AddHopelessFace();
  unsigned char reported = 0;
  EXPECT_FALSE(cube.Correct(reported));
  EXPECT_EQ(reported, 0);
  // An orientation of 0 would mean that the shell no longer holds the face.
  EXPECT_NE(cube.shell->GetFaceOrientation(hopeless), 0);
  EXPECT_EQ(cube.bench.engine->HasUnsuccessfullObjectsLocal(), 0);
}

TEST(KelM2TuvInvertedFaces, AFaceThatCannotBeFixedIsRemovedAndReportedWhenTheBodyIsThenValid) {
  // With the mode at 0 the face may be taken out of the shell, unlike in the test above.
  setenv("KelM2TuvTuv_CommercialMode", "0", 1);
  LooseCube cube;
  KelFace* hopeless = cube.AddHopelessFace();
  KelM2TuvTestMObject mface(KelMMMFaceType);
  KelM2TuvTestMigrObject father(cube.bench.engine.get(), &mface, 7, 0);
  // Links the face to father, the object that the engine's report must name.
  cube.owner.fatherFace = hopeless;
  cube.owner.father = &father;
  unsigned char reported = 0;
  // The answer is false even though the body ends up valid, since a face was given up; the
  // reported byte tells this case from a plain failure.
  EXPECT_FALSE(cube.Correct(reported));
  EXPECT_EQ(reported, 1);
  EXPECT_EQ(cube.shell->GetFaceOrientation(hopeless), 0);
  EXPECT_TRUE(cube.IsValid());
  const KelM2TuvEngineReports reports(*cube.bench.engine);
  ASSERT_EQ(reports.unsuccessful.size(), 1u);
  EXPECT_EQ(reports.unsuccessful[0].object, &father);
  ASSERT_NE(reports.unsuccessful[0].error, nullptr);
  EXPECT_STREQ(reports.unsuccessful[0].error->GetMsgId(), "MisOrientedFaceERR_403");
}

TEST(KelM2TuvInvertedFaces, NoFaceIsLostWhenRemovingItDoesNotMakeTheBodyValid) {
  setenv("KelM2TuvTuv_CommercialMode", "0", 1);
  LooseCube cube;
  KelFace* hopeless = cube.AddHopelessFace();
  // Recorded twice, put back once.
  cube.owner.AddInvertedFaceTuv(hopeless, 1);
  // A fault the record knows nothing of.
  cube.Turn(3, false);
  unsigned char reported = 0;
  // Face 3 stays turned over, so the body is invalid even without the hopeless face. Removing that
  // face gains nothing, and it must be back with its orientation 1.
  EXPECT_FALSE(cube.Correct(reported));
  EXPECT_EQ(reported, 0);
  EXPECT_EQ(cube.shell->GetFaceOrientation(hopeless), 1);
  // Six cube faces and the hopeless one, which counts once despite its two records.
  EXPECT_EQ(cube.shell->GetNbFaces(), 7);
  EXPECT_EQ(cube.bench.engine->HasUnsuccessfullObjectsLocal(), 0);
}

TEST(KelM2TuvInvertedFaces, OnlyTheSingleShellOfAShellOwnerIsLookedAt) {
  {
    LooseCube cube;
    cube.Turn(1);
    // A second shell in the body is enough to stop the correction, and face 1 keeps its -1.
    cube.body->AddDomain(cube.bench.cube.body->CreateShell(3), 3);
    unsigned char reported = 0;
    EXPECT_FALSE(cube.Correct(reported));
    EXPECT_EQ(cube.shell->GetFaceOrientation(cube.Face(1)), -1);
  }
  {
    LooseCube cube;
    KelM2TuvTestMObject mface(KelMMMFaceType);
    KelM2TuvTestMigrObject owner(cube.bench.engine.get(), &mface, 7, 0);
    // The record goes to the face's owner below, not to the cube's shell owner.
    cube.Turn(1, false);
    owner.AddInvertedFaceTuv(cube.Face(1), -1);
    unsigned char reported = 0;
    EXPECT_FALSE(owner.CheckAndUpdateInvertedFacesTuv(cube.body, reported));
    EXPECT_EQ(cube.shell->GetFaceOrientation(cube.Face(1)), -1);
    // With this variable at 1 an owner that is not a shell is accepted too. The second call works
    // from the same record, so the refused call must have left it in place.
    KelM2TuvVars::KelM2TuvOrientFaceInShell2 = 1;
    EXPECT_TRUE(owner.CheckAndUpdateInvertedFacesTuv(cube.body, reported));
    EXPECT_EQ(cube.shell->GetFaceOrientation(cube.Face(1)), 1);
  }
}

}  // namespace
