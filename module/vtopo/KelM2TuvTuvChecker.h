#pragma once
#include <cstdint>

#include "KelUnicodeString.h"

class KelExplicitCheckOperator;
class KelGeometry;
class KelSoftwareConfiguration;

// The validity check of one host geometry of the result (a body, a domain, a face, any cell):
// 0 valid, 1 not valid, 2 a face whose loops include one of no sense ("(KelOrientationLoop=0)").
// The check is either the geometry's own or the host's explicit check operator, which may
// replace it only when the integration flag is set and the module runs in its commercial
// mode; faces of several loops are left to the geometry's own check then, since the
// operator's loop-sense rule reads a single outer loop.
//
// The module wants its checks run under a host check behaviour (3, inactive, by default); the
// host keeps no behaviour nor cleaner filter of its own, so the behaviour chosen is only
// shown in the result message and the rules asked for are only traced.
class KelM2TuvTuvChecker {
 public:
  KelM2TuvTuvChecker() = default;
  ~KelM2TuvTuvChecker();
  KelM2TuvTuvChecker(const KelM2TuvTuvChecker&) = delete;
  KelM2TuvTuvChecker& operator=(const KelM2TuvTuvChecker&) = delete;

  // A checker for one call, with the integration flag of the engine; 0 for a null geometry.
  static int StaticCheckTuv(KelGeometry* geometry, KelSoftwareConfiguration* configuration);
  // Takes the geometry and checks it; the integration flag keeps its value.
  int CheckGeometry(KelGeometry* geometry, KelSoftwareConfiguration* configuration);
  int CheckTuv(KelSoftwareConfiguration* configuration);
  int GetResult() const { return _result; }
  const KelUnicodeString& GetMessage() const { return _message; }
  // prefix, the geometry's type and tag, " : " and the message when there is one, then
  // " => GetTuvCheckerResult <result>"; null without geometry.
  const char* AppendResultText(KelUnicodeString& text, const char* prefix) const;

  // The type and tag of a host geometry in traces ("KelFace #12"), "NULL" for none.
  static void AddStrGeometry(const KelGeometry* geometry, KelUnicodeString& text);

  // Set by the owner of a member checker before each CheckGeometry.
  unsigned char _integration = 0;

 private:
  int CheckGevAvecTraceDesRulesCourantes(KelSoftwareConfiguration* configuration);
  int CheckWithOperatorAsked(KelSoftwareConfiguration* configuration);
  int CheckWithOperatorIntegrated(KelSoftwareConfiguration* configuration);
  void TraceErrors(const KelExplicitCheckOperator& op, bool differs) const;
  void BuildResultMessage();

  KelGeometry* _geometry = nullptr;  // not owned
  uint32_t _tag = 0;
  int _result = 0;
  KelUnicodeString _message;
  int _behaviour = 0;  // the behaviour of the last check
};
