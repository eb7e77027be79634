/*
 * Builds the texts of one node in a dumped tree. Each constructor copies the parent's path, makes
 * the node's own text from its migration or host object, then joins the two, in that order because
 * the join reads both. The own text can depend on the parent (an edge in its loop) or on the root
 * (a host object below a migration object), so a parent is complete before its children and must
 * outlive them.
 */
#include "KelM2TuvDumpLine.h"

#include <cstdlib>

#include "KelCurve.h"
#include "KelEdge.h"
#include "KelEdgeCurve.h"
#include "KelGeometry.h"
#include "KelLoop.h"
#include "KelLump.h"
#include "KelM2TuvCellManager.h"
#include "KelM2TuvEdge.h"
#include "KelM2TuvLoop.h"
#include "KelM2TuvObject.h"
#include "KelM2TuvPCurve.h"
#include "KelM2TuvSurface.h"
#include "KelM2TuvThrowError.h"
#include "KelM2TuvTraceText.h"
#include "KelM2TuvVEdge.h"
#include "KelShell.h"
#include "KelVertex.h"
#include "KelVolume.h"
#include "KelWire.h"
#include "KelXlatorTextBuilders.h"
#include "XlatorDumpCurve.h"

KelM2TuvDumpLine::KelM2TuvDumpLine(KelM2TuvObject* object, KelM2TuvDumpLine* parent)
    : _object(object), _parent(parent) {
  if (_parent) _parentPathText = _parent->GetPathText();
  // A null object leaves the own text empty, and the node still gets a path: below parent path "A"
  // it is "A-".
  if (_object) MakeObjectText();
  MakePathText();
}

KelM2TuvDumpLine::KelM2TuvDumpLine(KelGeometry* host, KelM2TuvDumpLine* parent) : _host(host), _parent(parent) {
  if (_parent) _parentPathText = _parent->GetPathText();
  if (_host) MakeHostText();
  MakePathText();
}

const KelM2TuvDumpLine* KelM2TuvDumpLine::GetRoot() const {
  const KelM2TuvDumpLine* node = this;
  while (node->_parent) node = node->_parent;
  return node;
}

// A node with neither object ends up in RankOfHost with null and so ranks 0, which the dumper does
// not draw.
int KelM2TuvDumpLine::GetRank() const {
  if (_object) return _object->GetM2TuvObjectTp();
  return RankOfHost(_host);
}

int KelM2TuvDumpLine::RankOfHost(const KelGeometry* host) {
  if (!host) return 0;
  // A p-curve is a kind of curve: it is asked first.
  static const struct {
    unsigned int code;
    int rank;
  } ranks[] = {{KelBodyTypeCode, 1},     {KelLump::TypeCode, 2},   {KelVolume::TypeCode, 3},
               {KelShell::TypeCode, 4},  {KelFaceTypeCode, 5},     {KelSurfaceTypeCode, 6},
               {KelLoop::TypeCode, 7},   {KelWire::TypeCode, 8},   {KelEdgeTypeCode, 9},
               {KelPCurveTypeCode, 11},  {KelCurveTypeCode, 10},   {KelVertex::TypeCode, 12}};
  // The first matching row decides, so the order of the table is part of the result: a p-curve
  // ends with 11, not 10.
  for (const auto& row : ranks)
    if (host->IsATypeOf(row.code)) return row.rank;
  return 0;
}

void KelM2TuvDumpLine::MakeObjectText() {
  _object->TraceThisNoData(_ownText, nullptr, nullptr);
  switch (_object->GetM2TuvObjectTp()) {
    // A p-curve's line also names the surface it refers to, when there is one.
    case KelM2TuvTypeMPC: {
      const auto* pcurve = dynamic_cast<const KelM2TuvPCurve*>(_object);
      if (pcurve && pcurve->GetM2TuvSurface()) {
        AddStrTraceSeparator(_ownText);
        pcurve->GetM2TuvSurface()->TraceThisNoData(_ownText, nullptr, nullptr);
      }
      break;
    }
    case KelM2TuvTypeVED: {
      auto* vedge = dynamic_cast<KelM2TuvVEdge*>(_object);
      if (vedge && vedge->GetEdge()) vedge->AddStrTopoCheck(_ownText, " ", nullptr);
      break;
    }
    // An edge is described relative to the loop above it; under any other parent nothing is added.
    // Side -1 with two incident faces gives "[-1]|2MFA|", and side 0 is written without a sign.
    case KelM2TuvTypeMED: {
      const auto* loop = _parent ? dynamic_cast<const KelM2TuvLoop*>(_parent->GetObject()) : nullptr;
      const auto* edge = dynamic_cast<const KelM2TuvEdge*>(_object);
      if (!loop || !edge) break;
      const int side = loop->GetMEDside_med(edge);
      _ownText.Append("[");
      if (side != 0) _ownText.Append(side < 0 ? "-" : "+");
      _ownText.AppendPrintf("%d", std::abs(side));
      _ownText.Append("]|");
      _ownText.AppendPrintf("%d%s", edge->GetNbIncidentFace(), "MFA");
      _ownText.Append("|");
      break;
    }
    default:
      break;
  }
}

void KelM2TuvDumpLine::MakeHostText() {
  // Tested on the root, not on the direct parent, because host nodes can sit several levels below
  // the last migration object.
  const bool migrationTree = GetRoot()->GetObject() != nullptr;
  if (_host->IsATypeOf(KelEdgeTypeCode)) {
    const auto* edge = static_cast<const KelEdge*>(_host);
    // Below a migration object an edge is named through the cell manager of the root's
    // engine, which marks the cells its merger deleted or merged.
    KelM2TuvCellManager* manager = migrationTree ? GetRoot()->GetObject()->GetOrMakeCellManager() : nullptr;
    // This text replaces the tag and curve text below, hence the early return. The manager is made
    // here if the engine has none yet.
    if (manager) {
      AddStrTyp(_host, _ownText);
      manager->AddStrEdge(_ownText, edge, " ", nullptr);
      manager->AddStrVertex(_ownText, edge->GetVertex(KelEdge::StartSide), " vvv0 ", nullptr);
      manager->AddStrVertex(_ownText, edge->GetVertex(KelEdge::EndSide), " vvv1 ", nullptr);
      return;
    }
    AddStrTypTag(_host, _ownText);
    const KelEdgeCurve* curve = edge->GetCurve();
    if (curve) AddStrTypTag(curve, _ownText, "[", "]");
    return;
  }
  AddStrTypTag(_host, _ownText);
  // Curve data is written out just in migration trees; a pure host tree shows the tag alone.
  if (migrationTree && _host->IsATypeOf(KelCurveTypeCode)) {
    _ownText.Append(" ");
    XlatorDumpDataCurve(static_cast<const KelCurve*>(_host), _ownText);
  }
}

// The root gets no leading dash, since its parent path is empty. Parent path "A-B" and own text
// "C" give "A-B-C".
void KelM2TuvDumpLine::MakePathText() {
  _pathText = _parentPathText;
  if (!_pathText.IsEmpty()) _pathText.Append("-");
  _pathText.Append(_ownText);
}
