// The host cells of a v-edge: its vertices, its edge and the sharpness passed to the edge.
#include <vector>

#include "KelBody.h"
#include "KelEdge.h"
#include "KelEdgeCurve.h"
#include "KelGeoFactory.h"
#include "KelM2TuvCellManager.h"
#include "KelM2TuvCellMerger.h"
#include "KelM2TuvCurveBuilder.h"
#include "KelM2TuvEdge.h"
#include "KelM2TuvEngineServices.h"
#include "KelM2TuvFaceServices.h"
#include "KelM2TuvThrowError.h"
#include "KelM2TuvTraceLevel.h"
#include "KelM2TuvVars.h"
#include "KelM2TuvVertex.h"
#include "KelMacroPoint.h"
#include "KelMathPoint.h"
#include "KelNullTrap.h"
#include "KelPointOnEdgeCurve.h"
#include "KelTolerance.h"
#include "KelVertex.h"
#include "KelXlatorTextBuilders.h"
#include "KelM2TuvVContour.h"
#include "KelM2TuvVEdge.h"
#include "KelM2TuvVFace.h"
#include "KelShell.h"

void KelM2TuvVEdge::SetSharpness(KelM2TuvVContour* contour) {
  KelM2TuvFaceServices& faces = KelM2TuvFaceServices::Get();
  if (GetNbFaces() < 2 || !_medge || !_edge || !contour) return;
  short s1 = 0, s2 = 0;
  _medge->GetSharpness(s1, s2);
  if (s1 == 0) return;
  KelM2TuvFace* f1 = contour->GetVFace() ? contour->GetVFace()->GetMFace() : nullptr;
  if (!f1) return;
  KelM2TuvFace* f2 = nullptr;
  for (const KelM2TuvVEdgeFaceLink& link : _links)
    if (link.face != f1) {
      f2 = link.face;
      break;
    }
  if (!f2 || !faces.IsStillOK(f2)) return;
  KelM2TuvVContour* other = faces.GetContourOwning(f2, this);
  if (!other) return;
  KelFace* face1 = contour->GetKelFace();
  KelFace* face2 = other->GetKelFace();
  if (!face1 || !face2) return;
  KelShell* shell = faces.GetTargetShell(f1);
  if (shell && shell != faces.GetTargetShell(f2) && shell->GetFaceOrientation(face2) == 0) return;
  // Sharpness 1 reads as sharp, and an edge without a sharpness is taken as sharp.
  if (s1 == 1) return;
  _edge->SetSharpness(face1, face2, s1, s2);
}

namespace {

bool IsCellTraceOn() {
  static const bool on = IsTraceLevel2();
  return on;
}

// The length tolerance of the geometry the v-edge lives in.
double LengthTolerance(const KelM2TuvVEdge& vedge) {
  const KelGeoFactory* factory = vedge.GetFactory();
  return factory ? factory->GetTolerance().GetResolution() : KelGetDefaultTolerance().GetResolution();
}

// The host vertex of an M vertex stands where its edges end, not where the caller put the M
// vertex: once it bounds an edge it is on the macro point of its edges' points on edge curve,
// which this end joins. A caller's point off those ends (further than its tolerance) would
// leave the vertex off its edges.
void StandOnItsEdgeEnds(KelVertex* vertex, KelPointOnEdgeCurve* point, KelGeoFactory* factory) {
  if (!vertex || !point) return;
  if (KelMacroPoint* macro = vertex->GetMacroPoint()) {
    macro->AddPoint(point);
    return;
  }
  KEL_NULLTRAP(factory);
  KelMacroPoint* macro = factory->CreateMacroPoint();
  KEL_NULLTRAP(macro);
  for (int i = 1; i <= vertex->GetNbEdges(); ++i) {
    int side = 0;
    const KelEdge* edge = vertex->GetEdge(i, &side);
    if (KelPointOnEdgeCurve* end = vertex->GetPointOnEdgeCurve(edge, side)) macro->AddPoint(end);
  }
  vertex->SetPoint(macro, 1);
}

// Whether the end joins the points already at its vertex (its macro point's, or the ends
// bound to it before it has one) within the radius: the vertex stands at their barycentre,
// and a point further from it would make of the vertex's tolerance a hiding place for a gap.
bool JoinsItsVertex(const KelVertex* vertex, const KelPointOnEdgeCurve* point, double radius) {
  if (!vertex || !point) return true;
  std::vector<KelMathPoint> points{point->GetCoord()};
  if (const KelMacroPoint* macro = vertex->GetMacroPoint()) {
    for (int i = 1; i <= macro->GetNumberOfPoints(); ++i) points.push_back(macro->GetPoint(i)->GetCoord());
  } else {
    for (int i = 1; i <= vertex->GetNbEdges(); ++i) {
      int side = 0;
      const KelEdge* edge = vertex->GetEdge(i, &side);
      if (const KelPointOnEdgeCurve* end = vertex->GetPointOnEdgeCurve(edge, side)) points.push_back(end->GetCoord());
    }
  }
  KelMathPoint centre(0, 0, 0);
  for (const KelMathPoint& p : points) centre = KelMathPoint(centre.x + p.x, centre.y + p.y, centre.z + p.z);
  const double n = static_cast<double>(points.size());
  centre = KelMathPoint(centre.x / n, centre.y / n, centre.z / n);
  for (const KelMathPoint& p : points)
    if (p.DistanceTo(centre) > radius) return false;
  return true;
}


}  // namespace

bool KelM2TuvVEdge::HasKelVertex(KelVertex* vertex) {
  if (!vertex) return false;
  return GetStartKelVertex() == vertex || GetEndKelVertex() == vertex;
}

KelVertex* KelM2TuvVEdge::GetKelVertexNearestTo(const KelMathPoint& point) {
  UpdateVertices();
  return GetPoecNearestTo(point) != GetPoec(0) ? _v1 : _v0;
}

// The analysers that follow a vertex change are read by the face analysers; the trace here
// reads nothing else, so that it never changes the transfer.
void KelM2TuvVEdge::AssignV0(KelVertex* vertex) {
  if (IsCellTraceOn()) TraceReplacedVertex("AssignV0", "_v0", _v0, vertex);
  _v0 = vertex;
}

void KelM2TuvVEdge::AssignV1(KelVertex* vertex) {
  if (IsCellTraceOn()) TraceReplacedVertex("AssignV1", "_v1", _v1, vertex);
  _v1 = vertex;
}

void KelM2TuvVEdge::TraceReplacedVertex(const char* operation, const char* field, const KelVertex* oldVertex,
                                        const KelVertex* newVertex) const {
  const KelM2TuvCellMerger* merger = GetEngine() ? GetCellMerger() : nullptr;
  if (!merger) {
    TraceReplacedCell(operation, field, oldVertex, newVertex);
    return;
  }
  KelUnicodeString line;
  line.AppendPrintf("::%s : ", operation);
  merger->AddStrVertexStatus(line, oldVertex, "", "");
  line.AppendPrintf(" %s_%s ", field,
                    !oldVertex ? "IS_REMPLACED_FROM_NULL_by" : oldVertex == newVertex ? "IS_REMPLACED_ASIS_by" : "IS_REMPLACED_by");
  merger->AddStrVertexStatus(line, newVertex, "", "\n");
  OutObjectLevelNoData(line);
}

void KelM2TuvVEdge::UpdateVertices() {
  KelVertex* noted[2] = {_v0, _v1};
  if (_edge) {
    AssignV0(_edge->GetVertex(KelEdge::StartSide));
    AssignV1(_edge->GetVertex(KelEdge::EndSide));
  }
  if (!_v0 && _startVertexObject) noted[0] = _v0 = _startVertexObject->GetVertex();
  if (!_v1 && _endVertexObject) noted[1] = _v1 = _endVertexObject->GetVertex();
  KelM2TuvVertex* objects[2] = {_startVertexObject, _endVertexObject};
  KelVertex* held[2] = {_v0, _v1};
  for (int end = 0; end < 2; ++end) {
    // An end that held nothing before has nothing to contradict.
    if (!objects[end] || !held[end] || !noted[end]) continue;
    if (noted[end] == objects[end]->GetVertex()) continue;
    ErrStr("KelM2TuvVEdge::UpdateVertices : wrong_vertex : #%lx\n", reinterpret_cast<unsigned long>(this));
    KelM2TuvThrowError_InternalErrorMiscError("KelM2TuvVEdge::UpdateVertices : wrong_vertex");
  }
}

bool KelM2TuvVEdge::IsEdgeVertexMismatch(int end) const {
  if (!_edge) return false;
  const auto differs = [](const KelVertex* a, const KelVertex* b) { return a && b && a != b; };
  const bool start = differs(_edge->GetVertex(KelEdge::StartSide), _v0);
  const bool last = differs(_edge->GetVertex(KelEdge::EndSide), _v1);
  if (end == 0) return start;
  if (end == 1) return last;
  return start || last;
}

bool KelM2TuvVEdge::IsSmall() {
  if (!_medge) return false;
  const double length = GetLength();
  const double chord = GetStartMPt()->DistanceTo(*GetEndMPt());
  if (KelM2TuvVars::KelM2TuvVEdgeIsSmall) {
    const double tolerance = GetContext().resolution;
    return chord < tolerance && length < tolerance;
  }
  // A chord longer than half the curve: a v-edge closing on itself has a chord near 0.
  return 2.0 * chord > length;
}

bool KelM2TuvVEdge::IsClosedOnItself() {
  const KelMathPoint* start = GetStartMPt();
  const KelMathPoint* end = GetEndMPt();
  if (!start || !end) return false;
  const double tolerance = GetContext().resolution;
  return start->DistanceTo(*end) < tolerance && GetLength() > tolerance;
}

int KelM2TuvVEdge::CheckVertex(short& flag) {
  flag = 0;
  if (_v0 != _v1) return 1;
  if (_medge && IsSmall()) {
    VEDSuppress();
    flag = 1;
    return 1;
  }
  if (GetTraceLevel() != 0) {
    OutStr("KelM2TuvVEdge::CheckVertex vertices identiques\n");
    UpdateVertices();
    KelUnicodeString line;
    line.AppendPrintf(" vEdge :#%lx ", reinterpret_cast<unsigned long>(this));
    AddStrCell(_v0, line, " v0=");
    AddStrCell(_v1, line, " v1=");
    line.Append("\n");
    OutStr(line);
  }
  if (IsErrTraceActive()) {
    for (const KelM2TuvVEdgeFaceLink& link : _links) {
      KelUnicodeString line("KelM2TuvVEdge::CheckVertex : kept");
      if (link.face)
        KelM2TuvFaceServices::Get().AsObject(link.face)->TraceThisNoData(line, " ", nullptr);
      else
        line.Append(" MFace NULL");
      TraceThisNoData(line, " ", "\n");
      ErrStr(line);
    }
    ErrStr("KelM2TuvVEdge::CheckVertex : _v0 %p _v1 %p\n", static_cast<void*>(_v0), static_cast<void*>(_v1));
  }
  return 0;
}

bool KelM2TuvVEdge::ReplaceKelVertexAtEnds(KelVertex* oldVertex, KelVertex* newVertex, short& flag, short& count) {
  count = 0;
  const double d0 = _v0 != _v1 ? GetStartMPt()->DistanceTo(*GetEndMPt()) : 0.0;
  const bool atStart = _v0 == oldVertex;
  const bool atEnd = _v1 == oldVertex;
  if (!atStart && !atEnd) return false;
  // The old vertex has been merged into the new one: an M vertex that held it holds the new
  // one from now on, so that its ends accept it. One that holds a third vertex still refuses.
  for (KelM2TuvVertex* object : {atStart ? _startVertexObject : nullptr, atEnd ? _endVertexObject : nullptr})
    if (object && object->GetVertexIfAny() == oldVertex) object->ReplaceVertex(newVertex);
  if (atStart) {
    if (_startVertexObject) _startVertexObject->CheckVertex(newVertex);
    AssignV0(newVertex);
  }
  if (atEnd) {
    if (_endVertexObject) _endVertexObject->CheckVertex(newVertex);
    AssignV1(newVertex);
  }
  const double d1 = _v0 != _v1 ? GetStartMPt()->DistanceTo(*GetEndMPt()) : 0.0;
  const double tolerance = LengthTolerance(*this);
  const bool differedBefore = atStart != atEnd;
  if (differedBefore && d0 < tolerance && d1 < tolerance && _v0 == _v1) {
    flag = 1;
    count = 1;
    VEDSuppress();
    return true;
  }
  flag = static_cast<short>(CheckVertex(count));
  return true;
}

// Depth first along the chain slots, as a recursion would go, but on a work list: a contour
// of thousands of v-edges holding the old vertex in turn must not exhaust the stack.
bool KelM2TuvVEdge::ReplaceKelVertex(KelVertex* oldVertex, KelVertex* newVertex, short& count) {
  count = 0;
  if (oldVertex == newVertex) return true;
  bool result = true;
  std::vector<KelM2TuvVEdge*> work{this};
  while (!work.empty()) {
    KelM2TuvVEdge* vedge = work.back();
    work.pop_back();
    short flag = 0, suppressed = 0;
    if (!vedge->ReplaceKelVertexAtEnds(oldVertex, newVertex, flag, suppressed)) continue;
    count = static_cast<short>(count + suppressed);
    if (!flag) result = false;
    if (!vedge->_medge) continue;
    // Pushed in reverse so that slot 0 of the first link is visited first.
    for (auto link = vedge->_links.rbegin(); link != vedge->_links.rend(); ++link)
      for (int slot = 1; slot >= 0; --slot)
        if (link->chain[slot]) work.push_back(link->chain[slot]);
  }
  return result;
}

int KelM2TuvVEdge::SetKelVertexNearestTo(KelVertex* vertex, const KelMathPoint& point, short& count) {
  return SetKelVertexAt(vertex, GetPoecNearestTo(point) == GetPoec(0) ? 0 : 1, count);
}

int KelM2TuvVEdge::SetKelVertexAt(KelVertex* vertex, int end, short& count) {
  count = 0;
  if (end == 10) return 0;
  if (end == 0) {
    if (_startVertexObject) _startVertexObject->CheckVertex(vertex);
    AssignV0(vertex);
  } else {
    if (_endVertexObject) _endVertexObject->CheckVertex(vertex);
    AssignV1(vertex);
  }
  return CheckVertex(count);
}

void KelM2TuvVEdge::MakeEdge() {
  if (_edge) return;
  KelVertex* v0 = GetStartKelVertex();
  KelVertex* v1 = GetEndKelVertex();
  if (!v0 || !v1) {
    KelUnicodeString text;
    text.AppendPrintf(" _v0 %p _v1 %p", static_cast<void*>(v0), static_cast<void*>(v1));
    ErrObjectLevel("::MakeEdge : error : missing_vertex :%s\n", text.ConvertToChar());
    KelM2TuvThrowError_InternalErrorMiscError("KelM2TuvVEdge::MakeEdge : ! (_v0 && _v1)");
  }
  if (v0 == v1 && !IsClosedOnItself()) {
    KelUnicodeString text;
    text.AppendPrintf(" _v0 %p _v1 %p", static_cast<void*>(v0), static_cast<void*>(v1));
    ErrObjectLevel("::MakeEdge : error : same_vertex :%s\n", text.ConvertToChar());
    KelM2TuvThrowError_InternalErrorMiscError("KelM2TuvVEdge::MakeEdge : _v0 == _v1");
  }
  KelM2TuvCurveBuilder* builder = Builder();
  KelEdgeCurve* curve = builder->GetEdgeCurve();
  KEL_NULLTRAP(curve);
  // A result carries no tolerance beyond the confusion distance: an edge whose curves lie
  // further apart, or whose end lies further from the other ends at its vertex, is a fault of
  // the input, which fails the face that makes it rather than a tolerance the size of the gap.
  const double confusion = GetContext().confusion;
  if (curve->GetMaxGap() > confusion) {
    ErrObjectLevel("::MakeEdge : error : edge_curve_gap %g > TolCVIN %g\n", curve->GetMaxGap(), confusion);
    KelM2TuvThrowError_InputErrorUnMergedEdge("KelM2TuvVEdge::MakeEdge : edge curve gap > TolCVIN");
  }
  const bool startJoins = !_startVertexObject || _startVertexObject->GetVertexIfAny() != v0 ||
                          JoinsItsVertex(v0, builder->GetStartPoec(), confusion);
  const bool endJoins = !_endVertexObject || _endVertexObject->GetVertexIfAny() != v1 ||
                        JoinsItsVertex(v1, builder->GetEndPoec(), confusion);
  if (!startJoins || !endJoins) {
    ErrObjectLevel("::MakeEdge : error : %s_off_its_vertex > TolCVIN %g\n", startJoins ? "end" : "start", confusion);
    KelM2TuvThrowError_InputErrorUnMergedEdge("KelM2TuvVEdge::MakeEdge : edge end off its vertex");
  }
  KelM2TuvCellManager* manager = GetOrMakeCellManager();
  KEL_NULLTRAP(manager);
  // Held for the time of the making, as the cell manager holds the curves it makes.
  curve->AddRef();
  KelBody* body = KelM2TuvEngineServices::Get().GetWorkingBody(GetEngine());
  KelEdge* edge = manager->BodyCreateKelEdge(body);
  if (!edge) {
    curve->Release();
    KelGevnull(__FILE__, __LINE__);
  }
  if (GetTraceLevel() > 100) {
    KelUnicodeString line;
    AddStrCell(body, line, "workingbody ");
    line.Append(" CreateKelEdge");
    AddStrCell(edge, line, " newedge ");
    OutObjectLevel(":: MakeEdge : %s\n", line.ConvertToChar());
  }
  AssignEdge(edge);
  edge->SetCurve(curve, builder->GetOrientation() >= 0 ? 1 : -1);
  edge->SetVertex(_v0, KelEdge::StartSide);
  edge->SetVertex(_v1, KelEdge::EndSide);
  _v0->SetPointOnEdgeCurve(edge, builder->GetStartPoec(), KelEdge::StartSide);
  _v1->SetPointOnEdgeCurve(edge, builder->GetEndPoec(), KelEdge::EndSide);
  KelGeoFactory* factory = body ? body->GetContainer() : nullptr;
  if (_startVertexObject && _startVertexObject->GetVertexIfAny() == _v0)
    StandOnItsEdgeEnds(_v0, builder->GetStartPoec(), factory);
  if (_endVertexObject && _endVertexObject->GetVertexIfAny() == _v1)
    StandOnItsEdgeEnds(_v1, builder->GetEndPoec(), factory);
  curve->Release();
  Report(KelGevJournal::Creation, curve, edge, nullptr);
  if (GetTraceLevel() != 0) VEDump("::MakeEdge ");
}

void KelM2TuvVEdge::RemoveFacesBuiltOn(const char* key, const char* text) {
  for (const KelM2TuvVEdgeFaceLink& link : _links)
    if (link.face) KelM2TuvFaceServices::Get().Remove_CFA_built_on_iVED(link.face, this, key, text);
}

// The cell merger names the vertex it kept; the other is replaced by it, so that no end binds
// a vertex the merge deleted.
void KelM2TuvVEdge::MergeEndVertices() {
  KelVertex* ev0 = _edge->GetVertex(KelEdge::StartSide);
  KelVertex* ev1 = _edge->GetVertex(KelEdge::EndSide);
  bool deleted0 = false, deleted1 = false;
  if (GetCellMerger()->MergeKelVertices(ev0, ev1, 1, deleted0, deleted1) != 0) return;
  KelVertex* gone = deleted1 && !deleted0 ? ev1 : ev0;
  KelVertex* kept = gone == ev0 ? ev1 : ev0;
  short flag = 0, count = 0;
  if (!ReplaceKelVertexAtEnds(gone, kept, flag, count)) return;
  for (const KelM2TuvVEdgeFaceLink& link : _links)
    for (KelM2TuvVEdge* neighbour : link.chain)
      if (neighbour) neighbour->ReplaceKelVertex(gone, kept, count);
}
