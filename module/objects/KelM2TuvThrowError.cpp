/*
 * Builds typed errors, traces them and throws them. Each thrower makes its error through
 * MakeInputError or MakeInternalError, attaches any parameter or diagnosis, and hands it to
 * KelM2TuvThrowError, which writes the trace line and then throws. The makers may return null, so
 * throwers that add something to the error test it first and still pass a null on, which keeps one
 * way out for both cases.
 */
#include "KelM2TuvThrowError.h"

#include <cinttypes>
#include <new>

#include "KelGevDiagnosis.h"
#include "KelM2TuvInputError.h"
#include "KelM2TuvInternalError.h"
#include "KelM2TuvTracePrint.h"
#include "KelUnicodeString.h"

namespace {

// nothrow, so that an error that cannot be made still leaves its trace line before the null
// trap takes over.
KelM2TuvInputError* MakeInputError(const char* msgId) {
  return new (std::nothrow) KelM2TuvInputError(msgId, KelM2TuvCatalogError);
}

KelM2TuvInternalError* MakeInternalError(const char* msgId) {
  return new (std::nothrow) KelM2TuvInternalError(msgId, KelM2TuvCatalogError);
}

}  // namespace

// The line is put together and printed before KelThrow, since nothing after that call runs. With
// texts "A" and "B" and error id 7 it reads "KelM2TuvThrowError : A : B : KelThrow : errorid 7";
// the newline appended here and the one in the ErrPrintf format together make the empty line that
// follows.
void KelM2TuvThrowError(KelError* error, const char* callerText, const char* secondText) {
  KelUnicodeString line("KelM2TuvThrowError");
  if (callerText) line.AppendPrintf(" : %s", callerText);
  if (secondText) line.AppendPrintf(" : %s", secondText);
  if (error)
    line.AppendPrintf(" : KelThrow : errorid %d\n", error->GetId());
  else
    line.Append(" : NULL error\n");
  ErrPrintf("%s\n", line.ConvertToChar());
  // A null error goes to the null trap there.
  KelThrow(error, __FILE__, KelM2TuvThrowErrorLine);
}

// __func__ puts the thrower's own name in the trace line, so renaming a thrower changes the traced
// text.
void KelM2TuvThrowError_InputErrorCurveOutsideSupportMaxLimits_VED(KelM2TuvVEdge*, const char* text) {
  KelM2TuvThrowError(MakeInputError(KelM2TuvKeyCurveOutsideSupportMaxLimits419), text, __func__);
}

void KelM2TuvThrowError_InputErrorInvalidDomain_LOO(KelM2TuvLoop*, const char* text) {
  KelM2TuvThrowError(MakeInputError(KelM2TuvKeyInvalidDomain410), text, __func__);
}

void KelM2TuvThrowError_InputErrorInvalidDomain_MFA(KelM2TuvFace*, const char* text) {
  KelM2TuvThrowError(MakeInputError(KelM2TuvKeyInvalidDomain410), text, __func__);
}

void KelM2TuvThrowError_InputErrorInvalidDomain_VCO(KelM2TuvVContour*, const char* text) {
  KelM2TuvThrowError(MakeInputError(KelM2TuvKeyInvalidDomain410), text, __func__);
}

// Shares its key with the other invalid-domain throwers, so the function name in the trace line is
// what tells them apart.
void KelM2TuvThrowError_InputErrorInvalidDomain_VCOS(KelM2TuvObjects*, const char* text) {
  KelM2TuvThrowError(MakeInputError(KelM2TuvKeyInvalidDomain410), text, __func__);
}

void KelM2TuvThrowError_InputErrorInvalidDomain_VCO_BOR(KelM2TuvVContour*, KelM2TuvBorder*, const char* text) {
  KelM2TuvThrowError(MakeInputError(KelM2TuvKeyInvalidDomain410), text, __func__);
}

void KelM2TuvThrowError_InputErrorInvalidDomain_VCO_CFA(KelM2TuvVContour*, KelFace*, const char* text) {
  KelM2TuvThrowError(MakeInputError(KelM2TuvKeyInvalidDomain410), text, __func__);
}

void KelM2TuvThrowError_InputErrorInvalidDomain_VED_Diag(KelM2TuvVEdge*, KelGevDiagnosis* diagnosis,
                                                         const char* text) {
  KelM2TuvInputError* error = MakeInputError(KelM2TuvKeyInvalidDomain410);
  if (error) error->SetDiagnosis(diagnosis);
  // Released after SetDiagnosis, because dropping the caller's reference first could destroy the
  // diagnosis before the error has it. It is released even when the error could not be made, so
  // the reference does not leak on that path.
  if (diagnosis) diagnosis->Release();  // the caller's reference, taken over
  KelM2TuvThrowError(error, text, __func__);
}

void KelM2TuvThrowError_InputErrorInvalidFaceNotSplitted_MFA(KelM2TuvFace*, const char* text) {
  KelM2TuvThrowError(MakeInputError(KelM2TuvKeyNotSplittedFace418), text, __func__);
}

void KelM2TuvThrowError_InputErrorInvalidFace_MFA(KelM2TuvFace*, const char* text) {
  KelM2TuvThrowError(MakeInputError(KelM2TuvKeyInvalidInputFace416), text, __func__);
}

void KelM2TuvThrowError_InputErrorThinFace_MFA(KelM2TuvFace*, const char* text) {
  KelM2TuvThrowError(MakeInputError(KelM2TuvKeyThinFace414), text, __func__);
}

void KelM2TuvThrowError_InputErrorUnMergedEdge(const char* text) {
  KelM2TuvThrowError(MakeInputError(KelM2TuvKeyUnMergedEdge404), text, __func__);
}

void KelM2TuvThrowError_InputErrorZEdge_LOO(KelM2TuvLoop*, const char* text) {
  KelM2TuvThrowError(MakeInputError(KelM2TuvKeyZEdge400), text, __func__);
}

void KelM2TuvThrowError_InternalErrorCurveError_LOO(KelM2TuvLoop*, const char* text) {
  KelM2TuvThrowError(MakeInternalError(KelM2TuvKeyCurve301), text, __func__);
}

void KelM2TuvThrowError_InternalErrorMiscError(const char* text) {
  KelM2TuvThrowError(MakeInternalError(KelM2TuvKeyMiscError300), text, __func__);
}

// Both points must hold three doubles. %g keeps six significant digits, so the points 0,0,0 and
// 1.5,2,0.1234567 become "(0,0,0) (1.5,2,0.123457)"; the text is meant for reading and cannot
// restore exact coordinates.
void KelM2TuvThrowError_IntersectingLoopsWithDiagnosis(const double point1[3], const double point2[3],
                                                       const KelListPtrKelBody* bodies1,
                                                       const KelListPtrKelBody* bodies2, const char* text) {
  KelM2TuvInputError* error = MakeInputError(KelM2TuvKeyIntersectingLoops412);
  if (error) {
    KelUnicodeString points;
    points.AppendPrintf("(%g,%g,%g) (%g,%g,%g)", point1[0], point1[1], point1[2], point2[0], point2[1],
                        point2[2]);
    error->SetMessageParameter(points.ConvertToChar());
    error->SetDiagnosisOnBodies(KelM2TuvKeyIntersectingLoops412, bodies1, bodies2);
  }
  KelM2TuvThrowError(error, text, __func__);
}

// PRIu64 supplies the right conversion for uint64_t on each platform, and the key stays unsigned:
// one with all bits set prints as 18446744073709551615, not as -1.
void KelM2TuvThrowError_MigrationKeyRedefinition(uint64_t key, const char* text) {
  KelM2TuvInputError* error = MakeInputError(KelM2TuvKeyMigrationKeyRedefinition421);
  if (error) {
    KelUnicodeString decimal;
    decimal.AppendPrintf("%" PRIu64, key);
    error->SetMessageParameter(decimal.ConvertToChar());
  }
  KelM2TuvThrowError(error, text, __func__);
}

// Makes the error itself instead of calling the MiscError thrower, because the text must be
// attached to the error before it is thrown. That thrower's name is passed as a literal, so for
// "Foo" the trace line starts "KelM2TuvThrowError : Foo : not built :
// KelM2TuvThrowError_InternalErrorMiscError".
void KelM2TuvThrowNotBuilt(const char* function) {
  KelUnicodeString text(function);
  text.Append(" : not built");
  KelM2TuvInternalError* error = MakeInternalError(KelM2TuvKeyMiscError300);
  if (error) {
    // The array only borrows the characters of text, which must stay alive and unchanged until the
    // last call below.
    const char* texts[] = {text.ConvertToChar()};
    error->SetNLSDiagnosticParams(1, texts);
  }
  KelM2TuvThrowError(error, text.ConvertToChar(), "KelM2TuvThrowError_InternalErrorMiscError");
}
