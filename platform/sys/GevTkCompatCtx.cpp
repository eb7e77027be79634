/*
 * Sorts the exception in flight by rethrowing it: a KelError passes through with its reference,
 * anything else becomes a new KelGuardedError whose id tells the kind.
 */
#include "GevTkCompatCtx.h"

#include <string>

KEL_IMPLEMENT_CLASS(KelGuardedError, KelError)

KelGuardedError::KelGuardedError(int id, const char* what)
    : KelError("KelGuardedError", "KelSysCatalogError", id), _text(what ? what : "") {}

KelError* KelCurrentExceptionAsError() {
  try {
    // Without an exception being handled, a bare throw ends the process through std::terminate.
    throw;
  } catch (KelError* error) {
    return error;
  } catch (const std::bad_alloc&) {
    // Must be caught ahead of std::exception, its base, or it would get the general id.
    return new KelGuardedError(KelGuardedError::OutOfMemoryId, "out of memory");
  } catch (const std::exception& e) {
    return new KelGuardedError(KelGuardedError::StdExceptionId, e.what());
  } catch (...) {
    return new KelGuardedError(KelGuardedError::UnknownId, "unknown exception");
  }
}
