/*
 * Stores a diagnosis message, with null texts kept as empty strings, and the bodies that locate
 * it.
 */
#include "KelGevDiagnosis.h"

KEL_IMPLEMENT_CLASS(KelGevDiagnosis, KelBaseUnknown)

KelGevDiagnosis::KelGevDiagnosis(const char* msgId, const char* msgCatalog)
    : _msgId(msgId ? msgId : ""), _msgCatalog(msgCatalog ? msgCatalog : "") {}

void KelGevDiagnosis::SetLocation(const KelListPtrKelBody* bodies1, const KelListPtrKelBody* bodies2,
                                  int flag) {
  // Emptying both lists first makes a second call replace the earlier location instead of adding
  // to it.
  _bodies1.RemoveAll();
  _bodies2.RemoveAll();
  if (bodies1) _bodies1.Append(*bodies1);
  if (bodies2) _bodies2.Append(*bodies2);
  _flag = flag;
  // Set even when both lists are null.
  _located = true;
}
