#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "KelM2TuvBorder.h"
#include "KelM2TuvCouple.h"
#include "KelM2TuvObjectStreamCollector.h"
#include "KelM2TuvObjectStreamFollow.h"
#include "KelM2TuvPatch.h"
#include "KelM2TuvTraceCapture.h"
#include "KelM2TuvVEdgeTestBench.h"
#include "KelSurLimits.h"

namespace fs = std::filesystem;

namespace {

// A border's line, then its couples as a list "COU"; a couple's flags, its side record as a
// list of one "PC", then its neighbours and its own v-edge as a list of three "VED".
TEST(KelM2TuvFollowBorder, ABorderRecordListsItsCouplesWithTheirRecordsAndVEdges) {
  const fs::path dir = fs::current_path() / "streams" / "follow_border";
  fs::remove_all(dir);
  fs::create_directories(dir);
  setenv("KEL_DEBUG_DIR", dir.c_str(), 1);
  setenv("KelM2TuvTracesActive", "1", 1);
  KelM2TuvTraceCapture capture;
  KelM2TuvVEdgeBench b;
  KelM2TuvFace* face = b.Face();
  const KelSurLimits limits(0, 1, 0, 1);
  KelM2TuvPatch patch(b.engine, b.factory->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, &limits), 0, 0, nullptr);
  auto* w1 = new KelM2TuvVEdge(b.engine, b.Line({0, 0.5}, {0, 0}), 1, nullptr);
  auto* own = new KelM2TuvVEdge(b.engine, b.Line({0, 0}, {1, 0}), 1, nullptr);
  {
    KelM2TuvBorder border(b.engine, nullptr);
    border.BuildCouplesOnPatch(&patch);
    KelM2TuvCouple* couple = border.GetCouple(0);
    couple->SetW1(w1);
    couple->SetW1Flag(true);
    couple->SetEdge(own);

    std::unique_ptr<KelM2TuvObjectStream> stream(
        MakeObjectStreamOfType(nullptr, M2TuvStream_follow, face, {"p"}, {"M2TuvTRACE"}));
    auto* follow = static_cast<KelM2TuvObjectStreamFollow*>(stream.get());
    capture.Clear();
    follow->WriteObject("L", &border, face, 3);
    const std::string& out = capture.out;
    EXPECT_TRUE(Has(out, "#L 3 BOR")) << out;
    EXPECT_TRUE(Has(out, "#L 3 List 4 COU")) << out;
    EXPECT_TRUE(Has(out, " side=D degen=0 wild1=1 wild2=0 fullSide=1\n")) << out;
    EXPECT_TRUE(Has(out, " side=R degen=0 wild1=0 wild2=0 fullSide=1\n")) << out;
    EXPECT_TRUE(Has(out, "#L 3 List 1 PC\n#L 3 ")) << out;
    EXPECT_TRUE(Has(out, "#L 3 List 3 VED\n")) << out;
    // The first couple's three: w1, its own v-edge, then no w2.
    const size_t first = out.find("List 3 VED");
    ASSERT_NE(first, std::string::npos);
    const size_t nullAt = out.find("#L 3 NULL \n", first);
    const size_t second = out.find("List 3 VED", first + 1);
    EXPECT_LT(nullAt, second) << out;
  }
  w1->Release();
}

}  // namespace
