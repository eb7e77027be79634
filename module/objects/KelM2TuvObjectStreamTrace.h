#pragma once
#include "KelM2TuvObjectStream.h"

// Confines the main trace around the migration of a face ("MFA_Make") or a shell
// ("MSH_Make"): at the opening call (flag 0) the main channel is switched off unless the
// stream's name is "YES", at the closing call (flag 1) it is switched on again. The name is
// the only definition name, or "UNK" when there is not exactly one.
class KelM2TuvObjectStreamTrace : public KelM2TuvObjectStream {
  KEL_DECLARE_CLASS(KelM2TuvObjectStreamTrace)
 public:
  KelM2TuvObjectStreamTrace(KelM2TuvEngine* engine, KelM2TuvObject* object, const std::vector<std::string>& names,
                            const std::vector<std::string>& destinations);
  void Output(const char* label, unsigned char flag) override;
  const KelUnicodeString& GetName() const { return _name; }

 private:
  KelUnicodeString _name;
};
