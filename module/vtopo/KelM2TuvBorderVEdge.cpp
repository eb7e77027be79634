// The v-edge a couple shares with its partner across the patch side, and the couples that
// must have none.
#include <cmath>
#include <limits>
#include <vector>

#include "CROGEOTOO.h"
#include "CreateM2TuvSimCurve.h"
#include "GevTkCompatCtx.h"
#include "KelEdgeCurve.h"
#include "KelGeoFactory.h"
#include "KelGevJournal.h"
#include "KelMergedCurve.h"
#include "KelM2TuvBorder.h"
#include "KelM2TuvCellManager.h"
#include "KelM2TuvCouple.h"
#include "KelM2TuvDebugSave.h"
#include "KelM2TuvLengthGeomTool.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvPatchSideRecord.h"
#include "KelM2TuvThrowError.h"
#include "KelM2TuvTraceLevel.h"
#include "KelM2TuvVContour.h"
#include "KelM2TuvVEdge.h"
#include "KelM2TuvVFace.h"
#include "KelMathPoint.h"
#include "KelNullTrap.h"
#include "KelPLine.h"
#include "KelUnicodeString.h"
#include "KelXlatorSaveTuvCollector.h"
#include "KelXlatorTextBuilders.h"

namespace {

// Gives a couple and its partner across the patch side one common v-edge, and marks as degenerate
// the couples that must have none. MakeVEdge finds the partner, makes one p-line for each couple,
// joins the two lines in one edge curve and hands the v-edge to both couples, so a later call for
// either finds it already set. DegenerateCouple decides from the distances between end points
// alone. The mark it leaves on a couple is what MakeVEdge tests before it makes the p-lines.
KelUnicodeString NameOf(const KelM2TuvObject* object) {
  KelUnicodeString text;
  if (object) object->TraceThis(text, nullptr, nullptr);
  return text;
}

// Removes the line only if this factory holds it, but nulls the caller's pointer in each case, so
// it may also be called for a line that was not made.
void RemoveFrom(KelGeoFactory* factory, KelPLine*& line) {
  if (line && line->GetContainer() == factory) factory->Remove(line);
  line = nullptr;
}

}  // namespace

// The couple's v-edge is answered before the face across is looked at, so a repeated call makes
// nothing new. Null is an ordinary answer: for an empty slot, for no face across, when the corner
// search says stop, or when both couples are degenerate. A missing partner, p-line or edge curve
// throws instead.
KelM2TuvVEdge* KelM2TuvBorder::MakeVEdge(KelM2TuvVContour* contour, int slot, int side, KelM2TuvVFace* adj) {
  BorderThrowOnInvalidCoupleIndex(__FILE__, __LINE__, slot);
  KelM2TuvCouple* c = _couples[slot];
  if (!c) return nullptr;
  if (c->GetEdge()) return c->GetEdge();
  if (!adj) return nullptr;
  KelM2TuvEngine* engine = GetEngine();
  KEL_NULLTRAP(engine);
  KelGeoFactory* factory = GetFactory();
  KEL_NULLTRAP(factory);

  // Each search runs only when those before it found nothing. The last one can also set stop,
  // which ends the call without a v-edge and without an error.
  KelM2TuvCouple* m = GetCoupleOnAdjFace(contour, slot, side, adj);
  if (!m) m = GetCoupleOnAdjFace_SingleFullOnSide(contour, slot, side, adj);
  if (!m) {
    bool stop = false;
    m = GetCoupleOnAdjFace_CornerDegen(contour, slot, side, adj, stop);
    if (stop) return nullptr;
  }
  if (!m) {
    if (IsErrTraceActive())
      ErrObjectLevel("::MakeVEdge :%s : error :  : CoupleOnAdjFace_not_found\n", NameOf(c).ConvertToChar());
    KelM2TuvThrowError_InternalErrorMiscError("KelM2TuvBorder::MakeVEdge : CoupleOnAdjFace_not_found");
  }
  if (GetTraceLevelAtCreation() != 0)
    OutObjectLevel("::MakeVEdge : GetCoupleOnAdjFace %s <-> %s\n", NameOf(c).ConvertToChar(),
                   NameOf(m).ConvertToChar());
  // The searches may merge couples of this border: the slot must still hold the couple.
  if (slot >= _count || _couples[slot] != c) {
    ErrObjectLevel("::MakeVEdge : error : LocCouple != InputCouple\n");
    KelM2TuvThrowError_InternalErrorMiscError("KelM2TuvBorder::MakeVEdge : LocCouple != InputCouple");
  }

  const bool cDeg = c->IsDegenerate();
  const bool mDeg = m->IsDegenerate();
  // A single degenerate couple is adjusted with the help of its partner and is passed first in
  // both calls. When both are degenerate neither can guide the other, so there is no v-edge.
  if (cDeg || mDeg) {
    KelUnicodeString text("::MakeVEdge : error : found_degenerated_couple");
    if (cDeg) {
      text += " : ";
      text += NameOf(c);
    }
    if (mDeg) {
      text += " : ";
      text += NameOf(m);
    }
    text += "\n";
    ErrObjectLevel("%s", text.ConvertToChar());
    if (cDeg && mDeg) return nullptr;
    if (cDeg)
      AdjustDegenerateCouple(c, m);
    else
      AdjustDegenerateCouple(m, c);
  }

  KelPLine* line1 = nullptr;
  KelPLine* line2 = nullptr;
  // The line pointers live outside the lambda: if the second line fails, the first is still known
  // here and can be taken out of the factory before the throw.
  KelError* error = GevTkCompatCtx([&] {
    line1 = c->MakePLine(1);
    line2 = m->MakePLine(1);
  });
  if (error || !line1 || !line2) {
    if (error) error->Flush();
    RemoveFrom(factory, line1);
    RemoveFrom(factory, line2);
    KelM2TuvThrowError_InternalErrorMiscError("KelM2TuvBorder::MakeVEdge : PLines_creation_failed");
  }

  if (IsErrTraceActiveAtCreation()) {
    // Only a diagnostic: two partners much unlike in length are said, nothing more.
    const double len1 = KelM2TuvLengthGeomTool::GetCurveLengthForTraces(line1);
    const double len2 = KelM2TuvLengthGeomTool::GetCurveLengthForTraces(line2);
    const double longer = std::max(len1, len2), shorter = std::min(len1, len2);
    const double small = factory->GetTolerance().GetSmallLength();
    // Lengths 10 and 9 give 0.9 and stay silent, while 10 and 7 give 0.7 and are traced. The test
    // on the longer length comes first, so two tiny lines are traced without dividing. The negated
    // form also traces a length that is not a number.
    if (!(longer > small && shorter / longer >= 0.8)) {
      KelUnicodeString text;
      AddStrCell(line1, text, " PLine1");
      AddStr(text, " len1=%f", len1);
      AddStrCell(line2, text, " PLine2");
      AddStr(text, " len2=%f", len2);
      ErrObjectLevel("::MakeVEdge : error : merging_border :%s\n", text.ConvertToChar());
    }
  }

  // Both lines were made with orientation 1, each from the first to the second end of its own
  // couple. The 1 and -1 state that the partner's line runs against this one.
  KelEdgeCurve* curve = CreateM2TuvSimCurve(engine, factory, line1, 1, line2, -1, this);
  if (!curve) {
    ErrObjectLevel("::MakeVEdge : error : KelMergedCurve_creation_failed\n");
    // The cell manager gives a second way to an edge curve from the same two lines. The lines are
    // collected for the debug model even if this attempt succeeds, provided the model saved flag
    // is set.
    KelGeoFactoryProtected* protectedFactory = GetImplicitFactoryProtected();
    if (!protectedFactory) KelFatalErrorSimple("pFactoryProtectedItf != NULL", __FILE__, __LINE__);
    curve = GetOrMakeCellManager()->M2_CreateKelMergedCurve(protectedFactory, line1, line2);
    if (GetModelSavedFlag()) {
      KelXlatorSaveTuvCollector* collector = GetSaveCollector();
      collector->Append(line1, "KelM2TuvBorder_MakeVEdge_MergedCurveFailed");
      collector->Append(line2, "KelM2TuvBorder_MakeVEdge_MergedCurveFailed");
      SaveDebugModel("KelM2TuvBorder_MakeVEdge_MergedCurveFailed");
    }
  }
  // No v-edge stands without an edge curve: the p-lines go and the face fails.
  if (!curve) {
    RemoveFrom(factory, line1);
    RemoveFrom(factory, line2);
    KelM2TuvThrowError_InternalErrorMiscError("KelM2TuvBorder::MakeVEdge : KelMergedCurve_creation_failed");
  }
  // Reported only once the curve exists, so a failed attempt leaves no creation entry for lines
  // that were removed again.
  adj->Report(KelGevJournal::Creation, line1, curve, nullptr);
  adj->Report(KelGevJournal::Creation, line2, curve, nullptr);

  auto* vedge = new KelM2TuvVEdge(engine, curve, 1, nullptr);
  OutObjectLevel("::MakeVEdge : _create_ %s\n", NameOf(vedge).ConvertToChar());
  c->SetPCurve(line1);
  m->SetPCurve(line2);
  const KelM2TuvPatchSideRecord* records[2] = {&c->GetSideRecord(), &m->GetSideRecord()};
  vedge->SetUVData(adj->GetMFace(), records, nullptr);
  // One reference for each couple: the v-edge was made with the first.
  vedge->AddRef();
  // Each couple takes over one of the two references. This couple had no v-edge on entry; if the
  // partner held one, SetEdge releases it.
  c->SetEdge(vedge);
  m->SetEdge(vedge);
  return vedge;
}

namespace {

// A v-edge W beside V (its chain neighbour in the face) that lies on the one patch of B: the
// M edge runs from A into B without a piece on the couple's patch.
struct SkipPair {
  KelM2TuvVEdge* v;
  KelM2TuvVEdge* w;
};

// The first patch is compared only when the count is exactly one, so a v-edge on two patches fails
// even if one of them is the wanted patch.
bool LiesOnlyOn(KelM2TuvVEdge* vedge, KelM2TuvFace* mface, KelM2TuvPatch* patch) {
  KelM2TuvPatch* patches[2] = {nullptr, nullptr};
  return vedge->GetUVPatchesWithoutEXC(mface, patches) == 1 && patches[0] == patch;
}

}  // namespace

// Works only on a couple that fills its whole side, has no neighbour v-edge at either end and is
// not yet degenerate. The null tolerance makes IsFullOnSide accept the record's own mark alone.
// True means that this call marked the couple.
bool KelM2TuvBorder::DegenerateCouple(KelM2TuvCouple* c) {
  if (!c) return false;
  const int s = c->GetSide();
  if (s < 0 || s >= 4 || !c->IsFullOnSide(nullptr) || c->IsDegenerate() || c->GetW1() || c->GetW2()) return false;
  if (!c->GetPP0().GetPatch()) return false;
  KelM2TuvVFace* own = ContourVFace();
  KelM2TuvFace* mface = ContourMFace();
  if (!own || !mface) return false;
  // The faces across the two sides next to s: for s = 0 these are sides 1 and 3, for s = 3 sides 0
  // and 2. They must be two different faces, neither of them the couple's own.
  KelM2TuvVFace* a = own->GetAdjVFace((s + 1) % 4);
  KelM2TuvVFace* b = own->GetAdjVFace((s + 3) % 4);
  if (!a || !b || a == b || a == own || b == own || !b->GetPatch() || !a->GetContours()) return false;

  std::vector<SkipPair> pairs;
  KelM2TuvObjects* contours = a->GetContours();
  for (int k = 1; k <= contours->Size(); ++k) {
    KelM2TuvObjects* vedges = static_cast<KelM2TuvVContour*>((*contours)[k])->GetVEdges();
    const int n = vedges ? vedges->Size() : 0;
    for (int i = 1; i <= n; ++i) {
      auto* v = static_cast<KelM2TuvVEdge*>((*vedges)[i]);
      if (v->GetUVSide(mface, a->GetPatch()) != s) continue;
      KelM2TuvVEdge* before = v->GetChainPrev(mface);
      KelM2TuvVEdge* after = v->GetChainNext(mface);
      if (!before || !after) continue;
      // Both chain neighbours are tried, so one v-edge can give two pairs.
      if (LiesOnlyOn(before, mface, b->GetPatch())) pairs.push_back({v, before});
      if (LiesOnlyOn(after, mface, b->GetPatch())) pairs.push_back({v, after});
    }
  }
  if (pairs.empty()) return false;

  const double r = GetContext().resolution;
  KelMathPoint co1, co2;
  c->GetPP0().GetPoint(co1);
  c->GetPP1().GetPoint(co2);
  const double dC = co1.DistanceTo(co2);
  const bool traced = IsTraceLevel2();
  bool made = false;
  for (const SkipPair& pair : pairs) {
    // The facing ends: ve1 on w, ve2 on v; unwritten points stay not-a-number.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    KelMathPoint ve1(nan, nan, nan), ve2(nan, nan, nan);
    const double dV = std::sqrt(VEdgeEndsSquareDistance(mface, pair.v, pair.w, &ve1, &ve2));
    if (std::isnan(ve1.x) || std::isnan(ve2.x)) continue;
    const double d11 = co1.DistanceTo(ve1), d12 = co1.DistanceTo(ve2);
    const double d21 = co2.DistanceTo(ve1), d22 = co2.DistanceTo(ve2);
    const int near = (d11 < r) + (d12 < r) + (d21 < r) + (d22 < r);
    // The couple must be longer than r, the gap between the v-edges must be closed or as long as
    // the couple, and two of the four end distances must be below r. With r = 0.001, dC = 0.5 and
    // dV = 0.5004 the lengths agree, and each couple end must then typically meet one v-edge end.
    // With a closed gap, one couple end touching both v-edge ends already gives near = 2.
    const bool becomes = dC > r && (dV < r || std::fabs(dC - dV) < r) && near >= 2;
    if (becomes) {
      c->SetDegenerate(true);
      made = true;
    }
    // The loop goes on after a success, so that a trace shows the distances of the later pairs
    // too; marking the couple again changes nothing.
    if (!traced) continue;
    const KelUnicodeString name = NameOf(c);
    OutObjectLevel("KelM2TuvBorder::DegenerateCouple { %s\n", name.ConvertToChar());
    OutStr(" tolerancePTIN=%f\n", r);
    OutStr(" dist(CoMPt1,CoMPt2)=%f\n", dC);
    OutStr(" dist(VeMPt1,VeMPt2)=%f\n", dV);
    OutStr(" dist(CoMPt1,VeMPt1)=%f\n", d11);
    OutStr(" dist(CoMPt1,VeMPt2)=%f\n", d12);
    OutStr(" dist(CoMPt2,VeMPt1)=%f\n", d21);
    OutStr(" dist(CoMPt2,VeMPt2)=%f\n", d22);
    OutStr("KelM2TuvBorder::DegenerateCouple } %s%s", name.ConvertToChar(),
           becomes ? " : CO becomes degenerated \n" : " : CO can't become degenerated \n");
  }
  return made;
}
