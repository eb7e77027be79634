/*
 * Drives KelM2TuvShell::Make over the first faces of a cube and checks how errors at one face,
 * edge or level spread to the rest. LoopShell joins a real shell to scripted services: the shell
 * calls the services, these record each call and then run the hook the test installed, and the
 * hook may throw. Hooks and switches must be set before Make, since it runs the levels in one
 * call. The tests then read the records: levels run, reports, warnings, progress steps and
 * remaining faces.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "GevTkCompatCtx.h"
#include "KelBody.h"
#include "KelCubeModel.h"
#include "KelFace.h"
#include "KelGeoFactory.h"
#include "KelM2TuvCatalogKeys.h"
#include "KelM2TuvEngine.h"
#include "KelM2TuvInternalError.h"
#include "KelM2TuvShellTestFaces.h"
#include "KelM2TuvSwitchSnapshot.h"
#include "KelM2TuvVars.h"
#include "KelShell.h"

namespace {

[[noreturn]] void ThrowInput(const char* key) { KelThrow(new KelM2TuvInputError(key), __FILE__, __LINE__); }
[[noreturn]] void ThrowLowMemory() {
  KelThrow(new KelM2TuvInternalError(KelM2TuvKeyLowMemory310, KelM2TuvCatalogError), __FILE__, __LINE__);
}

// A shell of the first n faces of the cube over the face double, made into a host shell of a
// body: level 7 of each face adds one host face to the target shell, after what the case
// makes the face's level do.
struct LoopShell {
  // Initialisers run in this order: faces and shell take the engine's address, and target needs
  // body, which needs factory. Destruction runs backwards, so the shell goes before the services
  // and face objects it points to.
  KelM2TuvEngine engine;
  KelM2TuvShellTestFaces faces{&engine};
  KelM2TuvShell shell{&engine, nullptr, 0};
  KelGeoFactory* factory = new KelGeoFactory();
  KelBody* body = KelBody::Create(factory);
  KelShell* target = body->CreateShell();
  // Left empty, no level fails. Otherwise it is called on entry to each level of each face, and a
  // throw from it is that level's failure.
  std::function<void(int face, int level)> level;

  explicit LoopShell(int n) {
    // Model face f gets index f in the double, so the indexes in the tests are cube faces; n may
    // not exceed the six faces of the cube.
    for (int f = 0; f < n; ++f) {
      const int i = faces.AddModelFace(
          {KelCubeModel::FaceEdges[f][0], KelCubeModel::FaceEdges[f][1], KelCubeModel::FaceEdges[f][2],
           KelCubeModel::FaceEdges[f][3]},
          {KelCubeModel::FaceEdgeOrientations[f][0], KelCubeModel::FaceEdgeOrientations[f][1],
           KelCubeModel::FaceEdgeOrientations[f][2], KelCubeModel::FaceEdgeOrientations[f][3]});
      shell.AddFace(faces.FaceObject(i), 1);
    }
    shell.SetServices(&faces);
    faces.onMakeFace = [this](int face, int lvl, KelShell* into) {
      // Runs before the level 7 work, so a throw here at level 7 leaves the face without a host
      // face.
      if (level) level(face, lvl);
      if (lvl != 7) return;
      KelFace* host = body->CreateFace();
      into->AddFace(host, 1);
      faces.hostFaces[face].push_back(host);
    };
  }
  ~LoopShell() { factory->Release(); }
  // Turns the reported objects into face indexes, keeping the order of the reports because the
  // tests compare it. An object that is no face of the model would show as -1.
  std::vector<std::pair<int, std::string>> Unsuccessful() const {
    std::vector<std::pair<int, std::string>> list;
    for (const auto& r : faces.unsuccessful) list.emplace_back(faces.IndexOf(r.object), r.key);
    return list;
  }
};

// Both ends are included: UpTo(3) gives {0, 1, 2, 3}, the levels of a face that fails at level 3.
std::vector<int> UpTo(int last) {
  std::vector<int> levels;
  for (int l = 0; l <= last; ++l) levels.push_back(l);
  return levels;
}
const std::vector<int> kAll = UpTo(8);

TEST(KelM2TuvShell, LevelLoop) {
  struct Case {
    const char* name;
    std::function<void(LoopShell&)> setup;
    int ok;
    std::vector<std::vector<int>> levels;
    std::vector<std::pair<int, std::string>> unsuccessful;
    // One step per face and level reached. Five faces over nine levels give 45; with one face
    // failing at level 3 it is 4 * 9 + 4 = 40. A forced failure counts as a step although the
    // face's level is not entered: 9 + 0 + 1 + 2 + 3 levels run plus 4 forced failures give 19. A
    // face without loops adds nothing, hence 36.
    int progress;
    bool emptyShell = false;  // no host face reached the target shell
  };
  // The levels are listed by face index, the failures in the order the shell reports them. With
  // low memory these differ: face 1, which raised the error, comes first, and then the unfinished
  // faces 0, 2, 3 and 4.
  const Case cases[] = {
      {"all faces made", [](LoopShell&) {}, 1, {kAll, kAll, kAll, kAll, kAll}, {}, 45},
      // The failed face has its progress step; the faces after it still run level 3.
      {"a face fails at level 3",
       [](LoopShell& s) {
         s.level = [](int face, int level) {
           if (face == 2 && level == 3) ThrowInput(KelM2TuvKeyInvalidDomain410);
         };
       },
       0, {kAll, kAll, UpTo(3), kAll, kAll}, {{2, "InvalidDomainERR_410"}}, 40},
      // The faces after the stopping one do not run its level, no later level runs, and the
      // faces that never finished are reported with the same error.
      {"low memory stops the loop",
       [](LoopShell& s) {
         s.level = [](int face, int level) {
           if (face == 1 && level == 2) ThrowLowMemory();
         };
       },
       0, {UpTo(2), UpTo(2), UpTo(1), UpTo(1), UpTo(1)},
       {{1, "LowMemoryERR_310"}, {0, "LowMemoryERR_310"}, {2, "LowMemoryERR_310"}, {3, "LowMemoryERR_310"},
        {4, "LowMemoryERR_310"}},
       12, true},
      // Level 0 finds the thin status: 2 and 5 stop after level 0, 1 and 3 after level 3, and
      // skipped levels give no progress. Each is analysed thin once, when first skipped.
      {"thin faces stop early",
       [](LoopShell& s) {
         const int status[] = {-1, 1, 2, 3, 5};
         for (int f = 0; f < 5; ++f) s.faces.faces[f]->thinStatusAfterLevel0 = status[f];
       },
       1, {kAll, UpTo(3), {0}, UpTo(3), {0}}, {}, 19},
      {"a face without loops is reported and the others go on",
       [](LoopShell& s) { s.faces.faces[2]->hasLoops = false; }, 0, {kAll, kAll, {}, kAll, kAll},
       {{2, "InvalidInputFaceERR_416"}}, 36},
      // Position 2 fails at every level, so each level loses the face that moved up to it.
      {"forced failure by position",
       [](LoopShell&) { KelM2TuvVars::KelM2TuvFaceForceKO = "2"; }, 0, {kAll, {}, {0}, UpTo(1), UpTo(2)},
       {{1, "InvalidInputFaceERR_416"},
        {2, "InvalidInputFaceERR_416"},
        {3, "InvalidInputFaceERR_416"},
        {4, "InvalidInputFaceERR_416"}},
       19},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Stands before the setup, because a setup may write the static KelM2TuvFaceForceKO, which is
    // shared by all shells.
    KelM2TuvSwitchSnapshot switches;
    LoopShell s(5);
    c.setup(s);
    EXPECT_EQ(s.shell.Make(s.target), c.ok);
    for (int f = 0; f < 5; ++f) {
      // The double notes a level before the hook can throw, so the failing level is in the list. A
      // forced failure happens before the face is called, so its level is not.
      EXPECT_EQ(s.faces.faces[f]->levelsRun, c.levels[f]) << "face " << f;
      const int thin = s.faces.faces[f]->thinStatus;
      // The status is the one found by level 0, so a face that never ran level 0 still has -1 and
      // expects no analysis.
      EXPECT_EQ(s.faces.faces[f]->thinAnalyses, thin >= 1 && thin <= 5 ? 1 : 0) << "face " << f;
    }
    EXPECT_EQ(s.Unsuccessful(), c.unsuccessful);
    EXPECT_EQ(s.faces.progressSteps, c.progress);
    // A reported face also leaves the shell: 5 - 1 = 4 after a single failure, and 0 after low
    // memory, where all five are reported.
    EXPECT_EQ(s.shell.GetNbFaces(), 5 - static_cast<int>(c.unsuccessful.size()));
    for (const auto& failed : c.unsuccessful) EXPECT_FALSE(s.faces.faces[failed.first]->stillOK);
    EXPECT_EQ(s.faces.warnings.size(), c.emptyShell ? 1u : 0u);
    // The correction of the shell's faces is asked for once per Make, even when the level loop was
    // stopped early.
    EXPECT_EQ(s.faces.corrections, 1);
  }
}

// Position 2 is face 1 at level 0; once it is gone, face 2 stands there at level 1 and fails too.
// Then only face 0 is left, no position 2 exists, and it finishes undiagnosed.
TEST(KelM2TuvShell, ForcedFailuresAreDiagnosed) {
  KelM2TuvVars::KelM2TuvFaceForceKO = "2";
  LoopShell s(3);
  s.shell.Make(s.target);
  EXPECT_EQ(s.faces.faces[0]->diagnoses, 0);
  EXPECT_EQ(s.faces.faces[1]->diagnoses, 1);
  EXPECT_EQ(s.faces.faces[2]->diagnoses, 1);
}

// The same low memory error that the level loop reports on its faces must leave Make untouched
// when it was registered with the interrupt manager first.
TEST(KelM2TuvShell, RegisteredInterruptionLeavesMake) {
  LoopShell s(3);
  KelError* raised = nullptr;
  s.level = [&](int face, int level) {
    if (face != 1 || level != 4) return;
    raised = new KelM2TuvInternalError(KelM2TuvKeyLowMemory310, KelM2TuvCatalogError);
    // Must come before the throw: the registration is what tells the shell to pass the error on
    // instead of reporting it.
    s.faces.interrupts.RegisterInterruptedObject(s.faces.FaceObject(1), raised);
    KelThrow(raised, __FILE__, __LINE__);
  };
  // Gives back the error that escaped the callable, or null when it ran through.
  KelError* caught = GevTkCompatCtx([&] { s.shell.Make(s.target); });
  ASSERT_NE(caught, nullptr);
  EXPECT_EQ(caught, raised);
  // The first entry is the face registered by the hook; the shell adds itself as the second on the
  // way out.
  EXPECT_EQ(s.faces.interrupts.GetNbObjects(), 2);
  EXPECT_EQ(s.faces.interrupts.GetObject(2), &s.shell);
  EXPECT_EQ(s.shell.GetNbFaces(), 3);
  EXPECT_TRUE(s.faces.unsuccessful.empty());
  // Face 1 raised the error at level 4, so face 2, which comes after it, got no further than level
  // 3.
  EXPECT_EQ(s.faces.faces[2]->levelsRun, UpTo(3));
  // The double flushes only the errors reported to it. This one never reached it, so the test has
  // to.
  caught->Flush();
}

TEST(KelM2TuvShell, EdgeGeometryCorrection) {
  struct Case {
    const char* name;
    bool registered;
    // Counts the edge that throws as well, since the double records an edge before calling the
    // hook.
    size_t corrected;
  };
  // The bottom and top faces share no edge: eight edges are listed, edge 0 fourth, on the
  // bottom face.
  for (const Case& c : {Case{"a failed edge removes its face", false, 8}, Case{"an interruption goes up", true, 4}}) {
    SCOPED_TRACE(c.name);
    LoopShell s(2);
    KelError* raised = nullptr;
    s.faces.onCorrectEdge = [&](int edge) {
      if (edge != 0) return;
      raised = new KelM2TuvInternalError(KelM2TuvKeyMiscError300, KelM2TuvCatalogError);
      if (c.registered) s.faces.interrupts.RegisterInterruptedObject(s.faces.FaceObject(0), raised);
      KelThrow(raised, __FILE__, __LINE__);
    };
    // Stays -1 if the error leaves Make before it returns.
    int ok = -1;
    KelError* caught = GevTkCompatCtx([&] { ok = s.shell.Make(s.target); });
    EXPECT_EQ(s.faces.edgesCorrected.size(), c.corrected);
    if (c.registered) {
      EXPECT_EQ(caught, raised);
      EXPECT_EQ(s.faces.interrupts.GetObject(2), &s.shell);
      EXPECT_TRUE(s.faces.unsuccessful.empty());
      if (caught) caught->Flush();
      continue;
    }
    EXPECT_EQ(caught, nullptr);
    EXPECT_EQ(ok, 0);
    // The failure is charged to the face that owns the p-curve being corrected. The double names
    // the first face using the edge, which is face 0 for edge 0.
    EXPECT_EQ(s.Unsuccessful(), (std::vector<std::pair<int, std::string>>{{0, "MiscErrorERR_300"}}));
    EXPECT_EQ(s.shell.GetNbFaces(), 1);
    EXPECT_EQ(s.faces.faces[1]->levelsRun, kAll);
    // Edges are corrected between levels 2 and 3: the lost face has run level 2 but not level 3,
    // while the other goes on to the end.
    EXPECT_EQ(s.faces.faces[0]->levelsRun, UpTo(2));
  }
}

TEST(KelM2TuvShell, MatterSideAfterTheEdgeCurveLevel) {
  struct Case {
    const char* name;
    bool nonManifold;
    int sixth;
  };
  // A non-manifold face met at the patch level switches the correction off, even once it failed.
  for (const Case& c : {Case{"corrected", false, 1}, Case{"non-manifold face", true, -1}}) {
    SCOPED_TRACE(c.name);
    LoopShell s(6);
    // Makes the sixth face stand at -1 against its neighbours, so the correction has something to
    // turn back to 1.
    s.shell.InvertFaceOrientation(s.faces.FaceObject(5));
    s.faces.faces[3]->nonManifold = c.nonManifold;
    s.level = [](int face, int level) {
      if (face == 3 && level == 4) ThrowInput(KelM2TuvKeyInvalidDomain410);
    };
    s.shell.Make(s.target);
    // One closed group is expected in both cases, although face 3 fails at level 4.
    EXPECT_EQ(s.shell.GetNbShell(), 1);
    EXPECT_EQ(s.shell.IsClosedShell(), 1);
    EXPECT_EQ(s.shell.GetFaceOrientation(s.faces.FaceObject(5)), c.sixth);
  }
}

// A shell without faces fails with a warning on the shell itself, not with an unsuccessful object.
// It counts zero groups and yet is closed.
TEST(KelM2TuvShell, EmptyShellWarns) {
  LoopShell s(0);
  EXPECT_EQ(s.shell.Make(s.target), 0);
  EXPECT_EQ(s.shell.GetNbShell(), 0);
  EXPECT_EQ(s.shell.IsClosedShell(), 1);
  ASSERT_EQ(s.faces.warnings.size(), 1u);
  EXPECT_EQ(s.faces.warnings[0].object, &s.shell);
  EXPECT_EQ(s.faces.warnings[0].key, "EmptyShellERR_2002");
  EXPECT_EQ(s.faces.warnings[0].type, KelM2TuvWarningErrorType);
  EXPECT_TRUE(s.faces.unsuccessful.empty());
}

// No face fails here: a negative answer from the correction alone is enough to make the result 0.
TEST(KelM2TuvShell, AnalyserCorrectionFailsTheShell) {
  LoopShell s(2);
  s.faces.correctorAnswer = false;
  EXPECT_EQ(s.shell.Make(s.target), 0);
  EXPECT_EQ(s.faces.corrections, 1);
}

}  // namespace
