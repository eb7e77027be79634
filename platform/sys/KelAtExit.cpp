/*
 * Keeps a last-in, first-out list of functions and runs it from a single std::atexit hook, set at
 * the first registration.
 */
#include "KelAtExit.h"

#include <cstdlib>
#include <mutex>
#include <vector>

#include "GevTkCompatCtx.h"

namespace {
std::vector<KelAtExitFunction>& AtExitList() {
  static std::vector<KelAtExitFunction>* list = new std::vector<KelAtExitFunction>();  // lives to the end
  return *list;
}
}  // namespace

void KelRunAtExitList() {
  auto& list = AtExitList();
  while (!list.empty()) {
    KelAtExitFunction f = list.back();
    // Taken off before the call, so a function that registers another or runs the list itself is
    // not run twice.
    list.pop_back();
    if (KelError* error = GevTkCompatCtx([&] { f(); })) error->Flush();
  }
}

void KelCGAMEM_AtExit(KelAtExitFunction function) {
  static std::once_flag hooked;
  std::call_once(hooked, [] { std::atexit(KelRunAtExitList); });
  if (function) AtExitList().push_back(function);
}
