#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "KelM2TuvEngine.h"
#include "KelM2TuvHostCellsBench.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvPatch.h"
#include "KelM2TuvShell.h"
#include "KelM2TuvTraceCapture.h"
#include "KelM2TuvVContour.h"
#include "KelM2TuvVFace.h"
#include "KelM2TuvVars.h"
#include "KelNurbsGridFixture.h"
#include "KelRawCollVal.h"
#include "KelTopExport.h"
#include "KelTestWorkFolder.h"

namespace {

using Points = std::vector<KelSurParam>;
const Points kSquare = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
const Points kClockwise = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
// Holes run clockwise, as the inner loops of a face of orientation +1.
const Points kHole1 = {{0.1, 0.1}, {0.1, 0.4}, {0.4, 0.4}, {0.4, 0.1}};
const Points kHole2 = {{0.6, 0.6}, {0.6, 0.9}, {0.9, 0.9}, {0.9, 0.6}};
// Flat: a triangle along one line, and a loop there and back.
const Points kFlatTriangle = {{0, 0}, {1, 0}, {2, 0}};
const Points kThereAndBack = {{0, 0}, {1, 0}};

// An M face of two in its M shell (so that the integrated check reads loop senses), with one
// virtual face on a patch of the plane (or of the surface given), and host faces of the
// plane made by hand in the engine's working body, each handed to contours of the virtual face.
struct AddFaces {
  KelM2TuvHostCellsBench b;
  KelM2TuvFace* face = b.Face();
  KelM2TuvFace* sibling = b.Face();
  std::unique_ptr<KelM2TuvShell> mshell{new KelM2TuvShell(b.engine, nullptr, 0)};
  std::unique_ptr<KelM2TuvPatch> patch;
  unsigned char full = 0;
  KelM2TuvVFace* vface = nullptr;
  KelM2TuvObjects* contours = new KelM2TuvObjects;
  KelShell* shell = b.working->CreateShell(3);

  explicit AddFaces(int orientation = 1, KelSurface* surface = nullptr) {
    mshell->AddFace(face, orientation);
    mshell->AddFace(sibling, 1);
    face->SetFatherShell(mshell.get());
    patch.reset(new KelM2TuvPatch(b.engine, surface ? surface : b.plane, 0, 0, nullptr));
    vface = new KelM2TuvVFace(b.engine, face, patch.get(), 1, full);
    vface->SetContours(contours);
    b.working->AddDomain(shell, 3);
  }
  ~AddFaces() { delete vface; }

  std::vector<std::pair<KelM2TuvVEdge*, int>> Polygon(const Points& p) {
    std::vector<KelVertex*> vertices;
    for (const KelSurParam& q : p) vertices.push_back(b.Vertex(q.GetParamU(), q.GetParamV()));
    std::vector<std::pair<KelM2TuvVEdge*, int>> uses;
    const size_t n = p.size();
    for (size_t i = 0; i < n; ++i)
      uses.push_back({b.Side(p[i], p[(i + 1) % n], vertices[i], vertices[(i + 1) % n]), 1});
    return uses;
  }
  // With open, the outer loop lacks its closing side.
  KelFace* Face(const Points& outer, const std::vector<Points>& holes = {}, bool open = false) {
    auto uses = Polygon(outer);
    if (open) uses.pop_back();
    KelFace* host = b.HostFace(uses);
    for (const Points& hole : holes) b.AddLoop(host, Polygon(hole), -1);
    return host;
  }
  KelM2TuvVContour* Contour(KelFace* host) {
    auto* contour = new KelM2TuvVContour(vface, nullptr);
    contour->SetKelFace(host);
    contours->Append(contour);
    return contour;
  }
  int Inverted(KelM2TuvMigrObject* target) {
    KelListPtrKelFace faces;
    KelRawCollint orientations;
    return target->GetInvertedFacesTuv(faces, orientations);
  }
  bool ToSolve(KelM2TuvMigrObject* target) {
    KelM2TuvObjects* objects = nullptr;
    b.engine->GetMObjectsWithProblemToSolve(objects);
    return objects && objects->Locate(target) > 0;
  }
  // The error trace of what AddFacesIn threw (which holds the caller's text), "" when
  // nothing was thrown. The debug saves go to a directory of the test's own.
  std::string Run(KelShell* into, KelM2TuvShell* m, std::string* key = nullptr) {
    setenv("KEL_DEBUG_DIR", KelTestWorkFolder().c_str(), 1);
    KelM2TuvTraceCapture capture;
    KelError* error = GevTkCompatCtx([&] { vface->AddFacesIn(into, m); });
    if (!error) return "";
    if (key) *key = error->GetMsgId() ? error->GetMsgId() : "";
    error->Flush();
    return capture.err;
  }
};

double OuterArea(KelFace* face) { return face->GetLoop(1)->GetSignedArea(); }

TEST(KelM2TuvVFaceAddFaces, AFaceSharedByAnOuterContourAndItsTwoHolesIsAddedOnce) {
  AddFaces t;
  KelFace* host = t.Face(kSquare, {kHole1, kHole2});
  for (int i = 0; i < 3; ++i) t.Contour(host);
  EXPECT_EQ(t.Run(t.shell, t.mshell.get()), "");
  ASSERT_EQ(t.shell->GetNbFaces(), 1);
  EXPECT_EQ(t.shell->GetFace(1), host);
  EXPECT_EQ(t.Inverted(t.mshell.get()), 0);
  KelTopExport exported(t.shell);
  EXPECT_TRUE(exported.IsValid()) << exported.GetFaults();
}

// A second call into the same shell (as the join's rescue makes for the face it made beside the
// others of its virtual face) leaves the faces the shell holds as they are: none is checked,
// inverted, recorded or used twice.
TEST(KelM2TuvVFaceAddFaces, AFaceTheShellAlreadyHoldsIsNotAddedAgain) {
  AddFaces t(-1);
  KelFace* host = t.Face(kClockwise);
  t.Contour(host);
  EXPECT_EQ(t.Run(t.shell, t.mshell.get()), "");
  EXPECT_EQ(t.Run(t.shell, t.mshell.get()), "");
  EXPECT_EQ(t.shell->GetNbFaces(), 1);
  EXPECT_GT(OuterArea(host), 0);
  EXPECT_EQ(t.Inverted(t.mshell.get()), 1);
  KelTopExport exported(t.shell);
  EXPECT_TRUE(exported.IsValid()) << exported.GetFaults();
}

TEST(KelM2TuvVFaceAddFaces, AValidFaceTakesTheMFaceOrientationInTheMShellOr1WithoutOne) {
  for (int orientation : {1, -1}) {
    AddFaces t(orientation);
    KelFace* host = t.Face(kSquare);
    t.Contour(host);
    EXPECT_EQ(t.Run(t.shell, t.mshell.get()), "");
    EXPECT_EQ(t.shell->GetFaceOrientation(host), orientation);
    KelShell* other = t.b.working->CreateShell(3);
    EXPECT_EQ(t.Run(other, nullptr), "");
    EXPECT_EQ(other->GetFaceOrientation(host), 1);
    // Added again on a second call, into no shell at all without harm.
    EXPECT_EQ(t.Run(nullptr, nullptr), "");
    EXPECT_EQ(t.Inverted(t.mshell.get()), 0);
  }
}

TEST(KelM2TuvVFaceAddFaces, AnOuterLoopRunningClockwiseIsInvertedAndRecordedOnTheMShell) {
  AddFaces t(-1);
  KelFace* host = t.Face(kClockwise);
  t.Contour(host);
  ASSERT_LT(OuterArea(host), 0);
  EXPECT_EQ(t.Run(t.shell, t.mshell.get()), "");
  EXPECT_GT(OuterArea(host), 0);
  EXPECT_EQ(t.shell->GetFaceOrientation(host), -1);
  KelListPtrKelFace faces;
  KelRawCollint orientations;
  ASSERT_EQ(t.mshell->GetInvertedFacesTuv(faces, orientations), 1);
  EXPECT_EQ(faces[1], host);
  EXPECT_EQ(orientations[1], -1);
  EXPECT_TRUE(t.ToSolve(t.mshell.get()));
  EXPECT_FALSE(t.ToSolve(t.face));
}

TEST(KelM2TuvVFaceAddFaces, WithoutMShellTheInvertedFaceIsRecordedOnTheMFace) {
  AddFaces t;
  KelFace* host = t.Face(kClockwise);
  t.Contour(host);
  EXPECT_EQ(t.Run(t.shell, nullptr), "");
  EXPECT_EQ(t.Inverted(t.face), 1);
  EXPECT_TRUE(t.ToSolve(t.face));
}

// A face whose outer loop runs the right way but fails (it lacks its closing side): the
// inversion is tried all the same, does not help, and in the internal mode is undone.
TEST(KelM2TuvVFaceAddFaces, AFailingFaceOfPositiveAreaIsInvertedThenPutBackInTheInternalMode) {
  AddFaces t;
  KelFace* host = t.Face(kSquare, {}, true);
  t.Contour(host);
  ASSERT_NE(t.vface->VFA_Check_VCO_CFA(nullptr, host), 0);
  EXPECT_EQ(t.Run(t.shell, t.mshell.get()), "");
  EXPECT_GT(OuterArea(host), 0);
  EXPECT_EQ(t.shell->GetNbFaces(), 1);
  EXPECT_EQ(t.Inverted(t.mshell.get()), 0);
}

TEST(KelM2TuvVFaceAddFaces, NoForceInversionInTheInternalModeAddsTheFaceUnchanged) {
  setenv("KelM2Tuv_NoForceInversion", "1", 1);
  AddFaces t;
  KelFace* host = t.Face(kSquare, {}, true);
  KelLoop* outer = host->GetLoop(1);
  KelEdge* first = outer->GetEdge(1);
  t.Contour(host);
  EXPECT_EQ(t.Run(t.shell, t.mshell.get()), "");
  EXPECT_EQ(outer->GetEdge(1), first);
  EXPECT_EQ(t.shell->GetNbFaces(), 1);
  EXPECT_EQ(t.Inverted(t.mshell.get()), 0);
}

TEST(KelM2TuvVFaceAddFaces, OutOfTheInternalModeAFailedInversionIsAnErrorOfPass2) {
  setenv("KelM2TuvTuv_CommercialMode", "0", 1);
  AddFaces t;
  KelFace* host = t.Face(kSquare, {}, true);
  KelM2TuvVContour* contour = t.Contour(host);
  std::string key;
  const std::string text = t.Run(t.shell, t.mshell.get(), &key);
  EXPECT_EQ(key, "InvalidDomainERR_410");
  EXPECT_EQ(t.shell->GetNbFaces(), 0);
  EXPECT_EQ(contour->GetKelFace(), host);
  // The outer loop stays inverted, and the text carries what its check answers.
  EXPECT_LT(OuterArea(host), 0);
  const int value = t.vface->VFA_Check_VCO_CFA(nullptr, host);
  EXPECT_NE(value, 0);
  EXPECT_TRUE(Has(text, "KelM2TuvVFace::AddFacesIn : KelFace_check_failed : pass 2 : " + std::to_string(value))) << text;
}

TEST(KelM2TuvVFaceAddFaces, InvertedFacesMode2RefusesAnyFailingFace) {
  KelM2TuvVars::KelM2TuvInvertedFaces = 2;
  AddFaces t;
  KelFace* host = t.Face(kClockwise);
  KelM2TuvVContour* contour = t.Contour(host);
  std::string key;
  const std::string text = t.Run(t.shell, t.mshell.get(), &key);
  EXPECT_EQ(key, "InvalidDomainERR_410");
  EXPECT_TRUE(Has(text, "KelFace_check_failed_mode_no_rattrap : pass 1 : 1")) << text;
  EXPECT_EQ(contour->GetKelFace(), nullptr);
  EXPECT_EQ(t.shell->GetNbFaces(), 0);
}

TEST(KelM2TuvVFaceAddFaces, AreaLoop2RejectsAZeroAreaFaceOfASingleContourOnly) {
  KelM2TuvVars::KelM2Tuvarealoop = 2;
  {
    AddFaces t;
    KelFace* host = t.Face(kThereAndBack);
    t.Contour(host);
    ASSERT_EQ(OuterArea(host), 0.0);
    EXPECT_EQ(t.Run(t.shell, t.mshell.get()), "");
    EXPECT_EQ(t.shell->GetNbFaces(), 0);
  }
  {
    // Two contours: the face goes on to the rescue, whose inversion cannot help, and is added.
    AddFaces t;
    KelFace* host = t.Face(kThereAndBack);
    t.Contour(host);
    t.Contour(t.Face(kSquare));
    EXPECT_EQ(t.Run(t.shell, t.mshell.get()), "");
    EXPECT_EQ(t.shell->GetFaceOrientation(host), 1);
  }
}

TEST(KelM2TuvVFaceAddFaces, ANullAreaTriangleOnANurbsPatchIsAnErrorOfPass1) {
  for (bool nurbs : {true, false}) {
    SCOPED_TRACE(nurbs);
    KelM2TuvHostCellsBench probe;  // only for its factory's NURBS pieces
    KelNurbsGrid grid(probe.factory, 1, 1);
    AddFaces t(1, nurbs ? grid.pieces[1] : nullptr);
    KelFace* host = t.Face(kFlatTriangle);
    t.Contour(host);
    ASSERT_EQ(t.vface->VFA_Check_VCO_CFA(nullptr, host), 2);
    std::string key;
    const std::string text = t.Run(t.shell, t.mshell.get(), &key);
    if (nurbs) {
      EXPECT_EQ(key, "InvalidDomainERR_410");
      EXPECT_TRUE(Has(text, "KelM2TuvVFace::AddFacesIn : KelFace_check_failed : pass 1 : 2")) << text;
      EXPECT_EQ(t.shell->GetNbFaces(), 0);
    } else {
      EXPECT_EQ(text, "");
      EXPECT_EQ(t.shell->GetNbFaces(), 1);
    }
  }
}

TEST(KelM2TuvVFaceAddFaces, AContourWithoutFaceMustBeDegenerateOrConfused) {
  AddFaces t;
  t.Contour(t.Face(kSquare));
  t.Contour(nullptr);
  std::string key;
  const std::string text = t.Run(t.shell, t.mshell.get(), &key);
  EXPECT_EQ(key, "MiscErrorERR_300");
  EXPECT_TRUE(Has(text, "VCO_not_degenerated_and_without_KelFace")) << text;
  // The faces before stay in the shell.
  EXPECT_EQ(t.shell->GetNbFaces(), 1);
}

}  // namespace

// The square [0, 2] x [0, 2] of the plane on a 2 x 2 grid of patches, one virtual face of the
// M face on each with the host face made on its contour: the four faces share their inner
// edges and the middle vertex, each added by its own virtual face into one target shell, which
// the validity check accepts whole.
TEST(KelM2TuvVFaceAddFaces, TheFourFacesOfATwoByTwoGridMakeOneValidShell) {
  KelM2TuvHostCellsBench b;
  KelM2TuvFace* face = b.Face();
  KelM2TuvFace* sibling = b.Face();
  KelM2TuvShell mshell(b.engine, nullptr, 0);
  mshell.AddFace(face, 1);
  mshell.AddFace(sibling, 1);
  face->SetFatherShell(&mshell);
  KelShell* shell = b.working->CreateShell(3);
  b.working->AddDomain(shell, 3);
  // The 3 x 3 nodes, the edges along u (row j, from node i to i + 1) and along v (column i,
  // from node j to j + 1), each made once.
  KelVertex* node[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) node[i][j] = b.Vertex(i, j);
  auto along = [&](int i, int j, int di, int dj) {
    return b.Side(KelSurParam(i, j), KelSurParam(i + di, j + dj), node[i][j], node[i + di][j + dj]);
  };
  KelM2TuvVEdge* alongU[2][3];
  KelM2TuvVEdge* alongV[3][2];
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 3; ++j) alongU[i][j] = along(i, j, 1, 0);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 2; ++j) alongV[i][j] = along(i, j, 0, 1);
  std::vector<std::unique_ptr<KelM2TuvPatch>> patches;
  std::vector<std::unique_ptr<KelM2TuvVFace>> vfaces;
  std::vector<KelFace*> hosts;
  unsigned char full = 0;
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j) {
      patches.push_back(std::make_unique<KelM2TuvPatch>(b.engine, b.plane, i, j, nullptr));
      vfaces.push_back(std::make_unique<KelM2TuvVFace>(b.engine, face, patches.back().get(), 1, full));
      auto* contours = new KelM2TuvObjects;
      vfaces.back()->SetContours(contours);
      // Counterclockwise: along u below, along v on the right, back along u above and v on the left.
      KelFace* host = b.HostFace(
          {{alongU[i][j], 1}, {alongV[i + 1][j], 1}, {alongU[i][j + 1], -1}, {alongV[i][j], -1}});
      hosts.push_back(host);
      auto* contour = new KelM2TuvVContour(vfaces.back().get(), nullptr);
      contour->SetKelFace(host);
      contours->Append(contour);
    }
  for (auto& vface : vfaces) {
    KelError* error = GevTkCompatCtx([&] { vface->AddFacesIn(shell, &mshell); });
    if (error) {
      ADD_FAILURE() << error->GetMsgId();
      error->Flush();
    }
  }
  ASSERT_EQ(shell->GetNbFaces(), 4);
  for (KelFace* host : hosts) EXPECT_EQ(shell->GetFaceOrientation(host), 1);
  KelListPtrKelFace inverted;
  KelRawCollint orientations;
  EXPECT_EQ(mshell.GetInvertedFacesTuv(inverted, orientations), 0);
  KelTopExport exported(shell);
  EXPECT_TRUE(exported.IsValid()) << exported.GetFaults();
  EXPECT_EQ(exported.GetNbFaces(), 4);
  EXPECT_EQ(exported.GetNbEdges(), 12);
  EXPECT_EQ(exported.GetNbVertices(), 9);
  EXPECT_NEAR(exported.GetArea(), 4.0, 1e-9);
  vfaces.clear();
  face->SetFatherShell(nullptr);
}
