/*
 * Checks which statuses make a face analyser report a finding, and how it dumps the sub-objects
 * given at construction. Both tests use plain test objects as faces and contours, and the dump is
 * compared with the whole captured trace.
 */
#include <gtest/gtest.h>

#include "KelM2TuvTestObjects.h"
#include "KelM2TuvTraceCapture.h"
#include "KelM2TuvFaceAnalyser.h"

namespace {

TEST(KelM2TuvFaceAnalyser, ReportsExactlyTheFaceFindings) {
  KelM2TuvTestMigrObject face(nullptr, nullptr, KelM2TuvTypeMFA, 0);
  // Trying the whole range also catches a status that reports when it should not.
  for (int status = -1; status <= 10; ++status) {
    KelM2TuvFaceAnalyser analyser(nullptr, &face, 8, status);
    const bool reports = status == M2TuvAnalyserStatus_MFTHIN || status == M2TuvAnalyserStatus_MFTHIN1 ||
                         status == M2TuvAnalyserStatus_MSHMULTISH || status == M2TuvAnalyserStatus_MFGeometryOnly;
    EXPECT_EQ(analyser.Evaluate() != 0, reports) << status;
  }
}

TEST(KelM2TuvFaceAnalyser, DumpsOneLinePerSubObject) {
  KelM2TuvTraceCapture capture;
  KelM2TuvTestMigrObject face(nullptr, nullptr, KelM2TuvTypeMFA, 0);
  KelM2TuvTestMigrObject contour1(nullptr, nullptr, KelM2TuvTypeVCO, 0, "first");
  KelM2TuvTestMigrObject contour2(nullptr, nullptr, KelM2TuvTypeVCO, 0, "second");
  KelM2TuvObjects contours;
  contours.Append(&contour1);
  contours.Append(&contour2);
  KelM2TuvFaceAnalyser analyser(nullptr, &face, 8, contours, M2TuvAnalyserStatus_MFTHIN1);
  contours.RemoveAll();  // the analyser keeps its own copy
  ASSERT_EQ(analyser.GetSubObjects().Size(), 2);
  analyser.DumpSubObjects();
  EXPECT_EQ(capture.out, "  SubObject :  first\n  SubObject :  second\n");

  // Emptied so that the exact comparison below sees only the output of the analyser built without
  // sub-objects.
  capture.Clear();
  KelM2TuvFaceAnalyser bare(nullptr, &face, 8, M2TuvAnalyserStatus_MFTHIN);
  bare.DumpSubObjects();
  EXPECT_EQ(capture.out, "");
}

}  // namespace
