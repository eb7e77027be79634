#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KelCatalogueRun.h"
#include "KelM2TuvTraceCapture.h"
#include "KelM2TuvTraceMode.h"
#include "KelMMMTransferAccount.h"
#include "KelModelCatalogue.h"

namespace {

// The error key of each face of the catalogue's cube after its transfer ("" for a face in the
// result).
std::vector<std::string> CubeReport() {
  KelCatalogueRun run(KelFindCatalogueModel("cube")->build);
  const std::vector<KelMMMFace*>& faces = run.model.GetFaces();
  const KelMMMTransferAccount account(run.model.GetEngine(), run.model.GetRoot(), faces);
  std::vector<std::string> report{account.answered ? "answered" : "refused"};
  for (const KelMMMFace* face : faces) report.push_back(account.KeyOf(face));
  report.push_back(std::to_string(account.unaccounted));
  return report;
}

// Traces and dumps never change a result: the cube's report is the same with the collector
// dumps and the tree dumps on.
TEST(KelM2TuvTracedTransfer, TheReportIsTheSameWithTracesAndTreeDumps) {
  const std::vector<std::string> plain = CubeReport();
  KelM2TuvTraceCapture capture;
  KelM2TuvVars::KelM2TuvTracesActive = 100;
  KelM2TuvTraceModeSet(KelM2TuvTraceModeBitMTREE, true);
  const std::vector<std::string> traced = CubeReport();
  KelM2TuvTraceModeSet(KelM2TuvTraceModeBitMTREE, false);
  EXPECT_EQ(traced, plain);
  EXPECT_FALSE(capture.out.empty());
}

}  // namespace
