/*
 * Checks that a cell really lies between the two neighbours given, then stores the hidden-seam
 * mark on the cell itself. Marking an edge also records its factory in a process-wide list, which
 * is how IsActive answers without walking the factory's cells. Marking a vertex leaves that list
 * alone.
 */
#include "KelTopHiddenSeamCellDecorator.h"

#include <algorithm>
#include <vector>

#include "KelEdge.h"
#include "KelFace.h"
#include "KelGeoFactory.h"
#include "KelVertex.h"

namespace {
// The factories with a marked edge: addresses only, compared and never read.
std::vector<const KelGeoFactory*>& FlaggedFactories() {
  // Made on first use and not deleted, so the list can still be asked while other static objects
  // are being destroyed.
  static auto* factories = new std::vector<const KelGeoFactory*>();
  return *factories;
}
}  // namespace

bool KelTopHiddenSeamCellDecorator::SetHiddenSeamCell(KelEdge* edge, const KelFace* face1, const KelFace* face2,
                                                      KelSoftwareConfiguration*) {
  if (!edge || !face1 || !face2 || !face1->IsBoundedBy(edge) || !face2->IsBoundedBy(edge)) return false;
  edge->SetHiddenSeam(face1, face2);
  auto& flagged = FlaggedFactories();
  // An edge without a container is still marked but flags no factory; the search keeps a factory
  // from being listed twice.
  if (edge->GetContainer() && std::find(flagged.begin(), flagged.end(), edge->GetContainer()) == flagged.end())
    flagged.push_back(edge->GetContainer());
  return true;
}

namespace {
// A null edge answers false, which covers the null check of both edges for the vertex overload.
bool Ends(const KelEdge* edge, const KelVertex* vertex) {
  return edge && (edge->GetVertex(KelEdge::StartSide) == vertex || edge->GetVertex(KelEdge::EndSide) == vertex);
}
}  // namespace

bool KelTopHiddenSeamCellDecorator::SetHiddenSeamCell(KelVertex* vertex, const KelEdge* edge1, const KelEdge* edge2,
                                                      KelSoftwareConfiguration*) {
  if (!vertex || !Ends(edge1, vertex) || !Ends(edge2, vertex)) return false;
  vertex->SetHiddenSeam(edge1, edge2);
  return true;
}

bool KelTopHiddenSeamCellDecorator::IsHiddenSeamCell(const KelGeometry* cell) {
  if (!cell) return false;
  if (cell->IsATypeOf(KelEdge::TypeCode)) return static_cast<const KelEdge*>(cell)->IsHiddenSeam();
  return cell->IsATypeOf(KelVertex::TypeCode) && static_cast<const KelVertex*>(cell)->IsHiddenSeam();
}

bool KelTopHiddenSeamCellDecorator::IsActive(const KelGeoFactory* factory) {
  const auto& flagged = FlaggedFactories();
  return factory && std::find(flagged.begin(), flagged.end(), factory) != flagged.end();
}
