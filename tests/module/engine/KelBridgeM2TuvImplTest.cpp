/*
 * Checks the bridge through which the M classes reach their implementation objects, from its
 * installation to the calls it forwards. The first tests follow the installed bridge through INIT,
 * replacement and the at-exit list. The next ones call a local bridge directly with null objects,
 * hand-made M objects, errors and debug names. The cube test goes the whole way, building a model
 * with the M classes and comparing the implementation objects behind it, and the last two cover
 * the face selection and the curve trace. The current bridge, the switches and the trace channels
 * are global, so the tests depend on the order in which they set and reset them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "KelM2TuvTestObjects.h"
#include "KelM2TuvSwitchSnapshot.h"
#include "KelM2TuvTraceCapture.h"
#include "GevTkCompatCtx.h"
#include "KelAtExit.h"
#include "KelBridgeM2TuvImpl.h"
#include "KelCubeModel.h"
#include "KelBasicCurve.h"
#include "KelCurve.h"
#include "KelError.h"
#include "KelGeoFactory.h"
#include "KelM2TuvBody.h"
#include "KelM2TuvEdge.h"
#include "KelM2TuvEngine.h"
#include "KelM2TuvFace.h"
#include "KelM2TuvInputError.h"
#include "KelM2TuvLoop.h"
#include "KelM2TuvLump.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvShell.h"
#include "KelM2TuvVertex.h"
#include "KelM2TuvVolume.h"
#include "KelMMMObjects.h"
#include "KelMathPoint.h"
#include "KelUnicodeString.h"
#include "KelXlatorDebugDir.h"

// Declared by hand with C linkage, so that the linker finds the function under its plain name.
extern "C" void KelBridgeM2TuvINIT();

namespace {

// Accepts 0.0 and -0.0 but rejects even very small real answers such as 1e-12. A NaN is rejected
// too, because a comparison with it is false.
bool IsZero(double value) { return std::fabs(value) < 1.0e-300; }

TEST(KelBridgeM2TuvImpl, InitInstallsOneBridgeThatTheAtExitListDeletesOnce) {
  // The test needs a start without any bridge. With one already in place, INIT's effect could not
  // be told from what was there before.
  ASSERT_EQ(KelBridgeM2Tuv::GetM2TuvImplement(), nullptr);
  KelBridgeM2TuvINIT();
  KelBridgeM2TuvImpl* bridge = KelBridgeM2TuvImpl::GetInstalled();
  ASSERT_NE(bridge, nullptr);
  EXPECT_EQ(KelBridgeM2Tuv::GetM2TuvImplement(), bridge);

  // A second call keeps the bridge there is rather than making and leaking another.
  KelBridgeM2TuvINIT();
  EXPECT_EQ(KelBridgeM2TuvImpl::GetInstalled(), bridge);
  EXPECT_EQ(KelBridgeM2Tuv::GetM2TuvImplement(), bridge);

  // Running the list deletes the bridge and clears both ways of reaching it, so no pointer to the
  // deleted object is handed out afterwards.
  KelRunAtExitList();
  EXPECT_EQ(KelBridgeM2TuvImpl::GetInstalled(), nullptr);
  EXPECT_EQ(KelBridgeM2Tuv::GetM2TuvImplement(), nullptr);
  // The static destructor's turn comes after: it finds nothing left to delete.
  EXPECT_EQ(KelBridgeM2TuvImpl::BridgeM2TuvDeleteAtExit(), 0);
  EXPECT_EQ(KelBridgeM2TuvImpl::GetInstalled(), nullptr);
}

TEST(KelBridgeM2TuvImpl, ASupersededBridgeIsLeftAloneAtExitAndReplacedByTheNextInit) {
  KelBridgeM2TuvINIT();
  KelBridgeM2TuvImpl* ours = KelBridgeM2TuvImpl::GetInstalled();
  ASSERT_NE(ours, nullptr);
  // Another module's bridge, installed after ours.
  auto* other = new KelBridgeM2TuvImpl();
  // The constructor alone makes a bridge the current one, with no call to INIT. The local bridges
  // in the tests below do the same.
  ASSERT_EQ(KelBridgeM2Tuv::GetM2TuvImplement(), other);

  // The return value is 0 and nothing is deleted, because the current bridge is not ours. Both
  // pointers stay as they were: GetInstalled still gives ours and GetM2TuvImplement still gives
  // the other.
  EXPECT_EQ(KelBridgeM2TuvImpl::BridgeM2TuvDeleteAtExit(), 0);
  EXPECT_EQ(KelBridgeM2TuvImpl::GetInstalled(), ours);
  EXPECT_EQ(KelBridgeM2Tuv::GetM2TuvImplement(), other);

  // Ours, no longer current, makes way for a new one (the sanitizer sees it deleted, not lost).
  KelBridgeM2TuvINIT();
  // The new bridge is not compared with the old pointer: the old object is gone by now, and the
  // allocator may give its address to the new one.
  KelBridgeM2TuvImpl* renewed = KelBridgeM2TuvImpl::GetInstalled();
  ASSERT_NE(renewed, nullptr);
  EXPECT_EQ(KelBridgeM2Tuv::GetM2TuvImplement(), renewed);

  // The test made this bridge itself and so deletes it. As it is no longer the current one, its
  // destruction must leave the renewed bridge installed.
  delete other;
  EXPECT_EQ(KelBridgeM2Tuv::GetM2TuvImplement(), renewed);
  // Removes the renewed bridge, so that no global bridge is left for the tests that follow.
  KelRunAtExitList();
  EXPECT_EQ(KelBridgeM2TuvImpl::GetInstalled(), nullptr);
}

// Every operation given a null first object does nothing and answers null, 0 or 0.0: it
// throws nothing and leaves its out-arguments as they were.
TEST(KelBridgeM2TuvImpl, ANullFirstObjectDoesNothingAndAnswersZero) {
  KelBridgeM2TuvImpl bridge;
  // Serves the one case whose first object is valid while the second is null. The other operations
  // get null in first place.
  KelM2TuvEngine engine;
  KelListPtrKelCurve curves;
  KelListPtrKelEdgeCurve edgeCurves;
  KelListPtrKelPCurve pcurves;
  KelListPtrKelSurface surfaces;
  KelListPtrKelCell cells;
  KelListPtrKelError errors;
  KelListPtrKelGeometry geometries;
  KelMMMObjects mobjects;
  KelUnicodeString text;
  // The out-arguments start at 7, not 0, so an operation that merely zeroes them is caught as
  // well.
  short orientation = 7;
  int nu = 7, nv = 7;
  double status = 7.0;
  KelCurve* curve = nullptr;
  KelPCurve* pcurve = nullptr;
  KelSurface* surface = nullptr;
  // The key is not zero, so the creating operations answer null because of the missing engine and
  // not because of the key.
  const std::uint64_t key = 5;
  using Op = std::function<bool(KelBridgeM2TuvImpl&)>;
  // Each entry yields true when the operation answered null or zero. Operations without a return
  // value use the comma operator to yield true, so for them the test lies in the absence of an
  // error and in the untouched out-arguments. A new bridge operation needs a new entry here to be
  // covered.
  const std::vector<std::pair<const char*, Op>> ops = {
      {"_DeleteM2Tuv", [](auto& b) { return b._DeleteM2Tuv(nullptr), true; }},
      {"_NewM2TuvBody", [&](auto& b) { return !b._NewM2TuvBody(nullptr, nullptr, key); }},
      {"_BodyAddLump", [](auto& b) { return b._BodyAddLump(nullptr, nullptr), true; }},
      {"_BodyGetLumps", [](auto& b) { return !b._BodyGetLumps(nullptr); }},
      {"_BodyAddShell", [](auto& b) { return b._BodyAddShell(nullptr, nullptr), true; }},
      {"_BodyGetShells", [](auto& b) { return !b._BodyGetShells(nullptr); }},
      {"_BodyAddWire", [](auto& b) { return b._BodyAddWire(nullptr, nullptr), true; }},
      {"_BodyGetWires", [](auto& b) { return !b._BodyGetWires(nullptr); }},
      {"_NewM2TuvCurve", [&](auto& b) { return !b._NewM2TuvCurve(nullptr, nullptr, key); }},
      {"_CurveMakeC2", [&](auto& b) { return b._CurveMakeC2(nullptr, curves, orientation), true; }},
      {"_CurveSetClosureOn", [](auto& b) { return b._CurveSetClosureOn(nullptr), true; }},
      {"_NewM2TuvEdgeCurve", [&](auto& b) { return !b._NewM2TuvEdgeCurve(nullptr, nullptr, key); }},
      {"_EdgeCurveMakeC2", [&](auto& b) { return b._EdgeCurveMakeC2(nullptr, edgeCurves, orientation), true; }},
      {"_EdgeCurveSetClosureOn", [](auto& b) { return b._EdgeCurveSetClosureOn(nullptr), true; }},
      {"_NewM2TuvCurveConverter", [&](auto& b) { return !b._NewM2TuvCurveConverter(nullptr, nullptr, key); }},
      {"_CurveConverterBuildCurve",
       [&](auto& b) { return b._CurveConverterBuildCurve(nullptr, curve, orientation), true; }},
      {"_NewM2TuvEdge", [&](auto& b) { return !b._NewM2TuvEdge(nullptr, nullptr, key); }},
      {"_EdgeAddPCurve", [](auto& b) { return b._EdgeAddPCurve(nullptr, nullptr, 1), true; }},
      {"_EdgeAddEdgeCurve", [](auto& b) { return b._EdgeAddEdgeCurve(nullptr, nullptr, 1), true; }},
      {"_EdgeSetVertices", [](auto& b) { return b._EdgeSetVertices(nullptr, nullptr, nullptr), true; }},
      {"_EdgeSetTolerancedVertex", [](auto& b) { return b._EdgeSetTolerancedVertex(nullptr, nullptr, 1), true; }},
      {"_EdgeSetSharpness", [](auto& b) { return b._EdgeSetSharpness(nullptr, 1, 1), true; }},
      {"_EdgeGetPCurves", [](auto& b) { return !b._EdgeGetPCurves(nullptr); }},
      {"_DeleteM2TuvEngine", [](auto& b) { return b._DeleteM2TuvEngine(nullptr), true; }},
      {"_EngineGetFactory", [](auto& b) { return !b._EngineGetFactory(nullptr); }},
      {"_EngineGetResolution", [](auto& b) { return IsZero(b._EngineGetResolution(nullptr)); }},
      {"_EngineGetConfusion", [](auto& b) { return IsZero(b._EngineGetConfusion(nullptr)); }},
      {"_EngineGetUnsuccessfullObjects",
       [&](auto& b) { return b._EngineGetUnsuccessfullObjects(nullptr, mobjects, errors, geometries) == 0; }},
      {"_EngineGetWarnings", [&](auto& b) { return b._EngineGetWarnings(nullptr, mobjects, errors) == 0; }},
      {"_EngineMakeTransfer", [](auto& b) { return !b._EngineMakeTransfer(nullptr, nullptr); }},
      {"_EngineMakeTransfer without object", [&](auto& b) { return !b._EngineMakeTransfer(&engine, nullptr); }},
      {"_EngineLeastTransferDone", [](auto& b) { return b._EngineLeastTransferDone(nullptr), true; }},
      {"_EngineGetProgressStatus", [&](auto& b) { return b._EngineGetProgressStatus(nullptr, status), true; }},
      {"_EngineFind", [&](auto& b) { return !b._EngineFind(nullptr, key); }},
      {"_EngineSetDeformation", [](auto& b) { return b._EngineSetDeformation(nullptr, 1.0), true; }},
      {"_EngineGetDeformation", [](auto& b) { return IsZero(b._EngineGetDeformation(nullptr)); }},
      {"_EngineSetSegmentation", [](auto& b) { return b._EngineSetSegmentation(nullptr, 1), true; }},
      {"_EngineGetSegmentation", [](auto& b) { return b._EngineGetSegmentation(nullptr) == 0; }},
      {"_EngineSetExoticTopologyManagement",
       [](auto& b) { return b._EngineSetExoticTopologyManagement(nullptr, 1), true; }},
      {"_EngineGetExoticTopologyManagement",
       [](auto& b) { return b._EngineGetExoticTopologyManagement(nullptr) == 0; }},
      {"_EngineSetMaxGapRemoval", [](auto& b) { return b._EngineSetMaxGapRemoval(nullptr, 1.0), true; }},
      {"_EngineGetMaxGapRemoval", [](auto& b) { return IsZero(b._EngineGetMaxGapRemoval(nullptr)); }},
      {"_SetMode", [](auto& b) { return b._SetMode(nullptr, "GeometryOnly"), true; }},
      {"_NewM2TuvFace", [&](auto& b) { return !b._NewM2TuvFace(nullptr, nullptr, key); }},
      {"_FaceAddLoop", [](auto& b) { return b._FaceAddLoop(nullptr, nullptr), true; }},
      {"_FaceSetSurface", [](auto& b) { return b._FaceSetSurface(nullptr, nullptr, 1), true; }},
      {"_FaceGetLoops", [](auto& b) { return !b._FaceGetLoops(nullptr); }},
      {"_NewM2TuvLoop", [&](auto& b) { return !b._NewM2TuvLoop(nullptr, nullptr, nullptr, key); }},
      {"_LoopAddEdge", [](auto& b) { return b._LoopAddEdge(nullptr, nullptr, 1), true; }},
      {"_LoopAddDupEdCouple", [](auto& b) { return b._LoopAddDupEdCouple(nullptr, 1, 2), true; }},
      {"_LoopGetEdges", [](auto& b) { return !b._LoopGetEdges(nullptr); }},
      {"_NewM2TuvLump", [&](auto& b) { return !b._NewM2TuvLump(nullptr, nullptr, key); }},
      {"_LumpAddVolume", [](auto& b) { return b._LumpAddVolume(nullptr, nullptr), true; }},
      {"_LumpGetVolumes", [](auto& b) { return !b._LumpGetVolumes(nullptr); }},
      {"_ObjectGetResultingCells", [&](auto& b) { return b._ObjectGetResultingCells(nullptr, cells), true; }},
      {"_ObjectGetId", [](auto& b) { return b._ObjectGetId(nullptr) == 0; }},
      {"_ObjectGetIm", [](auto& b) { return b._ObjectGetIm(nullptr) == 0; }},
      {"_ObjectGetInterface", [](auto& b) { return !b._ObjectGetInterface(nullptr); }},
      {"_ObjectTraceIdent", [&](auto& b) { return b._ObjectTraceIdent(nullptr, text), true; }},
      {"_NewM2TuvPCurve", [&](auto& b) { return !b._NewM2TuvPCurve(nullptr, nullptr, key); }},
      {"_PCurveMakeC2", [&](auto& b) { return b._PCurveMakeC2(nullptr, pcurves, orientation), true; }},
      {"_NewM2TuvPCurveConverter",
       [&](auto& b) { return !b._NewM2TuvPCurveConverter(nullptr, nullptr, key, nullptr); }},
      {"_PCurveConverterBuildPCurve",
       [&](auto& b) { return b._PCurveConverterBuildPCurve(nullptr, pcurve, orientation), true; }},
      {"_NewM2TuvShell", [&](auto& b) { return !b._NewM2TuvShell(nullptr, nullptr, key); }},
      {"_ShellAddFace", [](auto& b) { return b._ShellAddFace(nullptr, nullptr, 1), true; }},
      {"_ShellGetFaces", [](auto& b) { return !b._ShellGetFaces(nullptr); }},
      {"_NewM2TuvSurface", [&](auto& b) { return !b._NewM2TuvSurface(nullptr, nullptr, key); }},
      {"_SurfaceMakeC2", [&](auto& b) { return b._SurfaceMakeC2(nullptr, surfaces, nu, nv, orientation), true; }},
      {"_SurfaceSetClosureOnU", [](auto& b) { return b._SurfaceSetClosureOnU(nullptr), true; }},
      {"_SurfaceSetClosureOnV", [](auto& b) { return b._SurfaceSetClosureOnV(nullptr), true; }},
      {"_NewM2TuvSurfConverter", [&](auto& b) { return !b._NewM2TuvSurfConverter(nullptr, nullptr, key); }},
      {"_SurfConverterBuildSurface",
       [&](auto& b) { return b._SurfConverterBuildSurface(nullptr, surface, orientation), true; }},
      {"_TraceCurve", [](auto& b) { return b._TraceCurve(nullptr), true; }},
      {"_SaveM2TuvError", [&](auto& b) { return b._SaveM2TuvError(nullptr, geometries), true; }},
      {"_IsActive", [](auto& b) { return b._IsActive(nullptr) == 0; }},
      {"_Print", [](auto& b) { return b._Print(nullptr, "text"), true; }},
      {"_NewM2TuvVertex", [&](auto& b) { return !b._NewM2TuvVertex(nullptr, nullptr, key); }},
      {"_VertexSetPoint", [](auto& b) { return b._VertexSetPoint(nullptr, KelMathPoint(1, 2, 3)), true; }},
      {"_SetVertexTolerance", [](auto& b) { return b._SetVertexTolerance(nullptr, 1.0), true; }},
      {"_GetVertexTolerance", [](auto& b) { return IsZero(b._GetVertexTolerance(nullptr)); }},
      {"_HasVertexTolerance", [](auto& b) { return b._HasVertexTolerance(nullptr) == 0; }},
      {"_NewM2TuvVolume", [&](auto& b) { return !b._NewM2TuvVolume(nullptr, nullptr, key); }},
      {"_VolumeAddShell", [](auto& b) { return b._VolumeAddShell(nullptr, nullptr), true; }},
      {"_VolumeGetShells", [](auto& b) { return !b._VolumeGetShells(nullptr); }},
      {"_NewM2TuvWire", [&](auto& b) { return !b._NewM2TuvWire(nullptr, nullptr, key); }},
      {"_WireAddCurve", [](auto& b) { return b._WireAddCurve(nullptr, nullptr, 1), true; }},
      {"_WireGetCurves", [](auto& b) { return !b._WireGetCurves(nullptr); }},
      {"_WireSetClosureOn", [](auto& b) { return b._WireSetClosureOn(nullptr), true; }},
  };
  for (const auto& [name, op] : ops) {
    // The out-arguments are shared by all entries, so once an operation changes one, the later
    // rounds fail too. The first name reported is the one to look at.
    SCOPED_TRACE(name);
    bool zero = false;
    // Runs the operation and turns a thrown error into a returned pointer, null if there was none.
    // If it throws, zero keeps its false value and the check on it fails as well.
    KelError* error = GevTkCompatCtx([&] { zero = op(bridge); });
    EXPECT_EQ(error, nullptr);
    // The caught error is released here, since nothing else in the loop takes it over.
    if (error) error->Flush();
    EXPECT_TRUE(zero);
    EXPECT_EQ(orientation, 7);
    EXPECT_EQ(nu + nv, 14);
    EXPECT_DOUBLE_EQ(status, 7.0);
    EXPECT_EQ(curve, nullptr);
    EXPECT_EQ(pcurve, nullptr);
    EXPECT_EQ(surface, nullptr);
    // Sizes cannot be negative, so a sum of 0 means that each of these lists and the text are
    // still empty.
    EXPECT_EQ(cells.Size() + errors.Size() + mobjects.Size() + text.GetLengthInChar(), 0);
  }
}

TEST(KelBridgeM2TuvImpl, ObjectsAppendGivesTheMObjectsInOrderAndAlwaysTheCount) {
  KelBridgeM2TuvImpl bridge;
  KelM2TuvEngine engine;
  // Gives an M object already linked to an implementation object under key 11, so GetM2Tuv can be
  // used at once.
  KelM2TuvTestMObject* first = MakeBoundMObject(&engine, KelMMMFaceType, KelM2TuvTypeMFA, 11);
  KelM2TuvTestMObject* second = MakeBoundMObject(&engine, KelMMMEdgeType, KelM2TuvTypeMED, 12);
  KelM2TuvTestObject internal(&engine, KelM2TuvTypeVED);
  KelM2TuvObjects source;
  // The source mixes two bound objects with a null entry and an object that has no M object, four
  // entries in all.
  source.Append(first->GetM2Tuv());
  source.Append(nullptr);
  source.Append(&internal);  // no M object behind it
  source.Append(second->GetM2Tuv());

  // Without a target list nothing can be appended, but the count of the source is still returned.
  EXPECT_EQ(bridge._ObjectsAppend(nullptr, source), 4);
  KelMMMObjects target;
  target.Append(second);  // what the caller held stays first
  ASSERT_EQ(bridge._ObjectsAppend(&target, source), 4);
  // The null entry and the unbound object both become null instead of being left out. The appended
  // part thus stays parallel to the source: source entry n is found at n + 1, after the one entry
  // held before, and the size is 1 + 4 = 5.
  const std::vector<KelMMMObject*> expected = {second, first, nullptr, nullptr, second};
  ASSERT_EQ(target.Size(), static_cast<int>(expected.size()));
  // The Kel list counts from 1 and the vector from 0, hence the i - 1.
  for (int i = 1; i <= target.Size(); ++i) EXPECT_EQ(target[i], expected[i - 1]) << i;
  // The M objects are deleted by hand while their engine still exists, since the engine is a local
  // that goes only at the end of the test.
  delete first;
  delete second;
}

TEST(KelBridgeM2TuvImpl, ObjectsAreFoundByKeyAndLeaveTheEngineWhenDeleted) {
  KelBridgeM2TuvImpl bridge;
  KelM2TuvEngine engine;
  KelM2TuvTestMObject* mface = MakeBoundMObject(&engine, KelMMMFaceType, KelM2TuvTypeMFA, 42);
  KelM2TuvMigrObject* face = mface->GetM2Tuv();

  // The search takes the key and gives the M object, not the implementation object stored under
  // that key.
  EXPECT_EQ(bridge._EngineFind(&engine, 42), mface);
  EXPECT_EQ(bridge._EngineFind(&engine, 43), nullptr);
  EXPECT_EQ(bridge._ObjectGetInterface(face), mface);
  EXPECT_EQ(bridge._ObjectGetId(face), 42u);
  // This is the object's own number and is asked separately from the key 42. It is widened to 64
  // bits to match the bridge's return type.
  EXPECT_EQ(bridge._ObjectGetIm(face), static_cast<std::uint64_t>(face->GetM2TuvObjectId()));
  KelUnicodeString ident;
  bridge._ObjectTraceIdent(face, ident);
  EXPECT_NE(std::string(ident.ConvertToChar()).find("(k42)"), std::string::npos) << ident.ConvertToChar();

  // Deleting the implementation object also clears the M object's pointer to it and takes the key
  // out of the engine. The M object survives and is deleted by the test, while the variable face
  // must not be used any more.
  bridge._DeleteM2Tuv(face);
  EXPECT_EQ(mface->GetM2Tuv(), nullptr);
  EXPECT_EQ(bridge._EngineFind(&engine, 42), nullptr);
  delete mface;
}

// Each reader hands the entries out once, with the engine's reference on each error, and the
// lists come back empty to the next reader.
TEST(KelBridgeM2TuvImpl, UnsuccessfulObjectsAndWarningsAreHandedOutOnce) {
  KelBridgeM2TuvImpl bridge;
  KelM2TuvEngine engine;
  KelM2TuvTestMObject* mface = MakeBoundMObject(&engine, KelMMMFaceType, KelM2TuvTypeMFA, 1);
  KelM2TuvTestMObject* medge = MakeBoundMObject(&engine, KelMMMEdgeType, KelM2TuvTypeMED, 2);
  KelError* failure = new KelM2TuvInputError("InvalidInputFaceERR_416");
  engine.AddUnsuccessfullObject(mface->GetM2Tuv(), failure);
  // An object may be recorded without an error. It keeps its place in the lists with a null error,
  // so entry n of one list goes with entry n of the other.
  engine.AddUnsuccessfullObject(medge->GetM2Tuv(), nullptr);
  KelM2TuvInputError* warning = new KelM2TuvInputError("EmptyShellERR_2002");
  engine.AddWarning(medge->GetM2Tuv(), warning);

  KelMMMObjects objects;
  KelListPtrKelError errors;
  KelListPtrKelGeometry geometries;
  // The call returns the number of entries added by it, not the size of the lists.
  ASSERT_EQ(bridge._EngineGetUnsuccessfullObjects(&engine, objects, errors, geometries), 2);
  ASSERT_EQ(objects.Size(), 2);
  ASSERT_EQ(errors.Size(), 2);
  EXPECT_EQ(objects[1], mface);
  EXPECT_EQ(objects[2], medge);
  EXPECT_EQ(errors[1], failure);
  EXPECT_EQ(errors[2], nullptr);
  EXPECT_EQ(geometries.Size(), 0);
  // The local entry's reference is dropped; the caller holds the global one.
  EXPECT_EQ(failure->GetRefCount(), 1);
  // The second call gets the same lists, still filled. It returns 0 and leaves the 2 objects and 2
  // errors in place, which makes the sum of 4.
  EXPECT_EQ(bridge._EngineGetUnsuccessfullObjects(&engine, objects, errors, geometries), 0);
  EXPECT_EQ(objects.Size() + errors.Size(), 4);
  EXPECT_EQ(engine.HasUnsuccessfullObjectsLocal(), 0);

  KelMMMObjects warned;
  KelListPtrKelError warnings;
  // Warnings are kept apart from failures: reading the failures twice has not used up this one.
  ASSERT_EQ(bridge._EngineGetWarnings(&engine, warned, warnings), 1);
  ASSERT_EQ(warned.Size(), 1);
  EXPECT_EQ(warned[1], medge);
  EXPECT_EQ(warnings[1], warning);
  EXPECT_EQ(warning->GetRefCount(), 1);
  EXPECT_EQ(bridge._EngineGetWarnings(&engine, warned, warnings), 0);
  // One object and one warning remain from the first call, and the second has added nothing.
  EXPECT_EQ(warned.Size() + warnings.Size(), 2);

  // The reader holds the remaining reference on each error and has to give it back. With a count
  // of 1, this is the last one.
  failure->Flush();
  warning->Flush();
  delete mface;
  delete medge;
}

TEST(KelBridgeM2TuvImpl, SaveM2TuvErrorWritesOnlyUnderTheDebugDirectory) {
  namespace fs = std::filesystem;
  KelBridgeM2TuvImpl bridge;
  const fs::path dir = KelXlatorDebugDir::GetDirectory();
  // The list stays empty. A file is expected for each name all the same, so the test is about the
  // path alone.
  KelListPtrKelGeometry geometries;
  struct Case {
    const char* name;
    const char* file;  // what lands in the debug directory
  };
  // The name follows the prefix "M2Tuv_" once its path characters are replaced. In "/abs/olute"
  // each slash becomes an underscore, giving "_abs_olute", and "../" becomes two underscores, so
  // neither name can lead out of the directory.
  const Case cases[] = {
      {"Plain", "M2Tuv_Plain.brep"},
      {"../Climb", "M2Tuv___Climb.brep"},
      {"/abs/olute", "M2Tuv__abs_olute.brep"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bridge._SaveM2TuvError(c.name, geometries);
    EXPECT_TRUE(fs::exists(dir / c.file));
  }
  // These are places where the files could land if the names were used as paths: one level above
  // the debug directory, and at the root.
  EXPECT_FALSE(fs::exists(dir.parent_path() / "M2Tuv_Climb.brep"));
  EXPECT_FALSE(fs::exists("/abs/olute.brep"));
}

// The cube built with the M classes alone reaches the module through the bridge: each M object
// has its implementation object, stored under its key and linked as the M objects are.
TEST(KelBridgeM2TuvImpl, TheCubeReachesTheModuleLinkedAsItsMObjects) {
  KelCubeModel cube;
  KelM2TuvEngine* engine = cube.engine->GetImplEngine();
  ASSERT_NE(engine, nullptr);
  // The cube was built through the current bridge, so the test asks for that one and does not make
  // its own, which would take its place.
  KelBridgeM2Tuv* bridge = KelBridgeM2Tuv::GetM2TuvImplement();
  ASSERT_NE(bridge, nullptr);
  // The implementation object of an M object, which the engine finds again by its key.
  auto impl = [&](KelMMMObject* mobject, std::uint64_t key, const char* className) -> KelM2TuvMigrObject* {
    // The lambda returns a value, and the fatal ASSERT macros work only in functions returning
    // void. It therefore records failures with EXPECT and returns null, and the callers stop on
    // that.
    KelM2TuvMigrObject* object = mobject->GetM2Tuv();
    EXPECT_NE(object, nullptr) << className << " " << key;
    if (!object) return nullptr;
    // The callers cast the returned pointer with static_cast, which checks nothing at run time.
    // This comparison of the class name is what shows a wrong type.
    EXPECT_TRUE(object->IsA(className)) << key;
    EXPECT_EQ(object->GetId(), key);
    EXPECT_EQ(bridge->_EngineFind(engine, key), mobject) << key;
    return object;
  };

  // Filled in the order of the cube's vertex numbers, so the index pairs in EdgeEnds can be used
  // on it directly. The edges are collected in the same way for the faces.
  std::vector<KelM2TuvVertex*> vertices;
  for (int v = 0; v < KelCubeModel::NbVertices; ++v) {
    auto* vertex =
        static_cast<KelM2TuvVertex*>(impl(cube.vertices[v].get(), KelCubeModel::VertexKey(v), "KelM2TuvVertex"));
    ASSERT_NE(vertex, nullptr);
    EXPECT_LT(vertex->GetPoint().DistanceTo(KelCubeModel::Corner(v)), 1.0e-12) << v;
    vertices.push_back(vertex);
  }
  std::vector<KelM2TuvEdge*> edges;
  for (int e = 0; e < KelCubeModel::NbEdges; ++e) {
    auto* edge = static_cast<KelM2TuvEdge*>(impl(cube.edges[e].get(), KelCubeModel::EdgeKey(e), "KelM2TuvEdge"));
    ASSERT_NE(edge, nullptr);
    KelM2TuvVertex *start = nullptr, *end = nullptr;
    // Both pointers are filled by the call. Start and end are compared separately, so an edge
    // linked the wrong way round fails.
    edge->GetVertices(start, end);
    EXPECT_EQ(start, vertices[KelCubeModel::EdgeEnds[e][0]]) << e;
    EXPECT_EQ(end, vertices[KelCubeModel::EdgeEnds[e][1]]) << e;
    edges.push_back(edge);
  }
  auto* shell = static_cast<KelM2TuvShell*>(impl(cube.shell.get(), KelCubeModel::ShellKey, "KelM2TuvShell"));
  ASSERT_NE(shell, nullptr);
  auto* volume = static_cast<KelM2TuvVolume*>(impl(cube.volume.get(), KelCubeModel::VolumeKey, "KelM2TuvVolume"));
  auto* lump = static_cast<KelM2TuvLump*>(impl(cube.lump.get(), KelCubeModel::LumpKey, "KelM2TuvLump"));
  auto* body = static_cast<KelM2TuvBody*>(impl(cube.body.get(), KelCubeModel::BodyKey, "KelM2TuvBody"));
  ASSERT_TRUE(volume && lump && body);
  // Each owner holds the one object below it.
  const std::pair<KelM2TuvObjects*, KelM2TuvMigrObject*> chain[] = {
      {volume->GetShells(), shell}, {lump->GetVolumes(), volume}, {body->GetLumps(), lump}};
  for (const auto& [list, member] : chain) {
    ASSERT_NE(list, nullptr);
    // The size is asserted before the entry is read, because the loop reads entry 1 of a list that
    // could be empty.
    ASSERT_EQ(list->Size(), 1);
    EXPECT_EQ((*list)[1], member);
  }
  EXPECT_TRUE(cube.built);
  KelM2TuvObjects* shellFaces = shell->GetFaces();
  ASSERT_NE(shellFaces, nullptr);
  ASSERT_EQ(shellFaces->Size(), KelCubeModel::NbFaces);
  for (int f = 0; f < KelCubeModel::NbFaces; ++f) {
    SCOPED_TRACE(f);
    auto* face = static_cast<KelM2TuvFace*>(impl(cube.faces[f].get(), KelCubeModel::FaceKey(f), "KelM2TuvFace"));
    auto* loop = static_cast<KelM2TuvLoop*>(impl(cube.loops[f].get(), KelCubeModel::LoopKey(f), "KelM2TuvLoop"));
    ASSERT_NE(face, nullptr);
    ASSERT_NE(loop, nullptr);
    // The shell keeps its faces in the order in which they were added. Face f is at f + 1 because
    // the list counts from 1, so face 0 is entry 1.
    EXPECT_EQ((*shellFaces)[f + 1], face);
    ASSERT_NE(face->GetLoops(), nullptr);
    ASSERT_EQ(face->GetLoops()->Size(), 1);
    EXPECT_EQ((*face->GetLoops())[1], loop);
    // The link is checked in both directions: the face lists the loop, and the loop knows its
    // face.
    EXPECT_EQ(loop->GetFatherFace(), face);
    KelM2TuvObjects* loopEdges = loop->GetEdges();
    ASSERT_NE(loopEdges, nullptr);
    ASSERT_EQ(loopEdges->Size(), 4);
    for (int k = 0; k < 4; ++k) {
      // A cube has 12 edges and 6 faces of 4 edges each, so 24 uses fall on 12 objects and each
      // edge serves two faces. The loops must therefore hold the very edge objects collected
      // above.
      KelM2TuvEdge* edge = edges[KelCubeModel::FaceEdges[f][k]];
      EXPECT_EQ((*loopEdges)[k + 1], edge) << k;
      // As an edge is shared, its direction of travel belongs to the face using it, and the face
      // is asked for it.
      EXPECT_EQ(face->GetMEDOrientation(edge), KelCubeModel::FaceEdgeOrientations[f][k]) << k;
    }
  }
}

// With "KelM2TuvSELKEY" set, a face it does not name stays out of the shell, with one trace line.
TEST(KelBridgeM2TuvImpl, ShellAddFaceKeepsOutTheFacesTheSelectionDoesNotName) {
  KelM2TuvSwitchSnapshot switches;
  struct Case {
    const char* selection;
    std::vector<std::uint64_t> kept;
  };
  // A null text, an empty one and "all" let both faces in. A dot separates several names, and a
  // name that fits no face, such as k7, does no harm to the others.
  const Case cases[] = {
      {nullptr, {101, 102}}, {"", {101, 102}}, {"MFA(k101)", {101}}, {"MFA(k7).MFA(k102)", {102}}, {"all", {101, 102}},
  };
  KelM2TuvTraceCapture capture;
  KelBridgeM2TuvImpl bridge;
  KelM2TuvEngine engine;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selection ? c.selection : "(null)");
    // The switch is read when a face is added, so it has to be set before the calls to
    // _ShellAddFace below. The trace is cleared for each case as well, or a line from the case
    // before would be found again.
    KelM2TuvVars::KelM2TuvSELKEY = c.selection;
    capture.Clear();
    // Each case gets a new shell, so its face list holds only what this case has added. No M
    // object is needed for it.
    KelM2TuvMigrObject* shell = bridge._NewM2TuvShell(&engine, nullptr, 0);
    KelM2TuvMigrObject* faces[] = {bridge._NewM2TuvFace(&engine, nullptr, 101),
                                   bridge._NewM2TuvFace(&engine, nullptr, 102)};
    for (KelM2TuvMigrObject* face : faces) bridge._ShellAddFace(shell, face, 1);

    KelM2TuvObjects* added = bridge._ShellGetFaces(shell);
    // The list pointer may be null, which counts as no faces added.
    const int nbAdded = added ? added->Size() : 0;
    ASSERT_EQ(nbAdded, static_cast<int>(c.kept.size()));
    // The faces let in keep the order in which they were offered.
    for (int i = 1; i <= nbAdded; ++i) EXPECT_EQ(static_cast<KelM2TuvMigrObject*>((*added)[i])->GetId(), c.kept[i - 1]);
    for (KelM2TuvMigrObject* face : faces) {
      // Locate gives a position counted from 1, and 0 if the face is not in the list.
      const bool kept = added && added->Locate(face) > 0;
      const std::string line =
          std::string("KelBridgeM2TuvImpl::_ShellAddFace : _MFA_REJECTED_due_to_KelM2TuvSELKEY = ") +
          (c.selection ? c.selection : "") + " : MFA(k" + std::to_string(face->GetId()) + ")";
      // One comparison covers both directions: a face kept out must have its line, and a face let
      // in must not have one.
      EXPECT_EQ(capture.out.find(line) != std::string::npos, !kept) << capture.out;
    }
    // Deleting the shell does not take the faces with it, and a rejected face was never in it, so
    // each is deleted on its own. This has to happen within the round, because the next one makes
    // faces with keys 101 and 102 in the same engine.
    bridge._DeleteM2Tuv(shell);
    for (KelM2TuvMigrObject* face : faces) bridge._DeleteM2Tuv(face);
  }
}

}  // namespace

// The translator's text of the curve, one line on the main channel, only while it is active.
TEST(KelBridgeM2TuvImpl, TraceCurvePrintsTheCurvesLineOnAnActiveChannel) {
  KelBridgeM2TuvImpl bridge;
  KelGeoFactory* factory = new KelGeoFactory();
  // The segment from the origin to (3, 4, 0) is 5 long, which gives the range [0,5] in the
  // expected line.
  KelCurve* segment = factory->CreateLine({0, 0, 0}, {3, 4, 0});
  {
    // The inner block ends the capture before the factory is released.
    KelM2TuvTraceCapture capture;
    bridge._TraceCurve(segment);
    // The tag is read from the curve instead of being written out, because the factory assigns it.
    const std::string expected =
        std::string("KelBasicCurve #") + std::to_string(segment->GetPersistentTag()) + " [0,5] S(0,0,0) E(3,4,0)\n";
    EXPECT_EQ(capture.out, expected);
    capture.Clear();
    // A null curve prints nothing even while the channel is active. Clearing the capture first
    // makes the empty output meaningful.
    bridge._TraceCurve(nullptr);
    EXPECT_EQ(capture.out, "");
    KelM2TuvTraceChannels::GetTrace()->SetActive(0);
    bridge._TraceCurve(segment);
    EXPECT_EQ(capture.out, "");
    // The channel is shared by the whole program, so it is switched on again for whatever runs
    // next.
    KelM2TuvTraceChannels::GetTrace()->SetActive(1);
  }
  // The factory is released last, after the final use of the segment it created.
  factory->Release();
}
