#include "KelM2TuvCouple.h"
#include "KelM2TuvGeometryTestSupport.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvPatch.h"
#include "KelM2TuvVEdge.h"
#include "KelMathBox.h"
#include "KelPLine.h"
#include "KelSurLimits.h"
#include "KelSurface.h"

namespace {

// The unit plane patch [0, 1] x [0, 1], positions computed by the global surface utility.
struct UnitPatch {
  KelTestFactory factory;
  KelTestSurfUtility utility;
  KelSurLimits limits{0, 1, 0, 1};
  KelM2TuvPatch patch{nullptr, factory->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, &limits), 0, 0, nullptr};
  KelM2TuvPatchParam At(double u, double v) { return KelM2TuvPatchParam(&patch, {u, v}); }
  std::unique_ptr<KelM2TuvCouple> Couple(int side, KelSurParam a, KelSurParam b) {
    return std::make_unique<KelM2TuvCouple>(nullptr, side, nullptr, At(a.GetParamU(), a.GetParamV()), nullptr,
                                            At(b.GetParamU(), b.GetParamV()));
  }
};

}  // namespace

TEST(KelM2TuvCouple, FlagsAndCornerBitsFollowTheEnds) {
  UnitPatch p;
  const struct {
    int side;
    KelSurParam a, b;
    bool dg, atStart, atEnd;
  } cases[] = {
      {0, {0, 0}, {1, 0}, false, true, true},        // corner to corner on side D
      {0, {0.25, 0}, {1, 0}, false, false, true},    // first end moved into the side
      {1, {1, 0}, {1, 0.5}, false, true, false},     // from the start corner of R into it
      {2, {1, 1}, {0, 1}, false, true, true},        // U runs from the upper corner back to Umin
      {3, {0, 1}, {0, 0}, false, true, true},
      {0, {0.5, 0}, {0.5, 0}, true, false, false},   // equal ends
  };
  for (const auto& c : cases) {
    auto couple = p.Couple(c.side, c.a, c.b);
    EXPECT_EQ(couple->IsDegenerate(), c.dg) << c.side << " " << c.a.GetParamU();
    EXPECT_EQ(couple->IsW1(), c.dg);
    EXPECT_EQ(couple->IsW2(), c.dg);
    EXPECT_EQ(couple->IsAtStartCorner(), c.atStart) << c.side << " " << c.a.GetParamU();
    EXPECT_EQ(couple->IsAtEndCorner(), c.atEnd) << c.side << " " << c.a.GetParamU();
  }
  // Flags set on their own stay until the ends are set again, which takes DEG back.
  auto couple = p.Couple(0, {0, 0}, {1, 0});
  couple->SetW1Flag(true);
  EXPECT_TRUE(couple->IsW1());
  couple->SetPP1(p.At(0.5, 0), 0);
  EXPECT_FALSE(couple->IsW1());
  EXPECT_FALSE(couple->IsAtEndCorner());
}

TEST(KelM2TuvCouple, ACoupleOnADegeneratedSideIsDegenerate) {
  KelTestFactory factory;
  KelTestSurfUtility utility;
  KelM2TuvPatch sphere(nullptr, factory->CreateSphere({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1.0), 0, 0, nullptr);
  ASSERT_TRUE(sphere.IsSideDegenerated(2));
  KelM2TuvPatchParam low, high;
  sphere.GetPPMin(low);
  sphere.GetPPMax(high);
  KelM2TuvPatchParam end = high;
  end.SetParam(low.GetSurParamRaw().GetParamU(), high.GetSurParamRaw().GetParamV(), 2, 3);
  KelM2TuvCouple couple(nullptr, 2, nullptr, high, nullptr, end);
  EXPECT_TRUE(couple.IsDegenerate());
  EXPECT_TRUE(couple.IsW1());
  EXPECT_TRUE(couple.IsW2());
}

// Ends inside one side share their position, so the record's FUL flag stays clear and the
// ratio decides; ends at two different corners are FUL whatever the tolerance.
TEST(KelM2TuvCouple, FullOnSideByRelativeTolerance) {
  UnitPatch p;
  const double tolerance = 0.01;
  const struct {
    KelSurParam a, b;
    const double* t;
    bool full;
  } cases[] = {
      {{0.0025, 0}, {0.9975, 0}, &tolerance, true},   // 99.5 %
      {{0.01, 0}, {0.99, 0}, &tolerance, false},      // 98 %
      {{0.0025, 0}, {0.9975, 0}, nullptr, false},     // no tolerance: FUL only
      {{0, 0}, {0.5, 0}, nullptr, true},              // corner to inside: FUL
  };
  for (const auto& c : cases)
    EXPECT_EQ(p.Couple(0, c.a, c.b)->IsFullOnSide(c.t), c.full) << c.b.GetParamU() << " " << (c.t != nullptr);
}

// A ratio that would overflow is a huge difference: never a full side.
TEST(KelM2TuvCouple, FullOnSideOfATinySide) {
  KelTestFactory factory;
  KelTestSurfUtility utility;
  const double tolerance = 0.01;
  KelSurLimits thin(0, 1, 0, 1e-310);
  KelM2TuvPatch patch(nullptr, factory->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, &thin), 0, 0, nullptr);
  // Ends given by their sides (both on side R only), so the record is not FUL.
  KelM2TuvPatchParam a({1, 0}, &patch, 1, 1), b({1, 1e-310}, &patch, 1, 1), c({1, 0.5}, &patch, 1, 1);
  KelM2TuvCouple whole(nullptr, 1, nullptr, a, nullptr, b);
  EXPECT_TRUE(whole.IsFullOnSide(&tolerance));
  KelM2TuvCouple beyond(nullptr, 1, nullptr, a, nullptr, c);
  EXPECT_FALSE(beyond.IsFullOnSide(&tolerance));
}

TEST(KelM2TuvCouple, ContainsParamAlongItsSideOnly) {
  UnitPatch p;
  auto couple = p.Couple(0, {0.2, 0}, {0.8, 0});
  const struct {
    double u, v;
    bool in;
  } cases[] = {
      {0.2, 0, true}, {0.8, 0, true}, {0.5, 0, true},  // the ends and the middle
      {0.9, 0, false}, {0.1, 0, false},                // beyond an end
      {0.5, 0.6, false},                               // deeper than half the patch
  };
  for (const auto& c : cases) EXPECT_EQ(couple->ContainsParam(p.At(c.u, c.v)), c.in) << c.u << "," << c.v;
  // Parallel to the couple but deeper than half the patch: the direction test alone would pass.
  auto along = p.Couple(1, {1, 0}, {1, 1});
  EXPECT_FALSE(along->ContainsParam(KelM2TuvPatchParam({0.3, 0.5}, &p.patch, 0, 0)));
  EXPECT_TRUE(along->ContainsParam(p.At(1, 0.5)));
}

TEST(KelM2TuvCouple, ParamBoxRunsAlongTheSide) {
  UnitPatch p;
  KelMathBox box;
  p.Couple(2, {0.8, 1}, {0.3, 1})->GetParamBox(box);
  EXPECT_DOUBLE_EQ(box.GetMin().x, 0.3);
  EXPECT_DOUBLE_EQ(box.GetMax().x, 0.8);
  EXPECT_DOUBLE_EQ(box.GetMax().y, 0);
  p.Couple(3, {0, 0.9}, {0, 0.1})->GetParamBox(box);
  EXPECT_DOUBLE_EQ(box.GetMin().x, 0.1);
  EXPECT_DOUBLE_EQ(box.GetMax().x, 0.9);
}

TEST(KelM2TuvCouple, SelectMatchingCouple) {
  UnitPatch p;
  const double t = 1e-4;
  auto own = p.Couple(0, {0.2, 0}, {0.8, 0});
  auto degenerate = p.Couple(0, {0.5, 0}, {0.5, 0});
  auto first = p.Couple(2, {0.8, 1}, {0.2, 1});
  auto second = p.Couple(2, {0.8, 1}, {0.2, 1});
  auto nearly = p.Couple(2, {0.8, 1}, {0.2 + 50 * t, 1});  // within 100 x t of the ends
  auto short_ = p.Couple(2, {0.8, 1}, {0.4, 1});           // far short of them
  KelM2TuvObjects list;
  list.Append(nullptr);
  list.Append(degenerate.get());
  list.Append(first.get());
  list.Append(second.get());
  EXPECT_EQ(own->SelectMatchingCouple(list, t), first.get());
  KelM2TuvObjects subs;
  subs.Append(degenerate.get());
  subs.Append(short_.get());
  EXPECT_EQ(own->SelectMatchingCouple(subs, t), nullptr);
  subs.Append(nearly.get());
  EXPECT_EQ(own->SelectMatchingCouple(subs, t), nearly.get());
  EXPECT_EQ(degenerate->SelectMatchingCouple(list, t), nullptr);
}

TEST(KelM2TuvCouple, MakePLineRunsBetweenTheEnds) {
  UnitPatch p;
  auto couple = p.Couple(0, {0.2, 0}, {0.8, 0});
  KelPLine* pline = couple->MakePLine(1);
  ASSERT_NE(pline, nullptr);
  EXPECT_NEAR(pline->GetStartSurParam().GetParamU(), 0.2, 1e-12);
  EXPECT_NEAR(pline->GetEndSurParam().GetParamU(), 0.8, 1e-12);
  EXPECT_EQ(p.Couple(0, {0.5, 0}, {0.5, 0})->MakePLine(1), nullptr);
  // An end whose position was never computed cannot give its parameter.
  KelM2TuvCouple blank(nullptr, 0, nullptr, KelM2TuvPatchParam(), nullptr, KelM2TuvPatchParam());
  EXPECT_EQ(ThrownKey([&] { blank.MakePLine(1); }), "MiscErrorERR_300");
}

// SetEdge gives back the old v-edge's reference once; null replaces nothing that is released.
// Both v-edges must end freed under the leak sanitizer, and none released twice.
TEST(KelM2TuvCouple, SetEdgeReleasesTheReplacedVEdgeOnce) {
  UnitPatch p;
  auto couple = p.Couple(0, {0, 0}, {1, 0});
  auto* a = new KelM2TuvVEdge(nullptr, nullptr, 1, nullptr);
  auto* b = new KelM2TuvVEdge(nullptr, nullptr, 1, nullptr);
  a->AddRef();  // the caller's own reference, besides the couple's
  couple->SetEdge(a);
  couple->SetEdge(b);
  EXPECT_EQ(couple->GetEdge(), b);
  a->Release();  // the last reference: a goes now
  couple->SetEdge(nullptr);
  EXPECT_EQ(couple->GetEdge(), nullptr);
  b->Release();  // still held once after SetEdge(null)
}

TEST(KelM2TuvCouple, TraceDataNamesSideFlagsAndVEdges) {
  UnitPatch p;
  auto* w1 = new KelM2TuvVEdge(nullptr, nullptr, 1, nullptr);
  KelM2TuvCouple couple(nullptr, 0, w1, p.At(0.5, 0), nullptr, p.At(0.5, 0));
  KelUnicodeString text;
  couple.TraceData(text);
  const std::string s = text.ConvertToChar();
  EXPECT_NE(s.find("side D -p dg 1 w1 1 w2 1 :1:VED"), std::string::npos) << s;
  EXPECT_NE(s.find(" : pp1==pp2"), std::string::npos) << s;
  KelM2TuvCouple free(nullptr, 1, nullptr, p.At(1, 0), nullptr, p.At(1, 1));
  KelUnicodeString other;
  free.TraceData(other);
  EXPECT_EQ(std::string(other.ConvertToChar()), "side R -f dg 0 w1 0 w2 0");
  w1->Release();
}
