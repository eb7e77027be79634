// The host faces of a virtual face, checked and handed to the target shell: a failing face is
// inverted and checked again, kept as it is or refused, as the modes and switches say.
#include <cstdio>

#include "KelFace.h"
#include "KelGeoTypeCodes.h"
#include "KelGetEnv.h"
#include "KelGevOutput.h"
#include "KelLoop.h"
#include "KelM2TuvDebugSave.h"
#include "KelM2TuvEngineServices.h"
#include "KelM2TuvFaceServices.h"
#include "KelM2TuvObjectStream.h"
#include "KelM2TuvObjectStreamCollector.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvPatch.h"
#include "KelM2TuvShellAccess.h"
#include "KelM2TuvThrowError.h"
#include "KelM2TuvTraceLevel.h"
#include "KelM2TuvVContour.h"
#include "KelM2TuvVFace.h"
#include "KelM2TuvVars.h"
#include "KelMathDebug.h"
#include "KelShell.h"
#include "KelSurface.h"
#include "KelXlatorSaveTuvCollector.h"

namespace {

// The answer is taken at the first call and kept for the life of the process, so a later change of
// debug mode is not seen here.
bool IsDebugMode() {
  static const bool active = KelMathDebug::IsActive();
  return active;
}

// Presence alone counts: the variable set to "0" switches the forced inversion off just as "1"
// does. The environment is read once.
bool NoForceInversion() {
  static const bool set = KelGetEnv("KelM2Tuv_NoForceInversion") != nullptr;
  return set;
}

bool NoNullAreaTest() {
  static const bool set = KelGetEnv("KelM2TuvTuv_ExplicitCheckIntegration_NoNullArea") != nullptr;
  return set;
}

constexpr const char* Pass1 = "KelM2TuvVFace::AddFacesIn : KelFace_check_failed : pass 1 : %d";
constexpr const char* Pass2 = "KelM2TuvVFace::AddFacesIn : KelFace_check_failed : pass 2 : %d";
constexpr const char* Pass3 = "KelM2TuvVFace::AddFacesIn : KelFace_check_failed : pass 3 : %d";

// Callers rely on this not coming back, since the code after their calls has no path for a refused
// face. The format must take exactly one int; a text longer than the buffer is cut.
[[noreturn]] void ThrowCheckFailed(KelM2TuvVContour* contour, KelFace* face, const char* format, int value) {
  char text[160];
  std::snprintf(text, sizeof text, format, value);
  KelM2TuvThrowError_InputErrorInvalidDomain_VCO_CFA(contour, face, text);
}

// Domains are counted from 1, and domain 1 is taken as the outer loop. A face without loops gives
// null.
KelLoop* OuterLoop(KelFace* face) { return face->GetNbLoops() > 0 ? static_cast<KelLoop*>(face->GetDomain(1)) : nullptr; }

// AddFacesIn reads a negative value as an outer loop running the wrong way. A face without loops
// gives 0.0, the same as a null area, which is why AddFacesIn drops such faces before it asks.
double OuterArea(KelFace* face) {
  KelLoop* loop = OuterLoop(face);
  return loop ? loop->GetSignedArea() : 0.0;
}

int OuterEdgeCount(KelFace* face) {
  KelLoop* loop = OuterLoop(face);
  return loop ? loop->GetNbEdges() : 0;
}

// A missing patch or surface answers false, so the refusals that need a NURBS surface do not
// happen without a patch.
bool OnNurbs(KelM2TuvPatch* patch) {
  return patch && patch->GetSurface() && patch->GetSurface()->IsATypeOf(KelNurbsSurfaceTypeCode);
}

// A face refused for its null area is shown in the host's debug mode.
void SaveFaceAreaKO(KelFace* face) {
  if (!IsDebugMode()) return;
  GetSaveCollector()->Append(face);
  SaveDebugModel("FaceAreaKO");
}

}  // namespace

KelM2TuvVFaceCheck::KelM2TuvVFaceCheck(KelM2TuvVFace* vface)
    : _engine(vface ? vface->GetEngine() : nullptr), _vface(vface) {}

// The engine and the virtual face are borrowed: the pointers are cleared and nothing is deleted.
KelM2TuvVFaceCheck::~KelM2TuvVFaceCheck() {
  _engine = nullptr;
  _vface = nullptr;
}

// Returns 0 for a pass and the checker's code otherwise. A null face also gives 0, so the result
// alone does not prove that a face was checked. The debug save, the trace and the statistics leave
// the result as it is.
int KelM2TuvVFaceCheck::StrCheckTuvResult(KelM2TuvVContour* contour, KelFace* face) {
  KelM2TuvFaceServices& faces = KelM2TuvFaceServices::Get();
  if (!face) return 0;
  KelM2TuvFace* mface = _vface ? _vface->GetMFace() : nullptr;
  const int tag = static_cast<int>(face->GetPersistentTag());
  // The switch picks what is saved before the check: 42 saves the face whose tag is 42, -1 saves
  // whichever face comes, and 0 saves none.
  if (IsDebugMode() && mface &&
      ((KelM2TuvVars::KelM2TuvSAVECHK != 0 && KelM2TuvVars::KelM2TuvSAVECHK == tag && tag != 0) ||
       KelM2TuvVars::KelM2TuvSAVECHK == -1)) {
    KelUnicodeString name("BeforeCheckTuv");
    name.AppendPrintf("%d", tag);
    _vface->TraceName(name);
    if (KelM2TuvPatch* patch = _vface->GetPatch()) name.AppendPrintf("_%d_%d", patch->GetRow(), patch->GetColumn());
    faces.AsObject(mface)->StreamObject(name.ConvertToChar(), M2TuvStream_save, 0);
  }
  KelM2TuvShell* father = mface ? faces.GetFatherShell(mface) : nullptr;
  KelM2TuvEngineServices& services = KelM2TuvEngineServices::Get();
  // Set anew at each call, because the checker outlives the call and the shell or the engine's
  // state may have changed. A father shell with a single face gives 0, as does an engine that
  // already has unsuccessful objects.
  _checker._integration = father && KelM2TuvShellAccess::Get().GetNbFaces(father) > 1 &&
                                  services.IsExplicitCheckIntegrationActive() && _engine &&
                                  !services.HasUnsuccessfullObjects(_engine)
                              ? 1
                              : 0;
  const int result =
      _checker.CheckGeometry(face, _engine ? services.GetContext(_engine).SoftwareConfiguration() : nullptr);
  if (_vface && GetTraceLevel() > 0) {
    KelUnicodeString text("::StrCheckTuvResult : ");
    if (contour) contour->TraceName(text);
    _checker.AppendResultText(text, " : ");
    _vface->OutObjectLevel("%s\n", text.ConvertToChar());
  }
  // Failures alone reach the statistics, and without a stats stream for this object nothing is
  // recorded.
  if (result != 0 && IsErrTraceActive() && _engine && mface) {
    if (KelM2TuvObjectStream* stats =
            FindObjectStreamOfType(services.GetStreamCollector(_engine), faces.AsObject(mface), M2TuvStream_stats)) {
      KelUnicodeString text;
      _checker.AppendResultText(text, ",");
      stats->AddKeyValue("CHK", faces.AsObject(mface), text.ConvertToChar(), ",");
    }
  }
  return result;
}

// The check object is made at the first call and reused for the re-checks after an inversion. The
// traces frame the call to StrCheckTuvResult, whose result is returned unchanged.
int KelM2TuvVFace::VFA_Check_VCO_CFA(KelM2TuvVContour* contour, KelFace* face) {
  if (!_faceCheck) _faceCheck = new KelM2TuvVFaceCheck(this);
  const bool level = GetTraceLevelAtCreation() > 0;
  const bool flag = IsErrTraceActiveAtCreation() != 0;
  KelUnicodeString text;
  // The text is needed when either trace is on: a failure is reported on the error trace even if
  // the ordinary one is silent.
  if (level || flag) {
    text = "::VFA_Check_VCO_CFA [";
    if (contour) contour->TraceName(text);
    text += " ";
    KelM2TuvTuvChecker::AddStrGeometry(face, text);
    text += "]";
    if (level) OutObjectLevel("%s [\n", text.ConvertToChar());
  }
  const int result = _faceCheck->StrCheckTuvResult(contour, face);
  if (level || flag) {
    if (result != 0) {
      // A failure is written once, on the error trace if it is on and otherwise on the ordinary
      // trace.
      if (flag) ErrObjectLevel("%s : facecheckKO : %d\n", text.ConvertToChar(), result);
      else OutObjectLevel("%s : facecheckKO : %d\n", text.ConvertToChar(), result);
    } else if (level) {
      OutObjectLevel("%s : facecheckOK : %d\n", text.ConvertToChar(), result);
    }
    if (level) OutObjectLevel("%s ]\n", text.ConvertToChar());
  }
  return result;
}

// Takes each contour's face through the same path: skip it if already handled, check it, perhaps
// refuse it on its area, perhaps invert a loop and check again, then add it to the shell. A
// refusal either throws, which ends the whole call, or continues with the next contour. Faces
// added before a throw are not taken out of the shell here.
void KelM2TuvVFace::AddFacesIn(KelShell* shell, KelM2TuvShell* mshell) {
  KelM2TuvFaceServices& faceServices = KelM2TuvFaceServices::Get();
  if (!_contours) return;
  const int nvc = _contours->Size();
  const bool level = GetTraceLevelAtCreation() > 0;
  if (level) OutObjectLevel("::AddFacesIn : nvc = %d%s\n", nvc, nvc > 1 ? " __multicontour__" : "");
  // An outer contour and its inner contours share one face: each face is handled once.
  KelListPtrKelFace handled;
  int added = 0;
  const int internal = KelM2TuvEngineServices::Get().IsInternalModeActive();
  const int c = KelM2TuvVars::KelM2TuvCOVERforceCFcheckKO;
  const int areaMode = KelM2TuvVars::KelM2Tuvarealoop;

  for (int i = 1; i <= nvc; ++i) {
    auto* contour = static_cast<KelM2TuvVContour*>((*_contours)[i]);
    KelFace* face = contour->GetKelFace();
    if (face && handled.Locate(face) > 0) continue;
    // A face this shell already holds was checked and added by an earlier call (the join's
    // rescue adds the faces of a virtual face again for the one it made): a second use of
    // one face would make the shell invalid.
    if (face && shell && shell->GetFaceOrientation(face) != 0) continue;
    // A contour may lack a face if it is degenerated or confused, the cases in which MakeFaces
    // leaves it without one. Otherwise the call must throw, as the face is used right below.
    if (!face) {
      M2TuvVCDegenStatus_t status = M2TuvVCDegenStatus_NotComputed;
      const bool degenerated = contour->GetDegenStatus(status);
      if (level) {
        KelUnicodeString name;
        contour->TraceName(name);
        OutObjectLevel("::AddFacesIn : %s : vcdegenstatus = %d : degenerated = %d\n", name.ConvertToChar(),
                       static_cast<int>(status), degenerated ? 1 : 0);
      }
      if (degenerated || contour->IsConfused()) continue;
      KelM2TuvThrowError_InternalErrorMiscError(
          "KelM2TuvVFace::AddFacesIn : VCO_not_degenerated_and_without_KelFace");
    }
    const int nd = face->GetNbLoops();
    if (nd <= 0) continue;
    handled.Append(face);
    // Without a target shell object there is no orientation to look up, and 1 is used.
    const int ori = mshell ? KelM2TuvShellAccess::Get().GetFaceOrientation(mshell, faceServices.AsObject(_mface)) : 1;

    int r = VFA_Check_VCO_CFA(contour, face);
    if (level) OutObjectLevel(" : facecheck1 = %d\n", r);

    // A triangle of null area on a NURBS patch cannot be repaired by any inversion.
    if (r == 2 && internal > 0 && nd == 1) {
      const int m = OuterEdgeCount(face);
      if (m == 3 && _patch) {
        // The refusal needs all of it: code 2, internal mode, one loop, three edges and a NURBS
        // surface. The neighbouring cases are written out and the face goes on to the steps below.
        if (OnNurbs(_patch)) {
          KelGevOutput::GetOut() << "NULL AREA \n";
          SaveFaceAreaKO(face);
          ThrowCheckFailed(contour, face, Pass1, 2);
        }
        KelGevOutput::GetOut() << "null area but surf is not a nurbs\n";
      } else if (m != 3) {
        KelGevOutput::GetOut() << "null area but nbEdge = " << m << "\n";
      }
    }

    // Mode 1 traces the area; from mode 2 on it can also overrule the check.
    if (areaMode != 0) {
      const double area = OuterArea(face);
      if (level)
        OutObjectLevel(" : arealoopMODE1 = %f%s\n", area, area < 0 ? " : NEGATIVE_AREA" : area == 0 ? " : NULL_AREA" : "");
      if (areaMode >= 2 && area <= 0) {
        // The forced codes replace even a passing result: an area of -3.5 gives 1111, an area of 0
        // gives 1112.
        r = area < 0 ? 1111 : 1112;
        if (level) OutObjectLevel(" : facecheck1 FORCED = %d\n", r);
      }
      // A virtual face with several contours is not refused here; its forced code stays in r and
      // can lead to the inversion below. From mode 3 on, a patch at row 2, column 1 is not refused
      // either, since the refusal then needs row 0 or column 0 and a product of NBU and NBV of at
      // least 2.
      bool reject = (r == 1111 || r == 1112) && nvc == 1;
      if (reject && areaMode >= 3) {
        reject = _patch && _mface && (_patch->GetRow() == 0 || _patch->GetColumn() == 0) &&
                 faceServices.NBU(_mface) * faceServices.NBV(_mface) >= 2;
      }
      if (level) OutObjectLevel(" : rejetface : %d%s\n", reject ? 1 : 0, reject ? " : SKIP_KelFace" : "");
      if (reject) continue;
    }

    // A nonzero c stands in for the check's result, so the failure path is taken even by a face
    // that passed: c = -1 with r = 0 gives k = -1.
    const int k = c != 0 ? c : r;
    bool registerInverted = false;
    // Value 1 tries to repair the face and value 2 throws at once. With other values a failing
    // face is added as it is.
    if (KelM2TuvVars::KelM2TuvInvertedFaces == 1 && k != 0) {
      KelLoop* outer = OuterLoop(face);
      const double area = OuterArea(face);
      // With c = 0 an area of -2 forces the inversion; with c = 2 it does not; with c = -2 even an
      // area of 5 does.
      const bool forced = c <= -2 || (c < 2 && area < 0);
      bool invert = forced;
      // Unless the environment variable is set, a failing face is inverted whatever its area, so
      // the two branches that follow are reached only with the variable set.
      if (!forced && !NoForceInversion()) {
        KelGevOutput::GetOut() << "loop area = " << area << " => force inversion\n";
        invert = true;
      }
      // Internal mode without inversion: a face that is not refused for its null area is added
      // unchanged and is not registered as inverted.
      if (!invert && internal) {
        if (!NoNullAreaTest() && nd == 1 && OuterEdgeCount(face) == 3) {
          KelGevOutput::GetOut() << "NULL AREA :" << area << "\n";
          SaveFaceAreaKO(face);
          if (OnNurbs(_patch)) ThrowCheckFailed(contour, face, Pass1, k);
        }
      } else if (!invert) {
        if (c >= 2 || nd > 2) ThrowCheckFailed(contour, face, Pass1, k);
        // Picks an inner loop to invert: the last one for c = -1, the second of exactly two for c
        // = 0 or 1. With one loop nothing is turned and the check is simply repeated.
        int inner = 0;
        if (c == -1) inner = nd;
        else if ((c == 0 || c == 1) && nd == 2) inner = 2;
        if (inner > 1) static_cast<KelLoop*>(face->GetDomain(inner))->Invert();
        const int r3 = VFA_Check_VCO_CFA(contour, face);
        // With c = -1 this throws whatever the re-check said; with c = 1 its result is ignored and
        // the face is registered.
        if (c == -1) ThrowCheckFailed(contour, face, Pass3, 1);
        if (c == 0 && r3 != 0) ThrowCheckFailed(contour, face, Pass3, r3);
        registerInverted = true;
      } else {
        if (level) OutObjectLevel(" check KO : area = %f : Invert \n", area);
        if (outer) outer->Invert();
        int r2 = VFA_Check_VCO_CFA(contour, face);
        if (areaMode != 0 && level) {
          const double after = OuterArea(face);
          OutObjectLevel(" : facecheck2 = %d : arealoopMODE2 = %f%s\n", r2, after, after < 0 ? " : NEGATIVEAREA" : "");
        }
        if (c >= 3) r2 = 1;
        // Values of c below -2 count the inversion as successful whatever the re-check returned,
        // while 3 and above count it as failed.
        const int e = c >= -2 ? r2 : 0;
        // Outside internal mode a second failure ends the call. In internal mode the face is still
        // added, but not registered as inverted.
        if (e != 0 && !internal) ThrowCheckFailed(contour, face, Pass2, e);
        if (e != 0) {
          // The inversion did not help: with the integrated check the face goes back as it came.
          if (KelM2TuvEngineServices::Get().IsExplicitCheckIntegrationActive() && outer) outer->Invert();
        } else {
          registerInverted = true;
        }
      }
    } else if (KelM2TuvVars::KelM2TuvInvertedFaces == 2 && k != 0) {
      // The contour is reset before the throw; the local pointer still gives the error its face.
      contour->ResetKelFace();
      KelUnicodeString text("KelM2TuvVFace::AddFacesIn : ");
      if (_mface) faceServices.AsObject(_mface)->TraceName(text);
      text.AppendPrintf(" KelFace_check_failed_mode_no_rattrap : pass 1 : %d", k);
      KelM2TuvThrowError_InputErrorInvalidDomain_VCO_CFA(contour, face, text.ConvertToChar());
    }

    // Inverted faces are recorded on the shell object, or on the virtual face's own host object
    // when no shell object was given.
    KelM2TuvMigrObject* target =
        mshell ? KelM2TuvShellAccess::Get().AsMigrObject(mshell) : faceServices.AsObject(_mface);
    auto registerFace = [&] {
      if (!target) return;
      target->AddInvertedFaceTuv(face, ori);
      if (GetEngine()) KelM2TuvEngineServices::Get().AddMObjectWithProblemToSolve(GetEngine(), target);
    };
    if (registerInverted) registerFace();
    // Without a shell the checks and inversions have still been done, and the face is still
    // reported.
    if (shell) {
      ++added;
      shell->AddFace(face, static_cast<int16_t>(ori));
      if (_mface && faceServices.IsMLoopInverted(_mface)) registerFace();
      if (level) {
        KelUnicodeString text(" : AddCell ");
        KelM2TuvTuvChecker::AddStrGeometry(face, text);
        text.AppendPrintf(" ori %d to ", ori);
        KelM2TuvTuvChecker::AddStrGeometry(shell, text);
        OutObjectLevel("%s\n", text.ConvertToChar());
      }
    }
    Report(KelGevJournal::Creation, face, shell, nullptr);
  }
  if (level) OutObjectLevel("::AddFacesIn : nvc = %d : nadded_CFA %d\n", nvc, added);
}
