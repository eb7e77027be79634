#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KelError.h"
#include "KelM2TuvBody.h"
#include "KelM2TuvEngine.h"
#include "KelM2TuvEngineReports.h"
#include "KelM2TuvFace.h"
#include "KelM2TuvInputError.h"
#include "KelM2TuvShell.h"

// The account of a transfer: every face below the object given is in the result body or
// reported, and a face dropped as thin stays a warning only while the body it was dropped
// from is there.
namespace {

struct Account {
  KelM2TuvEngine engine;
  KelM2TuvBody body{&engine, nullptr, 1};
  KelM2TuvShell shell{&engine, nullptr, 2};
  KelM2TuvFace thin{&engine, nullptr, 3}, other{&engine, nullptr, 4};
  Account() {
    shell.AddFace(&thin, 1);
    shell.AddFace(&other, 1);
    body.AddShell(&shell);
    KelM2TuvInputWarning* warning = new KelM2TuvInputWarning(KelM2TuvKeyThinFace2003, static_cast<const double*>(nullptr));
    warning->SetMessageParameter("MFA(k3)");
    engine.AddWarning(&thin, warning);
  }
  // The error the face is reported with, null when it is not reported.
  const KelError* ReportOf(const KelM2TuvFace* face) {
    const std::vector<const KelError*> errors = KelM2TuvEngineReports::Of(KelM2TuvEngineReports(engine).unsuccessful, face);
    return errors.empty() ? nullptr : errors[0];
  }
};

std::string TextOf(const KelError* error) {
  std::string text = error->GetMsgId();
  for (int i = 0; i < error->GetNLSDiagnosticParamCount(); ++i) text += std::string(" : ") + error->GetNLSDiagnosticParam(i);
  return text;
}

TEST(KelM2TuvEngineTransferAccount, AFaceWarnedThinInALostBodyIsReportedWithItsWarning) {
  Account a;
  a.engine.ReportFacesNotAccountedFor(&a.body, nullptr);
  const KelError* thin = a.ReportOf(&a.thin);
  ASSERT_NE(thin, nullptr);
  EXPECT_EQ(TextOf(thin), "ThinFaceERR_2003 : MFA(k3)");
  const KelError* other = a.ReportOf(&a.other);
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(TextOf(other), "InvalidInputFaceERR_416 : KelM2TuvEngine::MakeTransfer : the face was not made");
  // The warning stays a warning besides.
  EXPECT_EQ(KelM2TuvEngineReports(a.engine).warnings.size(), 1u);
}

}  // namespace
