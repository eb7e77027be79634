// Non-manifold loops: a cheap candidate test on the number of MEDs, a certification through the
// junctions of the loop's v-edges found on one point, and the replacement of a certified loop
// by one new loop per closed circuit.
#include <vector>

#include "KelGetEnv.h"
#include "KelM2TuvEngineServices.h"
#include "KelM2TuvLoop.h"
#include "KelM2TuvLoopSplitter.h"
#include "KelM2TuvNonManifoldArrays.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvTraceLevel.h"
#include "KelM2TuvVEdgeServices.h"
#include "KelM2TuvVars.h"

namespace {

bool IsFixInactive() {
  // The environment is read once, at the first call, and the answer holds for the rest of the
  // process. The variable only has to exist; its value is not looked at.
  static const bool inactive = KelGetEnv("KelM2Tuv_IR777053Fix_Inactive") != nullptr;
  return inactive;
}

bool IsDetailed() {
  // The level is frozen at the first call, here and in IsMethodLevel: raising the trace level
  // later does not switch these traces on.
  static const bool detailed = GetTraceLevel() >= 20;
  return detailed;
}

// Both v-edges lie on the seam of the face's surface, where the face meets itself: a couple of
// duplicated MEDs so placed is the seam given as two MEDs, one along each side of it, and no
// slit of the face; the loop is not non-manifold there.
bool IsSeamCouple(const KelM2TuvFace* face, const KelM2TuvVEdge* a, const KelM2TuvVEdge* b) {
  KelM2TuvVEdgeServices& vedgeCalls = KelM2TuvVEdgeServices::Get();
  // The test a != b refuses one v-edge met twice: a seam couple needs two distinct v-edges. A null
  // face or v-edge answers false.
  return face && a && b && a != b && vedgeCalls.IsOnSeamInMFace(a, face) && vedgeCalls.IsOnSeamInMFace(b, face);
}

bool IsMethodLevel() {
  static const bool traced = GetTraceLevel() >= 40;
  return traced;
}

}  // namespace

void KelM2TuvLoop::AddStr_LOO_NM_STATUS(KelUnicodeString& text, int status) {
  switch (status) {
    case LOO_NM_STATUS_UNK: text.Append("LOO_NM_STATUS_UNK"); break;
    case LOO_NM_STATUS_NOT: text.Append("LOO_NM_STATUS_NOT"); break;
    case LOO_NM_STATUS_CAN: text.Append("LOO_NM_STATUS_CAN"); break;
    case LOO_NM_STATUS_YES: text.Append("LOO_NM_STATUS_YES"); break;
    default: text.Append("LOO_NM_STATUS_???"); break;
  }
}

int KelM2TuvLoop::LOO_Eval_and_Set_Is_Candidate_NONMAN() {
  const int n = GetNbEdges();
  // Loops of 6 to 10 MEDs qualify on their number alone: 5 is refused, 8 accepted. Above 10, the
  // loop also needs declared duplicate couples, an engine that is not a Pim import, and the fix
  // left active.
  bool candidate = n >= 6 && n <= 10;
  KelM2TuvEngine* engine = GetEngine();
  if (!candidate && n > 10 && !IsFixInactive() && engine && !KelM2TuvEngineServices::Get().IsPimImport(engine) &&
      _dupEdCouples)
    candidate = true;
  if (candidate && IsDetailed()) {
    OutObjectLevel("::LOO_Eval_and_Set_Is_Candidate_NONMAN__%d\n", 1);
    Set_NM_STATUS(LOO_NM_STATUS_CAN, 1);
  } else {
    Set_NM_STATUS(candidate ? LOO_NM_STATUS_CAN : LOO_NM_STATUS_NOT, 0);
  }
  return candidate ? 1 : 0;
}

// Works only from the candidate status, so the candidate test has to run first. The status is
// replaced by YES or NOT, hence a second call without a new candidate test ends in NOT. An
// evaluation that fails counts as NOT too.
int KelM2TuvLoop::LOO_Eval_and_Set_Is_Certified_NONMAN() {
  int certified = 0;
  if (_NMStatus == LOO_NM_STATUS_CAN) {
    int nonManifold = 0;
    if (LOO_Eval_NONMAN(nonManifold)) certified = nonManifold;
  }
  Set_NM_STATUS(certified ? LOO_NM_STATUS_YES : LOO_NM_STATUS_NOT, 0);
  return certified;
}

void KelM2TuvLoop::DropSeamCouples(const KelM2TuvObjects& vedges, std::vector<int>& positions) const {
  std::vector<int> kept;
  // Positions go two by two. Writing c + 1 < size, rather than subtracting from the size, keeps an
  // empty list from wrapping round. With {2, 5, 3, 7} and v-edges 2 and 5 on the seam, {3, 7} is
  // left.
  for (size_t c = 0; c + 1 < positions.size(); c += 2) {
    const int a = positions[c], b = positions[c + 1];
    // A position still at its initial -1 is out of range; its couple is not looked up in the list
    // and is kept.
    const bool known = a >= 1 && a <= vedges.Size() && b >= 1 && b <= vedges.Size();
    KelM2TuvVEdgeServices& vedgeCalls = KelM2TuvVEdgeServices::Get();
    if (known && IsSeamCouple(_fatherFace, vedgeCalls.FromObject(vedges[a]), vedgeCalls.FromObject(vedges[b]))) {
      if (IsDetailed()) OutObjectLevel("::LOO_Eval_NONMAN : couple %d %d : on the seam\n", a, b);
      continue;
    }
    kept.push_back(a);
    kept.push_back(b);
  }
  positions.swap(kept);
}

// The return value tells whether the evaluation could be done; the verdict itself is in
// isNonManifold. Both must be read, as a failure leaves the verdict at 0.
int KelM2TuvLoop::LOO_Eval_NONMAN(int& isNonManifold) {
  isNonManifold = 0;
  FNM_VABT_Delete(_NMData);
  const bool methods = IsMethodLevel();
  if (methods) OutMethod1("::LOO_Eval_NONMAN");
  auto done = [&](int result) {
    if (methods) OutMethod2("::LOO_Eval_NONMAN");
    return result;
  };
  if (!GetEngine()) return done(0);

  const bool onCylinder = !IsFixInactive() && FNM_IsLoopOnCylinder(this);
  std::vector<int> positions;
  if (hasDupMed() >= 2) positions.assign(static_cast<size_t>(hasDupMed()), -1);
  KelM2TuvObjects vedges;
  KelRawCollint sides;
  if (onCylinder && !positions.empty()) {
    // MakeLVE gets the positions array along with the list; the -1 put in beforehand marks entries
    // that are not filled.
    MakeLVE(vedges, sides, positions.data());
    DropSeamCouples(vedges, positions);
    // Nothing but the seam declared: the loop is looked at as any loop of its MEDs.
    if (positions.empty()) MakeLVE(vedges, sides);
  } else {
    MakeLVE(vedges, sides);
  }
  const int m = static_cast<int>(positions.size());
  const int n = vedges.Size();
  // A loop without v-edges is a finished evaluation with a manifold verdict, not a failure.
  if (n < 1) return done(1);
  if (IsDetailed()) OutObjectLevel("::LOO_Eval_NONMAN_nMED_nVED %d_%d\n", GetNbEdges(), n);

  // Each v-edge adds one junction with the one before it, and each junction two ends: 6 v-edges
  // need room for 12 ends and 6 junctions.
  FNM_VIFT* ends = FNM_VIFT_New(this, 2 * n);
  FNM_VABT* junctions = FNM_VABT_New(this, n);
  auto fail = [&]() {
    FNM_VIFT_Delete(ends);
    FNM_VABT_Delete(junctions);
    return done(0);
  };
  if (!ends || !junctions) return fail();
  KelM2TuvVEdgeServices& vedgeCalls = KelM2TuvVEdgeServices::Get();
  int previous = n;
  for (int k = 1; k <= n; ++k) {
    KelM2TuvVEdge* current = vedgeCalls.FromObject(vedges[k]);
    KelM2TuvVEdge* before = vedgeCalls.FromObject(vedges[previous]);
    if (!current || !before) continue;
    const int sp = sides[previous];
    const int sk = sides[k];
    // The flag tells which end of the v-edge's own direction is taken, 1 for its end and 0 for its
    // start. At side -1 the loop leaves the v-edge by its start, so the flag is 0. A side of 0
    // counts as reversed here.
    const FNM_VIFT_Entry* a = FNM_VIFT_Add(
        ends, sp >= 1 ? vedgeCalls.GetEndMPt(before) : vedgeCalls.GetStartMPt(before), sp >= 1 ? 1 : 0, before,
        previous, sp);
    const FNM_VIFT_Entry* b = FNM_VIFT_Add(
        ends, sk >= 1 ? vedgeCalls.GetStartMPt(current) : vedgeCalls.GetEndMPt(current), sk >= 1 ? 0 : 1, current,
        k, sk);
    if (!a || !b || !FNM_VABT_Add(junctions, a, b)) return fail();
    previous = k;
  }
  if (IsDetailed()) {
    FNM_VIFT_Dump(ends, "::LOO_Eval_NONMAN_VIFT");
    FNM_VABT_Dump(junctions, "::LOO_Eval_NONMAN_VABT");
  }

  KelRawCollint found;
  const int trace = IsDetailed() ? 1 : 0;
  // Declared couples are searched directly. Otherwise the jump3 search runs over all junctions,
  // and jump4 only if jump3 answers 0.
  if (onCylinder && !positions.empty()) {
    FNM_iter_dupcouples(junctions, found, trace, m, positions.data());
  } else if (FNM_iter(junctions, FNM_pFct_jump3, "FNM_pFct_jump3", found, trace) == 0) {
    FNM_iter(junctions, FNM_pFct_jump4, "FNM_pFct_jump4", found, trace);
  }
  isNonManifold = found.Size() > 0 ? 1 : 0;

  FNM_VIFT_Delete(ends);
  // Ownership passes to _NMData only when splitting is on and the loop is non-manifold;
  // LOO_Process_NONMAN then uses the junctions and deletes them.
  if (KelM2TuvVars::KelM2TuvNONMANLoopSplit >= 1 && isNonManifold)
    _NMData = junctions;
  else
    FNM_VABT_Delete(junctions);
  return done(1);
}

namespace {

// Only circuits that use every v-edge of the loop once, each whole, make loops that hold the
// loop's MEDs once: a MED moved twice would lose its first loop, a shorter circuit its gap.
bool IsPartition(const KelM2TuvLoopSplitter& splitter, KelM2TuvLoop* loop) {
  KelM2TuvObjects all;
  KelRawCollint sides;
  loop->MakeLVE(all, sides);
  std::vector<int> uses(static_cast<size_t>(all.Size()), 0);
  for (int k = 1; k <= splitter.GetNbSolutions(); ++k) {
    KelM2TuvObjects vedges;
    if (!splitter.GetResult(k, vedges, false)) return false;
    for (int v = 1; v <= vedges.Size(); ++v) {
      const int position = all.Locate(vedges[v]);
      // Of six v-edges, circuits {1,2,3} and {4,5,6} pass. {1,2,3} and {3,4,5,6} fail here, when 3
      // reaches two uses. {1,2} and {4,5,6} fail in the last loop, where 3 has none.
      if (!position || ++uses[static_cast<size_t>(position - 1)] > 1) return false;
    }
  }
  for (int u : uses)
    if (u != 1) return false;
  return true;
}

}  // namespace

// Needs a loop certified by LOO_Eval_and_Set_Is_Certified_NONMAN. It answers 1 after the split and
// also when splitting is switched off, so 1 alone does not mean that new loops exist.
int KelM2TuvLoop::LOO_Process_NONMAN() {
  const bool methods = IsMethodLevel();
  if (methods) OutMethod1("::LOO_Process_NONMAN");
  if (_NMStatus != LOO_NM_STATUS_YES || !GetEngine()) {
    if (methods) OutMethod2("::LOO_Process_NONMAN : %s", _NMStatusText.ConvertToChar());
    return 0;
  }
  auto done = [&](int result) {
    FNM_VABT_Delete(_NMData);
    if (methods) OutMethod2("::LOO_Process_NONMAN : %s", _NMStatusText.ConvertToChar());
    return result;
  };
  if (KelM2TuvVars::KelM2TuvNONMANLoopSplit <= 0) return done(1);
  if (!_NMData) {
    if (methods) OutMethod2("::LOO_Process_NONMAN : %s", _NMStatusText.ConvertToChar());
    return 0;
  }
  if (!FNM_IsSplitNeeded(_NMData, this)) return done(0);

  KelM2TuvLoopSplitter splitter(_NMData, this);
  splitter.ComputeSolutions();
  if (splitter.IsDegenerated()) {
    Set_NM_STATUS(LOO_NM_STATUS_NOT, 0);
    return done(0);
  }
  // The partition is checked before the first loop is created, because creating loops moves MEDs
  // and a refusal halfway would leave this loop partly emptied.
  if (splitter.GetNbSolutions() < 2 || !IsPartition(splitter, this)) return done(0);
  for (int k = 1; k <= splitter.GetNbSolutions(); ++k) {
    KelM2TuvLoop* created = splitter.CreateLoopForSolution(k);
    if (!created) continue;
    // The new loops are marked as not non-manifold, so certification does not take them up unless
    // they are made candidates again.
    created->Set_NM_STATUS(LOO_NM_STATUS_NOT, 0);
    created->_isInternal = _isInternal;
    created->_SeamStatus = _SeamStatus;
  }
  return done(1);
}
