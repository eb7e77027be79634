/*
 * Builds small faces, loops and other objects on a plane and checks the verdict and the traces of
 * CheckMObject, with and without the loop-check switch, then the face and edge counts of
 * GetMObjectStatistics. PlaneModel owns the geometry and the objects; a case calls Face and Loop
 * to assemble them and returns the object to check. The switch is fixed when the module is loaded,
 * so the parametrised test starts its own program again, with the variable set, for the half that
 * needs it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "KelGeoFactory.h"
#include "KelM2TuvFace.h"
#include "KelM2TuvLoop.h"
#include "KelM2TuvModule.h"
#include "KelM2TuvSwitchSnapshot.h"
#include "KelM2TuvTraceCapture.h"
#include "KelM2TuvVertex.h"
#include "KelMMMBody.h"
#include "KelMMMEdge.h"
#include "KelMMMEngine.h"
#include "KelMMMEngineUtility.h"
#include "KelMMMFace.h"
#include "KelMMMLoop.h"
#include "KelMMMPCurve.h"
#include "KelMMMShell.h"
#include "KelMMMSurface.h"
#include "KelMMMVertex.h"
#include "KelPLine.h"
#include "KelSurface.h"

namespace {

constexpr double Resolution = 1.0e-3;
using Corner = std::pair<double, double>;

// M objects on the plane z = 0, whose parameters are x and y, made as a translator makes
// them; every p-curve is a straight p-line, converted as a transfer converts it first.
struct PlaneModel {
  // The order of declaration matters: the engine and the plane are both initialised from the
  // factory.
  KelGeoFactory* factory = new KelGeoFactory(Resolution);
  std::unique_ptr<KelMMMEngine> engine = std::make_unique<KelMMMEngine>(factory, Resolution, 10 * Resolution);
  KelSurface* plane = factory->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  std::vector<std::unique_ptr<KelMMMObject>> objects;

  // Objects were made with a pointer to the engine, and the engine with the factory, so they go in
  // reverse: the newest object first, then the engine, then the factory. Left to the implicit
  // destruction of members, the engine would outlive the release of the factory.
  ~PlaneModel() {
    while (!objects.empty()) objects.pop_back();
    engine.reset();
    factory->Release();
  }
  template <class T, class... Args>
  T* Make(Args&&... args) {
    // The model keeps ownership; the pointer returned is valid until the model is destroyed and
    // must not be deleted by a case.
    auto* made = new T(engine.get(), std::forward<Args>(args)...);
    objects.emplace_back(made);
    return made;
  }
  KelMMMFace* Face(bool withSurface) {
    auto* face = Make<KelMMMFace>(0);
    if (!withSurface) return face;
    auto* surface = Make<KelMMMSurface>(0);
    surface->SetSurface(plane);
    EXPECT_TRUE(face->SetSurface(surface, 1));
    KelListPtrKelSurface pieces;
    int nu = 0, nv = 0;
    short orientation = 0;
    // Called for the conversion it performs; the pieces and counts it returns are dropped.
    EXPECT_TRUE(surface->GetC2Surfaces(pieces, nu, nv, orientation));
    return face;
  }
  // A loop of one edge per segment, each edge with its p-line.
  KelMMMLoop* Loop(KelMMMFace* face, const std::vector<std::pair<Corner, Corner>>& segments) {
    // The face must exist first, as the loop is constructed with it, but the loop is added to it
    // only once its edges are complete.
    auto* loop = Make<KelMMMLoop>(face, 0);
    for (const auto& segment : segments) {
      auto* edge = Make<KelMMMEdge>(0);
      auto* pcurve = Make<KelMMMPCurve>(0);
      pcurve->AddPCurve(factory->CreatePLine(plane, {segment.first.first, segment.first.second},
                                             {segment.second.first, segment.second.second}));
      KelListPtrKelPCurve pieces;
      short orientation = 0;
      // The p-curve is converted before the edge receives it, so the check meets it in the state a
      // transfer would leave.
      EXPECT_TRUE(pcurve->GetC2PCurves(pieces, orientation));
      EXPECT_TRUE(edge->AddPCurve(pcurve, 1) && loop->AddEdge(edge, 1));
    }
    EXPECT_TRUE(face->AddLoop(loop));
    return loop;
  }
  // The unit square, its corner moved at the ends of the edges listed.
  static std::vector<std::pair<Corner, Corner>> Square(int openedAfter = -1, double gap = 0.0) {
    const Corner corners[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    std::vector<std::pair<Corner, Corner>> segments;
    for (int i = 0; i < 4; ++i) {
      Corner end = corners[(i + 1) % 4];
      // Only the end of the edge moves, in x; the next edge still starts at the true corner.
      // Square(1, 0.01) ends its second edge at (1.01, 1) while the third starts at (1, 1). The
      // default -1 matches no edge and leaves the square closed.
      if (i == openedAfter) end.first += gap;
      segments.push_back({corners[i], end});
    }
    return segments;
  }
};

struct Case {
  const char* what;
  std::function<KelM2TuvMigrObject*(PlaneModel&)> make;
  bool validWithoutSwitch, validWithSwitch;
  // The ends of lines the check traces (separated by '|'), or "last:" and the last verdict
  // line it traces.
  std::string traced;
};

// The two gap cases expect the same error line in both runs: the gap is traced even without the
// switch, but it makes the loop invalid only with it. In the case of two edges, the second ends at
// (0, 0.0005), half a resolution from the start of the first, so the loop counts as closed and a
// warning is all that is traced.
const Case Cases[] = {
    {"a body with one empty shell",
     [](PlaneModel& m) {
       auto* body = m.Make<KelMMMBody>(1);
       EXPECT_TRUE(body->AddShell(m.Make<KelMMMShell>(2)));
       return body->GetM2Tuv();
     },
     false, false, "last:isValidShell : FALSE"},
    {"a face without surface whose loop is valid",
     [](PlaneModel& m) {
       KelMMMFace* face = m.Face(false);
       m.Loop(face, PlaneModel::Square());
       return face->GetM2Tuv();
     },
     false, false, "isValidLoop : TRUE|isValidSurface : FALSE|MFace.NoSurface|isValidFace : FALSE"},
    {"a closed square",
     [](PlaneModel& m) { return m.Loop(m.Face(true), PlaneModel::Square())->GetM2Tuv(); }, true, true,
     "\tKelM2TuvLoop::CheckLoop OK"},
    {"a square with a gap of ten resolutions between two edges",
     [](PlaneModel& m) { return m.Loop(m.Face(true), PlaneModel::Square(1, 10 * Resolution))->GetM2Tuv(); }, true,
     false, "\tKelM2TuvLoop::CheckLoop ERROR : Gap is above tolerance"},
    {"a square open by ten resolutions at its closing corner",
     [](PlaneModel& m) { return m.Loop(m.Face(true), PlaneModel::Square(3, 10 * Resolution))->GetM2Tuv(); }, true,
     false, "\tKelM2TuvLoop::CheckLoop ERROR : Gap is above tolerance"},
    {"two edges whose far ends meet on the first edge",
     [](PlaneModel& m) {
       return m.Loop(m.Face(true), {{{0, 0}, {1, 0}}, {{1, 0}, {0, 0.5 * Resolution}}})->GetM2Tuv();
     },
     true, true,
     "KelM2TuvLoop::CheckLoop WARNING : Ambiguity on gap between end of next edge and extremity of current edge "
     "(Point A)"},
    {"a vertex", [](PlaneModel& m) { return m.Make<KelMMMVertex>(3)->GetM2Tuv(); }, true, true, ""},
};

// Gives the text from the last "isValid" to the end of its line, without what precedes it on that
// line, or an empty string if there is none. A last line without a newline is taken whole, and the
// search then stops.
std::string LastVerdictLine(const std::string& text) {
  std::string last;
  size_t at = 0;
  while ((at = text.find("isValid", at)) != std::string::npos) {
    const size_t end = text.find('\n', at);
    last = text.substr(at, end - at);
    at = end;
  }
  return last;
}

}  // namespace

// "KelM2Tuv_CheckLoop_Activate" is read once, when the module is loaded: the cases with the
// switch run in a process of their own started with it.
class KelM2TuvReplayCheck : public ::testing::TestWithParam<bool> {};

TEST_P(KelM2TuvReplayCheck, ObjectsAreValidWhenTheyHoldWhatATransferNeeds) {
  const bool withSwitch = GetParam();
  // The process does not have the switch state this parameter needs. Only the missing switch can
  // be supplied, by a child process; a switch already set cannot be taken away, so the case
  // without it fails here.
  if (withSwitch != (KelM2TuvModule::CheckLoopActivate != nullptr)) {
    ASSERT_TRUE(withSwitch);
    // Bool() yields false then true, so the filter's /1 selects the case with the switch. In the
    // child the two states agree and it goes on to the cases below; its exit status is the result
    // here.
    const std::string command = "KelM2Tuv_CheckLoop_Activate=1 '" + ::testing::internal::GetArgvs()[0] +
                                "' --gtest_filter=CheckLoopSwitch/KelM2TuvReplayCheck.*/1 > /dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
    return;
  }
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.what);
    PlaneModel model;
    KelM2TuvMigrObject* object = c.make(model);
    ASSERT_NE(object, nullptr);
    KelM2TuvSwitchSnapshot switches;
    // The capture starts after the object is built, so the text compared comes from the check and
    // not from the construction.
    KelM2TuvTraceCapture capture;
    KelM2TuvVars::KelM2TuvTracesActive = 300;
    const int valid = object->CheckMObject();
    EXPECT_EQ(valid != 0, withSwitch ? c.validWithSwitch : c.validWithoutSwitch);
    // With "last:" the final verdict must match exactly. Otherwise each part between bars must
    // occur somewhere at the end of a line, in no required order; an empty text, as for the
    // vertex, asks for nothing.
    if (c.traced.rfind("last:", 0) == 0) {
      EXPECT_EQ(LastVerdictLine(capture.out), c.traced.substr(5)) << capture.out;
    } else {
      size_t from = 0;
      while (from < c.traced.size()) {
        const size_t bar = std::min(c.traced.find('|', from), c.traced.size());
        EXPECT_NE(capture.out.find(c.traced.substr(from, bar - from) + "\n"), std::string::npos) << capture.out;
        from = bar + 1;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(CheckLoopSwitch, KelM2TuvReplayCheck, ::testing::Bool());

TEST(KelM2TuvReplayStatistics, AFaceCountsItselfAndTheEdgesOfItsLoops) {
  PlaneModel model;
  KelMMMFace* face = model.Face(true);
  model.Loop(face, PlaneModel::Square());
  model.Loop(face, {{{0.2, 0.2}, {0.4, 0.2}}, {{0.4, 0.2}, {0.3, 0.4}}, {{0.3, 0.4}, {0.2, 0.2}}});
  int faces = 0, edges = 0;
  KelMMMEngineUtility::GetMObjectStatistics(face->GetM2Tuv(), faces, edges);
  EXPECT_EQ(faces, 1);
  // Four edges of the square and three of the inner triangle.
  EXPECT_EQ(edges, 7);
  // Other objects leave the counters alone.
  KelMMMEngineUtility::GetMObjectStatistics(nullptr, faces, edges);
  KelMMMEngineUtility::GetMObjectStatistics(model.Make<KelMMMVertex>(4)->GetM2Tuv(), faces, edges);
  EXPECT_EQ(faces, 1);
  EXPECT_EQ(edges, 7);
}
