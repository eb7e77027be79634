#include "KelTopChecker.h"

#include <map>

#include "KelBody.h"
#include "KelEdge.h"
#include "KelFace.h"
#include "KelLoop.h"
#include "KelNullTrap.h"
#include "KelShell.h"
#include "KelVertex.h"
#include "KelVolume.h"
#include "KelWire.h"

namespace {
std::string Named(const KelGeometry* object) {
  return std::string(object->ClassName()) + " " + std::to_string(object->GetPersistentTag());
}
}  // namespace

const KelTopAnomaly& KelTopChecker::GetAnomaly(int position) const {
  if (position < 1 || position > GetNbAnomalies())
    KelFatalErrorSimple("anomaly position out of range", __FILE__, __LINE__);
  return _anomalies[static_cast<size_t>(position - 1)];
}

void KelTopChecker::Report(int rule, bool error, const KelGeometry* object, const std::string& text) {
  _anomalies.push_back({rule, error, Named(object) + " : " + text, object});
  if (error) ++_nbErrors;
}

int KelTopChecker::Run(const KelGeometry* object) {
  _visited.clear();
  _anomalies.clear();
  _nbErrors = 0;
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
  return _nbErrors;
}

void KelTopChecker::CheckAlive(const KelGeometry* object) {
  if (!object->GetContainer()) Report(DeadCell, true, object, "removed from its factory");
}

void KelTopChecker::CheckDomain(const KelDomain* domain) {
  if (!_visited.insert(domain).second) return;
  CheckAlive(domain);
  if (domain->IsATypeOf(KelShell::TypeCode)) CheckShell(static_cast<const KelShell*>(domain));
  if (domain->IsATypeOf(KelWire::TypeCode) && !KelEdge::AreChained(domain, false))
    Report(WireNotChained, true, domain, "its edges do not chain");
  if (domain->IsATypeOf(KelLoop::TypeCode) && !KelEdge::AreChained(domain, true))
    Report(LoopNotClosed, true, domain, "its edges do not chain into a closed loop");
  for (int i = 1; i <= domain->GetNbCells(); ++i) CheckCell(domain->GetCell(i));
}

void KelTopChecker::CheckCell(const KelCell* cell) {
  if (!_visited.insert(cell).second) return;
  CheckAlive(cell);
  if (cell->IsATypeOf(KelEdge::TypeCode)) {
    const auto* edge = static_cast<const KelEdge*>(cell);
    if (!edge->GetVertex(KelEdge::StartSide) || !edge->GetVertex(KelEdge::EndSide))
      Report(EdgeWithoutVertex, true, edge, "lacks a vertex");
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

void KelTopChecker::CheckFace(const KelFace* face) {
  if (!face->GetNbLoops()) Report(FaceWithoutLoop, true, face, "has no loop");
  for (int i = 1; i <= face->GetNbLoops(); ++i) {
    const int expected = i == 1 ? KelDomain::OuterLocation : KelDomain::InnerLocation;
    if (face->GetLoop(i)->GetLocation() != expected)
      Report(LoopLocation, true, face->GetLoop(i), i == 1 ? "first loop is not outer" : "later loop is not inner");
  }
}

void KelTopChecker::CheckShell(const KelShell* shell) {
  // Sum of the senses in which the shell's faces run along each edge, and the count of uses.
  std::map<const KelCell*, std::pair<int, int>> uses;
  for (int i = 1; i <= shell->GetNbFaces(); ++i) {
    int faceOrientation = 0;
    const KelFace* face = shell->GetFace(i, &faceOrientation);
    for (int l = 1; l <= face->GetNbLoops(); ++l) {
      const KelLoop* loop = face->GetLoop(l);
      for (int e = 1; e <= loop->GetNbEdges(); ++e) {
        auto& u = uses[loop->GetCell(e)];
        u.first += loop->GetOrientation(e) * faceOrientation;
        ++u.second;
      }
    }
  }
  for (const auto& u : uses) {
    if (u.second.second > 2)
      Report(ShellNonManifold, true, u.first, "used by " + std::to_string(u.second.second) + " faces of " + Named(shell));
    else if (u.second.second == 2 && u.second.first != 0)
      Report(ShellEdgeSense, true, u.first, "run along in the same sense by its two faces in " + Named(shell));
  }
}
