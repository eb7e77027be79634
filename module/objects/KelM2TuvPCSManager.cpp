/*
 * Decides before a costly step whether memory suffices, and raises an internal error when it does
 * not. CheckMemory asks the forcing switch first, then the test its mode selects: the used share
 * against a limit, or a trial allocation that is freed at once. Figures and trial blocks both come
 * from Source(), so a replaced source governs both tests. The limits, the probe size and the last
 * reported share are kept for the whole process, not per engine or object.
 */
#include "KelM2TuvPCSManager.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstring>
#include <new>

#include "KelError.h"
#include "KelM2TuvCatalogKeys.h"
#include "KelM2TuvEngineServices.h"
#include "KelM2TuvInternalError.h"
#include "KelM2TuvInterruptManager.h"
#include "KelM2TuvMemorySource.h"
#include "KelM2TuvObject.h"
#include "KelM2TuvTracePrint.h"
#include "KelM2TuvVars.h"

namespace {

KelM2TuvMemorySource* memorySource = nullptr;  // not owned; null for the system's

// The pointer is looked up at each call, so SetMemorySource takes effect from the next measurement
// on.
KelM2TuvMemorySource& Source() {
  static KelM2TuvMemorySource system;
  return memorySource ? *memorySource : system;
}

struct Thresholds {
  int maxRatio;
  int step;
};

const Thresholds& RatioThresholds() {
  static const Thresholds thresholds{KelM2TuvVars::KelM2TuvRatioMemory, KelM2TuvVars::KelM2TuvStepMemory};
  return thresholds;
}

// The value is clamped and widened to 64 bits before the shift turns megabytes into bytes: a
// switch of 0 becomes 1 megabyte, 1048576 bytes, and one of 5000 becomes 1024 megabytes,
// 1073741824 bytes.
int64_t ProbeBlockBytes() {
  static const int64_t bytes =
      static_cast<int64_t>(std::clamp(KelM2TuvVars::KelM2TuvSizeMemory, KelM2TuvPCSManager::ProbeMegabytesMin,
                                      KelM2TuvPCSManager::ProbeMegabytesMax))
      << 20;
  return bytes;
}

// The reference for the step test in IsMemoryAvailable. It starts at 0, so a share below the limit
// is first reported when it reaches the step.
float lastReportedShare = 0.0f;

// "UNKNOWN" for a null object.
KelUnicodeString ObjectText(KelM2TuvObject* object) {
  if (!object) return KelUnicodeString("UNKNOWN");
  KelUnicodeString text;
  object->TraceThisNoData(text, nullptr, nullptr);
  return text;
}

// "MFACE", "MSHELL", "MSURFACE", or empty for a null object or any other type.
const char* TypeName(KelM2TuvObject* object) {
  switch (object ? object->GetM2TuvObjectTp() : KelM2TuvTypeUnknown) {
    case KelM2TuvTypeMFA: return "MFACE";
    case KelM2TuvTypeMSH: return "MSHELL";
    case KelM2TuvTypeMSU: return "MSURFACE";
    default: return "";
  }
}

// The register of the object's engine; says on the main channel why there is none.
KelM2TuvInterruptManager* RegisterOf(KelM2TuvObject* object) {
  if (!object) {
    OutPrintf("Unable to obtain Interrupt Manager - M2Tuv Object is null.\n");
    return nullptr;
  }
  if (!object->GetEngine()) {
    OutPrintf("Unable to obtain Interrupt Manager - M2Tuv Engine from object is null.\n");
    return nullptr;
  }
  KelM2TuvInterruptManager* interrupts = KelM2TuvEngineServices::Get().GetInterruptManager(object->GetEngine());
  if (!interrupts) OutPrintf("Unable to obtain Interrupt Manager from M2Tuv Engine.\n");
  return interrupts;
}

void PrintFigures(const char* head, const KelM2TuvMemoryFigures& figures, float share,
                  KelM2TuvObject* object, const char* tail) {
  OutPrintf("%s  used_memory=%f  free=%" PRId64 "  used=%" PRId64 "  total=%" PRId64 "  called_from %s%s\n", head,
            share, figures.available, figures.Used(), figures.total, ObjectText(object).ConvertToChar(), tail);
}

void PrintNotEnough() { ErrPrintf("KelM2TuvPCSManager::IsMemoryAvailable() : Not enough memory available\n"); }

}  // namespace

void KelM2TuvPCSManager::SetMemorySource(KelM2TuvMemorySource* source) { memorySource = source; }

void KelM2TuvPCSManager::CheckMemory(KelM2TuvObject* object) {
  const int mode = KelM2TuvVars::KelM2TuvLowMemory;
  if (mode == 0) return;
  // A forced error skips both tests and goes straight to the throw. With mode 3, for example,
  // forcing is the only way there, because the last test returns.
  if (!IsLowMemoryForced(object)) {
    if (mode == 1 && IsMemoryAvailable(object)) return;
    if (mode == 2 && IsMemoryBlockAvailable(object)) return;
    if (mode != 1 && mode != 2) return;
  }
  // This may be null, for instance for a null object; the error is then thrown without being
  // registered.
  KelM2TuvInterruptManager* interrupts = RegisterOf(object);
  // nothrow: memory is short. An error that cannot be made goes to the null trap in KelThrow.
  KelM2TuvInternalError* error =
      new (std::nothrow) KelM2TuvInternalError(KelM2TuvKeyLowMemory310, KelM2TuvCatalogError);
  // Registering has to come first, because the throw leaves this function.
  if (interrupts && error) interrupts->RegisterInterruptedObject(object, error);
  KelThrow(error, __FILE__, ThrowLine);
}

bool KelM2TuvPCSManager::IsLowMemoryForced(KelM2TuvObject* object) {
  const char* forced = KelM2TuvVars::KelM2TuvForceMemoryKO;
  if (!forced) return false;
  const char* type = TypeName(object);
  // TypeName answers an empty text rather than null, so the comparisons are valid for a null
  // object too: "ALL" matches it, while "FAC", "SUR" and "SHE" do not.
  const bool match = std::strcmp(forced, "ALL") == 0 || (std::strcmp(forced, "FAC") == 0 && !std::strcmp(type, "MFACE")) ||
                     (std::strcmp(forced, "SUR") == 0 && !std::strcmp(type, "MSURFACE")) ||
                     (std::strcmp(forced, "SHE") == 0 && !std::strcmp(type, "MSHELL"));
  if (!match) return false;
  OutPrintf("KelM2TuvPCSManager> KelM2TuvForceMemoryKO=%s\n", forced);
  OutPrintf("KelM2TuvPCSManager> Object type is %s : FORCING LOW MEMORY ERROR from %s\n", type,
            ObjectText(object).ConvertToChar());
  return true;
}

bool KelM2TuvPCSManager::IsMemoryAvailable(KelM2TuvObject* object) {
  const Thresholds& thresholds = RatioThresholds();
  const KelM2TuvMemoryFigures figures = Source().Read();
  const float share = static_cast<float>(figures.UsedShare());
  // The distance is taken from the last reported share, not the last measured one, so a slow drift
  // is reported in the end. With a step of 5 and a last report at 60, a share of 63 is quiet, and
  // 65 prints a line and becomes the new reference.
  const bool moved = std::fabs(share - lastReportedShare) >= static_cast<float>(thresholds.step);
  // A share equal to the limit still passes. Above it, each call prints its figures, whether or
  // not the share has moved.
  const bool over = share > static_cast<float>(thresholds.maxRatio);
  if (moved) lastReportedShare = share;
  if (moved || over) {
    KelUnicodeString head;
    head.AppendPrintf("KelM2TuvPCSManager> max_memory_ratio=%d", thresholds.maxRatio);
    PrintFigures(head.ConvertToChar(), figures, share, object, "");
  }
  if (!over) return true;
  PrintNotEnough();
  return false;
}

bool KelM2TuvPCSManager::IsMemoryBlockAvailable(KelM2TuvObject* object) {
  const int64_t bytes = ProbeBlockBytes();
  // One reference serves the whole probe, so the block goes back to the source that allocated it.
  KelM2TuvMemorySource& source = Source();
  KelUnicodeString head;
  head.AppendPrintf("KelM2TuvPCSManager> before_malloc  memory_block_size=%" PRId64, bytes);
  const KelM2TuvMemoryFigures before = source.Read();
  PrintFigures(head.ConvertToChar(), before, static_cast<float>(before.UsedShare()), object, " [");
  void* block = source.Allocate(static_cast<size_t>(bytes));
  head.Clear();
  head.AppendPrintf("KelM2TuvPCSManager> after__malloc  memory_block_size=%" PRId64, bytes);
  const KelM2TuvMemoryFigures after = source.Read();
  PrintFigures(head.ConvertToChar(), after, static_cast<float>(after.UsedShare()), object, " ]");
  // The allocation alone decides; the figures read before and after it serve only the trace.
  if (!block) {
    PrintNotEnough();
    return false;
  }
  source.Free(block);
  return true;
}
