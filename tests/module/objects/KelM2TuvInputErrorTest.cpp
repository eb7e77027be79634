/*
 * Checks the errors and warnings built from message keys: their class relations, catalog,
 * severity, the single text parameter and the attached diagnosis. Points and a distance given to
 * the constructor end up formatted in that parameter, while body lists end up in a diagnosis that
 * the warning owns. The objects are reference counted, so each test ends its use of one with
 * Flush.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "KelGevDiagnosis.h"
#include "KelM2TuvInputError.h"
#include "KelM2TuvInternalError.h"

namespace {

// A parameter count other than one gives a text that matches no expected value, so the comparison
// fails with a readable message instead of reading a missing parameter.
const char* Param(const KelError* e) {
  return e->GetNLSDiagnosticParamCount() == 1 ? e->GetNLSDiagnosticParam(0) : "(not one parameter)";
}

// The address belongs to no real body. It serves as a distinct list entry, and the tests compare
// list sizes without reading through it.
KelBody* FakeBody(int i) { return reinterpret_cast<KelBody*>(static_cast<uintptr_t>(0x1000 * i)); }

TEST(KelM2TuvInputError, ClassesAreDeclaredToTheObjectModel) {
  KelM2TuvInputError* input = new KelM2TuvInputError(KelM2TuvKeyThinFace414);
  KelM2TuvInternalError* internal = new KelM2TuvInternalError(KelM2TuvKeyMiscError300, KelM2TuvCatalogError);
  struct Case { KelError* e; const char* cls; const char* host; const char* other; };
  const Case cases[] = {
      {input, "KelM2TuvInputError", "KelXlatorInputError", "KelXlatorInternalError"},
      {internal, "KelM2TuvInternalError", "KelXlatorInternalError", "KelXlatorInputError"},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(c.e->IsA(c.cls));
    EXPECT_TRUE(c.e->IsAKindOf(c.host));
    EXPECT_FALSE(c.e->IsAKindOf(c.other));
    EXPECT_STREQ(c.e->GetMetaObject()->GetFramework(), "XlatorGevimp");
    EXPECT_STREQ(c.e->GetMsgCatalog(), "KelM2TuvCatalogError");
    EXPECT_EQ(c.e->GetInformationOnErrorType(), 0);  // an error, not a warning
    c.e->Flush();
  }
}

TEST(KelM2TuvInputError, WarningTextsAndType) {
  const double origin[3] = {0, 0, 0}, up[3] = {0, 0, 0.01}, p[3] = {1.5, -2, 1e-7};
  // A typed null selects the same constructor as the point p does, which a bare nullptr would
  // leave to overload resolution.
  const double* none = nullptr;
  struct Case { KelM2TuvInputWarning* w; const char* key; const char* text; };
  const Case cases[] = {
      {new KelM2TuvInputError(KelM2TuvKeyEdgeGapInLoop2001, 0.01, origin, up, nullptr, nullptr),
       "EdgeGapInLoopERR_2001", "(0,0,0) (0,0,0.01) Distance =0.01"},
      {new KelM2TuvInputError(KelM2TuvKeyEdgeGapInLoop2001, 0.5, nullptr, nullptr, nullptr, nullptr),
       "EdgeGapInLoopERR_2001", "( Distance =0.5"},
      {new KelM2TuvInputError(KelM2TuvKeyEdgeGapInLoop2001, 2, origin, nullptr, nullptr, nullptr),
       "EdgeGapInLoopERR_2001", "(0,0,0) ( Distance =2"},
      {new KelM2TuvInputError(KelM2TuvKeyThinFace2003, p), "ThinFaceERR_2003", " (1.5,-2,1e-07) "},
      {new KelM2TuvInputError(KelM2TuvKeyThinFace2003, none), "ThinFaceERR_2003", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_STREQ(c.w->GetMsgId(), c.key);
    EXPECT_STREQ(c.w->GetMsgCatalog(), "KelM2TuvCatalogError");
    // Type 3 marks a warning, against 0 for the errors of the test above.
    EXPECT_EQ(c.w->GetInformationOnErrorType(), 3);
    EXPECT_STREQ(Param(c.w), c.text);
    EXPECT_EQ(c.w->GetDiagnosis(), nullptr);
    c.w->Flush();
  }
}

TEST(KelM2TuvInputError, EdgeGapDiagnosisOnlyWhenABodyListIsGiven) {
  KelListPtrKelBody bodies;
  bodies.Append(FakeBody(1));
  struct Case { const KelListPtrKelBody* b1; const KelListPtrKelBody* b2; int size1; int size2; };
  // One list on either side is enough for a diagnosis, and the side without a list comes out
  // empty, not missing.
  const Case cases[] = {{&bodies, nullptr, 1, 0}, {nullptr, &bodies, 0, 1}, {&bodies, &bodies, 1, 1}};
  for (const Case& c : cases) {
    // The key of the diagnosis is the edge-gap key whatever key the warning was given.
    KelM2TuvInputError* w = new KelM2TuvInputError("OtherERR_2999", 1.0, nullptr, nullptr, c.b1, c.b2);
    auto* diagnosis = static_cast<KelGevDiagnosis*>(w->GetDiagnosis());
    // The assertions stop the test before a null or wrongly typed diagnosis is read through the
    // static cast.
    ASSERT_NE(diagnosis, nullptr);
    ASSERT_TRUE(diagnosis->IsA("KelGevDiagnosis"));
    EXPECT_STREQ(diagnosis->GetMsgId(), "EdgeGapInLoopERR_2001");
    EXPECT_STREQ(diagnosis->GetMsgCatalog(), "KelM2TuvCatalogError");
    EXPECT_EQ(diagnosis->GetLocationBodies1().Size(), c.size1);
    EXPECT_EQ(diagnosis->GetLocationBodies2().Size(), c.size2);
    EXPECT_EQ(diagnosis->GetLocationFlag(), 0);
    EXPECT_EQ(diagnosis->GetRefCount(), 1);  // the warning's own
    w->Flush();
  }
}

}  // namespace
