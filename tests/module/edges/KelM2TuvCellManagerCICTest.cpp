/*
 * Checks how the cell manager, given the two p-curves of an edge, chooses between the host's
 * merged curve and an intersection curve of the two surfaces. BentPlanes supplies exact geometry
 * with a chosen angle, while scripted results and injected faults stand in for the answers of the
 * host's operators. Choose makes the call and gathers the curve, the new p-curves and the counters
 * that rose. Scripts have to be in place before Choose runs, and the table of cases clears them
 * after each run. The last tests look at parts of the choice alone: sharpness, orientations,
 * saving and the matching of ends.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "KelBasicCurve.h"
#include "KelEdgeCurve.h"
#include "KelGeoFactory.h"
#include "KelGeoFactoryProtected.h"
#include "KelGeoOpFaultInjection.h"
#include "KelGeoOpScriptedResult.h"
#include "KelIntersectionCurve.h"
#include "KelM2TuvCMCCICStatistics.h"
#include "KelM2TuvCellManager.h"
#include "KelM2TuvCellManagerCIC.h"
#include "KelM2TuvCpuTimer.h"
#include "KelM2TuvDebugSave.h"
#include "KelM2TuvVars.h"
#include "KelM2TuvTraceCapture.h"
#include "KelMathConstants.h"
#include "KelMergedCurve.h"
#include "KelPLine.h"
#include "KelPNurbs.h"
#include "KelRef.h"
#include "KelSoftwareConfiguration.h"
#include "KelSurface.h"

namespace {

// Two planes that continue each other across the line x = z = 0 (y from 0 to 1), their
// normals on the same side, the second bent about that line by theta: z = 0 for x <= 0 and,
// for the second, the half-plane along (cos theta, 0, sin theta). The edge runs along the
// common line, given on each plane as a degree-2 NURBS p-curve with collinear poles (U = 0,
// V from 0 to 1 on both planes, each plane's parameters being lengths).
struct BentPlanes {
  // The surfaces and p-curves below are plain pointers to objects made in this factory, so they
  // are to be used only while the struct lives.
  KelRef<KelGeoFactory> factory = KelRef<KelGeoFactory>::Adopt(new KelGeoFactory(1e-3));
  KelRef<KelSoftwareConfiguration> config = KelRef<KelSoftwareConfiguration>::Adopt(new KelSoftwareConfiguration());
  KelSurface* s1;
  KelSurface* s2;
  KelPCurve* pc1;
  KelPCurve* pc2;

  explicit BentPlanes(double theta) {
    s1 = factory->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    // The cross product of the two directions is (-sin theta, 0, cos theta), against (0, 0, 1) for
    // the first plane, so the angle between the normals is theta itself. Theta is in radians;
    // callers multiply degrees by Degree.
    s2 = factory->CreatePlane({0, 0, 0}, {std::cos(theta), 0, std::sin(theta)}, {0, 1, 0});
    pc1 = Along(s1);
    pc2 = Along(s2);
  }
  KelPCurve* Along(KelSurface* surface) {
    // With poles at V = 0, 0.5 and 1 the quadratic reduces to V(t) = 2t(1 - t) * 0.5 + t * t = t,
    // a straight run at constant speed. Multiplicity 3, the degree plus one, makes the curve start
    // and end on its outer poles. The NURBS form matters although the shape is a line: a pair of
    // p-lines is turned away before any intersection is computed.
    return factory->CreatePNurbs(surface, 2, {{0, 0}, {0, 0.5}, {0, 1}}, {}, {0, 1}, {3, 3});
  }
  KelGeoFactoryProtected* Protected() const { return factory->GetProtectedInterface(); }
  // An intersection curve of the two planes along the edge, running with it or against it.
  KelEdgeCurve* Intersection(bool reversed) {
    // The line and both p-lines are turned round together, so their starts still fall on the same
    // point.
    const KelSurParam a(0, 0), b(0, 1);
    return Protected()->CreateIntersectionCurve(
        factory->CreateLine(reversed ? KelMathPoint(0, 1, 0) : KelMathPoint(0, 0, 0),
                            reversed ? KelMathPoint(0, 0, 0) : KelMathPoint(0, 1, 0)),
        factory->CreatePLine(s1, reversed ? b : a, reversed ? a : b),
        factory->CreatePLine(s2, reversed ? b : a, reversed ? a : b));
  }
};

// Counters of a run, by index.
using Counts = std::vector<int>;

// What one call of the choice gave back. The pointers own nothing: read them only while the
// BentPlanes or a KelRef of the test keeps the curves.
struct ChoiceRun {
  KelEdgeCurve* result = nullptr;
  KelPCurve* newPc1 = nullptr;
  KelPCurve* newPc2 = nullptr;
  Counts counted;  // the indices above 0
};

ChoiceRun Choose(KelM2TuvCellManager& manager, BentPlanes& planes, KelPCurve* pc1, KelPCurve* pc2, int ori1 = 1,
              int ori2 = 1) {
  // Opens a fresh record, so the counters read below belong to this call even when a test uses the
  // manager twice. In mode 0 there is no record, hence the null test in the loop.
  manager.BeginCMCCICCount(nullptr, nullptr);
  ChoiceRun run;
  // The address is only compared and not dereferenced. Starting from something non-null lets a
  // null afterwards prove that the call wrote it.
  run.newPc1 = run.newPc2 = reinterpret_cast<KelPCurve*>(&run);  // reset by the call
  run.result = manager.M3_CreateKelEdgeCurve(planes.factory.Get(), planes.config.Get(), pc1, ori1, pc2, ori2,
                                             run.newPc1, run.newPc2);
  // Walking the indices upwards makes the list ascending, so expected lists must be ascending too.
  // A counter raised more than once still appears once.
  for (int i = 0; i < CMCCIC_NbCounters; ++i)
    if (manager.GetCMCCICCount() && manager.GetCMCCICCount()->_count[i] > 0) run.counted.push_back(i);
  return run;
}

const double Degree = M_PI / 180;

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(KelM2TuvCellManagerCIC, InModeZeroTheResultIsTheHostsEdgeCurve) {
  BentPlanes planes(90 * Degree);
  // Has to exist before the choice runs, or there would be nothing to measure the phase checked at
  // the end.
  KelM2TuvCpuTimer timer;
  KelM2TuvCellManager manager(nullptr);
  KelRef<KelEdgeCurve> merged(planes.Protected()->CreateMergedCurve(planes.pc1, planes.pc2));
  // The scripted answer serves one run: the first Choose gets this curve, the second falls back on
  // the host's own computation.
  KelGeoOpScriptResult("KelEdgeCurveComputation", merged.Get());
  ChoiceRun run = Choose(manager, planes, planes.pc1, planes.pc2);
  EXPECT_EQ(run.result, merged.Get());
  EXPECT_EQ(run.newPc1, nullptr);
  EXPECT_EQ(run.newPc2, nullptr);
  EXPECT_EQ(manager.GetCMCCICStatistics(), nullptr);
  // Unscripted, the host's own merged curve of the two p-curves.
  run = Choose(manager, planes, planes.pc1, planes.pc2);
  ASSERT_NE(run.result, nullptr);
  EXPECT_TRUE(run.result->IsATypeOf(KelMergedCurveTypeCode));
  // Locate gives the rank of a p-curve within the merged curve, counted from 1, so this also
  // checks that the order of the two inputs was kept.
  EXPECT_EQ(run.result->Locate(planes.pc1), 1);
  EXPECT_EQ(run.result->Locate(planes.pc2), 2);
  EXPECT_EQ(manager.GetNbSSWI(), 0);
  // The edge curves' creation is the timer's phase 1.
  EXPECT_EQ(timer.GetState(1), KelM2TuvCpuTimer::Measured);
}

TEST(KelM2TuvCellManagerCIC, EachStepIsTracedAndKeptInTheHistoryInDebugMode) {
  KelM2TuvTraceCapture capture;
  BentPlanes planes(90 * Degree);
  KelM2TuvCellManager manager(nullptr);
  manager.SetModeCIC(1);
  KelRef<KelEdgeCurve> along(planes.Intersection(false));
  KelGeoOpScriptResult("KelIntersectionSurSurWithInits", along.Get());
  const ChoiceRun run = Choose(manager, planes, planes.pc1, planes.pc2);
  EXPECT_EQ(run.result, along.Get());
  // Both lengths are 1 because V runs from 0 to 1 and is a length. PP reflects the two default
  // orientations of 1.
  EXPECT_TRUE(Has(capture.out, " : len_1 1.000000 len_2 1.000000 : o1o2_PP")) << capture.out;
  EXPECT_TRUE(Has(capture.out, " : _n_NEWCEC_COMPUTED : _INCR_ : 1\n")) << capture.out;
  const char* const steps[] = {"_n_INPCMC_EVALUATED", "_n_NEWCEC_COMPUTED", "_n_NEWCEC_OK", "_n_NEWCEC_TYPE_CIC",
                               "_n_NEWCEC_CIC_KEPT"};
  // Carried from one step to the next, so each name is searched from the previous hit onwards and
  // the steps must come in this order. The newline after the name stops it from matching a longer
  // name with the same beginning.
  size_t at = 0;
  for (const char* step : steps) {
    at = capture.out.find(std::string(" : _CIC_history_ : ") + step + "\n", at);
    EXPECT_NE(at, std::string::npos) << step << "\n" << capture.out;
  }
  EXPECT_TRUE(Has(capture.err, "M_EVAL_EXTREMITIES_OK_CONFUSED")) << capture.err;
}

// The choice on the bent planes, the host's merged curve being one the test holds, so that it
// can tell afterwards whether the choice took it out of the factory; the intersection step
// answers what the case scripts (nothing: the host's own intersection).
TEST(KelM2TuvCellManagerCIC, TheChoiceKeepsAnIntersectionOnlyWhereItReplacesTheMergedCurveFaithfully) {
  // Nurbs takes the p-curves of BentPlanes, SameSurface lays the second one on the first plane as
  // well, and PLines replaces both by p-lines over the same segment.
  enum Pair { Nurbs, SameSurface, PLines };
  enum Outcome { MergedKept, ScriptedKept };
  using Script = std::function<KelEdgeCurve*(BentPlanes&, KelEdgeCurve* merged)>;
  const Script host = [](BentPlanes&, KelEdgeCurve*) -> KelEdgeCurve* { return nullptr; };
  const Script along = [](BentPlanes& p, KelEdgeCurve*) { return p.Intersection(false); };
  const Script against = [](BentPlanes& p, KelEdgeCurve*) { return p.Intersection(true); };
  const Script itself = [](BentPlanes&, KelEdgeCurve* merged) { return merged; };
  // The same segment as the edge, but built on p-lines. Mode 1 rejects it for being a merged
  // curve; mode 2 accepts it because it is more canonical than the NURBS pair.
  const Script canonicalMerged = [](BentPlanes& p, KelEdgeCurve*) -> KelEdgeCurve* {
    return p.Protected()->CreateMergedCurve(p.factory->CreatePLine(p.s1, {0, 0}, {0, 1}),
                                            p.factory->CreatePLine(p.s2, {0, 0}, {0, 1}));
  };
  // A new merged curve of the same NURBS kind as the present one: it gains nothing in form, so
  // even mode 2 keeps the old one.
  const Script nurbsMerged = [](BentPlanes& p, KelEdgeCurve*) -> KelEdgeCurve* {
    return p.Protected()->CreateMergedCurve(p.Along(p.s1), p.Along(p.s2));
  };
  // Calling this script arms the fault. The null it returns means that no result is scripted, so
  // the operator really runs and throws.
  const Script throws = [](BentPlanes&, KelEdgeCurve*) -> KelEdgeCurve* {
    KelGeoOpInjectFault("KelIntersectionSurSurWithInits", KelGeoOpFault::ThrowOnRun);
    return nullptr;
  };
  struct Case {
    const char* name;
    // In degrees, converted when the planes are built.
    double theta;
    int mode;
    Pair pair;
    Script intersection;
    // Counter indices in ascending order, as Choose collects them. {0, 6, 8, 9, 11}, for instance,
    // is the course whose names the history test above lists: evaluated, computed, OK, of type
    // CIC, kept.
    Counts counted;
    Outcome outcome;
  };
  // The angles 0.4 and 0.6 lie on either side of half a degree: at 0.4 the choice stops at counter
  // 5 before any intersection, at 0.6 it goes on to 6. The two cases with canonicalMerged differ
  // in the mode alone, which turns a rejection (12) into a replacement (13).
  const Case cases[] = {
      {"host intersection runs against the edge", 90, 1, Nurbs, host, {0, 6, 8, 9, 17}, MergedKept},
      {"intersection along the edge", 90, 1, Nurbs, along, {0, 6, 8, 9, 11}, ScriptedKept},
      {"faces too flat", 0.4, 1, Nurbs, along, {0, 5}, MergedKept},
      {"faces just sharp", 0.6, 1, Nurbs, along, {0, 6, 8, 9, 11}, ScriptedKept},
      {"p-curves on one surface", 90, 1, SameSurface, along, {0, 2}, MergedKept},
      {"two p-lines", 90, 1, PLines, along, {0, 3}, MergedKept},
      {"intersection against the edge", 90, 1, Nurbs, against, {0, 6, 8, 9, 17}, MergedKept},
      {"merged curve in mode 1", 90, 1, Nurbs, canonicalMerged, {0, 6, 8, 10, 12}, MergedKept},
      {"more canonical merged curve in mode 2", 90, 2, Nurbs, canonicalMerged, {0, 6, 8, 10, 13}, ScriptedKept},
      {"no more canonical merged curve in mode 2", 90, 2, Nurbs, nurbsMerged, {0, 6, 8, 10, 15}, MergedKept},
      {"the merged curve itself", 90, 1, Nurbs, itself, {0, 6, 20}, MergedKept},
      {"intersection throwing", 90, 1, Nurbs, throws, {0, 6, 7}, MergedKept},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // New planes for each case, since a choice may take curves out of the factory.
    BentPlanes planes(c.theta * Degree);
    KelPCurve* pc1 = c.pair == PLines ? planes.factory->CreatePLine(planes.s1, {0, 0}, {0, 1}) : planes.pc1;
    KelPCurve* pc2 = c.pair == PLines         ? planes.factory->CreatePLine(planes.s2, {0, 0}, {0, 1})
                     : c.pair == SameSurface ? planes.Along(planes.s1)
                                             : planes.pc2;
    KelRef<KelEdgeCurve> merged(planes.Protected()->CreateMergedCurve(pc1, pc2));
    KelGeoOpScriptResult("KelEdgeCurveComputation", merged.Get());
    // The script is called after the merged curve is made, because one case hands that very curve
    // back, and before the choice, because another arms a fault.
    KelRef<KelEdgeCurve> scripted(c.intersection(planes, merged.Get()));
    if (scripted) KelGeoOpScriptResult("KelIntersectionSurSurWithInits", scripted.Get());

    KelM2TuvCellManager manager(nullptr);
    manager.SetModeCIC(c.mode);
    const ChoiceRun run = Choose(manager, planes, pc1, pc2);
    // Cases that end before the intersection step leave their scripted curve unused; without this
    // the next case would receive it.
    KelGeoOpClearScriptedResults();
    KelGeoOpClearFaults();
    EXPECT_EQ(run.counted, c.counted);
    if (c.outcome == MergedKept) {
      EXPECT_EQ(run.result, merged.Get());
      EXPECT_EQ(run.newPc1, nullptr);
      EXPECT_EQ(run.newPc2, nullptr);
      EXPECT_EQ(merged->GetContainer(), planes.factory.Get());
      // A rejected curve goes out of the factory, unless it was the merged curve itself; one
      // never computed stays.
      const bool computed = std::find(c.counted.begin(), c.counted.end(), CMCCIC_NEWCEC_COMPUTED) != c.counted.end();
      if (scripted && scripted.Get() != merged.Get()) {
        EXPECT_EQ(scripted->GetContainer() == nullptr, computed);
      }
    } else {
      ASSERT_TRUE(scripted);
      EXPECT_EQ(run.result, scripted.Get());
      // When the curve is replaced, the caller gets the p-curves of the new one, one for each
      // plane, to use instead of those it passed in. When the merged curve stays, both come back
      // null.
      EXPECT_EQ(run.newPc1, scripted->GetPCurve(planes.s1));
      EXPECT_EQ(run.newPc2, scripted->GetPCurve(planes.s2));
      EXPECT_NE(run.newPc1, nullptr);
      EXPECT_NE(run.newPc2, nullptr);
      // The replaced curve leaves the factory and the new one stays, so the edge does not end up
      // with two curves there.
      EXPECT_EQ(merged->GetContainer(), nullptr);
      EXPECT_EQ(scripted->GetContainer(), planes.factory.Get());
    }
  }
}

TEST(KelM2TuvCellManagerCIC, OnlyAMergedCurveIsLookedAtForAnIntersection) {
  BentPlanes planes(90 * Degree);
  KelM2TuvCellManager manager(nullptr);
  manager.SetModeCIC(1);
  KelRef<KelEdgeCurve> intersection(planes.Intersection(false));
  // Here the first step, not the intersection step, answers with an intersection curve. As that is
  // no merged curve, the choice counts the evaluation and goes no further.
  KelGeoOpScriptResult("KelEdgeCurveComputation", intersection.Get());
  const ChoiceRun run = Choose(manager, planes, planes.pc1, planes.pc2);
  EXPECT_EQ(run.result, intersection.Get());
  EXPECT_EQ(run.counted, (Counts{CMCCIC_INPCMC_EVALUATED}));
  EXPECT_EQ(manager.GetNbSSWI(), 0);
  // Missing inputs give nothing at once.
  KelPCurve* new1 = planes.pc1;
  KelPCurve* new2 = planes.pc2;
  // The configuration is missing. Both output pointers start out non-null, so the nulls below show
  // that they are reset even on this early return.
  EXPECT_EQ(manager.M3_CreateKelEdgeCurve(planes.factory.Get(), nullptr, planes.pc1, 1, planes.pc2, 1, new1, new2),
            nullptr);
  EXPECT_EQ(new1, nullptr);
  EXPECT_EQ(new2, nullptr);
}

TEST(KelM2TuvCellManagerCIC, SharpnessIsTheSignedAngleOfTheFacesAcrossTheEdge) {
  const struct {
    double theta;
    // 1 for sharp, 2 for flat. The threshold passed below, 0.0087266463, is half a degree in
    // radians: 0.6 degrees is about 0.01047 and counts as sharp, 0.4 degrees is about 0.00698 and
    // counts as flat.
    int sharp;
    double angle;
  } cases[] = {{90, 1, M_PI / 2}, {30, 1, 30 * Degree}, {0.6, 1, 0.6 * Degree}, {0.4, 2, 0.4 * Degree}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.theta);
    BentPlanes planes(c.theta * Degree);
    KelM2TuvCellManager manager(nullptr);
    KelEdgeCurve* merged = planes.Protected()->CreateMergedCurve(planes.pc1, planes.pc2);
    // Starts at a value other than 0, so the flat case shows that the call really writes it.
    int convexity = 5;
    double angle = 0;
    KelCrvParam middle;
    // The angle is taken at the middle of the edge, half way between its start and end parameters.
    middle.SetParam(0.5, merged->GetStartParam(), merged->GetEndParam());
    EXPECT_EQ(manager.EvalSharpness(0.0087266463, middle, merged, planes.pc1, 1, planes.pc2, 1, convexity, angle),
              c.sharp);
    // Only the size is compared; the sign tells on which side the faces bend, and the test leaves
    // it open.
    EXPECT_NEAR(std::fabs(angle), c.angle, 1e-9);
    EXPECT_EQ(convexity == 0, c.sharp == 2);
  }
}

TEST(KelM2TuvCellManagerCIC, BothOrientationsNegativeAreRejectedUnderKelM2TuvREJECTNN) {
  KelM2TuvVars::CreateVars();
  KelM2TuvVars::KelM2TuvREJECTNN = 1;
  BentPlanes planes(90 * Degree);
  KelM2TuvCellManager manager(nullptr);
  manager.SetModeCIC(1);
  // The p-curves are the same as in the other tests; only the two orientations handed in are
  // negative.
  const ChoiceRun run = Choose(manager, planes, planes.pc1, planes.pc2, -1, -1);
  EXPECT_EQ(run.counted, (Counts{CMCCIC_INPCMC_EVALUATED, CMCCIC_INPCMC_DISCARD_PC_SPECIFICALLY_ORIENTED}));
  // The rejection concerns the intersection alone: the edge still gets the host's merged curve.
  EXPECT_TRUE(run.result->IsATypeOf(KelMergedCurveTypeCode));
}

TEST(KelM2TuvCellManagerCIC, AnEdgeWhosePCurvesRunOppositeWaysStartsTheIntersectionFromMatchingEnds) {
  BentPlanes planes(90 * Degree);
  // The poles of the second p-curve in reverse, so V(t) = 1 - t. The orientation of -1 passed
  // below brings it back into step with the first.
  KelPCurve* backwards = planes.factory->CreatePNurbs(planes.s2, 2, {{0, 1}, {0, 0.5}, {0, 0}}, {}, {0, 1}, {3, 3});
  KelM2TuvCellManager manager(nullptr);
  manager.SetModeCIC(1);
  const ChoiceRun run = Choose(manager, planes, planes.pc1, backwards, 1, -1);
  // The host's intersection joins the two ends given on both planes, the second p-curve's
  // taken end first; it runs in its own way, against the edge, as when both run alike.
  EXPECT_EQ(run.counted, (Counts{CMCCIC_INPCMC_EVALUATED, CMCCIC_NEWCEC_COMPUTED, CMCCIC_NEWCEC_OK,
                                 CMCCIC_NEWCEC_TYPE_CIC, CMCCIC_NEWCEC_CIC_REJECTED_POINTS_INVERTED}));
}

TEST(KelM2TuvCellManagerCIC, UnderKelM2TuvSAVECECEachIntersectionIsSavedWithItsInitialPoints) {
  KelM2TuvVars::CreateVars();
  KelM2TuvVars::KelM2TuvSAVECEC = 1;
  BentPlanes planes(90 * Degree);
  KelM2TuvCellManager manager(nullptr);
  manager.SetModeCIC(1);
  KelRef<KelEdgeCurve> along(planes.Intersection(false));
  KelGeoOpScriptResult("KelIntersectionSurSurWithInits", along.Get());
  // Read before the run as well, so that the 1 afterwards can only come from this choice.
  EXPECT_EQ(GetModelSavedFlag(), 0);
  const ChoiceRun run = Choose(manager, planes, planes.pc1, planes.pc2);
  EXPECT_EQ(run.result, along.Get());
  EXPECT_EQ(GetModelSavedFlag(), 1);
  // The points made for the save leave the factory with it.
  for (int i = 0; i < planes.factory->GetObjectCount(); ++i)
    EXPECT_FALSE(planes.factory->GetObject(i)->IsATypeOf(KelCartesianPointTypeCode));
}

TEST(KelM2TuvCellManagerCIC, TheEndsMustMatchWithinTheToleranceGiven) {
  KelM2TuvTraceCapture capture;
  BentPlanes planes(90 * Degree);
  KelM2TuvCellManager manager(nullptr);
  KelEdgeCurve* merged = planes.Protected()->CreateMergedCurve(planes.pc1, planes.pc2);
  // An intersection reaching `beyond` past both ends of the edge, along it or against it.
  auto longer = [&](double beyond, bool reversed) {
    // U is 0 and V equals y on both planes, so the p-lines and the 3D line are lengthened by the
    // same amount. With 1.15e-3 at each end the length becomes 1 + 2 * 0.00115 = 1.0023, the len_2
    // expected in the trace.
    const KelSurParam a(0, -beyond), b(0, 1 + beyond);
    const KelMathPoint p(0, -beyond, 0), q(0, 1 + beyond, 0);
    return planes.Protected()->CreateIntersectionCurve(planes.factory->CreateLine(reversed ? q : p, reversed ? p : q),
                                                       planes.factory->CreatePLine(planes.s1, reversed ? b : a, reversed ? a : b),
                                                       planes.factory->CreatePLine(planes.s2, reversed ? b : a, reversed ? a : b));
  };
  // The cases 1.05e-3 and 1.15e-3 both exceed the bare point tolerance of 1e-3 and lie on either
  // side of this value, so they show that the tolerance in the record is the one applied.
  const double tolerance = 1.1e-3;  // the point tolerance times "CICTOLPT"
  const struct {
    const char* name;
    KelEdgeCurve* two;
    int result;
    // The distance expected at either end, the same for both since the curve overshoots equally;
    // -1 where no miss is recorded.
    double miss;
  } cases[] = {
      {"within", longer(1.05e-3, false), M_EVAL_EXTREMITIES_OK_CONFUSED, -1},
      {"beyond", longer(1.15e-3, false), M_EVAL_EXTREMITIES_KO_UNREACHED, 1.15e-3},
      {"reversed", longer(0, true), M_EVAL_EXTREMITIES_KO_INVERTED, -1},
      {"missing", nullptr, M_EVAL_EXTREMITIES_UNKNOWN, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The curves and the tolerance go in; the result and the two distances come out. A new record
    // for each case keeps distances of an earlier one from showing through.
    KelM2TuvExtremitiesRecord record;
    record.one.curve = merged;
    record.two.curve = c.two;
    record.tolpt = tolerance;
    EXPECT_EQ(manager.EvalExtremities(record), c.result);
    EXPECT_EQ(record.result, c.result);
    EXPECT_NEAR(record.startMiss, c.miss, 1e-12);
    EXPECT_NEAR(record.endMiss, c.miss, 1e-12);
  }
  EXPECT_STREQ(GetStrExtremitiesResult(M_EVAL_EXTREMITIES_KO_INVERTED), "M_EVAL_EXTREMITIES_KO_INVERTED");
  EXPECT_TRUE(Has(capture.err, " : _tolpt_used : 0.001100 : len_1 1.000000 len_2 1.002300 : "
                               "M_EVAL_EXTREMITIES_KO_UNREACHED : _dist_KO_sta : 0.001150 : _dist_KO_end : 0.001150\n"))
      << capture.err;
}

}  // namespace
