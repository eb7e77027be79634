/*
 * Checks how memory figures are read from two text files, one for the whole system and one for the
 * process. The first tests write their own files and pass the paths, so the expected bytes are
 * known; the last one uses the default source and can compare only signs and order. Figures stand
 * in kB in the files and come out in bytes.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "KelM2TuvMemorySource.h"
#include "KelTestWorkFolder.h"

namespace {

// In the case's own folder.
std::string WriteFile(const char* name, const char* content) {
  const std::string path = KelTestWorkFolder() + "/" + name;
  // The temporary stream is closed at the end of this statement, so the content is on file before
  // a reader opens it. Writing the same name again replaces the earlier content.
  std::ofstream(path) << content;
  return path;
}

TEST(KelM2TuvMemorySource, FiguresComeInBytesFromTheirLines) {
  // Sizes beyond 32 bits on purpose: 6 TiB total.
  const std::string meminfo = WriteFile("meminfo",
                                        "MemTotal:       6442450944 kB\n"
                                        "MemFree:          100 kB\n"
                                        "MemAvailable:   1610612736 kB\n");
  const std::string status = WriteFile("status",
                                       "Name:\ttest\n"
                                       "VmPeak:\t  999 kB\n"
                                       "VmSize:\t  300 kB\n"
                                       "VmRSS:\t  200 kB\n");
  const KelM2TuvMemoryFigures figures = KelM2TuvMemorySource(meminfo.c_str(), status.c_str()).Read();
  EXPECT_EQ(figures.total, 6442450944LL * 1024);
  EXPECT_EQ(figures.available, 1610612736LL * 1024);
  EXPECT_EQ(figures.Used(), (6442450944LL - 1610612736LL) * 1024);
  // Used memory is total less available, here 4831838208 of 6442450944 kB, which is 75 percent.
  // The MemFree line plays no part.
  EXPECT_NEAR(figures.UsedShare(), 75.0, 1e-9);
  EXPECT_EQ(figures.processVirtual, 300 * 1024);
  EXPECT_EQ(figures.processResident, 200 * 1024);
}

TEST(KelM2TuvMemorySource, UnreadableFiguresAreZeroAndTheShareWithThem) {
  struct Case {
    const char* what;
    const char* meminfo;
  };
  const Case cases[] = {
      {"no such lines", "MemFree: 100 kB\n"},
      {"no value", "MemTotal: kB\nMemAvailable:\n"},
      {"negative", "MemTotal: -5 kB\nMemAvailable: -1 kB\n"},
      {"too large for bytes", "MemTotal: 9223372036854775807 kB\nMemAvailable: 1 kB\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string meminfo = WriteFile("meminfo", c.meminfo);
    const KelM2TuvMemoryFigures figures = KelM2TuvMemorySource(meminfo.c_str(), "/nonexistent/status").Read();
    // The largest 64-bit value fits as kB but overflows once multiplied by 1024, so it counts as
    // unreadable.
    EXPECT_EQ(figures.total, 0);
    EXPECT_EQ(figures.processVirtual, 0);
    EXPECT_EQ(figures.processResident, 0);
    // With a total of zero the share must come out as zero, not as the result of a division by
    // zero.
    EXPECT_NEAR(figures.UsedShare(), 0.0, 1e-12);
  }
}

TEST(KelM2TuvMemorySource, TheSystemsFiguresHoldTogether) {
  const KelM2TuvMemoryFigures figures = KelM2TuvMemorySource().Read();
  EXPECT_GT(figures.total, 0);
  EXPECT_GT(figures.available, 0);
  EXPECT_LE(figures.available, figures.total);
  EXPECT_GT(figures.processResident, 0);
  EXPECT_GE(figures.processVirtual, figures.processResident);
}

}  // namespace
