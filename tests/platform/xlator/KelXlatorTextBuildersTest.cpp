/*
 * Checks the small functions that turn a geometry's type, a row and column, a side or a p-curve
 * into text. They write into a string the caller passes, and a null geometry gives a readable text
 * instead of a failure.
 */
#include <gtest/gtest.h>

#include <string>

#include "KelBody.h"
#include "KelFace.h"
#include "KelGeoFactory.h"
#include "KelPLine.h"
#include "KelSurface.h"
#include "KelXlatorTextBuilders.h"

namespace {

TEST(KelXlatorTextBuilders, TheTypeNamesTheHostClass) {
  KelGeoFactory* factory = new KelGeoFactory();
  KelBody* body = KelBody::Create(factory);
  KelFace* face = body->CreateFace();
  KelUnicodeString text;
  EXPECT_EQ(AddStrTyp(face, text, "<", ">"), 9);
  EXPECT_EQ(text, "<KelFace>");
  // Clearing keeps the earlier text out of the next comparison.
  text.Clear();
  AddStrTyp(nullptr, text);
  EXPECT_EQ(text, "[NULL KelGeometry]");
  factory->Release();
}

TEST(KelXlatorTextBuilders, RowColumnAndSideTexts) {
  const struct {
    int side;
    const char* text;
  } sides[] = {{1, "+1"}, {-1, "-1"}, {0, "0"}, {2, "+2"}};
  for (const auto& c : sides) {
    KelUnicodeString text;
    AddStrKelSide(c.side, text);
    EXPECT_EQ(text, c.text) << c.side;
  }
  KelUnicodeString text;
  // The answer is the number of characters added: 6 for the prefix, 4 for "2x13" and 1 for the
  // blank make 11.
  EXPECT_EQ(AddStrIJ(2, 13, text, "NUxNV=", " "), 11);
  EXPECT_EQ(text, "NUxNV=2x13 ");
}

// A straight p-line is linear in its parameter: its middle point is the middle of its ends.
TEST(KelXlatorTextBuilders, ThreePointsOfAPCurve) {
  KelGeoFactory* factory = new KelGeoFactory();
  KelSurface* plane = factory->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  KelPCurve* pline = factory->CreatePLine(plane, {0, 0}, {3, 4});
  KelUnicodeString text;
  // The format is applied to each point, with the separator between points only.
  XlatorStrPCurve3Points2D(pline, text, "_", "(%.6f,%.6f)");
  EXPECT_EQ(text, "(0.000000,0.000000)_(1.500000,2.000000)_(3.000000,4.000000)");
  text.Clear();
  XlatorStrPCurve3Points2D(nullptr, text, "_", nullptr);
  EXPECT_EQ(text, "NULL");
  factory->Release();
}

}  // namespace
