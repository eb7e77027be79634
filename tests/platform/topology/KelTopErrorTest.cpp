#include <gtest/gtest.h>

#include <string>

#include "KelTopError.h"

// A host topology error's text is one line, whatever its maker joined: the faults of a check,
// one a line, come joined with "; ", and that text is also the error's diagnosis parameter.
namespace {

struct Case {
  const char* given;
  const char* text;
};

TEST(KelTopError, ItsTextIsOneLine) {
  const Case cases[] = {
      {"body 9 is not valid : KelBody 9 : refused by BRepCheck : FACE 5 : BRepCheck_UnorientableShape\n",
       "body 9 is not valid : KelBody 9 : refused by BRepCheck : FACE 5 : BRepCheck_UnorientableShape"},
      {"refused by BRepCheck : EDGE 20 : BRepCheck_InvalidCurveOnSurface\r\nEDGE 21 : BRepCheck_InvalidSameParameterFlag\n",
       "refused by BRepCheck : EDGE 20 : BRepCheck_InvalidCurveOnSurface; EDGE 21 : BRepCheck_InvalidSameParameterFlag"},
      {"a\n\nb", "a; b"},
      {"export of KelFace 4 : ", "export of KelFace 4 : "},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given);
    KelTopError* error = new KelTopError(KelTopError::InvalidBodyId, c.given);
    EXPECT_EQ(std::string(error->GetText()), c.text);
    ASSERT_EQ(error->GetNLSDiagnosticParamCount(), 1);
    EXPECT_EQ(std::string(error->GetNLSDiagnosticParam(0)), c.text);
    error->Flush();
  }
}

}  // namespace
