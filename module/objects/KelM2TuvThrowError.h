#pragma once
#include <cstdint>

#include "KelListPtrs.h"

// The module's typed throwers. Each makes the error of its kind in the module's catalogue,
// writes one line to the error channel,
//   "KelM2TuvThrowError : <caller text> : <its own name> : KelThrow : errorid <id>"
// (the caller text left out when null) followed by an empty line, and throws the error. None
// returns: an error that cannot be made, or a null error handed to KelM2TuvThrowError, ends
// the line with " : NULL error" and goes to the host's null trap, so a caller never goes on
// as if nothing had failed.
//
// The object arguments name what failed and fix the signatures; the throwers read only the
// texts, and the diagnosis, points, body lists or key where listed.

class KelError;
class KelFace;
class KelGevDiagnosis;
class KelM2TuvBorder;
class KelM2TuvFace;
class KelM2TuvLoop;
class KelM2TuvObjects;
class KelM2TuvVContour;
class KelM2TuvVEdge;

// Throws the given error, owning the reference the caller hands over; secondText stands in
// the place of a thrower's name.
[[noreturn]] void KelM2TuvThrowError(KelError* error, const char* callerText, const char* secondText);

[[noreturn]] void KelM2TuvThrowError_InputErrorCurveOutsideSupportMaxLimits_VED(KelM2TuvVEdge* vedge,
                                                                               const char* text);
[[noreturn]] void KelM2TuvThrowError_InputErrorInvalidDomain_LOO(KelM2TuvLoop* loop, const char* text);
[[noreturn]] void KelM2TuvThrowError_InputErrorInvalidDomain_MFA(KelM2TuvFace* mface, const char* text);
[[noreturn]] void KelM2TuvThrowError_InputErrorInvalidDomain_VCO(KelM2TuvVContour* vcontour, const char* text);
[[noreturn]] void KelM2TuvThrowError_InputErrorInvalidDomain_VCOS(KelM2TuvObjects* vcontours, const char* text);
[[noreturn]] void KelM2TuvThrowError_InputErrorInvalidDomain_VCO_BOR(KelM2TuvVContour* vcontour,
                                                                    KelM2TuvBorder* border, const char* text);
[[noreturn]] void KelM2TuvThrowError_InputErrorInvalidDomain_VCO_CFA(KelM2TuvVContour* vcontour, KelFace* face,
                                                                    const char* text);
// Takes over the caller's reference on the diagnosis (a null diagnosis sets none).
[[noreturn]] void KelM2TuvThrowError_InputErrorInvalidDomain_VED_Diag(KelM2TuvVEdge* vedge,
                                                                     KelGevDiagnosis* diagnosis,
                                                                     const char* text);
[[noreturn]] void KelM2TuvThrowError_InputErrorInvalidFaceNotSplitted_MFA(KelM2TuvFace* mface,
                                                                         const char* text);
[[noreturn]] void KelM2TuvThrowError_InputErrorInvalidFace_MFA(KelM2TuvFace* mface, const char* text);
[[noreturn]] void KelM2TuvThrowError_InputErrorThinFace_MFA(KelM2TuvFace* mface, const char* text);
// "UnMergedEdgeERR_404": an end that cannot join its vertex, curves that cannot make one edge.
[[noreturn]] void KelM2TuvThrowError_InputErrorUnMergedEdge(const char* text);
[[noreturn]] void KelM2TuvThrowError_InputErrorZEdge_LOO(KelM2TuvLoop* loop, const char* text);
[[noreturn]] void KelM2TuvThrowError_InternalErrorCurveError_LOO(KelM2TuvLoop* loop, const char* text);
[[noreturn]] void KelM2TuvThrowError_InternalErrorMiscError(const char* text);
// Message parameter "(x1,y1,z1) (x2,y2,z2)"; a diagnosis of the key located on the two lists.
[[noreturn]] void KelM2TuvThrowError_IntersectingLoopsWithDiagnosis(const double point1[3],
                                                                   const double point2[3],
                                                                   const KelListPtrKelBody* bodies1,
                                                                   const KelListPtrKelBody* bodies2,
                                                                   const char* text);
// Message parameter: the key as an unsigned decimal of all 64 bits.
[[noreturn]] void KelM2TuvThrowError_MigrationKeyRedefinition(uint64_t key, const char* text);

// A call into a part of the module that is not built yet: the internal error
// "MiscErrorERR_300" with the text "<function> : not built", which it also carries as its
// message parameter, so that whoever reads the unsuccessful objects sees where a face stopped.
[[noreturn]] void KelM2TuvThrowNotBuilt(const char* function);

// The line every thrower passes to the host throw routine.
constexpr int KelM2TuvThrowErrorLine = 94;
