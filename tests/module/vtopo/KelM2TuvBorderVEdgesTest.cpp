#include "KelM2TuvBorder.h"
#include "KelM2TuvCouple.h"
#include "KelM2TuvPatch.h"
#include "KelM2TuvTraceCapture.h"
#include "KelM2TuvVContour.h"
#include "KelM2TuvVEdgeTestBench.h"
#include "KelM2TuvVFace.h"
#include "KelSurLimits.h"

// With both candidates in the contour, each couple takes the one that fits its slot: for a w1
// slot the one ending nearer the couple's start, for a w2 slot the one starting nearer its end.
TEST(KelM2TuvBorderVEdges, SuppressingAVEdgeBetweenTwoCandidatesChoosesPerSlot) {
  KelM2TuvTraceCapture capture;
  KelM2TuvVEdgeBench bench;
  const KelSurLimits limits(0, 1, 0, 1);
  KelM2TuvPatch patch(bench.engine, bench.factory->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, &limits), 0, 0,
                      nullptr);
  unsigned char full = 0;
  KelM2TuvVFace vface(bench.engine, nullptr, &patch, 1, full);
  KelM2TuvVContour contour(&vface, nullptr);
  // a runs from L down to the corner (0, 0); b from the corner (1, 1) down R.
  auto* a = new KelM2TuvVEdge(bench.engine, bench.Line({0, 0.5}, {0, 0}), 1, nullptr);
  auto* b = new KelM2TuvVEdge(bench.engine, bench.Line({1, 1}, {1, 0.5}), 1, nullptr);
  auto* v = new KelM2TuvVEdge(bench.engine, bench.Line({0.2, 0.2}, {0.8, 0.8}), 1, nullptr);
  contour.GetVEdges()->Append(a);
  contour.GetVEdges()->Append(b);
  {
    KelM2TuvBorder border(bench.engine, &contour);
    border.BuildCouplesOnPatch(&patch);
    border.GetCouple(0)->SetW1(v);  // D starts at (0, 0): a ends there
    border.GetCouple(1)->SetW2(v);  // R ends at (1, 1): b starts there
    EXPECT_TRUE(border.BRSuppressVE(v, a, b));
    EXPECT_EQ(border.GetCouple(0)->GetW1(), a);
    EXPECT_EQ(border.GetCouple(1)->GetW2(), b);
    EXPECT_NE(capture.err.find("NYI choose one of two vedges"), std::string::npos);
  }
  a->Release();
  b->Release();
  v->Release();
}
