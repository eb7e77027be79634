/*
 * Exercises the KelMMM wrapper objects against a bridge that writes a line of text for each
 * operation, then compares those lines, the engine's error list and the deletion counts. Every
 * test declares the bridge before the engine or cube, so it is still there when their destructors
 * call it. Failures are provoked by putting operation names in bridge.failing: the bridge throws,
 * and the wrapper answers with false or a null implementation and leaves an error on its engine.
 * Clearing bridge.calls between steps limits a comparison to the calls made since.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "KelCubeModel.h"
#include "KelError.h"
#include "KelMMMCurveConverter.h"
#include "KelMMMEdgeCurve.h"
#include "KelMMMError.h"
#include "KelMMMObjects.h"
#include "KelMMMPCurveConverter.h"
#include "KelMMMSurfConverter.h"
#include "KelMMMWire.h"
#include "KelRecordingBridge.h"

namespace {
// The recorded lines, from the first one that starts with from, count of them.
std::vector<std::string> Slice(const KelRecordingBridge& bridge, const std::string& from, size_t count) {
  // A search that finds nothing gives end(), so the length test below covers both an absent line
  // and a log that stops too early. Either way the result is empty and the comparison in the test
  // fails instead of reading past the end.
  auto first = std::find_if(bridge.calls.begin(), bridge.calls.end(),
                            [&](const std::string& call) { return call.compare(0, from.size(), from) == 0; });
  if (static_cast<size_t>(bridge.calls.end() - first) < count) return {};
  return {first, first + static_cast<long>(count)};
}
}  // namespace

TEST(KelMMMModel, TheCubeReachesTheBridgeInOrderWithItsArguments) {
  // Declared outside the inner block so that the log and the counters can still be read after the
  // cube has been destroyed.
  KelRecordingBridge bridge;
  {
    KelCubeModel cube;
    ASSERT_TRUE(cube.built);
    // Pointers are logged as ptr or null, never as addresses, which keeps the expected text the
    // same from run to run.
    EXPECT_EQ(bridge.calls.front(), "_NewM2TuvEngine null 0.001 0.01 ptr null");
    EXPECT_EQ(bridge.CallsStartingWith("_NewM2TuvVertex").size(), 8u);
    EXPECT_EQ(bridge.CallsStartingWith("_NewM2TuvEdge").size(), 12u);
    // Six loops of four edges make 24 additions for 12 edges, since an edge of the cube borders
    // two faces and is added to both loops.
    EXPECT_EQ(bridge.CallsStartingWith("_LoopAddEdge").size(), 24u);
    EXPECT_EQ(bridge.CallsStartingWith("_ShellAddFace").size(), 6u);

    // A vertex, an edge and the first face with its loop, as the translator made them.
    EXPECT_EQ(Slice(bridge, "_NewM2TuvVertex", 2),
              (std::vector<std::string>{"_NewM2TuvVertex ptr M4 401", "_VertexSetPoint Vertex#401"}));
    EXPECT_EQ(Slice(bridge, "_NewM2TuvEdge", 2),
              (std::vector<std::string>{"_NewM2TuvEdge ptr M5 301", "_EdgeSetVertices Edge#301 Vertex#401 Vertex#402"}));
    // The slice is contiguous, so it also proves that nothing else is called between the creation
    // of the face and its addition to the shell. The loop takes its edges from 304 down to 301,
    // all with orientation -1.
    EXPECT_EQ(Slice(bridge, "_NewM2TuvFace", 8),
              (std::vector<std::string>{"_NewM2TuvFace ptr M7 101", "_NewM2TuvLoop ptr Face#101 M6 201",
                                        "_LoopAddEdge Loop#201 Edge#304 -1", "_LoopAddEdge Loop#201 Edge#303 -1",
                                        "_LoopAddEdge Loop#201 Edge#302 -1", "_LoopAddEdge Loop#201 Edge#301 -1",
                                        "_FaceAddLoop Face#101 Loop#201", "_ShellAddFace Shell#4 Face#101 1"}));
    EXPECT_EQ(Slice(bridge, "_NewM2TuvVolume", 6),
              (std::vector<std::string>{"_NewM2TuvVolume ptr M8 3", "_VolumeAddShell Volume#3 Shell#4",
                                        "_NewM2TuvLump ptr M11 2", "_LumpAddVolume Lump#2 Volume#3",
                                        "_NewM2TuvBody ptr M12 1", "_BodyAddLump Body#1 Lump#2"}));

    // What the module holds reads back as the caller's M objects.
    KelMMMObjects faces;
    ASSERT_TRUE(cube.shell->GetFaces(faces));
    ASSERT_EQ(faces.Size(), KelCubeModel::NbFaces);
    // The M lists count from 1 and the cube's arrays from 0, hence f + 1.
    for (int f = 0; f < KelCubeModel::NbFaces; ++f) EXPECT_EQ(faces[f + 1], cube.faces[f].get());
    KelMMMObjects shells;
    ASSERT_TRUE(cube.body->GetShells(shells));
    // The cube's shell was added to the volume, not to the body, so the body has no shell to give.
    // An empty answer is still a success.
    EXPECT_EQ(shells.Size(), 0);
    KelMMMObject* found = nullptr;
    ASSERT_TRUE(cube.engine->Find(KelCubeModel::EdgeKey(11), found));
    EXPECT_EQ(found, cube.edges[11].get());
    std::uint64_t key = 0;
    ASSERT_TRUE(cube.loops[5]->GetId(key));
    EXPECT_EQ(key, KelCubeModel::LoopKey(5));
  }
  // Every implementation object went with its M object, once; then the engine.
  EXPECT_EQ(bridge.aliveObjects, 0);
  // Body, lump, volume and shell count one each, then 6 faces, 6 loops, 12 edges and 8 vertices:
  // 36 distinct names. Two objects of the same kind and key would share an entry and break this
  // sum.
  EXPECT_EQ(bridge.deletions.size(), 1u + 1 + 1 + 1 + 6 + 6 + 12 + 8);
  for (const auto& deleted : bridge.deletions) EXPECT_EQ(deleted.second, 1) << deleted.first;
  EXPECT_EQ(bridge.calls.back(), "_DeleteM2TuvEngine ptr");
}

TEST(KelMMMModel, EachGeometricKindMakesItsOwnImplementation) {
  KelRecordingBridge bridge;
  KelMMMEngine engine(nullptr, 0.001, 0.01);
  struct Case {
    std::function<KelMMMObject*()> make;
    const char* creation;
    KelMMMType type;
  };
  // Filled by the lambda of case 13 and read by that of case 14. Both capture it by reference, so
  // case 13 must stay ahead of case 14 in the array.
  KelMMMSurfConverter* surfConverter = nullptr;
  // Declared after the engine, so that the objects are destroyed before it even when the test
  // leaves early.
  std::vector<std::unique_ptr<KelMMMObject>> made;
  const Case cases[] = {
      {[&] { return new KelMMMCurve(&engine, 10); }, "_NewM2TuvCurve ptr M2 10", KelMMMCurveType},
      {[&] { return new KelMMMCurveConverter(&engine, 11); }, "_NewM2TuvCurveConverter ptr M2 11", KelMMMCurveType},
      {[&] { return new KelMMMPCurve(&engine, 12); }, "_NewM2TuvPCurve ptr M3 12", KelMMMPCurveType},
      {[&] { return surfConverter = new KelMMMSurfConverter(&engine, 13); }, "_NewM2TuvSurfConverter ptr M1 13",
       KelMMMSurfaceType},
      {[&] { return new KelMMMPCurveConverter(&engine, 14, surfConverter); },
       "_NewM2TuvPCurveConverter ptr M3 14 SurfConverter#13", KelMMMPCurveType},
      {[&] { return new KelMMMSurface(&engine, 15); }, "_NewM2TuvSurface ptr M1 15", KelMMMSurfaceType},
      {[&] { return new KelMMMEdgeCurve(&engine, 16); }, "_NewM2TuvEdgeCurve ptr M16 16", KelMMMEdgeCurveType},
      {[&] { return new KelMMMWire(&engine, 17); }, "_NewM2TuvWire ptr M9 17", KelMMMWireType},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.creation);
    bridge.calls.clear();
    made.emplace_back(c.make());
    // Comparing the whole log shows that a converter, which has the same M type as the plain
    // object (M2 for keys 10 and 11), makes a single implementation of its own kind and not a
    // plain one as well.
    EXPECT_EQ(bridge.calls, std::vector<std::string>{c.creation});
    EXPECT_EQ(made.back()->GetType(), c.type);
    EXPECT_NE(made.back()->GetM2Tuv(), nullptr);
  }

  // The conversions that the caller asks of the module.
  bridge.calls.clear();
  // The indices into made follow the order of cases: 0 is the curve, 1 the curve converter and 5
  // the surface. The static casts rely on that order, so a case inserted before them shifts all
  // three.
  KelListPtrKelCurve curves;
  short orientation = 0;
  EXPECT_TRUE(static_cast<KelMMMCurve*>(made[0].get())->GetC2Curves(curves, orientation));
  KelCurve* built = nullptr;
  // True means that the call went through without an exception. The bridge builds no curve, so
  // built is not examined.
  EXPECT_TRUE(static_cast<KelMMMCurveConverter*>(made[1].get())->GetBuiltCurve(built, orientation));
  int nu = 0, nv = 0;
  KelListPtrKelSurface surfaces;
  EXPECT_TRUE(static_cast<KelMMMSurface*>(made[5].get())->GetC2Surfaces(surfaces, nu, nv, orientation));
  EXPECT_EQ(bridge.calls, (std::vector<std::string>{"_CurveMakeC2 Curve#10", "_CurveConverterBuildCurve CurveConverter#11",
                                                    "_SurfaceMakeC2 Surface#15"}));
  // Emptied by hand so that the count below is read while the engine still exists.
  made.clear();
  EXPECT_EQ(bridge.aliveObjects, 0);
}

TEST(KelMMMModel, AnImplementationTheModuleDeletedIsNotDeletedAgain) {
  KelRecordingBridge bridge;
  KelMMMEngine engine(nullptr, 0.001, 0.01);
  auto face = std::make_unique<KelMMMFace>(&engine, 7);
  KelM2TuvMigrObject* impl = face->GetM2Tuv();
  ASSERT_NE(impl, nullptr);
  // The module deletes the object itself (its engine cleaning up, say) and unbinds it.
  bridge._DeleteM2Tuv(impl);
  // From here on impl points to freed memory. The face must have dropped its own pointer, or its
  // destructor would delete the object a second time.
  EXPECT_EQ(face->GetM2Tuv(), nullptr);
  bridge.calls.clear();
  bridge.calls.clear();
  face.reset();
  EXPECT_TRUE(bridge.calls.empty());
  EXPECT_EQ(bridge.deletions["Face#7"], 1);
}

TEST(KelMMMModel, AnErrorOfTheModuleIsTheFailureOfThatCallOnly) {
  KelRecordingBridge bridge;
  KelCubeModel cube;
  ASSERT_TRUE(cube.built);
  KelMMMEngine& engine = *cube.engine;

  struct Case {
    const char* operation;
    std::function<bool()> call;
  };
  // Starts at a value that the engine would not return, so the check after the loop proves that
  // the output was written.
  double value = -1.0;
  KelMMMObjects objects;
  KelListPtrKelError errors;
  KelListPtrKelGeometry geometries;
  int count = -1;
  KelBody* result = nullptr;
  const Case cases[] = {
      {"_LoopAddEdge", [&] { return cube.loops[0]->AddEdge(cube.edges[0].get(), 1); }},
      {"_EngineGetResolution", [&] { return engine.GetResolution(value); }},
      {"_EngineMakeTransfer", [&] { return engine.MakeTransfer(cube.body.get(), result); }},
      {"_EngineGetUnsuccessfullObjects",
       [&] { return engine.GetUnsuccessfullObjects(objects, errors, geometries, count); }},
      {"_ShellGetFaces", [&] { return cube.shell->GetFaces(objects); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.operation);
    // The name must match exactly here, unlike the prefix searches in the log.
    bridge.failing = {c.operation};
    int errorsBefore = engine.GetNbErrors();
    EXPECT_FALSE(c.call());
    ASSERT_EQ(engine.GetNbErrors(), errorsBefore + 1);
    EXPECT_STREQ(engine.GetLastError()->GetMsgId(), "RecordingBridgeFailure");
    // The same call goes through once the module stops failing.
    bridge.failing.clear();
    // The retry of AddEdge links edge 0 to loop 0 once more. That is harmless here because no
    // later case reads the loop's edges. For MakeTransfer, true goes with a null body, as the
    // bridge has none to return.
    EXPECT_TRUE(c.call());
    // A success adds no error, but it does not remove the earlier one either.
    EXPECT_EQ(engine.GetNbErrors(), errorsBefore + 1);
  }
  EXPECT_DOUBLE_EQ(value, 0.001);
  // The list is shared by two cases. The first leaves it untouched, and the failed GetFaces throws
  // before anything is appended, so the six faces come from the retry alone.
  EXPECT_EQ(objects.Size(), KelCubeModel::NbFaces);

  KelListPtrKelError taken;
  // Five cases failed once each. Taking the errors empties the engine's list, and the reference
  // count of 1 below shows that the engine kept no hold on them.
  EXPECT_EQ(engine.TakeErrors(taken), 5);
  EXPECT_EQ(engine.GetNbErrors(), 0);
  EXPECT_EQ(engine.GetLastError(), nullptr);
  for (int i = 1; i <= taken.Size(); ++i) {
    EXPECT_EQ(taken[i]->GetRefCount(), 1);
    taken[i]->Flush();
  }
}

TEST(KelMMMModel, AnObjectWhoseCreationFailedHasNoImplementation) {
  KelRecordingBridge bridge;
  KelMMMEngine engine(nullptr, 0.001, 0.01);
  bridge.failing = {"_NewM2TuvFace"};
  auto face = std::make_unique<KelMMMFace>(&engine, 7);
  EXPECT_EQ(face->GetM2Tuv(), nullptr);
  ASSERT_EQ(engine.GetNbErrors(), 1);
  EXPECT_STREQ(engine.GetLastError()->GetMsgId(), "RecordingBridgeFailure");

  // Its operations fail without reaching the module, it cannot be transferred, and its
  // deletion deletes nothing.
  bridge.calls.clear();
  EXPECT_FALSE(face->AddLoop(nullptr));
  ASSERT_EQ(engine.GetNbErrors(), 2);
  EXPECT_STREQ(engine.GetLastError()->GetMsgId(), KelMMMError::NoImplementation);
  KelBody* result = nullptr;
  EXPECT_FALSE(engine.MakeTransfer(face.get(), result));
  ASSERT_EQ(engine.GetNbErrors(), 3);
  EXPECT_STREQ(engine.GetLastError()->GetMsgId(), KelMMMError::NoImplementation);
  // Nor linked, nor given a loop.
  KelMMMShell shell(&engine, 8);
  EXPECT_FALSE(shell.AddFace(face.get(), 1));
  KelMMMLoop loop(&engine, face.get(), 9);
  EXPECT_EQ(loop.GetM2Tuv(), nullptr);
  // One error each for the creation of the face, AddLoop, MakeTransfer, AddFace and the creation
  // of the loop.
  ASSERT_EQ(engine.GetNbErrors(), 5);
  EXPECT_STREQ(engine.GetLastError()->GetMsgId(), KelMMMError::NoImplementation);
  EXPECT_EQ(bridge.CallsStartingWith("_ShellAddFace").size(), 0u);
  EXPECT_EQ(bridge.CallsStartingWith("_NewM2TuvLoop").size(), 0u);
  bridge.calls.clear();
  face.reset();
  EXPECT_TRUE(bridge.calls.empty());

  // An engine whose creation failed: the same.
  bridge.failing = {"_NewM2TuvEngine"};
  KelMMMEngine failed(nullptr, 0.001, 0.01);
  EXPECT_EQ(failed.GetImplEngine(), nullptr);
  // The output is reset to 0.0 by the failed call, so a caller never keeps its old value of -1.0.
  double resolution = -1.0;
  EXPECT_FALSE(failed.GetResolution(resolution));
  EXPECT_DOUBLE_EQ(resolution, 0.0);
  // The errors belong to the engine that met them: this one starts from zero and has its creation
  // and GetResolution, whatever the first engine holds.
  ASSERT_EQ(failed.GetNbErrors(), 2);
  EXPECT_STREQ(failed.GetLastError()->GetMsgId(), KelMMMError::NoImplementation);
}

TEST(KelMMMModel, TheEngineGivesItsDeformationToTheModule) {
  KelRecordingBridge bridge;
  { KelMMMEngine engine(nullptr, 0.001, 0.01, 0.5); }
  { KelMMMEngine engine(nullptr, 0.001, 0.01); }
  // Two engines but one line: without the fourth argument the module is not told any deformation.
  EXPECT_EQ(bridge.CallsStartingWith("_EngineSetDeformation"), std::vector<std::string>{"_EngineSetDeformation ptr 0.5"});
  EXPECT_EQ(bridge.CallsStartingWith("_DeleteM2TuvEngine").size(), 2u);
}
