/*
 * Sets the activity of a trace channel at the opening and closing calls of a face or shell
 * migration. Output first checks that the label belongs to the followed object's type, then works
 * out the new state from the flag and the stream's name.
 */
#include "KelM2TuvObjectStreamTrace.h"

#include <cstring>

KEL_IMPLEMENT_CLASS(KelM2TuvObjectStreamTrace, KelM2TuvObjectStream)

KelM2TuvObjectStreamTrace::KelM2TuvObjectStreamTrace(KelM2TuvEngine* engine, KelM2TuvObject* object,
                                                     const std::vector<std::string>& names,
                                                     const std::vector<std::string>& destinations)
    : KelM2TuvObjectStream(M2TuvStream_trace, engine, object, names, destinations, nullptr, nullptr, 1),
      _name(names.size() == 1 ? names.front().c_str() : "UNK") {}

void KelM2TuvObjectStreamTrace::Output(const char* label, unsigned char flag) {
  const KelM2TuvObject* followed = GetFollowedObject();
  if (!label || !followed) return;
  const int type = followed->GetM2TuvObjectTp();
  const bool migrationPoint = (type == KelM2TuvTypeMFA && std::strcmp(label, "MFA_Make") == 0) ||
                              (type == KelM2TuvTypeMSH && std::strcmp(label, "MSH_Make") == 0);
  if (!migrationPoint) return;
  // With the name "UNK", flag 0 gives 0 and flag 1 gives 1; with "YES" both give 1, so the trace
  // runs through.
  const int active = flag ? 1 : (_name == "YES" ? 1 : 0);
  SetActiveOnLabel(_name.ConvertToChar(), active);
}
