/*
 * Checks the text that describes a curve: its kind, tag, limits and end points, or a fixed text
 * for null. The dump adds to the string it is given and answers with the number of characters
 * added. The data part can also be had alone.
 */
#include <gtest/gtest.h>

#include <string>

#include "KelCrvLimits.h"
#include "KelBasicCurve.h"
#include "KelCurve.h"
#include "KelGeoFactory.h"
#include "KelMathConstants.h"
#include "XlatorDumpCurve.h"

// Kind, tag, current limits and the points at them, whatever way the curve is used.
TEST(XlatorDumpCurve, KindTagLimitsAndEndPoints) {
  KelGeoFactory* factory = new KelGeoFactory();
  KelCurve* segment = factory->CreateLine({1, 2, 3}, {1, 2, 7});
  // The parameter is the length along the line from z = 3, so limits 1 and 3 give end points at z
  // = 4 and z = 6.
  segment->SetLimits(KelCrvLimits(1, 3));
  KelCurve* arc = factory->CreateCircle({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 2, 0, KelPI / 2);
  const std::string tag = std::to_string(segment->GetPersistentTag());
  const std::string arcTag = std::to_string(arc->GetPersistentTag());
  struct Case {
    const KelCurve* curve;
    std::string text;
  };
  const Case cases[] = {
      {segment, "KelBasicCurve #" + tag + " [1,3] S(1,2,4) E(1,2,6)"},
      {nullptr, "NULL KelCurve"},
  };
  for (const Case& c : cases) {
    // The "<" must survive in front and stay out of the returned count.
    KelUnicodeString text("<");
    const int added = XlatorDumpCurve(c.curve, text);
    EXPECT_EQ(std::string(text.ConvertToChar()), "<" + c.text);
    EXPECT_EQ(added, static_cast<int>(c.text.size()));
  }
  KelUnicodeString arcText;
  XlatorDumpCurve(arc, arcText);
  const std::string shown = arcText.ConvertToChar();
  // Only the beginning is compared, as the end point's x is a cosine near zero whose rounding may
  // show.
  EXPECT_EQ(shown.rfind("KelBasicCurve #" + arcTag + " [0,1.5708] S(2,0,0) E(", 0), 0u) << shown;
  // The data part alone.
  KelUnicodeString data;
  EXPECT_EQ(XlatorDumpDataCurve(segment, data), 23);
  EXPECT_EQ(data, "[1,3] S(1,2,4) E(1,2,6)");
  factory->Release();
}
