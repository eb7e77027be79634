/*
 * Gathers the host p-curves of a face's edges, has them tested, and prints what was found. The
 * checks share one data object, and each refills it with its own p-curves, so a dump belongs right
 * after its check and before the next one. Walking validity and the thin test take the edges of
 * the whole face, while auto-intersection goes loop by loop. The data object judges the first and
 * the last of these; the thin test is decided here by comparing pointers.
 */
#include "KelM2TuvLPCurvesInCheck.h"

#include <algorithm>

#include "KelM2TuvEdge.h"
#include "KelM2TuvFace.h"
#include "KelM2TuvLoop.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvPCurve.h"
#include "KelM2TuvPCurveTexts.h"
#include "KelM2TuvPatchService.h"
#include "KelM2TuvShellAccess.h"
#include "KelM2TuvSurface.h"
#include "KelM2TuvThrowError.h"
#include "KelM2TuvTraceLevel.h"
#include "KelPCurve.h"
#include "KelSurface.h"
#include "KelRawCollVal.h"
#include "KelUnicodeString.h"

// A null face is accepted here, but the methods then differ: GetPCurvesOfMEDs gives an empty list
// and true, SetFacePCurves and the checks built on it give false, and CheckPCurvesAutoIntersection
// raises an internal error.
KelM2TuvLPCurvesInCheck::KelM2TuvLPCurvesInCheck(KelM2TuvFace* face, double pointTol, double curveTol)
    : _face(face),
      _pointTol(pointTol),
      _curveTol(curveTol),
      _data(std::make_unique<KelM2TuvLPCurvesInCheckData>(face ? face->GetContext() : KelM2TuvTransferContext::None())) {}

KelM2TuvLPCurvesInCheck::~KelM2TuvLPCurvesInCheck() = default;

// The output list is emptied first, so earlier content never mixes in. Each return gives true,
// even with nothing found; a missing surface or patch grid is reported by the error instead, and
// only once there are edges to look at.
bool KelM2TuvLPCurvesInCheck::GetPCurvesOfMEDs(const KelM2TuvObjects& meds, KelListPtrKelPCurve& pcurves) {
  pcurves.RemoveAll();
  if (!_face || meds.Size() == 0) return true;
  KelM2TuvSurface* surface = _face->GetM2TuvSurface();
  KelM2TuvPatchService* service = surface ? surface->GetPatchService() : nullptr;
  if (!service)
    KelM2TuvThrowError_InternalErrorMiscError(
        "KelM2TuvLPCurvesInCheck::GetPCurvesOfMEDs : face without surface or patch grid");
  for (int e = 1; e <= meds.Size(); ++e) {
    auto* med = dynamic_cast<KelM2TuvEdge*>(meds[e]);
    KelM2TuvObjects* mpcs = med ? med->GetLPC() : nullptr;
    for (int m = 1; mpcs && m <= mpcs->Size(); ++m) {
      auto* mpc = dynamic_cast<KelM2TuvPCurve*>((*mpcs)[m]);
      if (!mpc) continue;
      KelListPtrKelPCurve host;
      // The call requires this list, but the orientations are not used: the checks receive the
      // curves alone.
      KelRawCollint orientations;
      mpc->GetTuvPCurves(host, orientations);
      // Drops null curves and those whose surface is not a key in the face's patch grid, as an
      // edge may also carry p-curves on other surfaces. Repeated curves are not filtered out here,
      // and CheckThinFace depends on that.
      for (int k = 1; k <= host.Size(); ++k)
        if (host[k] && service->FindPatchByKey(host[k]->GetSurface())) pcurves.Append(host[k]);
    }
  }
  return true;
}

// False means only that there is no face or no data. A face without edges gives true and an empty
// set of p-curves, so a check may run on nothing.
bool KelM2TuvLPCurvesInCheck::SetFacePCurves() {
  if (!_face || !_data) return false;
  KelM2TuvObjects meds;
  _face->MakeEdgeList(meds);
  KelListPtrKelPCurve pcurves;
  GetPCurvesOfMEDs(meds, pcurves);
  _data->SetPCurves(pcurves);
  return true;
}

// Uses the tolerances given to the constructor. False can also mean that there was no face to
// check, not just that the p-curves failed.
bool KelM2TuvLPCurvesInCheck::CheckPCurvesWalkingValidity() {
  if (!_data || !SetFacePCurves()) return false;
  return _data->CheckPCurvesWalkingValidity(_pointTol, _curveTol);
}

// Takes its tolerances from the caller, not from the constructor. A face without engine does not
// pass, while one without loops does, having nothing to cross.
bool KelM2TuvLPCurvesInCheck::CheckPCurvesAutoIntersection(double extremityTol, double confusionTol) {
  if (!_face)
    KelM2TuvThrowError_InternalErrorMiscError("KelM2TuvLPCurvesInCheck::CheckPCurvesAutoIntersection : no face");
  if (!_face->GetEngine()) return false;
  if (!_data || !_face->GetLoops()) return true;
  bool passed = true;
  for (int l = 1; l <= _face->GetNbLoop(); ++l) {
    KelM2TuvLoop* loop = _face->GetLoop(l);
    if (!loop) continue;
    // Kept so that GetCurrentLoop can tell the caller which loop was being tested: after a failure
    // it is the loop that failed.
    _currentLoop = loop;
    KelM2TuvObjects meds;
    for (int e = 1; e <= loop->GetNbEdges(); ++e) meds.Append(loop->GetMED_ind(e));
    KelListPtrKelPCurve pcurves;
    GetPCurvesOfMEDs(meds, pcurves);
    // Replaces the previous loop's curves, so the last curve of one loop is not tested against the
    // first of the next. Afterwards the data holds the last tested loop's curves, not the whole
    // face's.
    _data->SetPCurves(pcurves);
    if (!_data->CheckPCurvesAutoIntersection(_face->GetContext(), extremityTol, confusionTol)) passed = false;
    // Stopping here leaves the failing loop's curves in the data for the dump; the loops after it
    // are not examined.
    if (!passed) break;
  }
  return passed;
}

bool KelM2TuvLPCurvesInCheck::CheckThinFace() {
  if (!_data || !SetFacePCurves()) return false;
  const KelListPtrKelPCurve& pcurves = _data->GetPCurves();
  // Pointers are compared, not shapes: a list [P, P] fails, while [P, Q] goes on to the loop test
  // even if both curves run along the same line.
  if (pcurves.Size() == 2 && pcurves[1] == pcurves[2]) return false;
  // Catches a single loop that runs along one edge and back, even when that edge brings two
  // different p-curves and so gets past the test above.
  if (_face->GetNbLoop() == 1) {
    KelM2TuvLoop* loop = _face->GetLoop(1);
    if (loop && loop->GetNbEdges() == 2 && loop->GetMED_ind(1) == loop->GetMED_ind(2)) return false;
  }
  return true;
}

void KelM2TuvLPCurvesInCheck::DumpPCurvesWalkingValidity(const char* title) {
  if (_data) _data->DumpPCurvesWalkingValidity(title, _face);
}

// Prints nothing when the trace is off or there is no data. With no records, only the opening and
// closing lines appear.
void KelM2TuvLPCurvesInCheck::DumpPCurvesAutoIntersection(const char* title) {
  if (!IsErrTraceActive() || !_data) return;
  KelUnicodeString faceText;
  if (_face) _face->TraceThis(faceText, nullptr, nullptr);
  const char* face = faceText.ConvertToChar();
  KelM2TuvObject::ErrStr("%sM2TuvCHK.AUTOINTER : + KelM2TuvLPCurvesInCheck::DumpPCurvesAutoIntersection________________________+\n",
                         face);
  const int count = _data->GetRecordCount();
  if (count > 0) {
    KelUnicodeString head(title ? title : "");
    KelM2TuvShell* shell = _face ? _face->GetFatherShell() : nullptr;
    if (shell) KelM2TuvShellAccess::Get().AsMigrObject(shell)->TraceThis(head, " of ", nullptr);
    // A negative tolerance stands for one that was not defined, and 0.0 counts as defined. With
    // 0.01 for the extremity and -1 for the confusion, the summary line reads "tols e1c0".
    const double e = _data->GetExtremityTol();
    const double c = _data->GetConfusionTol();
    KelM2TuvObject::ErrStr("%sM2TuvCHK.AUTOINTER : %s : tols e%dc%d : nb autointersection : %d\n", face,
                           head.ConvertToChar(), e >= 0.0 ? 1 : 0, c >= 0.0 ? 1 : 0, count);
    if (e >= 0.0)
      KelM2TuvObject::ErrStr("%sM2TuvCHK.AUTOINTER : interPCPC : ExtremityTol defined : %f\n", face, e);
    else
      KelM2TuvObject::ErrStr("%sM2TuvCHK.AUTOINTER : interPCPC : ExtremityTol not defined\n", face);
    if (c >= 0.0)
      KelM2TuvObject::ErrStr("%sM2TuvCHK.AUTOINTER : interPCPC : ConfusionTol defined : %f\n", face, c);
    else
      KelM2TuvObject::ErrStr("%sM2TuvCHK.AUTOINTER : interPCPC : ConfusionTol not defined\n", face);
    for (int r = 0; r < count; ++r) {
      const KelM2TuvAutoIntersectionRecord& record = _data->GetRecord(r);
      // Each record prints two lines, one for each of the curves that meet, so three records give
      // six lines.
      for (const KelM2TuvAutoIntersectionSide* side : {&record._side1, &record._side2}) {
        KelUnicodeString line;
        AddStrGeometryOrPCurve(line, side->_pcurve, _face);
        AddStrGeometryOrPCurve(line, side->_pcurve ? side->_pcurve->GetSurface() : nullptr, nullptr, " on ");
        // The middle figure is the distance to the nearer end: with 0.2 to the start and 0.7 to
        // the end, dmin is 0.2.
        KelM2TuvObject::ErrStr("%sM2TuvCHK.AUTOINTER : PC %d : %s : mloop autointersection : error : lgpc,dmin,rlpc : "
                               "%f %f %f\n",
                               face, side->_index, line.ConvertToChar(), side->GetParamLength(),
                               std::min(side->GetDistanceToStart(), side->GetDistanceToEnd()),
                               side->GetRelativeDistanceToEnds());
      }
    }
  }
  KelM2TuvObject::ErrStr("%sM2TuvCHK.AUTOINTER : + KelM2TuvLPCurvesInCheck::DumpPCurvesAutoIntersection________________________+\n",
                         face);
}

// Tests nothing itself: it announces a thin face whenever the trace is on, so call it only after
// CheckThinFace has answered false.
void KelM2TuvLPCurvesInCheck::DumpThinFace(const char* title) {
  if (!IsErrTraceActive()) return;
  const char* banner = "+ KelM2TuvLPCurvesInCheck::DumpThinFace_____________________________________________+\n";
  KelM2TuvObject::ErrStr("%s", banner);
  KelUnicodeString head(title ? title : "");
  if (_face) _face->TraceThis(head, " ", nullptr);
  KelM2TuvObject::ErrStr("%s : Basic thin face found.\n", head.ConvertToChar());
  KelM2TuvObject::ErrStr("%s", banner);
}
