#include "KelTopChecker.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include <Geom_CylindricalSurface.hxx>
#include <Geom_Plane.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Geom_Surface.hxx>

#include "GevTkCompatCtx.h"
#include "KelBody.h"
#include "KelCacheSwitch.h"
#include "KelEdge.h"
#include "KelEdgeCurve.h"
#include "KelError.h"
#include "KelFace.h"
#include "KelGeoFactory.h"
#include "KelLoop.h"
#include "KelNullTrap.h"
#include "KelOcctHandles.h"
#include "KelPCurve.h"
#include "KelShell.h"
#include "KelSurface.h"
#include "KelTopError.h"
#include "KelTopExport.h"
#include "KelVertex.h"
#include "KelVolume.h"
#include "KelWire.h"

const KelTopAnomaly& KelTopChecker::GetAnomaly(int position) const {
  if (position < 1 || position > GetNbAnomalies())
    KelFatalErrorSimple("anomaly position out of range", __FILE__, __LINE__);
  return _anomalies[static_cast<size_t>(position - 1)];
}

void KelTopChecker::Report(int rule, bool error, const KelGeometry* object, const std::string& text, double gap) {
  const int label = rule == LoopSense ? FaceLoopSenseLabel : rule == NullAreaFace ? BodyNullAreaLabel : 0;
  _anomalies.push_back({rule, error, KelTopNamed(object) + " : " + text, object, label, gap});
  if (error) ++_nbErrors;
}

int KelTopChecker::Run(const KelGeometry* object) {
  _visited.clear();
  _anomalies.clear();
  _nbErrors = 0;
  _checked = object;
  _export.reset();
  _exportTried = false;
  if (!object) return 0;
  if (object->IsATypeOf(KelBody::TypeCode)) {
    const auto* body = static_cast<const KelBody*>(object);
    CheckAlive(body);
    for (int i = 1; i <= body->GetNbDomains(); ++i) CheckDomain(body->GetDomain(i));
  } else if (object->IsATypeOf(KelDomain::TypeCode)) {
    CheckDomain(static_cast<const KelDomain*>(object));
  } else if (object->IsATypeOf(KelCell::TypeCode)) {
    CheckCell(static_cast<const KelCell*>(object));
  }
  if (!_nbErrors && _occtVerdict) CheckExport(object);
  return _nbErrors;
}

const KelTopExport* KelTopChecker::ExportOfChecked() {
  if (_exportTried || !KelCacheSwitch::IsOn()) return _export.get();
  _exportTried = true;
  const KelGeometry* object = _checked;
  if (!object || !(object->IsATypeOf(KelBody::TypeCode) || object->IsATypeOf(KelVolume::TypeCode) ||
                   object->IsATypeOf(KelShell::TypeCode) || object->IsATypeOf(KelFace::TypeCode) ||
                   object->IsATypeOf(KelWire::TypeCode)))
    return nullptr;
  if (KelError* error = GevTkCompatCtx([&] { _export = std::make_unique<KelTopExport>(object, _occtVerdict); })) {
    error->Flush();
    _export.reset();
  }
  return _export.get();
}

void KelTopChecker::CheckAlive(const KelGeometry* object) {
  if (!object->GetContainer()) Report(DeadCell, true, object, "removed from its factory");
}

void KelTopChecker::CheckDomain(const KelDomain* domain) {
  if (!_visited.insert(domain).second) return;
  CheckAlive(domain);
  if (domain->IsATypeOf(KelShell::TypeCode)) CheckShell(static_cast<const KelShell*>(domain));
  if (domain->IsATypeOf(KelWire::TypeCode) && domain->GetNbCells() && !KelEdge::AreChained(domain, false))
    Report(WireNotChained, true, domain, "its edges do not chain");
  if (domain->IsATypeOf(KelLoop::TypeCode) && !KelEdge::AreChained(domain, true))
    Report(LoopNotClosed, true, domain, "its edges do not chain into a closed loop");
  for (int i = 1; i <= domain->GetNbCells(); ++i) CheckCell(domain->GetCell(i));
  if (domain->IsATypeOf(KelWire::TypeCode)) {
    const auto* wire = static_cast<const KelWire*>(domain);
    for (int i = 1; i <= wire->GetNbVertices(); ++i) CheckCell(wire->GetVertex(i));
  }
}

void KelTopChecker::CheckCell(const KelCell* cell) {
  if (!_visited.insert(cell).second) return;
  CheckAlive(cell);
  if (cell->IsATypeOf(KelEdge::TypeCode)) CheckEdge(static_cast<const KelEdge*>(cell));
  if (cell->IsATypeOf(KelVertex::TypeCode)) {
    KelMathPoint p;
    if (!static_cast<const KelVertex*>(cell)->GetCoord(p)) Report(VertexWithoutPoint, true, cell, "has no point");
  }
  if (cell->IsATypeOf(KelFace::TypeCode)) CheckFace(static_cast<const KelFace*>(cell));
  if (cell->IsATypeOf(KelVolume::TypeCode)) {
    const auto* volume = static_cast<const KelVolume*>(cell);
    for (int i = 1; i <= volume->GetNbShells(); ++i)
      if (!volume->GetShell(i)->IsClosed()) Report(VolumeShellOpen, true, volume->GetShell(i), "shell of a volume is not closed");
  }
  for (int i = 1; i <= cell->GetNbDomains(); ++i) CheckDomain(cell->GetDomain(i));
  KelListPtrKelCell bounding;
  if (cell->GetDimension() == 1) cell->GetBoundingCells(bounding);
  for (int i = 1; i <= bounding.Size(); ++i) CheckCell(bounding[i]);
}

void KelTopChecker::CheckEdge(const KelEdge* edge) {
  if (!edge->GetVertex(KelEdge::StartSide) || !edge->GetVertex(KelEdge::EndSide))
    Report(EdgeWithoutVertex, true, edge, "lacks a vertex");
  const KelEdgeCurve* curve = edge->GetCurve();
  if (!curve) {
    Report(EdgeWithoutCurve, true, edge, "has no curve");
    return;
  }
  KelCrvParam span[2];
  edge->GetSpan(span[0], span[1]);
  for (int i = 0; i < 2; ++i) {
    const KelVertex* vertex = edge->GetVertex(i == 0 ? KelEdge::StartSide : KelEdge::EndSide);
    KelMathPoint p;
    if (!vertex || !vertex->GetCoord(p)) continue;
    const double gap = p.DistanceTo(curve->EvalPoint(span[i]));
    if (gap > vertex->GetTolerance() + curve->GetMaxGap())
      Report(VertexOffEdge, true, vertex, "lies " + std::to_string(gap) + " from the " + (i ? "end" : "start") + " of " + KelTopNamed(edge),
             gap);
  }
}

void KelTopChecker::CheckFace(const KelFace* face) {
  if (!face->GetNbLoops()) Report(FaceWithoutLoop, true, face, "has no loop");
  if (!face->GetSurface()) Report(FaceWithoutSurface, true, face, "has no surface");
  const int errors = _nbErrors;
  for (int i = 1; i <= face->GetNbLoops(); ++i) {
    const KelLoop* loop = face->GetLoop(i);
    const int expected = i == 1 ? KelDomain::OuterLocation : KelDomain::InnerLocation;
    if (loop->GetLocation() != expected)
      Report(LoopLocation, true, loop, i == 1 ? "first loop is not outer" : "later loop is not inner");
    for (int e = 1; e <= loop->GetNbEdges(); ++e)
      if (!loop->GetEdge(e)->GetPCurve(face))
        Report(EdgeWithoutPCurve, true, loop->GetEdge(e), "has no p-curve on " + KelTopNamed(face));
  }
  if (_nbErrors != errors || !face->GetSurface()) return;
  for (int i = 1; i <= face->GetNbLoops(); ++i) CheckLoopGeometry(face->GetLoop(i), i == 1);
  if (_nbErrors == errors && _labels.count(BodyNullAreaLabel) && !FarFromNullArea(face)) {
    double area = 0;
    const KelTopExport* exported = ExportOfChecked();
    KelError* error = GevTkCompatCtx([&] {
      if (!exported || !exported->GetArea(face, area)) area = face->GetArea();
    });
    const double resolution = KelCell::ResolutionOf(face);
    if (error) {
      Report(OcctInvalid, true, face, std::string("cannot measure its area : ") + error->GetMsgId());
      error->Flush();
    } else if (area <= resolution * resolution) {
      Report(NullAreaFace, true, face, "has a null area");
    }
  }
}

namespace {

// A lower bound of the face's area, from its parameter domain (the signed areas of its loops,
// each running its own way) times the smallest stretch of its surface (|Su ^ Sv|) met at the
// ends and middles of its p-curves; 0 when its loops do not run their ways. A pole of the
// surface on the boundary (a sphere's, a cone's apex, a B-spline's side shrunk to a point)
// has no stretch at one point, which says nothing of the face's: the stretches below a
// millionth of the largest met are left out, unless all are.
double AreaFromDomain(const KelFace* face) {
  const KelSurface* surface = face->GetSurface();
  double domain = 0;
  std::vector<double> stretches;
  for (int i = 1; i <= face->GetNbLoops(); ++i) {
    const KelLoop* loop = face->GetLoop(i);
    const double area = loop->GetSignedArea() * face->GetSurfaceOrientation();
    if (i == 1 ? !(area > 0) : !(area < 0)) return 0;
    domain += area;
    for (int e = 1; e <= loop->GetNbEdges(); ++e) {
      int sense = 0;
      const KelPCurve* pcurve = loop->GetUsePCurve(e, sense);
      if (!pcurve) return 0;
      const double a = pcurve->GetStartParam().GetParam(), b = pcurve->GetEndParam().GetParam();
      for (double t : {a, 0.5 * (a + b), b}) {
        KelMathVector du, dv;
        surface->EvalFirstDerivatives(pcurve->EvalSurParam(KelCrvParam(t)), du, dv);
        stretches.push_back((du ^ dv).Norm());
      }
    }
  }
  if (stretches.empty()) return 0;
  const double largest = *std::max_element(stretches.begin(), stretches.end());
  double stretch = largest;
  for (double here : stretches)
    if (here > 1.0e-6 * largest) stretch = std::min(stretch, here);
  return domain > 0 && stretch > 0 ? domain * stretch : 0;
}

// Whether the surface stretches its parameter plane alike everywhere (a plane; a cylinder,
// of parameters its angle and its height): the area of a face on it is then its domain times
// that stretch.
bool HasConstantStretch(const KelSurface* surface) {
  Handle(Geom_Surface) kernel = KelOcctSurface(surface);
  while (auto trimmed = Handle(Geom_RectangularTrimmedSurface)::DownCast(kernel)) kernel = trimmed->BasisSurface();
  return !kernel.IsNull() &&
         (kernel->IsKind(STANDARD_TYPE(Geom_Plane)) || kernel->IsKind(STANDARD_TYPE(Geom_CylindricalSurface)));
}

}  // namespace

bool KelTopChecker::FarFromNullArea(const KelFace* face) const {
  // The kernel integrates a face's area over every span of its surface, which on a B-spline
  // face costs far more than the rest of the check; a face whose domain and least stretch
  // alone give it ten thousand times the null area has no null area, and only the others are
  // integrated. The stretch is smooth over a face: its least value met along the loops falls
  // short of the face's smallest by far less than that margin. On a plane or a cylinder the
  // bound is the area itself, to the accuracy of the loops' integrals: a margin of 1 % is
  // enough there.
  const double resolution = KelCell::ResolutionOf(face);
  double bound = 0, margin = 1.0e4;
  KelError* error = GevTkCompatCtx([&] {
    bound = AreaFromDomain(face);
    if (HasConstantStretch(face->GetSurface())) margin = 1.01;
  });
  if (error) {
    error->Flush();
    return false;
  }
  return bound > margin * resolution * resolution;
}

void KelTopChecker::CheckLoopGeometry(const KelLoop* loop, bool outer) {
  const KelFace* face = loop->GetFace();
  const KelSurface* surface = face->GetSurface();
  const int n = loop->GetNbEdges();
  for (int i = 1; i <= n; ++i) {
    KelSurParam end, start;
    double covered = 0;
    if (!loop->MeasurePassage(i, end, start, covered)) {
      Report(LoopOpenInParameters, true, loop, "cannot tell the direction of a p-curve of " + KelTopNamed(loop->GetEdge(i)));
      continue;
    }
    const double gap = std::sqrt(end.SquareDistanceTo(start));
    // A pole passes from one edge to the next through its vertex alone.
    if (gap > covered && !loop->IsPolePassage(i)) {
      KelMathVector du, dv;
      surface->EvalFirstDerivatives(end, du, dv);
      const double speed = std::max({du.Norm(), dv.Norm(), 1e-12});
      Report(LoopOpenInParameters, true, loop, "p-curves " + std::to_string(i) + " and " + std::to_string(i == n ? 1 : i + 1) +
                                                   " are " + std::to_string(gap) + " apart in the parameter plane",
             gap * speed);
    }
  }
  if (!_labels.count(FaceLoopSenseLabel)) return;
  const double area = loop->GetSignedArea() * face->GetSurfaceOrientation();
  const double resolution = KelCell::ResolutionOf(face);
  if (std::fabs(area) <= resolution * resolution)
    Report(LoopSense, true, loop, "has no area to tell its sense by (KelOrientationLoop=0)");
  else if ((area > 0) != outer)
    Report(LoopSense, true, loop, outer ? "outer loop runs clockwise (KelOrientationLoop=-1)"
                                        : "inner loop runs counterclockwise (KelOrientationLoop=1)");
}

void KelTopChecker::CheckExport(const KelGeometry* object) {
  const bool exportable = object->IsATypeOf(KelBody::TypeCode) || object->IsATypeOf(KelVolume::TypeCode) ||
                          object->IsATypeOf(KelShell::TypeCode) || object->IsATypeOf(KelFace::TypeCode) ||
                          object->IsATypeOf(KelWire::TypeCode);
  if (!exportable) return;
  bool valid = true;
  std::string faults;
  const KelTopExport* kept = ExportOfChecked();
  KelError* error = GevTkCompatCtx([&] {
    std::unique_ptr<KelTopExport> own;
    if (!kept) own = std::make_unique<KelTopExport>(object);
    const KelTopExport& exported = kept ? *kept : *own;
    valid = exported.IsValidByParts();
    if (!valid) faults = exported.GetFaults();
  });
  if (error) {
    const auto* topError = dynamic_cast<const KelTopError*>(error);
    Report(OcctInvalid, true, object, std::string("cannot be exported : ") + (topError ? topError->GetText() : error->GetMsgId()));
    error->Flush();
  } else if (!valid) {
    Report(OcctInvalid, true, object, "refused by BRepCheck : " + faults);
  }
}

void KelTopChecker::CheckShell(const KelShell* shell) {
  // Sum of the senses in which the shell's faces run along each edge, and the count of uses,
  // edge by edge in the order the faces first meet them.
  struct Uses {
    const KelCell* edge;
    int sense, count;
  };
  std::vector<Uses> uses;
  std::unordered_map<const KelCell*, size_t> at;
  for (int i = 1; i <= shell->GetNbFaces(); ++i) {
    int faceOrientation = 0;
    const KelFace* face = shell->GetFace(i, &faceOrientation);
    for (int l = 1; l <= face->GetNbLoops(); ++l) {
      const KelLoop* loop = face->GetLoop(l);
      for (int e = 1; e <= loop->GetNbEdges(); ++e) {
        const auto [it, added] = at.try_emplace(loop->GetCell(e), uses.size());
        if (added) uses.push_back({loop->GetCell(e), 0, 0});
        Uses& u = uses[it->second];
        u.sense += loop->GetOrientation(e) * faceOrientation;
        ++u.count;
      }
    }
  }
  // A loose shell may carry an edge of three faces or more (a sheet of fins along one edge, as
  // translators give it and the export's own checker takes it); the boundary of a volume's
  // matter may not.
  const bool loose = shell->GetLocation() == KelDomain::LooseLocation;
  for (const Uses& u : uses) {
    if (u.count > 2 && !loose)
      Report(ShellNonManifold, true, u.edge, "used by " + std::to_string(u.count) + " faces of " + KelTopNamed(shell));
    else if (u.count == 2 && u.sense != 0)
      Report(ShellEdgeSense, true, u.edge, "run along in the same sense by its two faces in " + KelTopNamed(shell));
  }
}
