/*
 * Counts an object's references and deletes it at 0; releasing at 0 or below is a fatal error.
 */
#include "KelBaseUnknown.h"

#include "KelNullTrap.h"

KEL_IMPLEMENT_CLASS(KelBaseUnknown, KelGevVirtual)

KelBaseUnknown::~KelBaseUnknown() = default;

int KelBaseUnknown::AddRef() { return ++_refCount; }

int KelBaseUnknown::Release() {
  if (_refCount <= 0) KelFatalErrorSimple("Release of a dead object", __FILE__, __LINE__);
  // Kept in a local because _refCount is gone after delete this.
  int left = --_refCount;
  if (left == 0) delete this;
  return left;
}
