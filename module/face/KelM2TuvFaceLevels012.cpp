// The face's levels 0 to 2: the geometry made C2, the patch grid, the optional input checks,
// the forced failure after the patch level, and the links of the M p-curves to the surfaces
// that carry them.
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "GevTkCompatCtx.h"
#include "KelBody.h"
#include "KelCartesianPoint.h"
#include "KelGeoFactory.h"
#include "KelGevDiagnosis.h"
#include "KelM2TuvDotTokens.h"
#include "KelM2TuvEdge.h"
#include "KelM2TuvEngineServices.h"
#include "KelM2TuvFace.h"
#include "KelM2TuvInputError.h"
#include "KelM2TuvLPCurvesInCheck.h"
#include "KelM2TuvLoop.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvPCurve.h"
#include "KelM2TuvPCurveTexts.h"
#include "KelM2TuvPatch.h"
#include "KelM2TuvPatchService.h"
#include "KelM2TuvShellAccess.h"
#include "KelM2TuvSurface.h"
#include "KelM2TuvThrowError.h"
#include "KelM2TuvTraceLevel.h"
#include "KelM2TuvTraceMode.h"
#include "KelM2TuvVars.h"
#include "KelPCurve.h"
#include "KelSurface.h"
#include "XlatorCreateBody.h"

namespace {

// Brings the geometry of a face to the form the later levels use and refuses faces that cannot go
// further. Level 0 converts the surface, which sets the grid sizes _nu and _nv, and then prepares
// the p-curves of the loops; level 1 builds the patch grid; level 2 runs the checks chosen by the
// KelM2TuvVars switches. The forced failure and the p-curve links look patches up through a patch
// service, so they need the grid of level 1. A refusal is an exception thrown by the step that
// found it, and the steps after it do not run.
constexpr const char* Catalog = "KelM2TuvCatalogError";

bool IsSet(const char* text) { return text && *text; }

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The use a tolerance token asks for: on for "1", off for any other integer; a text that
// does not read as an integer leaves the use as it was.
bool ReadUse(const std::string& digits, bool current) {
  if (digits.empty()) return current;
  // strtol reports an overflow through errno and does not clear it, so it is reset before the
  // call.
  errno = 0;
  char* end = nullptr;
  const long value = std::strtol(digits.c_str(), &end, 10);
  // The whole text has to be a number: "01" reads as 1 and turns the use on, "2" turns it off,
  // while "1x", "x" or a number too large for a long returns current.
  if (errno != 0 || end == digits.c_str() || *end != '\0') return current;
  return value == 1;
}

KelUnicodeString TextOf(const KelM2TuvObject* object) {
  KelUnicodeString text;
  if (object) object->TraceThis(text, nullptr, nullptr);
  return text;
}

}  // namespace

// Surface before p-curves: a face without a surface is refused, and _nu and _nv are set, before
// any loop is touched. The forced refusal by name comes ahead of both, so it leaves the geometry
// unconverted.
void KelM2TuvFace::L0MakeGeometry() {
  const char* forced = KelM2TuvVars::KelM2TuvFaceForceKO;
  if (IsSet(forced) && IsMigrObjectInString(forced) > 0)
    KelM2TuvThrowError_InputErrorInvalidFace_MFA(this, "KelM2TuvFace::L0MakeGeometry : KelM2TuvFaceForceKO");
  L0MakeC2Surface();
  L0MakeC2PCurve();
  // In this mode the exception is the normal way out: both conversions are complete when it is
  // thrown, and it keeps the remaining levels from running.
  if (KelM2TuvVars::GetGeometryOnly()) {
    ErrObjectLevel("::L0MakeGeometry : mode 'KelMMMEngine::SetMode(\"GeometryOnly\")' activated\n");
    ErrObjectLevel(
        "::L0MakeGeometry : throw a KelM2TuvInputError ONLY to stop Face construction after Face geometry import\n");
    KelM2TuvThrowError_InputErrorInvalidFace_MFA(
        this, "KelM2TuvFace::L0MakeGeometry : mode 'KelMMMEngine::SetMode(\"GeometryOnly\")' activated");
  }
}

// Runs the conversion once: while the migrate flag is set, a further call returns early and _nu
// and _nv keep what the first call stored.
void KelM2TuvFace::L0MakeC2Surface() {
  // The face transfer refuses such faces; one reaching the levels through a shell is refused here.
  if (!_surface)
    KelM2TuvThrowError_InputErrorInvalidFace_MFA(this, "KelM2TuvFace::L0MakeC2Surface : the face has no surface");
  if (IsMigrateDone()) {
    OutObjectLevel("::L0MakeC2Surface deja fait\n");
    return;
  }
  OutObjectLevel("::L0MakeC2Surface 1er appel\n");
  // Set first: a conversion that fails is not tried again by a later call.
  unsigned char done = 1;
  SetMigrateDone(done);
  KelListPtrKelSurface surfaces;
  int nu = 0, nv = 0;
  short orientation = 0;
  // GevTkCompatCtx runs the lambda and hands a failure back as a KelError pointer. The same
  // pointer is thrown on, so the caller gets the original error, and _nu and _nv have not been
  // written yet.
  if (KelError* error = GevTkCompatCtx([&] { _surface->MakeC2(surfaces, nu, nv, orientation); })) {
    if (IsErrTraceActive())
      ErrObjectLevel("::L0MakeC2Surface : MakeC2 on %s: error : erreur emise par MakeC2 = %d\n",
                     TextOf(_surface).ConvertToChar(), error->GetId());
    throw error;
  }
  _nu = nu;
  _nv = nv;
  if (IsMethodTraceActive()) OutObjectLevel(" : faceOri = %+d : oriMakeC2 = %d\n", _faceOri, orientation);
  const int traceLevel = GetTraceLevelAtCreation();
  if (traceLevel >= 1)
    OutObjectLevel("::L0MakeC2Surface : MakeC2 on %s -> [nu,nv] = [%d,%d]\n", TextOf(_surface).ConvertToChar(), _nu,
                   _nv);
  const bool normals = KelM2TuvVars::KelM2TuvTRACEMSURFNORMALS != 0;
  if (traceLevel < 100 && !normals) return;
  OutObjectLevel("::L0MakeC2Surface {\n");
  for (int i = 0; i < _nu; ++i) {
    for (int j = 0; j < _nv; ++j) {
      // The list counts from 1, hence the + 1. An index past its end gives a null piece, which is
      // still passed on for the text but skipped for the normal.
      const int k = IJT(i, j) + 1;
      KelSurface* piece = k <= surfaces.Size() ? surfaces[k] : nullptr;
      KelUnicodeString line;
      line.Append(" LSurface");
      char cell[40];
      snprintf(cell, sizeof cell, "[%d,%d] ", i, j);
      line.Append(cell);
      AddStrGeometryOrPCurve(line, piece);
      if (normals && piece) {
        const KelSurLimits& limits = piece->GetLimits();
        KelSurParam middle;
        middle.SetParam(0.5, 0.5, limits.GetLow(), limits.GetHigh());
        KelMathVector normal;
        char buffer[300];
        if (piece->EvalNormal(middle, normal))
          snprintf(buffer, sizeof buffer, " : normale en [u,v] = [%g,%g] : (%.3f,%.3f,%.3f)", middle.GetParamU(),
                   middle.GetParamV(), normal.x, normal.y, normal.z);
        else
          snprintf(buffer, sizeof buffer, " : normale en [u,v] = [%g,%g] : ", middle.GetParamU(), middle.GetParamV());
        line.Append(buffer);
      }
      OutObjectLevel("%s\n", line.ConvertToChar());
    }
  }
  OutObjectLevel("::L0MakeC2Surface }\n");
}

// A face with no loop bounds no domain, so it is refused here before any p-curve work. Null loops
// are skipped.
void KelM2TuvFace::L0MakeC2PCurve() {
  if (GetNbLoop() == 0) {
    ErrObjectLevel("::L0MakeC2PCurve : empty_face : no_loop_in_face\n");
    KelM2TuvThrowError_InputErrorInvalidDomain_MFA(this, "KelM2TuvFace::L0MakeC2PCurve : empty_face : no_loop_in_face");
  }
  const bool framed = GetTraceLevelAtCreation() >= 100;
  if (framed) OutMethod1("::L0MakeC2PCurve");
  for (int i = 1; i <= GetNbLoop(); ++i) {
    KelM2TuvLoop* loop = GetLoop(i);
    if (!loop) continue;
    // With the exotic manager on, position alone decides: loop 1 gets 0 and each later one is
    // marked internal with 1, so three loops get 0, 1, 1. Without the manager the flag is left as
    // it was.
    if (KelM2TuvVars::GetExoticManager()) loop->SetIsInternal(i > 1 ? 1 : 0);
    loop->MakeSeamTwins();
    loop->MakeC2PCurve();
  }
  if (framed) OutMethod2("::L0MakeC2PCurve");
}

void KelM2TuvFace::L1MakePatch() {
  if (!_surface) return;
  _surface->MakePatch();
  _surface->SetSurfacesRevolution();
}

void KelM2TuvFace::L2Check() {
  if (KelM2TuvVars::MMM_CHECK_GEOMETRY) L2CheckSurfaces();
  L2CheckPCurves();
  L2CheckSurfacesRevolution();
  L2InputGeomChecker();
}

void KelM2TuvFace::L2CheckSurfaces() {
  if (!_surface) return;
  OutMethod1("::L2CheckSurfaces");
  _surface->CheckSurfaces();
  OutMethod2("::L2CheckSurfaces");
}

void KelM2TuvFace::L2CheckPCurves() {
  if (!KelM2TuvVars::MMM_CHECK_GEOMETRY) return;
  if (GetNbLoop() == 0) {
    ErrStr("KelM2TuvFace::L2CheckPCurves : No loop in face.\n");
    return;
  }
  OutMethod1("::L2CheckPCurves");
  for (int i = 1; i <= GetNbLoop(); ++i)
    if (KelM2TuvLoop* loop = GetLoop(i)) loop->CheckPCurves();
  OutMethod2("::L2CheckPCurves");
}

// Refuses a face when surface splitting is on, its surface is periodic in at least one direction,
// and the grid is still a single patch. A grid of 1 by 1 goes on to the periodicity test; 2 by 1
// gives 2 and returns.
void KelM2TuvFace::L2CheckSurfacesRevolution() {
  if (!KelM2TuvVars::KelM2TuvCheckSurfaceRevo || !_surface) return;
  if (static_cast<long long>(_nu) * _nv != 1 || !KelM2TuvVars::GetDXSplitSurf()) return;
  if (!_surface->IsPeriodicAlong(2) && !_surface->IsPeriodicAlong(1)) return;
  ErrObjectLevel("::L2CheckSurfacesRevolution : surface not splitted for %s\n", TextOf(this).ConvertToChar());
  KelM2TuvThrowError_InputErrorInvalidFaceNotSplitted_MFA(this, "KelM2TuvFace::L2CheckSurfacesRevolution");
}

// Up to three checks run in turn: the walk along the p-curves, their intersections, and the thin
// face. The integer switch has priority: when it is not 0 the dotted text is not read. With
// neither set, only the thin-face check can run.
void KelM2TuvFace::L2InputGeomChecker() {
  if (!GetEngine()) return;
  const double tolPoint = GetContext().resolution;
  const double tolCurve = GetContext().confusion;
  const int n = KelM2TuvVars::KelM2TuvInputGeomChecker;
  const char* text = KelM2TuvVars::KelM2Tuvchkinp;
  std::vector<std::string> tokens;
  if (n == 0 && IsSet(text))
    for (const std::string& token : SplitAtDots(text)) tokens.push_back(Lower(token));
  // An empty first token stands for no request and matches none of the names below. surfconfused
  // asks for the walk alone, loopinter for the intersections alone, all for both.
  const std::string first = tokens.empty() ? std::string() : tokens.front();

  bool walkPassed = true;
  if (n != 0 || first == "surfconfused" || first == "all") {
    OutObjectLevel("::L2InputGeomChecker : CheckPCurvesWalkingValidity\n");
    KelM2TuvLPCurvesInCheck checker(this, tolPoint, tolCurve);
    walkPassed = checker.CheckPCurvesWalkingValidity();
    // From 444 upward a failed walk is dumped but not thrown, and walkPassed then keeps the
    // intersection check from running. With any other request a failed walk ends the face here.
    if (n >= 444) {
      if (IsErrTraceActive()) checker.DumpPCurvesWalkingValidity("CheckPCurvesWalkingValidity");
    } else if (!walkPassed) {
      if (IsErrTraceActive()) checker.DumpPCurvesWalkingValidity("CheckPCurvesWalkingValidity");
      KelM2TuvThrowError_InputErrorInvalidDomain_MFA(this, "KelM2TuvFace::L2InputGeomChecker cas_1");
    }
  }

  bool intersect = false;
  bool useExtremity = true, useConfusion = true;
  if (n != 0) {
    intersect = walkPassed;
  } else if (!tokens.empty()) {
    OutStr("KelM2TuvFace::L2InputGeomChecker : ListOfDecoded.Size() : %d\n", static_cast<int>(tokens.size()));
    intersect = first == "loopinter" || first == "all";
    // Tokens after the first switch tolerances: loopinter followed by e0 leaves useExtremity false
    // and useConfusion true, so the check gets -1.0 and tolCurve. A later token for the same
    // letter overrides an earlier one.
    for (size_t t = 1; t < tokens.size(); ++t) {
      const std::string& token = tokens[t];
      if (token.size() < 2) continue;
      if (token[0] == 'e') useExtremity = ReadUse(token.substr(1), useExtremity);
      if (token[0] == 'c') useConfusion = ReadUse(token.substr(1), useConfusion);
    }
  }
  if (intersect) {
    OutObjectLevel("::L2InputGeomChecker : CheckPCurvesAutoIntersection\n");
    const double extremity = useExtremity ? tolPoint : -1.0;
    const double confusion = useConfusion ? tolCurve : -1.0;
    OutObjectLevel("::L2InputGeomChecker : CheckPCurvesAutoIntersection : Tolerance %f Confusion %f [\n", extremity,
                   confusion);
    KelM2TuvLPCurvesInCheck checker(this, tolPoint, tolCurve);
    const bool passed = checker.CheckPCurvesAutoIntersection(extremity, confusion);
    OutObjectLevel("::L2InputGeomChecker : CheckPCurvesAutoIntersection : Tolerance %f Confusion %f ]\n", extremity,
                   confusion);
    // KelM2TuvCOVERIGC3 at 1 or more takes the failure path even when the check passed, so the
    // dump and the throw can be reached with a good face.
    if (!passed || KelM2TuvVars::KelM2TuvCOVERIGC3 >= 1) {
      if (IsErrTraceActive()) checker.DumpPCurvesAutoIntersection("CheckPCurvesAutoIntersection");
      KelM2TuvThrowError_InputErrorInvalidDomain_MFA(this, "KelM2TuvFace::L2InputGeomChecker cas_2");
    }
  }

  // This check depends on neither request, only on the face being alone in its shell; a face
  // without a father shell is left out. KelM2TuvCOVERIGC2 forces its failure in the same way.
  if (_fatherShell && KelM2TuvShellAccess::Get().GetNbFaces(_fatherShell) == 1) {
    OutObjectLevel("::L2InputGeomChecker : CheckThinFace\n");
    KelM2TuvLPCurvesInCheck checker(this, tolPoint, tolCurve);
    if (!checker.CheckThinFace() || KelM2TuvVars::KelM2TuvCOVERIGC2 >= 1) {
      if (IsErrTraceActive()) checker.DumpThinFace("CheckThinFace");
      KelM2TuvThrowError_InputErrorThinFace_MFA(this, "KelM2TuvFace::L2InputGeomChecker test_309");
    }
  }
}

// A point of the middle patch becomes the location of a forced "ZEdgeERR_405".
void KelM2TuvFace::ForceFailureOnRequest() {
  const char* names = KelM2TuvVars::KelM2TuvForceMakeC2KO;
  if (!IsSet(names) || IsMigrObjectInString(names) <= 0 || !GetFactory()) return;
  if (_nu < 1 || _nv < 1) return;
  // Index and fraction together hit the middle of the grid: _nu = 3 gives patch 1 at 0.5, _nu = 4
  // gives patch 2 at 0.0, its low border, where the two halves meet. For sizes from 1 up the index
  // stays inside the grid.
  const int iU = _nu / 2;
  const int iV = _nv / 2;
  const double tU = _nu % 2 ? 0.5 : 0.0;
  const double tV = _nv % 2 ? 0.5 : 0.0;
  if (IsSet(KelM2TuvVars::TSU_LOG_NAME) && IsErrTraceActive())
    ErrStr("__strTSU__KelM2TuvForceMakeC2KO__%s iU,iV = %d,%d tU,tV = %g,%g\n", TextOf(this).ConvertToChar(), iU, iV,
           tU, tV);
  KelM2TuvPatchService* service = GetPatchService();
  KelM2TuvPatch* patch = service ? service->GetPatchFromCoord(iU, iV) : nullptr;
  KelSurface* surface = patch ? patch->GetSurface() : nullptr;
  // Grid sizes without a patch behind them point to a level 1 that has not run, which is an
  // internal error and not bad input.
  if (!surface) KelM2TuvThrowError_InternalErrorMiscError("KelM2TuvFace::ForceFailureOnRequest : no patch grid");
  KelSurParam param;
  param.SetParam(tU, tV, surface->GetLimits().GetLow(), surface->GetLimits().GetHigh());
  KelMathPoint location;
  surface->Eval(param, &location);
  KelListPtrKelGeometry geometry;
  geometry.Append(GetFactory()->CreateCartesianPoint(location));
  KelBody* body = XlatorCreateBody(GetFactory(), GetTopData(), geometry);
  char where[200];
  snprintf(where, sizeof where, "(%g,%g,%g) Distance = ", location.x, location.y, location.z);
  auto* error = new KelM2TuvInputError("ZEdgeERR_405", Catalog);
  const char* params[1] = {where};
  error->SetNLSDiagnosticParams(1, params);
  auto* diagnosis = new KelGevDiagnosis("ZEdgeERR_400", Catalog);
  KelListPtrKelBody bodies;
  // A null body leaves the list empty, so the error is still thrown, only without a location.
  if (body) bodies.Append(body);
  diagnosis->SetLocation(&bodies, &bodies, diagnosis->GetLocationFlag());
  error->SetDiagnosis(diagnosis);
  diagnosis->Release();
  KelThrow(error, __FILE__, __LINE__);
}

// Gives each p-curve that has no surface yet the incident face whose patch grid holds the surface
// under one of its host p-curves. A p-curve that matches no face stays unlinked and is only
// reported, not refused.
void KelM2TuvFace::Set_MPC_links_on_MSU() {
  KelM2TuvObjects edges;
  MakeEdgeList(edges);
  const int traceLevel = GetTraceLevelAtCreation();
  for (int e = 1; e <= edges.Size(); ++e) {
    auto* edge = dynamic_cast<KelM2TuvEdge*>(edges[e]);
    KelM2TuvObjects* mpcs = edge ? edge->GetLPC() : nullptr;
    if (!mpcs) continue;
    int n = edge->GetNbIncidentLoop();
    // At most two incident faces are tried: with three incident loops, n becomes 2 and the third
    // is not looked at.
    if (n > 2) {
      if (traceLevel) OutObjectLevel(" : %s : non manifold : %d incident loops\n", TextOf(edge).ConvertToChar(), n);
      n = 2;
    }
    // Which incident face (1 or 2) each p-curve of the edge went to; for this edge only.
    std::vector<int> linkedTo(mpcs->Size() + 1, 0);
    for (int k = 1; k <= mpcs->Size(); ++k) {
      auto* mpc = dynamic_cast<KelM2TuvPCurve*>((*mpcs)[k]);
      // Skipping p-curves that already have a surface lets the method run again without changing
      // earlier links.
      if (!mpc || mpc->GetM2TuvSurface()) continue;
      KelListPtrKelPCurve host;
      KelRawCollint orientations;
      mpc->GetTuvPCurves(host, orientations);
      if (host.Size() == 0) continue;
      bool linked = false;
      for (int i = 1; i <= n && !linked; ++i) {
        int tried = i;
        // With two p-curves for two incident loops, the second may only go to the face the first
        // did not take. Both faces could find the same surface in their grids, and a plain search
        // would then put both p-curves on face 1. If the first took face 1, both passes of the
        // loop try face 2.
        if (mpcs->Size() == 2 && edge->GetNbIncidentLoop() == 2 && k == 2) {
          if (linkedTo[1] == 1)
            tried = 2;
          else if (linkedTo[1] == 2)
            tried = 1;
          else if (traceLevel)
            OutObjectLevel(" : %s : warning : first p-curve not linked\n", TextOf(edge).ConvertToChar());
        }
        KelM2TuvFace* face = edge->GetIncidentFace(tried);
        KelM2TuvSurface* surface = face ? face->GetM2TuvSurface() : nullptr;
        KelM2TuvPatchService* service = surface ? surface->GetPatchService() : nullptr;
        if (!service) continue;
        if (traceLevel >= 200) {
          KelUnicodeString dump(" : csu_cpc =");
          for (int h = 1; h <= host.Size(); ++h) {
            char pair[100];
            snprintf(pair, sizeof pair, " (%p,%p)", static_cast<void*>(host[h] ? host[h]->GetSurface() : nullptr),
                     static_cast<void*>(host[h]));
            dump.Append(pair);
            if (h % 10 == 0 && h < host.Size()) dump.Append("\n");
          }
          OutObjectLevel("%s\n", dump.ConvertToChar());
        }
        // One host p-curve whose surface is in the grid is enough; the search stops there, and the
        // loop over the faces stops with it.
        for (int h = 1; h <= host.Size() && !linked; ++h)
          linked = host[h] && service->FindPatchByKey(host[h]->GetSurface()) != nullptr;
        if (!linked) continue;
        linkedTo[k] = tried;
        mpc->SetM2TuvSurface(surface);
        mpc->SetM2TuvFace(face);
        // So that deleting the face or the surface later takes the links with it.
        if (KelM2TuvEngine* engine = GetEngine()) {
          KelM2TuvEngineServices::Get().RecordLink(engine, face, mpc);
          KelM2TuvEngineServices::Get().RecordLink(engine, surface, mpc);
        }
        if (traceLevel >= 20)
          OutObjectLevel(" : %s is_lying_on %s\n", TextOf(mpc).ConvertToChar(), TextOf(face).ConvertToChar());
      }
      if (linked || !IsErrTraceActive()) continue;
      if (n >= 2)
        ErrObjectLevel(" : %s : error : case_1_no_link_found_on_%s on %d incident KelM2TuvSurface\n",
                       TextOf(edge).ConvertToChar(), TextOf(mpc).ConvertToChar(), n);
      for (int i = 1; i <= n; ++i) {
        KelM2TuvFace* face = edge->GetIncidentFace(i);
        KelM2TuvSurface* surface = face ? face->GetM2TuvSurface() : nullptr;
        if (!surface) continue;
        ErrObjectLevel(" : %s : error : case_2_no_link_found_on_%s on %s of %s\n", TextOf(edge).ConvertToChar(),
                       TextOf(mpc).ConvertToChar(), TextOf(surface).ConvertToChar(), TextOf(face).ConvertToChar());
      }
    }
  }
  // The rest only traces the incidence of each edge, with the number of incident loops before it
  // was cut to 2.
  if (!traceLevel || !KelM2TuvTraceModeMEGIFget()) return;
  OutStr("INCIDENCE_MED_MFA\n");
  for (int e = 1; e <= edges.Size(); ++e) {
    auto* edge = dynamic_cast<KelM2TuvEdge*>(edges[e]);
    if (!edge) continue;
    KelUnicodeString incident = edge->GetStrIncidentMFA(3, nullptr);
    OutStr("%s : %s : N_INCIDENT_MFA_%d\n", TextOf(edge).ConvertToChar(), incident.ConvertToChar(),
           edge->GetNbIncidentLoop());
  }
}
