#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KelCubeGeometry.h"
#include "KelCubeModel.h"
#include "KelFixtureFaces.h"
#include "KelGeoFactory.h"
#include "KelM2TuvTraceCapture.h"
#include "KelM2TuvTraceMode.h"
#include "KelMMMTransferAccount.h"

namespace {

struct Factory {
  KelGeoFactory* factory = new KelGeoFactory();
  ~Factory() { factory->Release(); }
};

// The error key of each face of the cube after its transfer ("" for a face in the result).
std::vector<std::string> CubeReport() {
  Factory factory;
  KelCubeModel cube(factory.factory);
  KelCubeGeometry geometry(cube, factory.factory);
  std::vector<KelMMMFace*> faces = KelFacesOf(cube.faces);
  KelMMMTransferAccount account(*cube.engine, cube.body.get(), faces);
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
