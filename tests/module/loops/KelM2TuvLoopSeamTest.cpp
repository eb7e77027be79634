/*
 * Builds small planar loops from strings of seam flags and checks how a loop's seam status is
 * worked out, how that status is printed, and which ends an edge has when its loop runs it
 * backwards. The status is tested twice on the same loop: through the loop's own method, and
 * through the two passes run by hand, where the status left by the first pass decides whether the
 * second does any work. The last test reuses the same loop builder for end points and ignores the
 * seam.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KelM2TuvMedOrientedEnds.h"
#include "KelM2TuvSeamStatus.h"
#include "KelM2TuvTraceCapture.h"
#include "KelM2TuvVEdgePatchBench.h"

namespace {

// A loop of M edges on the plane, each v-edge linked to the face with one record and the seam
// flag given: "s" a v-edge on the seam, "o" one off it, one string per M edge.
struct SeamLoop {
  // Declared before face and loop because their initialisers call it, and members are initialised
  // in declaration order.
  KelM2TuvVEdgePatchBench b;
  KelM2TuvFace* face = b.Face();
  KelM2TuvLoop* loop = b.Loop(face);
  explicit SeamLoop(const std::vector<std::string>& meds) {
    double u = 0;
    for (const std::string& flags : meds) {
      std::vector<KelSurParam> points;
      // One point more than there are flags, since neighbouring v-edges share a point: "ss"
      // starting at u = 0 gives 0, 1, 2, and the next edge starts at 2.
      for (size_t k = 0; k <= flags.size(); ++k) points.push_back({u + k, 0});
      KelM2TuvEdge* edge = b.Edge(points);
      for (size_t k = 0; k < flags.size(); ++k) {
        const KelM2TuvPatchSideRecord record = b.Record(b.first.get(), points[k], points[k + 1], 4);
        const KelM2TuvPatchSideRecord* given[2] = {&record, nullptr};
        const unsigned char seam = flags[k] == 's' ? 1 : 0;
        KelM2TuvVEdgeBench::VEdge(edge, static_cast<int>(k) + 1)->SetUVData(face, given, &seam);
      }
      loop->AddEdge(edge, 1);
      u += flags.size();
    }
  }
};

int calls = 0;
KelM2TuvSeamStatus Counting(KelM2TuvEdge*, KelM2TuvLoop*) {
  ++calls;
  return KelM2TuvSeamAllOnSeam;
}

}  // namespace

TEST(KelM2TuvLoopSeam, SeamStatusOfALoop) {
  struct Case {
    std::vector<std::string> meds;
    KelM2TuvSeamStatus afterFirst;  // the loop's status after the pass on the MEDs' starts
    KelM2TuvSeamStatus result;
  };
  const Case cases[] = {
      {{"ss", "s"}, KelM2TuvSeamHasOnSeam, KelM2TuvSeamAllOnSeam},
      {{"ss", "os"}, KelM2TuvSeamNotOnSeam, KelM2TuvSeamNotOnSeam},  // no second pass
      {{"so", "s"}, KelM2TuvSeamHasOnSeam, KelM2TuvSeamNotOnSeam},   // leaves the seam later
      {{"o"}, KelM2TuvSeamNotOnSeam, KelM2TuvSeamNotOnSeam},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.meds.front() + " " + c.meds.back());
    SeamLoop t(c.meds);
    EXPECT_EQ(t.loop->EvalSeamStatus(), c.result);

    std::vector<KelM2TuvSeamStatus> meds(c.meds.size(), KelM2TuvSeamUndefined);
    KelM2TuvSeamStatus status = KelM2TuvSeamUndefined;
    // The first pass returns false even when it ends in NotOnSeam; only the status tells whether
    // the result is settled.
    EXPECT_FALSE(KelM2TuvEvalSeamStatusLoop(t.loop, IsMEDStartOnSeam, meds.data(), status));
    EXPECT_EQ(status, c.afterFirst);
    calls = 0;
    const bool final = status != KelM2TuvSeamHasOnSeam;
    // A settled status must make the call return true without using the callback, which Counting
    // would reveal. For {"so", "s"} both starts are on the seam, so the real second pass runs,
    // meets the "o" and lowers the status to NotOnSeam.
    EXPECT_EQ(KelM2TuvEvalSeamStatusLoop(t.loop, final ? Counting : AreAllVEDsOnSeam, meds.data(), status), final);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(status, c.result);
  }
}

TEST(KelM2TuvLoopSeam, WithoutLoopTheStatusIsNotOnSeam) {
  KelM2TuvSeamStatus status = KelM2TuvSeamUndefined;
  KelM2TuvSeamStatus meds[1] = {KelM2TuvSeamUndefined};
  EXPECT_TRUE(KelM2TuvEvalSeamStatusLoop(nullptr, IsMEDStartOnSeam, meds, status));
  EXPECT_EQ(status, KelM2TuvSeamNotOnSeam);
  EXPECT_EQ(IsMEDStartOnSeam(nullptr, nullptr), KelM2TuvSeamNotOnSeam);
  EXPECT_EQ(AreAllVEDsOnSeam(nullptr, nullptr), KelM2TuvSeamNotOnSeam);
}

TEST(KelM2TuvLoopSeam, StatusNames) {
  // The values on either side of the named range are covered too: -1 has a name, while 3 adds
  // nothing after the prefix.
  const std::pair<KelM2TuvSeamStatus, const char*> names[] = {{-1, "> KelM2TuvSeamUndefined"},
                                                              {0, "> KelM2TuvSeamNotOnSeam"},
                                                              {1, "> KelM2TuvSeamHasOnSeam"},
                                                              {2, "> KelM2TuvSeamAllOnSeam"},
                                                              {3, "> "}};
  for (const auto& [status, name] : names) {
    KelUnicodeString text;
    AddStrSeamStatus(text, status, "> ");
    EXPECT_STREQ(text.ConvertToChar(), name);
  }
}

// The ends of a MED of three v-edges run backwards in its loop.
TEST(KelM2TuvMedOrientedEnds, EndsInTheLoopsDirection) {
  KelM2TuvTraceCapture capture;
  SeamLoop t({"ooo"});
  KelM2TuvEdge* med = t.loop->GetMED_ind(1);
  // Side -1 makes the loop enter at v-edge 3, at x = 3, and leave at v-edge 1, at x = 0.
  t.loop->SetEdgeSide(1, -1);
  const KelM2TuvMedOrientedEnds ends(med, t.loop);
  EXPECT_EQ(ends._med, med);
  EXPECT_EQ(ends._megoe[0]._ved, KelM2TuvVEdgeBench::VEdge(med, 3));
  EXPECT_EQ(ends._megoe[1]._ved, KelM2TuvVEdgeBench::VEdge(med, 1));
  EXPECT_NEAR(ends._megoe[0]._mpt.x, 3, 1e-12);
  EXPECT_NEAR(ends._megoe[1]._mpt.x, 0, 1e-12);
  EXPECT_EQ(ends._megoe[0]._patch, t.b.first.get());
  EXPECT_NEAR(ends._megoe[0]._ppm.GetSurParamRaw().GetParamU(), 3, 1e-12);
  EXPECT_NEAR(ends._megoe[1]._ppm.GetSurParamRaw().GetParamU(), 0, 1e-12);
  ends.Dump("ends");
  EXPECT_TRUE(Has(capture.out, " : _megoe[0] : _ved ")) << capture.out;
  EXPECT_TRUE(Has(capture.out, " : _ppm.GetSp() (3.000000,0.000000) : _mpt ")) << capture.out;

  // Without a loop there is no direction to read, so even the edge passed in is not kept.
  const KelM2TuvMedOrientedEnds empty(med, nullptr);
  EXPECT_EQ(empty._med, nullptr);
  EXPECT_EQ(empty._megoe[0]._ved, nullptr);
  EXPECT_EQ(empty._megoe[1]._patch, nullptr);
}
