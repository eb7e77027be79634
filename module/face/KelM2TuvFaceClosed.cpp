// Closed faces at the end of their migration: the seam v-edges that run along each other are
// merged into one host edge, and a one-patch face that wraps around its surface is cut in two
// along an iso through the middle of its patch, the host accepting no face that meets itself
// along a seam.
#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_set>
#include <vector>

#include "GevTkCompatCtx.h"
#include "KelBody.h"
#include "KelEdge.h"
#include "KelEdgeCurve.h"
#include "KelError.h"
#include "KelFace.h"
#include "KelGeoFactory.h"
#include "KelGevJournalList.h"
#include "KelIntersectionPCrvPCrv.h"
#include "KelLoop.h"
#include "KelM2TuvCellManager.h"
#include "KelM2TuvEngineServices.h"
#include "KelM2TuvExoticManager.h"
#include "KelM2TuvFace.h"
#include "KelM2TuvOperatorHold.h"
#include "KelM2TuvPatch.h"
#include "KelM2TuvShellAccess.h"
#include "KelM2TuvSurfUtility.h"
#include "KelM2TuvSurface.h"
#include "KelM2TuvThrowError.h"
#include "KelM2TuvTraceLevel.h"
#include "KelM2TuvVContour.h"
#include "KelM2TuvVEdge.h"
#include "KelM2TuvVFace.h"
#include "KelM2TuvVars.h"
#include "KelNullTrap.h"
#include "KelPLine.h"
#include "KelRef.h"
#include "KelShell.h"
#include "KelSurLimits.h"
#include "KelSurParam.h"
#include "KelSurface.h"
#include "KelTopData.h"
#include "KelTopError.h"
#include "KelTopologicalOperator.h"
#include "KelUnicodeString.h"
#include "KelVertex.h"

namespace {

// Where the iso at the middle of the limits does not meet the face's boundary cleanly, the cut
// moves by steps of this ratio of the limits, on either side in turn, as far as this many steps.
constexpr double kCutShift = 0.05;
constexpr int kCutShifts = 8;

KelUnicodeString NameOf(const KelGeometry* geometry) {
  KelUnicodeString text;
  if (geometry) text.Append(KelTopNamed(geometry).c_str());
  return text;
}

// The cut asked for by level 8 is a host operation like the others of the level: the module's
// operator is the host's.
class KelM2TuvSplitOperator : public KelTopologicalOperator {
 public:
  using KelTopologicalOperator::KelTopologicalOperator;
};

// Whether a face of the shell is bounded by the cell.
bool BoundsAFaceOf(const KelShell* shell, const KelCell* cell) {
  for (int i = 1; i <= shell->GetNbFaces(); ++i)
    if (shell->GetFace(i)->IsBoundedBy(cell)) return true;
  return false;
}

// A crossing of a cut's iso line with the face's boundary: where it lies along the line, its
// point, and how far the boundary it crosses may stand off its curve there.
struct Crossing {
  double along;
  KelSurParam param;
  KelMathPoint point;
  double tolerance;
};

double ToleranceOf(const KelEdge* edge) {
  double tolerance = KelCell::ResolutionOf(edge);
  if (const KelEdgeCurve* curve = edge->GetCurve()) tolerance = std::max(tolerance, curve->GetMaxGap());
  for (int side : {KelEdge::StartSide, KelEdge::EndSide})
    if (const KelVertex* vertex = edge->GetVertex(side)) tolerance = std::max(tolerance, vertex->GetTolerance());
  return tolerance;
}

// Where the line crosses the boundary of the face, in order along the line, a vertex or a
// point met by two p-curves counted once. False when the line runs along a boundary p-curve:
// a cut there meets the boundary nowhere cleanly.
bool CrossBoundary(KelGeoFactory* factory, KelSoftwareConfiguration* configuration, const KelFace* face,
                   KelPLine* line, std::vector<Crossing>& crossings) {
  crossings.clear();
  KelSurLimits lineBox;
  line->GetParamBox(lineBox);
  const double eps = KelGetDefaultTolerance().GetParametricEpsilon();
  // A seam is used twice: its p-curves are read at its first use.
  std::unordered_set<const KelEdge*> seen;
  for (int l = 1; l <= face->GetNbLoops(); ++l) {
    const KelLoop* loop = face->GetLoop(l);
    for (int i = 1; i <= loop->GetNbEdges(); ++i) {
      const KelEdge* edge = loop->GetEdge(i);
      if (!seen.insert(edge).second) continue;
      const double tolerance = ToleranceOf(edge);
      for (int k = 1; k <= edge->GetNbPCurves(); ++k) {
        KelFace* on = nullptr;
        KelPCurve* pcurve = edge->GetPCurve(k, &on);
        if (on != face || !pcurve) continue;
        KelSurLimits box;
        pcurve->GetParamBox(box);
        if (!box.IsIntersecting(lineBox, eps)) continue;
        KelM2TuvOperatorHold<KelIntersectionPCrvPCrv> op(
            KelCreateIntersection(factory, configuration, line, nullptr, pcurve, nullptr));
        if (!op) continue;
        op->Run();
        if (op->GetNumberOfConfusions() > 0) return false;
        for (int n = 1; n <= op->GetNumberOfPoints(); ++n) {
          const KelCrvParam at = op->GetPointParam(n, line);
          crossings.push_back({at.GetParam(), line->EvalSurParam(at), line->EvalPoint(at), tolerance});
        }
      }
    }
  }
  // An end of the line on a vertex of the boundary meets it there, whether or not a p-curve
  // passes there in the parameter plane: a pole, the end of a seam.
  for (const KelCrvParam& end : {line->GetStartParam(), line->GetEndParam()}) {
    const KelMathPoint point = line->EvalPoint(end);
    for (const KelEdge* edge : seen)
      for (int side : {KelEdge::StartSide, KelEdge::EndSide}) {
        const KelVertex* vertex = edge->GetVertex(side);
        KelMathPoint at;
        if (!vertex || !vertex->GetCoord(at)) continue;
        const double tolerance = std::max(vertex->GetTolerance(), KelCell::ResolutionOf(edge));
        if (at.DistanceTo(point) <= tolerance) crossings.push_back({end.GetParam(), line->EvalSurParam(end), point, tolerance});
      }
  }
  std::sort(crossings.begin(), crossings.end(),
            [](const Crossing& a, const Crossing& b) { return a.along < b.along; });
  // Two crossings are one where they stand within the boundary's tolerance and close along
  // the line: the two ends of an iso closed on the seam stand at one point of space too.
  const KelCrvLimits& limits = line->GetLimits();
  const double quarter = 0.25 * std::fabs(limits.GetHigh() - limits.GetLow());
  std::vector<Crossing> distinct;
  for (const Crossing& c : crossings) {
    if (!distinct.empty()) {
      const Crossing& last = distinct.back();
      if (c.along - last.along < quarter && c.point.DistanceTo(last.point) <= c.tolerance + last.tolerance) continue;
    }
    distinct.push_back(c);
  }
  crossings.swap(distinct);
  return true;
}

// Whether the point of the parameter plane lies inside the face: the even-odd count of the
// face's boundary crossed by the iso of the other kind from the point on towards growing
// parameter. True where that iso runs along the boundary, which tells nothing.
bool Inside(KelGeoFactory* factory, KelSoftwareConfiguration* configuration, const KelFace* face, KelSurface* surface,
            const KelSurParam& point, KelIsoParameter iso) {
  const KelIsoParameter across = iso == KelIsoParamU ? KelIsoParamV : KelIsoParamU;
  KelRef<KelPLine> line(KelM2TuvSurfUtility::CreateIsopareOn(surface, point, across));
  std::vector<Crossing> crossings;
  const bool clean = CrossBoundary(factory, configuration, face, line.Get(), crossings);
  factory->Remove(line.Get());
  if (!clean) return true;
  // The iso of the other kind keeps this one's parameter and runs along the other.
  auto along = [&](const KelSurParam& p) { return across == KelIsoParamU ? p.GetParamV() : p.GetParamU(); };
  int beyond = 0;
  for (const Crossing& c : crossings)
    if (along(c.param) > along(point)) ++beyond;
  return beyond % 2 == 1;
}

// The cut of the face along the iso through the point at ratio t of the surface's limits:
// the iso over the limits where the boundary stands at both ends and nowhere between, else
// its stretches inside the face, each between two successive places where it crosses the
// boundary (the first from outside in), so that a boundary that winds across the iso, a
// thread round a neck, is cut at every passage. None when the iso crosses the boundary an odd
// number of times, runs along it, or has a stretch that is not inside the face: a cut there
// would not end on the boundary or divide the face. The lines not kept leave the factory.
std::vector<KelRef<KelPLine>> MakeCuts(KelGeoFactory* factory, KelSoftwareConfiguration* configuration,
                                       const KelFace* face, KelSurface* surface, KelIsoParameter iso, double t) {
  const KelSurLimits& limits = surface->GetLimits();
  KelSurParam point;
  point.SetParam(t, t, KelSurParam(limits.GetLowU(), limits.GetLowV()), KelSurParam(limits.GetHighU(), limits.GetHighV()));
  KelRef<KelPLine> line(KelM2TuvSurfUtility::CreateIsopareOn(surface, point, iso));
  std::vector<Crossing> crossings;
  const bool clean = CrossBoundary(factory, configuration, face, line.Get(), crossings) && !crossings.empty() &&
                     crossings.size() % 2 == 0;
  const KelMathPoint start = line->EvalPoint(line->GetStartParam()), end = line->EvalPoint(line->GetEndParam());
  if (clean && crossings.size() == 2 && crossings[0].point.DistanceTo(start) <= crossings[0].tolerance &&
      crossings[1].point.DistanceTo(end) <= crossings[1].tolerance)
    return {line};
  factory->Remove(line.Get());
  std::vector<KelRef<KelPLine>> cuts;
  if (!clean) return cuts;
  for (size_t k = 0; k + 1 < crossings.size(); k += 2) {
    KelSurParam from = crossings[k].param, to = crossings[k + 1].param;
    // The cut stays on its iso exactly.
    if (iso == KelIsoParamU) {
      from.SetParamU(point.GetParamU());
      to.SetParamU(point.GetParamU());
    } else {
      from.SetParamV(point.GetParamV());
      to.SetParamV(point.GetParamV());
    }
    KelSurParam middle;
    middle.SetParam(0.5, 0.5, from, to);
    if (from.IsEqual(to) || !Inside(factory, configuration, face, surface, middle, iso)) {
      for (const KelRef<KelPLine>& cut : cuts) factory->Remove(cut.Get());
      return {};
    }
    cuts.emplace_back(factory->CreatePLine(surface, from, to));
  }
  return cuts;
}

// Takes the faces out of the shell, then the shell out of the body and its factory.
void RemoveShell(KelBody* body, KelShell* shell) {
  while (shell->GetNbFaces() > 0) shell->RemoveFace(shell->GetFace(1));
  body->RemoveDomain(shell);
  if (KelGeoFactory* factory = shell->GetContainer()) factory->Remove(shell);
}

}  // namespace

int KelM2TuvFace::SplitClosedFace(KelM2TuvVContour* contour, KelFace* face, KelIsoParameter iso, const double& t,
                                  KelShell* targetShell, KelM2TuvShell* mShell, KelError*& error) {
  error = nullptr;
  static const int traceLevel = GetTraceLevel();
  KEL_NULLTRAP(face);
  KelM2TuvEngine* engine = GetEngine();
  KEL_NULLTRAP(engine);
  KelM2TuvEngineServices& services = KelM2TuvEngineServices::Get();
  KelGeoFactory* factory = GetFactory();
  KEL_NULLTRAP(factory);
  KEL_NULLTRAP(targetShell);
  KelBody* body = services.GetWorkingBody(engine);
  KEL_NULLTRAP(body);
  KEL_NULLTRAP(contour);
  if (traceLevel) {
    OutMethod1("::SplitClosedFace");
    services.DumpJournal(engine);
  }

  targetShell->RemoveFace(face);
  KelShell* temporary = body->CreateShell();
  KEL_NULLTRAP(temporary);
  temporary->AddFace(face, 1);
  body->AddDomain(temporary, 3);

  KelM2TuvVFace* vface = contour->GetVFace();
  KEL_NULLTRAP(vface);
  KelM2TuvPatch* patch = vface->GetPatch();
  KEL_NULLTRAP(patch);
  KelSurface* surface = patch->GetSurface();
  KEL_NULLTRAP(surface);
  // The iso asked for where it crosses the boundary cleanly; else the nearest one that does,
  // on either side of it in turn.
  KelSoftwareConfiguration* configuration = GetSoftwareConfiguration();
  std::vector<KelRef<KelPLine>> lines;
  double ratio = t;
  for (int step = 0; step <= 2 * kCutShifts && lines.empty(); ++step) {
    const double shift = kCutShift * ((step + 1) / 2) * (step % 2 ? 1 : -1);
    ratio = t + shift;
    if (ratio <= 0 || ratio >= 1) continue;
    lines = MakeCuts(factory, configuration, face, surface, iso, ratio);
  }
  if (lines.empty()) {
    error = GevTkCompatCtx([&] {
      KelM2TuvThrowError_InputErrorInvalidFaceNotSplitted_MFA(
          this, "KelM2TuvFace::SplitClosedFace : no iso of the face crosses its boundary cleanly : the face cannot be cut");
    });
    RemoveShell(body, temporary);
    if (traceLevel) OutMethod2("::SplitClosedFace");
    return 0;
  }
  if (traceLevel && ratio != t) OutObjectLevel("::SplitClosedFace : cut at ratio %f\n", ratio);
  if (traceLevel && lines.size() > 1) OutObjectLevel("::SplitClosedFace : %d cuts along the iso\n", int(lines.size()));
  KelUnicodeString name;
  if (traceLevel) TraceThis(name, nullptr, "::SplitClosedFace");
  std::vector<KelEdge*> cuts;
  for (const KelRef<KelPLine>& line : lines)
    cuts.push_back(GetOrMakeCellManager()->CreateKelEdge(body, line.Get(), face, nullptr, nullptr,
                                                         traceLevel ? name.ConvertToChar() : nullptr));
  KelCXForceActivate(body, targetShell);

  KelListPtrKelEdge pieces;
  KelRawCollint flags;
  KelTopData topData(GetSoftwareConfiguration(), services.GetEngineJournal(engine));
  KelM2TuvSplitOperator splitter(factory, &topData, body);
  const int orientation = mShell ? KelM2TuvShellAccess::Get().GetFaceOrientation(mShell, this) : 1;
  error = GevTkCompatCtx([&] {
    for (KelEdge* cut : cuts) splitter.SplitEdge(cut, face, pieces, flags);
    KelListPtrKelCell bounding;
    face->GetBoundingCells(bounding);
    std::vector<KelRef<KelCell>> held;
    for (int i = 1; i <= bounding.Size(); ++i) held.emplace_back(bounding[i]);
    splitter.DisconnectShell(temporary, 1);
    KelGevJournalList* journal = services.GetEngineJournal(engine);
    for (const KelRef<KelCell>& cell : held) {
      if (traceLevel) OutObjectLevel("::SplitClosedFace : curCEdge = %s\n", NameOf(cell.Get()).ConvertToChar());
      KelListPtrKelGeometry lasts;
      if (journal) journal->FindLasts(cell.Get(), lasts);
      KelListPtrKelEdge edges;
      for (int i = 1; i <= lasts.Size(); ++i)
        if (auto* edge = dynamic_cast<KelEdge*>(lasts[i])) edges.Append(edge);
      // A cell the cut divided answers its pieces, itself among them; one left whole answers
      // itself alone.
      const bool kept = lasts.Size() == 1 && lasts[1] == cell.Get() && BoundsAFaceOf(temporary, cell.Get());
      auto* edge = dynamic_cast<KelEdge*>(cell.Get());
      if (!kept && edge) contour->SetSplitEdgesOfEdge(edge, edges);
    }
    splitter.CleanDisconnectInfo(temporary);
    splitter.ForceActivate(body);
    for (int i = 1; i <= pieces.Size(); ++i)
      if (i <= flags.Size() && flags[i] == 1) factory->Remove(pieces[i]);

    KelListPtrKelFace faces;
    for (int i = 1; i <= temporary->GetNbFaces(); ++i) {
      KelFace* piece = temporary->GetFace(i);
      if (traceLevel) OutObjectLevel("::SplitClosedFace : curCFace = %s\n", NameOf(piece).ConvertToChar());
      targetShell->AddFace(piece, orientation);
      faces.Append(piece);
    }
    contour->SetSplitFaces(faces);
  });
  // On failure too the temporary shell leaves the body: the face stays out of the target shell
  // and the caller fails it, so that none of its pieces stays behind.
  RemoveShell(body, temporary);
  if (traceLevel) {
    services.DumpJournal(engine);
    OutMethod2("::SplitClosedFace");
  }
  return error ? 0 : 1;
}

void KelM2TuvFace::MFSearchForConfusedVEdges(KelShell* targetShell, KelM2TuvShell* mShell) {
  const int traceLevel = GetTraceLevelAtCreation();
  if (_exoticManager && _exoticManager->HasUGData()) {
    // A false answer leaves the two seam edges of the conversion apart, each valid: the face
    // goes on, and the error trace says so.
    if (!_exoticManager->MergeUGEdgesOnSeam())
      ErrObjectLevel("::MFSearchForConfusedVEdges : error : MergeUGEdgesOnSeam failed : the seam edges stay apart\n");
    return;
  }
  const bool closedA = _surface && _surface->IsPeriodicAlong(2);
  const bool closedB = _surface && _surface->IsPeriodicAlong(1);
  KelUnicodeString closure;
  if (closedA) closure.Append(" : [U] closed");
  if (closedB) closure.Append(" : [V] closed");
  if (traceLevel && closure.GetLengthInChar() > 0) OutObjectLevel("%s\n", closure.ConvertToChar());
  if (_nu != 1 || _nv != 1) {
    if (closedA || closedB) MFSearchForConfusedVEdgesBetweenVFaces();
    return;
  }
  if (!closedA && !closedB) return;
  KelM2TuvVFace* vface = _vFaces ? _vFaces[0][0] : nullptr;
  if (!vface) return;
  KelM2TuvPatch* patch = vface->GetPatch();
  KelUnicodeString surfaceName = NameOf(patch ? patch->GetSurface() : nullptr);
  if (traceLevel) OutObjectLevel("::MFSearchForConfusedVEdges : %s : closure\n", surfaceName.ConvertToChar());
  KelM2TuvVContour* contour = nullptr;
  KelM2TuvVEdge* confused = vface->SearchForConfusedVEdge(this, contour);
  if (!confused || !contour) return;
  // A face closed both ways has a seam in each direction: the two sides of the other seam are
  // the same circles too, and the host face is closed only once both pairs are one edge each.
  if (closedA && closedB) {
    KelM2TuvVContour* other = nullptr;
    vface->SearchForConfusedVEdge(this, other);
  }
  if (KelM2TuvVars::KelM2TuvFaceSplit == 0 && KelM2TuvVars::KelM2TuvDXSplitSurf) return;
  if (KelM2TuvVars::KelM2TuvFaceSplit != 0)
    ErrObjectLevel("::MFSearchForConfusedVEdges SplitClosedFace %s%s\n", surfaceName.ConvertToChar(),
                   closure.ConvertToChar());
  KelIsoParameter iso = KelIsoParamV;
  if (!closedA) {
    iso = KelIsoParamU;
  } else if (closedB) {
    const int side = confused->GetUVSide(this, patch);
    iso = side == 0 || side == 2 ? KelIsoParamV : KelIsoParamU;
  }
  KelFace* face = contour->GetKelFace();
  // A contour without host face has nothing to cut.
  if (!face) {
    ErrObjectLevel("::MFSearchForConfusedVEdges : error : the contour of the confused vedge has no KelFace : no cut\n");
    return;
  }
  KelError* error = nullptr;
  const double ratio = 0.5;
  if (SplitClosedFace(contour, face, iso, ratio, targetShell, mShell, error)) return;
  contour->ResetKelFace();
  if (error) throw error;
}

unsigned char KelM2TuvFace::MFSearchForConfusedVEdgesBetweenVFaces() {
  const int n = _nu * _nv;
  unsigned char result = 0;
  if (!_vFaces) return result;
  // Linear indices as everywhere on the grid (k = i x nv + j); only the order of the pairs
  // depends on it.
  auto at = [&](int k) { return _vFaces[k / _nv][k % _nv]; };
  for (int k1 = 0; k1 < n; ++k1) {
    KelM2TuvVFace* first = at(k1);
    if (!first) continue;
    for (int k2 = k1; k2 < n; ++k2) {
      KelM2TuvVFace* second = at(k2);
      KelM2TuvVContour* contour = nullptr;
      KelM2TuvVEdge* merged = first->SearchForConfusedVEdgeWithVFace(second, contour);
      if (!merged) continue;
      result = 1;
      if (!GetTraceLevelAtCreation()) continue;
      KelUnicodeString text("::MFSearchForConfusedVEdgesBetweenVFaces : merge vedges");
      first->TraceThisNoData(text, " between ", nullptr);
      if (second) second->TraceThisNoData(text, " and ", nullptr);
      merged->TraceThisNoData(text, " returns ", nullptr);
      OutObjectLevel("%s\n", text.ConvertToChar());
    }
  }
  return result;
}
