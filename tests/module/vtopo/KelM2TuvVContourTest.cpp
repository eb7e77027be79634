#include <gtest/gtest.h>

#include <memory>

#include "KelEdge.h"
#include "KelEdgeCurve.h"
#include "KelM2TuvBorder.h"
#include "KelM2TuvCouple.h"
#include "KelM2TuvPatch.h"
#include "KelM2TuvSurfaceSkip.h"
#include "KelM2TuvSwitchSnapshot.h"
#include "KelM2TuvTraceCapture.h"
#include "KelM2TuvVContour.h"
#include "KelM2TuvVEdgeTestBench.h"
#include "KelM2TuvVFace.h"
#include "KelM2TuvVars.h"
#include "KelPCurve.h"
#include "KelPLine.h"
#include "KelSurLimits.h"
#include "KelVertex.h"

namespace {

// One M face on one patch of the plane z = 0; its loop runs one M edge forwards along the
// polyline of the points, one v-edge per segment, chained along the edge.
struct ContourBench {
  KelM2TuvVEdgeBench b;
  KelM2TuvFace* face = b.Face();
  KelM2TuvLoop* loop = b.Loop(face);
  std::unique_ptr<KelM2TuvPatch> patch{new KelM2TuvPatch(b.engine, b.plane, 0, 0, nullptr)};
  unsigned char full = 0;
  KelM2TuvVFace* vface = new KelM2TuvVFace(b.engine, face, patch.get(), 1, full);
  KelM2TuvEdge* edge;
  KelM2TuvVContour* contour = new KelM2TuvVContour(vface, nullptr);

  explicit ContourBench(const std::vector<KelSurParam>& points) : edge(b.Edge(points)) {
    loop->AddEdge(edge, 1);
    KelM2TuvVEdgeBench::LinkAlong(edge, face);
    auto* contours = new KelM2TuvObjects;
    contours->Append(contour);
    vface->SetContours(contours);
  }
  ~ContourBench() { delete vface; }
  KelM2TuvVEdge* V(int position) const { return KelM2TuvVEdgeBench::VEdge(edge, position); }
  int Size() const { return edge->GetVEdgesSize(); }
  // The last v-edge's next is the first one.
  void Close() {
    V(Size())->SetChainNext(V(1), face);
    V(1)->SetChainPrev(V(Size()), face);
  }
  void FillContour() {
    for (int i = 1; i <= Size(); ++i) contour->InsertVEdge(V(i), 0);
  }
  // Record 0 of each v-edge on the patch, with its own p-line.
  void FillRecords() {
    for (int i = 1; i <= Size(); ++i) {
      KelM2TuvPatchSideRecord& record = V(i)->GetLink(0)->records[0];
      const KelM2TuvPatchPosition inside(KelM2TuvPatchPosition::Inside);
      record.SetPP0(KelM2TuvPatchParam(patch.get(), {0, 0}, inside), 4);
      record.SetPP1(KelM2TuvPatchParam(patch.get(), {0, 0}, inside), 4);
      record.SetPCurve(static_cast<KelPCurve*>(V(i)->GetEdgeCurve()->GetCurve(1)));
    }
  }
};

const std::vector<KelSurParam> kSquare = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};

TEST(KelM2TuvVContour, ItIsMadeOnItsVirtualFaceWithItsFirstVEdge) {
  ContourBench t({{0, 0}, {1, 0}});
  EXPECT_EQ(t.contour->GetM2TuvObjectTp(), KelM2TuvTypeVCO);
  EXPECT_EQ(t.contour->GetEngine(), t.b.engine);
  EXPECT_EQ(t.contour->GetVEdges()->Size(), 0);
  EXPECT_EQ(t.contour->GetDegenStatus(), M2TuvVCDegenStatus_NotComputed);
  EXPECT_EQ(t.contour->GetBorderObject(), nullptr);
  EXPECT_EQ(t.contour->GetSiblings()->Size(), 0);
  EXPECT_EQ(t.contour->IsConfused(), 0);
  KelM2TuvVContour started(t.vface, t.V(1));
  ASSERT_EQ(started.GetVEdges()->Size(), 1);
  EXPECT_EQ((*started.GetVEdges())[1], t.V(1));
  KelM2TuvVContour alone(nullptr, nullptr);
  EXPECT_EQ(alone.GetEngine(), nullptr);
  EXPECT_EQ(alone.CurrentLevel(), KelM2TuvObject::NoLevel);
  EXPECT_EQ(t.contour->CurrentLevel(), t.face->CurrentLevel());
  EXPECT_EQ(t.vface->CurrentLevel(), t.face->CurrentLevel());
}

TEST(KelM2TuvVContour, ClosureOfItsChain) {
  KelM2TuvSwitchSnapshot switches;
  struct Case {
    const char* name;
    std::vector<KelSurParam> points;
    std::function<void(ContourBench&)> chain;
    int dxSplitSurf;
    bool empty;
    bool closed;
  };
  const auto none = [](ContourBench&) {};
  const auto close = [](ContourBench& t) { t.Close(); };
  // b runs back to a at its end, but a does not know it.
  const auto oneSided = [](ContourBench& t) { t.V(2)->SetChainNext(t.V(1), t.face); };
  const Case cases[] = {
      {"no v-edge", {{0, 0}, {1, 0}}, none, 0, true, true},
      {"a closed square", kSquare, close, 0, false, true},
      {"an open chain of three", {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, none, 0, false, false},
      {"two v-edges chained at both ends", {{0, 0}, {1, 0}, {0, 0}}, close, 0, false, true},
      {"two v-edges chained at both ends, split surfaces", {{0, 0}, {1, 0}, {0, 0}}, close, 1, false, true},
      {"two v-edges chained at one end", {{0, 0}, {1, 0}, {2, 0}}, none, 0, false, false},
      {"the last one's two neighbours are the first", {{0, 0}, {1, 0}, {0, 0}}, oneSided, 0, false, true},
      {"the same, split surfaces: the first does not know it", {{0, 0}, {1, 0}, {0, 0}}, oneSided, 1, false, false},
      {"one v-edge closed on itself", {{0, 0}, {1, 0}}, close, 0, false, true},
      {"one v-edge without neighbours", {{0, 0}, {1, 0}}, none, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ContourBench t(c.points);
    KelM2TuvVars::KelM2TuvDXSplitSurf = c.dxSplitSurf;  // after the engine read its modes
    c.chain(t);
    if (!c.empty) t.FillContour();
    EXPECT_EQ(t.contour->IsClosed(), c.closed);
    EXPECT_EQ(t.contour->IsClosedWithVEdges(), c.closed && !c.empty);
  }
}

// The answer is kept until the list changes, even by an insertion that inserts nothing.
TEST(KelM2TuvVContour, AnInsertionOutOfRangeInsertsNothingButClosureIsComputedAgain) {
  ContourBench t(kSquare);
  t.Close();
  t.FillContour();
  ASSERT_TRUE(t.contour->IsClosed());
  t.V(4)->ResetChainNext(t.face);
  EXPECT_TRUE(t.contour->IsClosed());
  auto* other = new KelM2TuvVEdge(t.b.engine, t.b.Line({0, 0}, {5, 5}), 1, nullptr);
  for (int position : {5, -1}) {
    t.contour->InsertVEdge(other, position);
    EXPECT_EQ(t.contour->GetVEdges()->Size(), 4) << position;
  }
  EXPECT_FALSE(t.contour->IsClosed());
  t.contour->InsertVEdge(other, 4);
  EXPECT_EQ(t.contour->GetVEdges()->Locate(other), 4);
  t.contour->InsertVEdge(other, 1);
  EXPECT_EQ(t.contour->GetVEdges()->Locate(other), 1);
  other->Release();
}

TEST(KelM2TuvVContour, LengthBetweenTwoPositionsWrapsPastTheEnd) {
  ContourBench t(kSquare);
  t.FillContour();
  const struct {
    int a, b;
    double length;
  } cases[] = {{1, 2, 0}, {1, 3, 1}, {3, 1, 1}, {2, 1, 2}, {4, 1, 0}, {1, 1, 3}};
  for (const auto& c : cases) EXPECT_NEAR(t.contour->GetLengthBetween(c.a, c.b), c.length, 1e-9) << c.a << "-" << c.b;
}

TEST(KelM2TuvVContour, ChainingAndOrientationInTheMFace) {
  ContourBench t({{0, 0}, {1, 0}, {2, 0}});
  t.FillContour();
  bool first = false, second = true;
  t.contour->CheckChaining(t.V(1), t.V(2), first, second);
  EXPECT_TRUE(first);    // a's predecessor is not b
  EXPECT_FALSE(second);  // b's predecessor is a
  EXPECT_EQ(t.contour->GetVEdgeOrientation(t.V(1)), 1);
  KelError* error = GevTkCompatCtx([&] { t.contour->CheckChaining(nullptr, t.V(2), first, second); });
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->GetId(), KelSysFatalError::NullTrapId);
  error->Flush();
}

// A unit square: inside bounds (0, 2) it lies below both middles; inside (0, 1) it straddles
// both. A box that cannot be computed reaches all four quadrants.
TEST(KelM2TuvVContour, ParameterBoxAndQuadrants) {
  struct Case {
    const char* name;
    bool records;
    double bound;
    int q[4];
  };
  const Case cases[] = {
      {"below both middles", true, 2, {0, 0, 1, 0}},
      {"straddling both middles", true, 1, {1, 1, 1, 1}},
      {"above both middles", true, -1, {0, 1, 0, 0}},
      {"a v-edge without record", false, 2, {1, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ContourBench t(kSquare);
    t.FillContour();
    if (c.records) t.FillRecords();
    double box[4] = {-7, -7, -7, -7};
    t.contour->GetUVBox(box[0], box[1], box[2], box[3]);
    EXPECT_EQ(t.contour->IsUVBoxComputed(), c.records);
    const double expected[4] = {0, c.records ? 1.0 : 0.0, 0, c.records ? 1.0 : 0.0};
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(box[k], expected[k], 1e-9) << k;
    KelM2TuvObjects q[4];
    const double low = c.bound < 0 ? c.bound : 0;
    const double high = c.bound < 0 ? 0.5 : c.bound;
    t.contour->AddToQuadrants(low, high, low, high, q[0], q[1], q[2], q[3]);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(q[k].Size(), c.q[k]) << "Q" << k + 1;
  }
}

TEST(KelM2TuvVContour, SplitFacesAndSplitEdges) {
  ContourBench t({{0, 0}, {1, 0}, {2, 0}});
  t.FillContour();
  KelFace* face = t.b.bench.cube.faces[0];
  t.contour->SetKelFace(face);
  KelListPtrKelFace split;
  split.Append(face);
  t.contour->GetSplitFaces(split);
  EXPECT_EQ(split.Size(), 0);
  t.contour->SetSplitFaces(t.b.bench.cube.faces[1]);
  EXPECT_EQ(t.contour->GetKelFace(), nullptr);
  t.contour->GetSplitFaces(split);
  ASSERT_EQ(split.Size(), 1);
  EXPECT_EQ(split[1], t.b.bench.cube.faces[1]);
  t.contour->SetKelFace(face);
  t.contour->ResetKelFace();
  EXPECT_EQ(t.contour->GetKelFace(), nullptr);

  KelEdge* edge = t.b.bench.cube.edges[0];
  t.V(2)->AssignEdge(edge);
  KelListPtrKelEdge edges;
  edges.Append(t.b.bench.cube.edges[1]);
  t.contour->SetSplitEdgesOfEdge(edge, edges);
  EXPECT_EQ(t.V(2)->GetEdge(), nullptr);
  KelListPtrKelEdge got;
  t.V(2)->GetSplitEdges(got);
  ASSERT_EQ(got.Size(), 1);
  EXPECT_EQ(got[1], t.b.bench.cube.edges[1]);
}

TEST(KelM2TuvVContour, DegeneracyStatusAndItsNames) {
  const struct {
    int value;
    const char* name;
  } cases[] = {{-1, "M2TuvVCDegenStatus_NotComputed"}, {0, "M2TuvVCDegenStatus_NotDegen"},
               {1, "M2TuvVCDegenStatus_Degen2VE"},     {2, "M2TuvVCDegenStatus_Degen2CO"},
               {3, "M2TuvVCDegenStatus_DegenVECO"},    {10, "M2TuvVCDegenStatus_DegenNOVE"},
               {33, "M2TuvVCDegenStatus_Degen3VE"},    {7, "___ ::GetStrM2TuvVCDegenStatus : error : M2TuvVCDegenStatus_t"}};
  for (const auto& c : cases) {
    KelUnicodeString text("<");
    EXPECT_EQ(GetStrM2TuvVCDegenStatus(static_cast<M2TuvVCDegenStatus_t>(c.value), text),
              static_cast<int>(strlen(c.name)));
    EXPECT_EQ(std::string(text.ConvertToChar()), std::string("<") + c.name);
  }
  KelM2TuvVContour contour(nullptr, nullptr);
  contour.VCSetDegenerated(M2TuvVCDegenStatus_Degen3VE);
  EXPECT_EQ(contour.GetDegenStatus(), M2TuvVCDegenStatus_Degen3VE);
  KelUnicodeString text;
  contour.AddStrDegenStatus(text);
  EXPECT_STREQ(text.ConvertToChar(), "33");
}

// A border v-edge on both sides of a seam of the contour's patch chooses by its neighbours in
// the border; without a border it has none.
TEST(KelM2TuvVContour, TheRecordOfAVEdgeInTheContour) {
  ContourBench t({{0, 0}, {1, 0}});
  t.FillContour();
  t.FillRecords();
  t.V(1)->GetLink(0)->records[0].SetPP1(KelM2TuvPatchParam(t.patch.get(), {1, 0}, KelM2TuvPatchPosition(8)), 4);
  KelM2TuvPatchParam start, end;
  EXPECT_EQ(t.V(1)->GetEndPatchParamsInVContour(t.contour, start, end), &t.V(1)->GetLink(0)->records[0]);
  EXPECT_NEAR(end.GetSurParam().GetParamU(), 1, 1e-12);
  EXPECT_EQ(end.GetPosition().GetWord(), 8);

  auto* border = new KelM2TuvVEdge(t.b.engine, t.b.Line({0, 0}, {0, 1}), 1, nullptr);
  border->AllocateAChain(t.face);
  KelPCurve* pcurve = static_cast<KelPCurve*>(border->GetEdgeCurve()->GetCurve(1));
  for (KelM2TuvPatchSideRecord& record : border->GetLink(0)->records) {
    record.SetPP0(KelM2TuvPatchParam(t.patch.get(), {0, 0}, KelM2TuvPatchPosition(1)), 3);
    record.SetPCurve(pcurve);
  }
  EXPECT_EQ(t.contour->GetVEdgeOrientation(border), 1);  // one side only: the first record
  for (KelM2TuvPatchSideRecord& record : border->GetLink(0)->records) record.SetSEA(true);
  EXPECT_EQ(ThrownKey([&] { border->GetSideRecordInVContour(t.contour); }), "MiscErrorERR_300");
  EXPECT_EQ(ThrownKey([&] { border->GetPCurveForEdgesOnSeam(t.contour); }), "MiscErrorERR_300");
  border->Release();
}

// An empty contour of a virtual face on the unit square of the plane z = 0: its border runs
// round the whole patch.
struct BorderBench : ContourBench {
  KelSurLimits limits{0, 1, 0, 1};
  KelM2TuvPatch unit{b.engine, b.factory->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, &limits), 0, 0, nullptr};
  KelM2TuvVFace* square = new KelM2TuvVFace(b.engine, face, &unit, 1, full);
  KelM2TuvVContour* empty = new KelM2TuvVContour(square, nullptr);
  BorderBench() : ContourBench(kSquare) {
    auto* contours = new KelM2TuvObjects;
    contours->Append(empty);
    square->SetContours(contours);
  }
  ~BorderBench() { delete square; }
};

TEST(KelM2TuvVContour, ItsBorderRoundAWholePatch) {
  BorderBench t;
  KelM2TuvVContour* c = t.empty;
  bool oneSided = false;
  KelListPtrKelM2TuvSurfaceSkip noSkips;
  EXPECT_EQ(c->GetBorderOnSide(0), nullptr);
  EXPECT_FALSE(c->HoldsVEdge(t.V(1)));
  EXPECT_EQ(c->GetBorderHolding(t.V(1)), nullptr);
  EXPECT_EQ(c->FindCoupleOnSideByVEdges(t.V(1), t.V(2), 0, oneSided, 0), nullptr);
  c->InsertSurfaceSkips(noSkips);  // nothing to forward to

  KelM2TuvBorder* border = c->MakeBorder();
  ASSERT_NE(border, nullptr);
  EXPECT_EQ(c->GetBorderObject(), border);
  EXPECT_EQ(border->GetVContour(), c);
  ASSERT_EQ(border->GetCount(), 4);
  for (int side = 0; side < 4; ++side) {
    EXPECT_EQ(border->GetCouple(side)->GetSide(), side);
    EXPECT_EQ(c->GetBorderOnSide(side), border) << side;
  }
  EXPECT_EQ(c->GetBorderOnSide(4), nullptr);

  // The list and the couples' own v-edges both hold.
  c->InsertVEdge(t.V(1), 0);
  t.V(3)->AddRef();  // the couple takes over a reference of its own
  border->GetCouple(2)->SetEdge(t.V(3));
  const struct {
    int position;  // 0: null
    bool held;
  } cases[] = {{1, true}, {3, true}, {2, false}, {0, false}};
  for (const auto& k : cases) {
    KelM2TuvVEdge* v = k.position ? t.V(k.position) : nullptr;
    EXPECT_EQ(c->HoldsVEdge(v), k.held) << k.position;
    EXPECT_EQ(c->GetBorderHolding(v), k.held ? border : nullptr) << k.position;
  }

  // A vertex is replaced on the list's v-edges and on the couples' own ones alike.
  KelVertex* x1 = t.b.bench.cube.vertices[1];
  KelVertex* x5 = t.b.bench.cube.vertices[5];
  t.V(1)->AssignV0(x1);
  t.V(1)->AssignV1(t.b.bench.cube.vertices[2]);
  t.V(3)->AssignV0(t.b.bench.cube.vertices[3]);
  t.V(3)->AssignV1(x1);
  short count = 0;
  EXPECT_TRUE(c->ReplaceKelVertex(x1, x5, count));
  EXPECT_EQ(t.V(1)->GetStartKelVertex(), x5);
  EXPECT_EQ(t.V(3)->GetEndKelVertex(), x5);
  EXPECT_EQ(t.V(3)->GetStartKelVertex(), t.b.bench.cube.vertices[3]);

  // The search by v-edges is the border's: the couple on side 0 has no neighbour at either end.
  oneSided = true;
  EXPECT_EQ(c->FindCoupleOnSideByVEdges(nullptr, nullptr, 0, oneSided, 0), border->GetCouple(0));
  EXPECT_FALSE(oneSided);
}

// A border v-edge on both sides of a seam of the unit patch: the contour v-edge next to its
// couple gives the touching end, its start when the contour holds its successor, its end when
// it holds its predecessor, and the record starting nearest to it is chosen.
TEST(KelM2TuvVContour, ABorderVEdgeOnASeamTakesTheRecordNearItsNeighbour) {
  BorderBench t;
  KelM2TuvVContour* c = t.empty;
  KelM2TuvBorder* border = c->MakeBorder();
  ASSERT_NE(border, nullptr);
  const KelM2TuvPatchPosition inside(KelM2TuvPatchPosition::Inside);
  auto put = [&](KelM2TuvPatchSideRecord& r, KelSurParam a, KelSurParam b, KelPCurve* pcurve) {
    r.SetPP0(KelM2TuvPatchParam(&t.unit, a, inside), 4);
    r.SetPP1(KelM2TuvPatchParam(&t.unit, b, inside), 4);
    r.SetPCurve(pcurve);
  };
  // The records' p-lines lie on the unit patch's own plane (the factory keeps them).
  auto own = [&](KelSurParam a, KelSurParam b) { return t.b.factory->CreatePLine(t.unit.GetSurface(), a, b); };
  put(t.V(1)->GetLink(0)->records[0], {0, 0}, {1, 0}, own({0, 0}, {1, 0}));
  put(t.V(2)->GetLink(0)->records[0], {1, 0}, {1, 1}, own({1, 0}, {1, 1}));

  auto* seam = new KelM2TuvVEdge(t.b.engine, t.b.Line({0, 0}, {0, 1}), 1, nullptr);
  seam->AllocateAChain(t.face);
  KelM2TuvPatchSideRecord* r = seam->GetLink(0)->records;
  put(r[0], {1, 1}, {1, 0}, own({1, 1}, {1, 0}));
  put(r[1], {0, 0.1}, {0, 1}, own({0, 0.1}, {0, 1}));
  for (int k = 0; k < 2; ++k) r[k].SetSEA(true);
  seam->AddRef();  // the couple takes over a reference of its own
  KelM2TuvCouple* couple = border->GetCouple(0);
  couple->SetEdge(seam);

  // No neighbour in the couple.
  EXPECT_EQ(ThrownKey([&] { seam->GetPCurveForEdgesOnSeam(c); }), "MiscErrorERR_300");
  // A neighbour the contour holds neither chain neighbour of.
  c->InsertVEdge(t.V(1), 0);
  couple->SetW1(t.V(1));
  EXPECT_EQ(ThrownKey([&] { seam->GetPCurveForEdgesOnSeam(c); }), "MiscErrorERR_300");
  // V(1)'s successor V(2) is held: V(1)'s start (0, 0) touches.
  c->InsertVEdge(t.V(2), 0);
  EXPECT_EQ(seam->GetPCurveForEdgesOnSeam(c), &r[1]);
  EXPECT_EQ(seam->GetSideRecordInVContour(c), &r[1]);
  // V(2)'s predecessor V(1) is held: V(2)'s end (1, 1) touches.
  couple->SetW1(nullptr);
  couple->SetW2(t.V(2));
  EXPECT_EQ(seam->GetPCurveForEdgesOnSeam(c), &r[0]);
  seam->Release();
}

// The dump prints only with traces on: the closure, the border or its absence, then the own
// v-edges of the border's couples.
TEST(KelM2TuvVContour, ItsDumpShowsTheBorderAndItsCouplesVEdges) {
  BorderBench t;
  KelM2TuvVContour* c = t.empty;
  std::string out;
  {
    KelM2TuvTraceCapture capture;
    c->DumpVCO("T");
    EXPECT_TRUE(Has(capture.out, "T::DumpVCO : closed : 1 : border NULL\n=====\n=====\n=====\n")) << capture.out;
    capture.Clear();
    c->MakeBorder();
    c->DumpVCO("T");
    out = capture.out;
  }
  EXPECT_TRUE(Has(out, "T::DumpVCO : closed : 1 : ")) << out;
  EXPECT_FALSE(Has(out, "border NULL")) << out;
  EXPECT_TRUE(Has(out, "::DumpBorder\n")) << out;
  size_t nulls = 0;
  for (size_t at = out.find(" : _border : NextBorderEdge vEdge NULL\n"); at != std::string::npos;
       at = out.find(" : _border : NextBorderEdge vEdge NULL\n", at + 1))
    ++nulls;
  EXPECT_EQ(nulls, 4u);
}

TEST(KelM2TuvVContour, AClosedContourGetsNoBorder) {
  ContourBench t(kSquare);
  t.FillContour();
  t.Close();
  EXPECT_EQ(t.contour->MakeBorder(), nullptr);
  EXPECT_EQ(t.contour->GetBorderObject(), nullptr);
  EXPECT_EQ(t.contour->GetBorderOnSide(0), nullptr);
}

}  // namespace
