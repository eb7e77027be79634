/*
 * Builds a v-edge around one curve builder, answers geometry queries from it, and holds the host
 * edge, split edges and end vertices attached afterwards. The constructor makes the builder and
 * its points on edge curve; later calls reach it through Builder(), which insists on it, or test
 * _crvB themselves and tolerate its absence. The link records supply the M faces and the current
 * level. SetSplitEdges goes through AssignEdge to give up the host edge before it stores the split
 * ones, and the vertex getters fall back on the vertex objects. The text methods at the end
 * compose this same state for traces and dumps.
 */
#include "KelM2TuvVEdge.h"

#include "KelEdge.h"
#include "KelEdgeCurve.h"
#include "KelGeoFactory.h"
#include "KelM2TuvCellManager.h"
#include "KelM2TuvCellMerger.h"
#include "KelM2TuvCurveBuilder.h"
#include "KelM2TuvEdge.h"
#include "KelM2TuvFaceServices.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvObjectsIter.h"
#include "KelM2TuvThrowError.h"
#include "KelM2TuvTraceLevel.h"
#include "KelM2TuvVertex.h"
#include "KelMathDebug.h"
#include "KelNullTrap.h"
#include "KelPCurve.h"
#include "KelVertex.h"
#include "KelXlatorLengthGeomTool.h"
#include "KelXlatorTextBuilders.h"

KEL_IMPLEMENT_CLASS(KelM2TuvVEdge, KelM2TuvObject)

KelM2TuvVEdge::KelM2TuvVEdge(KelM2TuvEngine* engine, KelEdgeCurve* edgeCurve, int orientation, KelM2TuvEdge* medge)
    : KelM2TuvObject(engine, KelM2TuvTypeVED), _medge(medge) {
  if (!engine) return;
  const bool traced = GetTraceLevelAtCreation() >= 2;
  if (traced) {
    KelUnicodeString line;
    AddStrTypTag(edgeCurve, line, " : on iCEC ");
    line.AppendPrintf(" iOri %+d", orientation);
    if (medge) medge->TraceThisNoData(line, " : on iMED ", nullptr);
    OutObjectLevel("::create%s\n", line.ConvertToChar());
  }
  KelGeoFactory* factory = GetFactory();
  // Leaves _crvB null: GetEdgeCurve then answers null and SetEdgeCurve does nothing, while
  // GetLength and the end point getters reach the null trap.
  if (!factory) return;
  _crvB = std::make_unique<KelM2TuvCurveBuilder>(engine, edgeCurve, orientation, this);
  // The points must exist before the second trace below, which prints the builder, and before
  // GetPoec is asked for an end.
  _crvB->BuildPoecs(factory, false, nullptr);
  if (!traced) return;
  KelUnicodeString line;
  _crvB->TraceThis(line, " : _crvB ", nullptr);
  AddStrTypTag(edgeCurve, line, " : on iCEC ");
  line.AppendPrintf(" iOri %+d", orientation);
  OutObjectLevel("::create : create_CVB%s\n", line.ConvertToChar());
}

// The reference on the host edge is the one thing given back by hand here; the vertices, vertex
// objects and M edge are borrowed, so their pointers are just cleared.
KelM2TuvVEdge::~KelM2TuvVEdge() {
  _crvB.reset();
  _links.clear();
  if (_edge) _edge->Release();
  _edge = nullptr;
  _v0 = _v1 = nullptr;
  _startVertexObject = _endVertexObject = nullptr;
  _medge = nullptr;
  _splitEdges.reset();
}

// The count starts at 1, so a Release without an earlier AddRef deletes the object inside this
// call; the caller must not touch the pointer after giving up its own reference.
void KelM2TuvVEdge::Release() {
  if (--_refCount < 1) delete this;
}

// The pointer goes into the _links vector itself, so adding or removing records can invalidate it;
// fetch it again after such a change.
KelM2TuvVEdgeFaceLink* KelM2TuvVEdge::GetLink(int i) {
  return i >= 0 && i < GetNbFaces() ? &_links[static_cast<size_t>(i)] : nullptr;
}

KelM2TuvCurveBuilder* KelM2TuvVEdge::Builder() const {
  KEL_NULLTRAP(_crvB);
  return _crvB.get();
}

// Reads _crvB directly rather than through Builder(), so a v-edge without builder answers null
// here instead of going to the null trap.
KelEdgeCurve* KelM2TuvVEdge::GetEdgeCurve() const { return _crvB ? _crvB->GetEdgeCurve() : nullptr; }

double KelM2TuvVEdge::GetLength() {
  KelM2TuvCurveBuilder* builder = Builder();
  // A negative value means not yet computed: _length starts at -1.0, and a first result of 12.5 is
  // then answered on each later call. A length of 0.0 also counts as computed.
  if (_length < 0.0) _length = KelXlatorLengthGeomTool::GetCurveLength(builder->GetEdgeCurve());
  return _length;
}

KelMathPoint* KelM2TuvVEdge::GetStartMPt() const { return Builder()->GetStartMPt(); }

KelMathPoint* KelM2TuvVEdge::GetEndMPt() const { return Builder()->GetEndMPt(); }

KelMathPoint* KelM2TuvVEdge::GetMPt(int index) const {
  KelM2TuvCurveBuilder* builder = Builder();
  if (index == 0) return builder->GetStartMPt();
  if (index == 1) return builder->GetEndMPt();
  return nullptr;
}

KelPointOnEdgeCurve* KelM2TuvVEdge::GetPoec(int index) const {
  // The builder is fetched before the index is looked at, so even index 2, which otherwise answers
  // null, goes to the null trap when there is no builder.
  KelM2TuvCurveBuilder* builder = Builder();
  if (index == 0) return builder->GetStartPoec();
  if (index == 1) return builder->GetEndPoec();
  return nullptr;
}

KelPointOnEdgeCurve* KelM2TuvVEdge::GetPoecNearestTo(const KelMathPoint& point) const {
  return Builder()->GetPoecNearestTo(point);
}

KelMathPoint* KelM2TuvVEdge::GetStartPoint(KelMathPoint& point, const KelCurve* curve) const {
  Builder()->GetStartPoint(point, curve);
  return &point;
}

KelMathPoint* KelM2TuvVEdge::GetEndPoint(KelMathPoint& point, const KelCurve* curve) const {
  Builder()->GetEndPoint(point, curve);
  return &point;
}

KelMathPoint* KelM2TuvVEdge::GetEndPointNearestTo(const KelM2TuvVEdge* other) const {
  KEL_NULLTRAP(other);
  // Both v-edges need a builder: each Builder() call has its own null trap.
  return Builder()->GetEndPointNearestTo(other->Builder());
}

void KelM2TuvVEdge::GetEndSurParams(const KelM2TuvPatchSideRecord* record, KelSurParam& start, KelSurParam& end) const {
  // Without builder, start and end keep whatever values the caller had put in them.
  if (!_crvB) return;
  KEL_NULLTRAP(record);
  KelPCurve* pcurve = record->GetPCurve();
  KelCrvParam c0, c1;
  // c0 and c1 are curve parameters on this same p-curve, so they must be evaluated on it and not
  // on the edge curve or the p-curve of another record.
  _crvB->GetEndSurParams(pcurve, nullptr, &c0, &c1, nullptr, nullptr);
  start = pcurve->EvalSurParam(c0);
  end = pcurve->EvalSurParam(c1);
}

void KelM2TuvVEdge::AddRefGeometry() {
  if (_crvB) _crvB->AddRefGeometry();
}

void KelM2TuvVEdge::ReleaseGeometry() {
  if (_crvB) _crvB->ReleaseGeometry();
}

void KelM2TuvVEdge::SetEdgeCurve(KelGeoFactory* factory, KelEdgeCurve* edgeCurve, int orientation) {
  if (!_crvB) return;
  _crvB->SetEdgeCurve(edgeCurve, orientation);
  // The rebuild has to follow the change of curve, since the points at the ends depend on the
  // curve and orientation just given. The factory is the caller's here, whereas RebuildPoecs takes
  // GetFactory().
  _crvB->BuildPoecs(factory, false, nullptr);
}

void KelM2TuvVEdge::RebuildPoecs(bool force, KelPCurve* leader) {
  KelM2TuvCurveBuilder* builder = Builder();
  builder->BuildPoecs(GetFactory(), force, leader);
}

void KelM2TuvVEdge::GetSplitEdges(KelListPtrKelEdge& edges) const {
  edges.RemoveAll();
  if (!_splitEdges) return;
  // The host list counts from 1, unlike the link records, which count from 0.
  for (int i = 1; i <= _splitEdges->Size(); ++i) edges.Append((*_splitEdges)[i]);
}

KelM2TuvFace* KelM2TuvVEdge::GetMFace(int i) const {
  return i >= 0 && i < GetNbFaces() ? _links[static_cast<size_t>(i)].face : nullptr;
}

int KelM2TuvVEdge::GetOrientationInMFace(KelM2TuvFace* face) const {
  KEL_NULLTRAP(face);
  // Any answer but -1 is folded into +1, so callers can use the result directly as a sign.
  return KelM2TuvFaceServices::Get().GetMEDOrientation(face, _medge) == -1 ? -1 : 1;
}

namespace {

bool IsTraceLevel2Once() {
  // The static is set at the first call and kept for the rest of the process: a trace level
  // changed later has no effect on the AssignEdge trace.
  static const bool level2 = IsTraceLevel2();
  return level2;
}

}  // namespace

// The null test comes first in the choice of wording, so replacing null by null reads as replaced
// from null and not as replaced as is.
void KelM2TuvVEdge::TraceReplacedCell(const char* operation, const char* field, const KelGeometry* oldCell,
                                      const KelGeometry* newCell) const {
  KelUnicodeString line;
  line.AppendPrintf("::%s : ", operation);
  AddStrCell(oldCell, line);
  line.AppendPrintf(" %s_%s ", field,
                    !oldCell ? "IS_REMPLACED_FROM_NULL_by" : oldCell == newCell ? "IS_REMPLACED_ASIS_by" : "IS_REMPLACED_by");
  AddStrCell(newCell, line);
  line.Append("\n");
  OutObjectLevelNoData(line);
}

void KelM2TuvVEdge::AssignEdge(KelEdge* edge) {
  // Traced before the equality test, so that assigning the same edge still shows up, and before
  // the Release, while the old edge is still held.
  if (IsTraceLevel2Once()) TraceReplacedCell("AssignEdge", "_edge", _edge, edge);
  if (edge == _edge) return;
  // The new edge is referenced before the old one is released, so a release that cascades cannot
  // take the new edge with it. Going from A to B adds one to B and takes one from A; passing null
  // only drops A.
  if (edge) edge->AddRef();
  if (_edge) _edge->Release();
  _edge = edge;
}

void KelM2TuvVEdge::SetSplitEdges(const KelListPtrKelEdge& edges) {
  // Gives back the reference on the host edge, leaving _edge null before the list is filled. An
  // earlier list of split edges is replaced, not extended.
  AssignEdge(nullptr);
  _splitEdges = std::make_unique<KelListPtrKelEdge>();
  const bool traced = GetTraceLevel() != 0;
  for (int i = 1; i <= edges.Size(); ++i) {
    _splitEdges->Append(edges[i]);
    if (!traced) continue;
    KelUnicodeString line;
    AddStrCell(edges[i], line, "splitEdge=", "\n");
    OutObjectLevelNoData(line);
  }
}

KelVertex* KelM2TuvVEdge::GetStartKelVertex() {
  // The vertex object is asked only while _v0 is null. Once filled, _v0 is answered as it is, even
  // if the object later holds another vertex.
  if (!_v0 && _startVertexObject) _v0 = _startVertexObject->GetVertex();
  return _v0;
}

KelVertex* KelM2TuvVEdge::GetEndKelVertex() {
  if (!_v1 && _endVertexObject) _v1 = _endVertexObject->GetVertex();
  return _v1;
}

KelVertex* KelM2TuvVEdge::PeekStartKelVertex() const {
  // The cached vertex wins, then the one the vertex object already has, then null; _v0 stays as it
  // was, so a later GetStartKelVertex still does its own filling.
  return _v0 ? _v0 : _startVertexObject ? _startVertexObject->GetVertexIfAny() : nullptr;
}

KelVertex* KelM2TuvVEdge::PeekEndKelVertex() const {
  return _v1 ? _v1 : _endVertexObject ? _endVertexObject->GetVertexIfAny() : nullptr;
}

namespace {

// The main channel prints only in the host's debug mode; outside it no text is built.
bool IsPrinting() { return KelMathDebug::IsActive() && GetActiveXlatorTrace() != nullptr; }

}  // namespace

// Two lines with the same heading go out in a single OutStr: the first ends with the points on
// edge curve, the second with the topology check.
void KelM2TuvVEdge::VEDump(const char* prefix) {
  if (!IsPrinting()) return;
  KelUnicodeString line("VEDUMP : ");
  line.Append(prefix);
  TraceThis(line, nullptr, nullptr);
  AddStrPoecs(line, " ", "\n");
  line.Append("VEDUMP : ");
  line.Append(prefix);
  TraceThis(line, nullptr, nullptr);
  AddStrTopoCheck(line, " ", "\n");
  OutStr(line);
}

void KelM2TuvVEdge::TracePoecs(const char* text, const char* suffix) {
  if (!IsPrinting()) return;
  KelUnicodeString line(text);
  TraceThis(line, nullptr, nullptr);
  AddStrPoecs(line, " ", suffix);
  line.Append("\n");
  OutStr(line);
}

int KelM2TuvVEdge::AddStrPoecs(KelUnicodeString& text, const char* prefix, const char* suffix) const {
  // The length on entry is kept so that the difference gives the characters added: a text growing
  // from 10 to 34 answers 24, prefix and suffix included.
  const int start = text.GetLengthInChar();
  text.Append(prefix);
  if (_crvB) _crvB->AddStrPoecs(text, nullptr, nullptr);
  text.Append(suffix);
  return text.GetLengthInChar() - start;
}

int KelM2TuvVEdge::AddStrTopoCheck(KelUnicodeString& text, const char* prefix, const char* suffix) {
  const int start = text.GetLengthInChar();
  text.Append(prefix);
  KelVertex* ev0 = _edge ? _edge->GetVertex(KelEdge::StartSide) : nullptr;
  KelVertex* ev1 = _edge ? _edge->GetVertex(KelEdge::EndSide) : nullptr;
  const KelM2TuvCellMerger* merger = GetEngine() ? GetCellMerger() : nullptr;
  // The ends are compared by pointer, and not for an edge the cell merger has deleted. An end
  // where the v-edge knows no vertex yet but the host edge has one is marked as an error too.
  if (_edge && merger && !merger->IsDeletedEdge(_edge)) {
    if (ev0 != PeekStartKelVertex()) text.Append(": error : TOPOKO_0");
    if (ev1 != PeekEndKelVertex()) text.Append(": error : TOPOKO_1");
  }
  KelM2TuvCellManager* manager = GetEngine() ? GetOrMakeCellManager() : nullptr;
  if (manager) {
    // The cells are listed whether or not the comparison ran, so _edge and the four vertices may
    // be null here.
    manager->AddStrEdge(text, _edge, "_edge ", nullptr);
    manager->AddStrVertex(text, ev0, " ev0 ", nullptr);
    manager->AddStrVertex(text, ev1, " ev1 ", nullptr);
    manager->AddStrVertex(text, PeekStartKelVertex(), " _v0 ", nullptr);
    manager->AddStrVertex(text, PeekEndKelVertex(), " _v1 ", nullptr);
  }
  text.Append(suffix);
  return text.GetLengthInChar() - start;
}

int KelM2TuvVEdge::AddStrChain(KelUnicodeString& text, KelM2TuvFace* face, const char* prefix, const char* suffix) {
  const int start = text.GetLengthInChar();
  text.Append(prefix);
  TraceThis(text, nullptr, nullptr);
  AddStrPoecs(text, " ", " ");
  AddStrChainInMFace(text, face, nullptr, nullptr);
  text.Append(suffix);
  return text.GetLengthInChar() - start;
}

void KelM2TuvVEdge::TraceData(KelUnicodeString& text) const {
  if (_medge) _medge->TraceThisNoData(text, nullptr, nullptr);
}

int KelM2TuvVEdge::CurrentLevel() const {
  // Until a first face is linked, as during construction, the answer is NoLevel; afterwards the
  // face linked first decides, even when several faces share the v-edge.
  return _links.empty() ? NoLevel : GetLevelOf(KelM2TuvFaceServices::Get().AsObject(_links.front().face));
}
