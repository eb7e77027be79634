#include <gtest/gtest.h>

#include "KelM2TuvMergerStatus.h"

namespace {

TEST(KelM2TuvMergerStatus, EveryStatusHasItsNameAndAnyOtherValueTheUnknownOne) {
  // Known codes jump from 3 to 10, so 4 probes that gap and -2 lies just below the lowest.
  const struct {
    int status;
    const char* name;
  } cases[] = {{-1, "M2TuvMergerStatus_TuvMergeNotComputed"},
               {0, "M2TuvMergerStatus_TuvMergeOK"},
               {1, "M2TuvMergerStatus_TuvMergeNotInit"},
               {2, "M2TuvMergerStatus_TuvMergeThrow"},
               {3, "M2TuvMergerStatus_TuvMergeReturnNULL"},
               {10, "M2TuvMergerStatus_VE1WithNoIncidentKelFace"},
               {11, "M2TuvMergerStatus_VE2WithNoIncidentKelFace"},
               {12, "M2TuvMergerStatus_SameIncidentKelFace"},
               {4, "M2TuvMergerStatus_???"},
               {-2, "M2TuvMergerStatus_???"}};
  for (const auto& c : cases) EXPECT_STREQ(GetStrM2TuvMergerStatus(c.status), c.name) << c.status;
}

}  // namespace
