// Pairing the cut lists: equalising their numbers of pieces, fitting the indexes of one list
// to the other's and having one edge curve made for every pair.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "GevTkCompatCtx.h"
#include "KelConfusionPtOnSur.h"
#include "KelEdgeCurve.h"
#include "KelGeoFactory.h"
#include "KelGeoFactoryProtected.h"
#include "KelM2TuvCatalogKeys.h"
#include "KelM2TuvCellManager.h"
#include "KelM2TuvDebugSave.h"
#include "KelM2TuvEdge.h"
#include "KelM2TuvEngineServices.h"
#include "KelM2TuvInputError.h"
#include "KelM2TuvLengthGeomTool.h"
#include "KelM2TuvMergerNYI.h"
#include "KelM2TuvOperatorHold.h"
#include "KelM2TuvPCurveTexts.h"
#include "KelM2TuvThrowError.h"
#include "KelM2TuvVars.h"
#include "KelMathConstants.h"
#include "KelNullTrap.h"
#include "KelPCurve.h"
#include "KelProjectionCrvSur.h"
#include "KelSurface.h"
#include "KelXlatorDecodeTool.h"
#include "KelXlatorLengthGeomTool.h"
#include "KelXlatorSaveTuvCollector.h"
#include "KelXlatorTextBuilders.h"

namespace {

// Turns the lists of p-curves along one edge into a single list of edge curves. MergeAllLists
// first brings the lists to one size, dropping tiny pieces against the shortest list and, if that
// is not enough, cutting at one another's junctions; then it folds them together two at a time.
// Merge2Lists works out which piece of the second list faces piece i of the first, and
// MakeMergedOrSim, through TTM_Private, has the cell manager build the edge curve of the pair.
// Unequal sizes come back as an empty result, which MergeAllLists turns into an error. _closedLPCV
// must be settled beforehand, since it decides whether the pairing may begin inside the second
// list.
int FirstOri(const KelRawCollint& oris) { return oris.Size() > 0 ? oris[1] : 1; }

// An empty list means +1, and an index past the end falls back to the first orientation.
int OriAt(const KelRawCollint& oris, int i) {
  if (oris.Size() == 0) return 1;
  return i <= oris.Size() ? oris[i] : oris[1];
}

// Tells Merge2Lists which errors may pass through unchanged; other kinds are replaced there by an
// internal error.
bool IsModuleError(const KelError* error) {
  return error->IsAKindOf("KelM2TuvInputError") || error->IsAKindOf("KelM2TuvInternalError");
}

// Null for a null curve and for one that is not a p-curve, such as the edge curve of an earlier
// merge; TTM_Private chooses its way of building by this.
KelPCurve* AsPCurve(KelCurve* curve) {
  return curve && curve->IsATypeOf(KelPCurveTypeCode) ? static_cast<KelPCurve*>(curve) : nullptr;
}

// The edge's upper-cased name and key, which names its saves and log lines.
std::string EdgeNameAndKey(const KelM2TuvEdge* med) {
  std::string name = med->TraceNameChar();
  // The cast to unsigned char matters, as toupper is undefined for negative values other than EOF.
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // The key is printed unsigned, so an id of -1 would appear as 4294967295.
  return name + std::to_string(static_cast<uint32_t>(med->GetId()));
}

void AppendPoint(std::string& text, const KelMathPoint& p) {
  char buffer[128];
  std::snprintf(buffer, sizeof buffer, "(%g,%g,%g)", p.x, p.y, p.z);
  text += buffer;
}

}  // namespace

// Writes _outEdgeCurves and _outOris when they are set, replacing what they held. The lists in
// _T_pLPCV are shortened or cut in place, so they are not the same afterwards when their sizes
// differed.
void KelM2TuvMergerNYI::MergeAllLists() {
  const int N = _N_T_pLPCV;
  if (_traceLevel) {
    OutObjectLevel("::MergeAllLists\n");
    OutObjectLevel("::MergeAllLists : %s\n", _strLists.ConvertToChar());
  }
  if (N < 1) return;
  int minSize = -1;
  int iMin = -1;
  bool differ = false;
  for (int i = 0; i < N; ++i) {
    const int size = _T_pLPCV[i] ? _T_pLPCV[i]->Size() : 0;
    // Comparing with the running minimum before it is updated is enough to see a difference: sizes
    // 3, 3, 2 set the flag at the third list, sizes 2, 3, 2 at the second. A null list counts as
    // size 0.
    if (minSize >= 0 && size != minSize) differ = true;
    if (minSize < 0 || size < minSize) {
      minSize = size;
      iMin = i;
    }
  }
  if (differ) {
    // The thin loops of three edges or more keep their orientations per piece.
    const bool readOris = !_med || !IsThin() || ThinLoop1NbEdges() == 2;
    for (int i = 0; i < N; ++i) {
      if (i == iMin || !_T_pLPCV[i] || !_T_pLPCV[iMin]) continue;
      const int oMin = readOris && _T_oriLPCV ? FirstOri(_T_oriLPCV[iMin]) : 1;
      const int oi = readOris && _T_oriLPCV ? FirstOri(_T_oriLPCV[i]) : 1;
      int level = 0;
      // The shortest list may itself lose tiny pieces here, so a list adjusted earlier can be out
      // of step again. That is why the sizes are compared afresh below instead of trusting level.
      AdjustListPSize(minSize, *_T_pLPCV[iMin], oMin, *_T_pLPCV[i], oi, level);
    }
    // Breaks that one list holds and another lacks, a cut its search missed: each list takes
    // the union of the breaks.
    bool still = false;
    for (int i = 1; i < N; ++i)
      if (_T_pLPCV[i] && _T_pLPCV[0] && _T_pLPCV[i]->Size() != _T_pLPCV[0]->Size()) still = true;
    if (still) CutAtJunctionsOfOthers();
  }

  KelListPtrKelEdgeCurve accumulator;
  KelRawCollint accumulatorOris;
  KelRawCollint noOris;
  // The lists are folded from the left: with three lists, the first pass merges lists 0 and 1, and
  // the second merges the resulting edge curves with list 2.
  for (int k = 1; k < N; ++k) {
    KelListPtrKelCurve sideA;
    KelRawCollint orisA;
    if (k == 1) {
      // An empty first list ends the merge quietly with empty outputs; without this exit the empty
      // result would be thrown as an error below.
      if (_T_pLPCV[0] && _T_pLPCV[0]->Size() == 0) {
        accumulator.RemoveAll();
        accumulatorOris.RemoveAll();
        break;
      }
      if (_T_pLPCV[0])
        for (int i = 1; i <= _T_pLPCV[0]->Size(); ++i) sideA.Append((*_T_pLPCV[0])[i]);
      if (_T_oriLPCV) orisA = _T_oriLPCV[0];
    } else {
      // The accumulated curves are copied out before the accumulator is cleared for the next
      // result. orisA stays empty in these passes, so FirstOri gives +1 for them.
      for (int i = 1; i <= accumulator.Size(); ++i) sideA.Append(accumulator[i]);
    }
    KelListPtrKelCurve sideB;
    if (_T_pLPCV[k])
      for (int i = 1; i <= _T_pLPCV[k]->Size(); ++i) sideB.Append((*_T_pLPCV[k])[i]);
    KelRawCollint orisB = _T_oriLPCV ? _T_oriLPCV[k] : noOris;
    accumulator.RemoveAll();
    accumulatorOris.RemoveAll();
    Merge2Lists(sideA, orisA, sideB, orisB, accumulator, accumulatorOris, 0);
    // Merge2Lists returns without a result when the sizes differ, so this is where a failed
    // adjustment becomes an error.
    if (accumulator.Size() == 0) {
      if (_errTrace) ErrObjectLevel("::MergeAllLists : error : empty result : Throw\n");
      KelM2TuvThrowError_InternalErrorMiscError("KelM2TuvMergerNYI::MergeAllLists : empty result");
    }
  }
  if (_outEdgeCurves) {
    _outEdgeCurves->RemoveAll();
    _outEdgeCurves->Append(accumulator);
  }
  if (_outOris) *_outOris = accumulatorOris;
}

// Shortens L1 and L2 in place until their sizes agree, in steps that get rougher. oWarningLevel
// tells how far it had to go: 0 when dropping pieces below the resolution brought both to minSize,
// 1 when the pairwise comparison settled it, 20 when the shortest pieces were dropped by length,
// 999 when the sizes still differ.
void KelM2TuvMergerNYI::AdjustListPSize(int minSize, KelListPtrKelPCurve& L1, int o1, KelListPtrKelPCurve& L2,
                                        int o2, int& oWarningLevel) {
  oWarningLevel = 999;
  if (_traceLevel)
    OutObjectLevel("::AdjustListPSize : L1 %d pc o %d / L2 %d pc o %d\n", L1.Size(), o1, L2.Size(), o2);
  KEL_NULLTRAP(_factory);
  const double res = _factory->GetResolution();
  KelRawColldouble lengths1, lengths2;
  int count1 = 0, count2 = 0;
  GetLengthAndRemoveSmallEdges(res, L1, lengths1, count1);
  GetLengthAndRemoveSmallEdges(res, L2, lengths2, count2);
  // Equal sizes other than minSize do not stop here; the comparison below then ends at once and
  // the level becomes 1.
  if (L1.Size() == L2.Size() && L1.Size() == minSize) {
    oWarningLevel = 0;
    return;
  }
  int target = std::min({minSize, L1.Size(), L2.Size()});
  RemoveSmallRelativePcurve(L1, o1, lengths1, L2, o2, lengths2, 0.1);
  if (_traceLevel)
    OutObjectLevel("::AdjustListPSize : bilan partiel : sz1 %d : sz2 %d\n", L1.Size(), L2.Size());
  if (L1.Size() == L2.Size()) {
    oWarningLevel = 1;
    return;
  }
  if (KelM2TuvVars::KelM2TuvAdjustPListeSize) {
    target = std::min({target, L1.Size(), L2.Size()});
    struct Side {
      KelListPtrKelPCurve* list;
      KelRawColldouble* lengths;
    } sides[2] = {{&L1, &lengths1}, {&L2, &lengths2}};
    for (Side& side : sides) {
      KelListPtrKelPCurve& L = *side.list;
      KelRawColldouble& lengths = *side.lengths;
      if (L.Size() <= target) continue;
      std::vector<double> sorted;
      for (int i = 1; i <= lengths.Size(); ++i) sorted.push_back(lengths[i]);
      std::sort(sorted.begin(), sorted.end());
      // To drop m pieces, the threshold is the m-th smallest length. For lengths 5, 0.1, 7, 0.2
      // and a target of 2, m is 2, the sorted list is 0.1, 0.2, 5, 7 and the threshold is 0.2.
      const double thr = sorted[static_cast<size_t>(L.Size() - target - 1)];
      // If reaching the target would cost a piece longer than 10 times _tolCVIN, the list keeps
      // its size and the mismatch is reported.
      if (thr > 10.0 * _tolCVIN) continue;
      int i1 = 1;
      int i2 = L.Size();
      // The search closes in from both ends. With 5, 0.1, 7, 0.2 and threshold 0.2, the last piece
      // goes first; then 5 and 7 both exceed the threshold and both indexes step inwards; they
      // meet at 0.1, which is removed, and the target of 2 is reached.
      while (L.Size() > target && i1 <= i2) {
        i2 = std::min(i2, L.Size());
        if (i1 > i2) break;
        const double a = lengths[i1];
        const double b = lengths[i2];
        if (b >= a && a <= thr) {
          RemovePcrvAndLength(i1, L, lengths);
          // The next piece has moved into i1, so i1 stays, while the shift brings the right-hand
          // piece down by one.
          --i2;
        } else if (a >= b && b <= thr) {
          RemovePcrvAndLength(i2, L, lengths);
          --i2;
        } else {
          if (a > thr) ++i1;
          if (b > thr) --i2;
        }
      }
    }
  }
  if (L1.Size() == L2.Size()) {
    oWarningLevel = 20;
  } else {
    if (_errTrace)
      ErrObjectLevel("::AdjustListPSize : size_difference_B : sz1 %d : sz2 %d\n", L1.Size(), L2.Size());
    oWarningLevel = 999;
  }
  if (_traceLevel)
    OutObjectLevel("::AdjustListPSize : bilan : sz1 %d : sz2 %d : oWarningLevel %d\n", L1.Size(), L2.Size(),
                   oWarningLevel);
}

// Leaves lengths parallel to list, one estimated length per remaining p-curve, which the later
// removals rely on. Pieces no longer than the resolution are taken out of the list.
void KelM2TuvMergerNYI::GetLengthAndRemoveSmallEdges(double resolution, KelListPtrKelPCurve& list,
                                                     KelRawColldouble& lengths, int& count) {
  lengths.RemoveAll();
  int i = 1;
  while (i <= list.Size()) {
    short estimated = 1;
    const double length = KelM2TuvLengthGeomTool::GetEstimatedLength(list[i], resolution, estimated);
    if (length <= resolution) {
      if (_traceLevel)
        OutObjectLevel("GetLengthAndRemoveSmallEdges : suppression pc[%d] : L %f < resolution %f\n", i, length,
                       resolution);
      list.RemovePosition(i);
      // The index is not advanced, because the next p-curve now has this position.
      continue;
    }
    lengths.Append(length);
    ++i;
  }
  count = list.Size();
  if (lengths.Size() != list.Size())
    KelM2TuvThrowError_InternalErrorMiscError("KelM2TuvMergerNYI::GetLengthAndRemoveSmallEdges : lengths");
}

// Walks both lists side by side and drops a piece shorter than _tolCVIN when it has no partner of
// similar length and its list is the longer one. It stops as soon as the sizes agree, so no more
// pieces go than needed.
void KelM2TuvMergerNYI::RemoveSmallRelativePcurve(KelListPtrKelPCurve& L1, int o1, KelRawColldouble& len1,
                                                  KelListPtrKelPCurve& L2, int o2, KelRawColldouble& len2,
                                                  double tolRel) {
  const bool up = o1 == o2;
  int i = 1;
  // Lists of opposite orientation meet end to start, so the second is then walked backwards from
  // its last piece.
  int j = up ? 1 : L2.Size();
  while (i <= L1.Size()) {
    if (L1.Size() == L2.Size() || j < 1 || j > L2.Size()) break;
    const double l1 = KelXlatorLengthGeomTool::GetCurveLength(L1[i]);
    const double l2 = KelXlatorLengthGeomTool::GetCurveLength(L2[j]);
    // These lengths replace the estimates, so the threshold search in AdjustListPSize uses them
    // for the pieces visited here.
    len1.Set(i, l1);
    len2.Set(j, l2);
    // The deviation is relative to the first length: 10 against 9.5 gives 0.05, a pair at tolRel
    // 0.1, while 0.001 against 10 gives -9999 and marks the first piece as the short one. A zero
    // first length gives -1 instead of a division by zero.
    const double dev = l1 > 0 ? 1.0 - l2 / l1 : -1.0;
    if (_traceLevel)
      OutObjectLevel("::RemoveSmallRelativePcurve : LPCV1[%d] = %f LPCV2[%d] = %f deviation relative = %f\n", i, l1,
                     j, l2, dev);
    if (std::fabs(dev) <= tolRel) {
      ++i;
      j += up ? 1 : -1;
    } else if (dev < 0 && L1.Size() > L2.Size() && l1 < _tolCVIN) {
      if (_traceLevel) OutObjectLevel("::RemoveSmallRelativePcurve : list1 : removed pc[%d] L %f\n", i, l1);
      // Neither index moves, so the next piece of the first list is held against the same piece of
      // the second.
      RemovePcrvAndLength(i, L1, len1);
    } else if (dev > 0 && L2.Size() > L1.Size() && l2 < _tolCVIN) {
      if (_traceLevel) OutObjectLevel("::RemoveSmallRelativePcurve : list2 : removed pc[%d] L %f\n", j, l2);
      RemovePcrvAndLength(j, L2, len2);
      // Going down, the next candidate is the one before the removed piece; going up, it has
      // already moved into j.
      if (!up) --j;
    } else {
      ++i;
      j += up ? 1 : -1;
    }
  }
}

// The p-curve and its length are always removed as a pair, since the callers read both lists with
// the same index.
void KelM2TuvMergerNYI::RemovePcrvAndLength(int index, KelListPtrKelPCurve& list, KelRawColldouble& lengths) {
  if (index < 1 || index > list.Size() || index > lengths.Size())
    KelM2TuvThrowError_InternalErrorMiscError("KelM2TuvMergerNYI::RemovePcrvAndLength : index out of range");
  list.RemovePosition(index);
  lengths.RemovePosition(index);
}

// Null entries are skipped. In Merge2Lists the calls come before SaveDebugModel, so the curves are
// in the collector by then.
void KelM2TuvMergerNYI::AddCurveToSave(KelListPtrKelCurve& curves, const char* label) {
  KelXlatorSaveTuvCollector* collector = GetSaveCollector();
  for (int i = 1; i <= curves.Size(); ++i) {
    if (!curves[i]) continue;
    std::string text = std::string("KelM2TuvMergerNYI : AddCurveToSave ") + (label ? label : "");
    collector->Append(curves[i], text.c_str());
    if (_traceLevel)
      OutObjectLevel("KelM2TuvMergerNYI : AddKelCurveToSave  : %s : %d\n", label ? label : "", i);
  }
}

// Appends one edge curve and one orientation per pair to result and resultOris, which it does not
// clear. A pair that yields no edge curve ends the whole merge with an input error.
void KelM2TuvMergerNYI::Merge2Lists(KelListPtrKelCurve& L1, KelRawCollint O1, KelListPtrKelCurve& L2,
                                    KelRawCollint O2, KelListPtrKelEdgeCurve& result, KelRawCollint& resultOris,
                                    int severeCheck) {
  const int sz1 = L1.Size();
  const int sz2 = L2.Size();
  // Kept as members because TTM_Private prints them when an edge curve fails.
  _size1 = sz1;
  _size2 = sz2;
  if (_traceLevel) {
    OutObjectLevel("::Merge2Lists\n");
    const KelListPtrKelCurve* lists[2] = {&L1, &L2};
    const KelRawCollint* oris[2] = {&O1, &O2};
    for (int l = 0; l < 2; ++l) {
      OutObjectLevel("::Merge2Lists : L%d : %d pc : ori %+d\n", l + 1, lists[l]->Size(), FirstOri(*oris[l]));
      for (int k = 1; k <= lists[l]->Size(); ++k) {
        KelUnicodeString line;
        AddStrGeometryOrPCurve(line, (*lists[l])[k], _med);
        OutStr("%s\n", line.ConvertToChar());
      }
    }
  }
  const char* saveSelection = KelM2TuvVars::KelM2TuvSAVEMRGL;
  if (saveSelection && *saveSelection && _med) {
    XlatorDecodeData data;
    Init_XlatorDecodeData(data);
    Set_XlatorDecodeData_StrType(data, _med->TraceNameChar());
    const int answer = KelXlatorDecodeTool::CStrFind_K(saveSelection, static_cast<int>(static_cast<uint32_t>(_med->GetId())), data);
    if (answer >= 1 || answer == XLATORDECODEALL) {
      AddCurveToSave(L1, "L1");
      AddCurveToSave(L2, "L2");
      char suffix[64];
      std::snprintf(suffix, sizeof suffix, "_Merge2Lists_%dpc", sz1);
      SaveDebugModel((EdgeNameAndKey(_med) + suffix).c_str());
    }
  }
  // No error is thrown here: result stays empty, and MergeAllLists decides what that means.
  if (sz1 != sz2) {
    if (_errTrace) ErrObjectLevel("::Merge2Lists : error : size_difference_C : sz1 %d : sz2 %d\n", sz1, sz2);
    if (GetModelSavedFlag()) {
      AddCurveToSave(L1, "Curves");
      AddCurveToSave(L2, "Curves");
      SaveDebugModel("Curves");
    }
    return;
  }

  // On a thin loop of three edges or more the pieces correspond by position, so piece i meets
  // piece i, each with its own orientation. Otherwise the first orientation stands for the whole
  // list.
  const bool perPiece = _med && IsThin() && ThinLoop1NbEdges() >= 3;
  const int n = sz1;
  int sta = 1;
  int found = 0;
  int flagB = 0;
  // An error raised inside comes back as a pointer, so that it can be sorted below before it goes
  // further.
  KelError* error = GevTkCompatCtx([&] {
    for (int i = 1; i <= n; ++i) {
      int o1 = FirstOri(O1);
      int o2 = FirstOri(O2);
      bool same = o1 * o2 > 0;
      int j;
      if (perPiece) {
        o1 = OriAt(O1, i);
        o2 = OriAt(O2, i);
        same = true;
        j = i;
      } else {
        // With four pieces and opposite orientations, i = 1, 2, 3, 4 meets j = 4, 3, 2, 1.
        j = o1 * o2 >= 1 ? i : n - i + 1;
      }
      if (_closedLPCV == 1) {
        // Closed lists may start at different junctions. The piece facing L1[1] is looked up once,
        // and sta, found and flagB are declared outside the loop so that the later pieces keep to
        // that choice.
        if (i == 1) {
          found = GetIndexOfMatchingCurveInList(L1, o1, L2, O2);
          sta = found >= 1 ? found : 1;
          // Without an exact match the nearest piece is used only if KelM2TuvPCMBEST is on and its
          // index is at least 2; otherwise the pairing starts at 1.
          if (_exactMatch == 0) {
            if (found >= 2 && KelM2TuvVars::KelM2TuvPCMBEST) {
              if (_traceLevel)
                OutObjectLevel("::GetIndexOfMatchingCurveInList : modeKelM2TuvPCMBEST=%d : returned_index "
                               "correction : %2d -> %2d\n",
                               KelM2TuvVars::KelM2TuvPCMBEST, 1, found);
              sta = found;
            } else {
              if (found < 2 && _errTrace) ErrObjectLevel("::GetIndexOfMatchingCurveInList : error : return %d\n", 1);
              sta = 1;
            }
          }
        }
        const int type = KelM2TuvVars::KelM2TuvMRGLTYPE;
        // Both run backwards through the second list and wrap round; jA begins at sta, jB at n + 1
        // - sta. For n = 4 and sta = 3, jA gives 3, 2, 1, 4 and jB gives 2, 1, 4, 3.
        const int jA = n - ((n - sta - 1 + i) % n);
        const int jB = n - ((sta + i - 2) % n);
        if (same) {
          // Same direction: count upwards from sta and wrap, so n = 4 and sta = 3 give 3, 4, 1, 2.
          j = ((sta - 1) + (i - 1)) % n + 1;
        } else if (sta == n) {
          if (type == 0)
            j = n - ((sta + i - 1) % n);
          else if (type == 1)
            j = jA;
        } else if (type == 0) {
          if (sta == 1) {
            // With n = 4, jB is 4 at the first piece. If found is 1, the flag is set and jA gives
            // 1, 4, 3, 2; if found is 4 but sta was put back to 1 for want of an exact match, jB
            // gives 4, 3, 2, 1. The flag is decided at the first piece because jB changes with i
            // while found does not.
            if (i == 1 && jB != found) flagB = 1;
            j = flagB == 1 ? jA : jB;
          } else {
            j = jA;
          }
        } else if (type == 1) {
          j = jA;
        }
        if (i == 1 && (_traceLevel || _errTrace)) {
          _strFitIndices = sta == n ? "sta_EQU_sz1" : "sta_NEQ_sz1";
          _strFitIndices.AppendPrintf(" : sta %d siz1 %d : i %d : j_old %d j_new %d : j%d", sta, n, i, jA, jB, j);
        }
        if (_traceLevel)
          OutObjectLevel("::Merge2Lists_FITINDICES : sta %d siz1 %d : i %d : j_old %d j_new %d : j%d\n", sta, n, i,
                         jA, jB, j);
      }
      if (j < 1 || j > n) {
        if (_errTrace) ErrObjectLevel("::Merge2Lists : error : j = %d out of [1..%d]\n", j, n);
        KelM2TuvThrowError_InternalErrorMiscError("KelM2TuvMergerNYI::Merge2Lists : fitted index out of range");
      }
      KelCurve* c1 = L1[i];
      // A null piece of the first list is passed over, which leaves result shorter than n.
      if (!c1) continue;
      int ori = 1;
      KelEdgeCurve* ec = MakeMergedOrSim(c1, o1, L2[j], o2, ori, severeCheck, i, j);
      // The message carries the two ends of the first curve, for example (0,0,0) (1,0,0). The
      // error is thrown inside the guarded block, comes back as error and is rethrown unchanged as
      // a module error.
      if (!ec) {
        KelMathPoint start, end;
        c1->GetStartPoint(start);
        c1->GetEndPoint(end);
        std::string text;
        AppendPoint(text, start);
        text += " ";
        AppendPoint(text, end);
        auto* inputError = new KelM2TuvInputError(KelM2TuvKeyInvalidEdgeConfiguration415, KelM2TuvCatalogError);
        inputError->SetMessageParameter(text.c_str());
        KelM2TuvThrowError(inputError, "KelM2TuvMergerNYI::Merge2Lists : no edge curve", nullptr);
      }
      result.Append(ec);
      // ori is the direction of c1 in the edge curve; multiplied by o1 it becomes that of the edge
      // curve along the list, so -1 and -1 give +1.
      resultOris.Append(ori * o1);
    }
  });
  if (error) {
    if (IsModuleError(error)) {
      if (_errTrace) ErrObjectLevel("::Merge2Lists : KelMergedCurve_creation_failed_M2Tuv : KelRethrow\n");
      throw error;
    }
    if (_errTrace)
      ErrObjectLevel("::Merge2Lists : KelMergedCurve_creation_failed_other : Throw M2TuvInternalErrorMiscError\n");
    // The foreign error is let go before the throw, since control does not come back here
    // afterwards.
    error->Release();
    KelM2TuvThrowError_InternalErrorMiscError("KelM2TuvMergerNYI::Merge2Lists : host error");
  }
  if (_traceLevel || _errTrace)
    ErrObjectLevel("::%s : %d : %s : %s\n", _nRattrap ? "Merge2Lists_Nrattrap" : "Merge2Lists_NO_rattrap",
                   _nRattrap, _strLists.ConvertToChar(), _strFitIndices.ConvertToChar());
}

// Finds the piece of L2 whose ends lie on those of L1[1]; the rest of L1 is not looked at. The
// first piece with both ends within _tolPTIN is returned and _exactMatch is set to 1. Failing
// that, the piece with the smallest sum of end distances is returned and _exactMatch stays 0, so
// callers must read it along with the index. An empty L2 gives 0.
int KelM2TuvMergerNYI::GetIndexOfMatchingCurveInList(KelListPtrKelCurve& L1, int o1, KelListPtrKelCurve& L2,
                                                     const KelRawCollint& O2) {
  _exactMatch = 0;
  const int n = L2.Size();
  if (L1.Size() < 1 || !L1[1]) return 1;
  KelMathPoint Sa, Ea;
  L1[1]->GetStartPoint(Sa);
  L1[1]->GetEndPoint(Ea);
  int found = 0;
  double best = KelMathInfinite;
  double dAMin = 0.0, dBMin = 0.0;
  for (int k = 1; k <= n; ++k) {
    KelCurve* curve = L2[k];
    KEL_NULLTRAP(curve);
    KelMathPoint Sb, Eb;
    curve->GetStartPoint(Sb);
    curve->GetEndPoint(Eb);
    const int ok = k <= O2.Size() ? O2[k] : 1;
    const int o1o2 = ok * o1;
    double dA = 0.0, dB = 0.0;
    // Pieces running the same way are compared start to start and end to end, opposite ones start
    // to end.
    if (o1o2 > 0) {
      dA = Sa.DistanceTo(Sb);
      dB = Ea.DistanceTo(Eb);
    } else if (o1o2 < 0) {
      dA = Sa.DistanceTo(Eb);
      dB = Sb.DistanceTo(Ea);
    }
    // Both ends have to agree, because a neighbour in the chain shares one end with the right
    // piece.
    if (dA <= _tolPTIN && dB <= _tolPTIN) {
      _exactMatch = 1;
      if (_traceLevel)
        OutObjectLevel("::GetIndexOfMatchingCurveInList : i1/N2 %2d/%2d : EXTRCONF_tolGIOMCIL_OK_FIN : return %d\n",
                       k, n, k);
      return k;
    }
    // Distances 0.5 and 0.2 sum to 0.7 and lose to 0.1 and 0.4 with 0.5; on equal sums the earlier
    // piece stays.
    if (dA + dB < best) {
      best = dA + dB;
      found = k;
      dAMin = dA;
      dBMin = dB;
    }
    if (_errTrace) {
      if (k == 1) ErrObjectLevel("::GIOMCIL : tolGIOMCIL %f : o1o2 = %+d = %+d.%+d\n", _tolPTIN, o1o2, o1, ok);
      KelUnicodeString line;
      line.AppendPrintf("::GIOMCIL : i1/i2 %2d/%2d : EXTRCONF_tolGIOMCIL_KO_TRY", 1, k);
      AddStrGeometryOrPCurve(line, L1[1], _med, " : pc1 ");
      AddStrGeometryOrPCurve(line, curve, _med, " : pc2 ");
      if (o1o2 >= 0)
        line.AppendPrintf(" : __dist__ : (dS1S2 %f && dE1E2 %f && o1o2 %+d > 0)\n", dA, dB, o1o2);
      else
        line.AppendPrintf(" : __dist__ : (dS1E2 %f && dS2E1 %f && o1o2 %+d < 0)\n", dA, dB, o1o2);
      ErrStr(line);
    }
  }
  if (_traceLevel) {
    OutObjectLevel("::GetIndexOfMatchingCurveInList : i1/N2 %2d/%2d : EXTRCONF_tolGIOMCIL_KO_FIN\n", 1, n);
    if (found >= 2)
      OutObjectLevel("::GetIndexOfMatchingCurveInList : __bestindex__ %2d : dAMin %f : dBMin %f : SommeDistMin %f\n",
                     found, dAMin, dBMin, best);
  }
  return found;
}

// The usual way is TTM_Private alone. With KelM2Tuvkillfate on and both p-curves on one surface,
// the result is tested with UVConfusionTest, and if the two coincide there, it is replaced by a
// curve made from c1 alone.
KelEdgeCurve* KelM2TuvMergerNYI::MakeMergedOrSim(KelCurve* c1, int o1, KelCurve* c2, int o2, int& oOri,
                                                 int severeCheck, int i, int j) {
  KelPCurve* p1 = AsPCurve(c1);
  KelPCurve* p2 = AsPCurve(c2);
  if (KelM2TuvVars::KelM2Tuvkillfate == 0 || !p1 || !p2 || !p1->GetSurface() ||
      p1->GetSurface() != p2->GetSurface())
    return TTM_Private(c1, o1, c2, o2, oOri, severeCheck, i, j);
  KelEdgeCurve* ec = TTM_Private(p1, o1, p2, o2, oOri, severeCheck, i, j);
  if (!UVConfusionTest(ec, p1, p2, _factory, _softConf)) return ec;

  const char* logName = KelM2TuvVars::TSU_LOG_NAME;
  if (_traceLevel && logName && *logName && _med) {
    std::string text = "__strTSU__" + EdgeNameAndKey(_med) + "__" + "__modeKelM2Tuvkillfate__UVconf_detecte";
    OutObjectLevel("%s : %s\n", logName, text.c_str());
  }
  if (!_factory) return nullptr;
  // The merged curve is taken out of the factory before its replacement is made, so the edge does
  // not end up with two curves.
  _factory->Remove(ec);
  KelM2TuvCellManager* manager =
      _cellManager ? _cellManager : (_engine ? KelM2TuvEngineServices::Get().GetCellManager(_engine) : nullptr);
  if (!manager) return nullptr;
  KelUnicodeString from;
  if (_traceLevel) StrObjectLevel(from, "::MakeMergedOrSim");
  return manager->S1_CreateKelSimCurve(KelGeoFactoryProtected::GetFactoryProtectedInterface(_factory), c1,
                                       _traceLevel ? from.ConvertToChar() : nullptr);
}

// Builds the edge curve of one pair in stages: the manager's normal creation, then a redraw if one
// p-curve strays, then a catch-up creation if there is still no curve. oOri receives the direction
// of c1 in the result.
KelEdgeCurve* KelM2TuvMergerNYI::TTM_Private(KelCurve* c1, int o1, KelCurve* c2, int o2, int& oOri, int severeCheck,
                                             int i, int j) {
  KelM2TuvCellManager* cm =
      _cellManager ? _cellManager : (_engine ? KelM2TuvEngineServices::Get().GetCellManager(_engine) : nullptr);
  KEL_NULLTRAP(cm);
  cm->SetCurrentMEdge(_med);
  // The engine, the manager or this merger can each switch the mode on.
  const bool useCIC = (_engine && KelM2TuvEngineServices::Get().Get_Transfo_CMCCIC_ENG(_engine) != 0) ||
                      cm->GetModeCIC() != 0 || _modeCIC != 0;
  if (_traceLevel) {
    OutStr("____________________________________________TTM%d\n", GetM2TuvObjectId());
    KelUnicodeString pair;
    cm->AddStrCurvesLengthsO1O2(pair, c1, o1, c2, o2, nullptr);
    OutMethod1("::TTM_Private : %s", pair.ConvertToChar());
  }
  KelEdgeCurve* ec = nullptr;
  KelPCurve* new1 = nullptr;
  KelPCurve* new2 = nullptr;
  KelPCurve* p1 = AsPCurve(c1);
  KelPCurve* p2 = AsPCurve(c2);
  KelError* error = GevTkCompatCtx([&] {
    // The CMC/CIC choice works on two p-curves; the edge curves of an earlier merge take the
    // host's edge curve of two curves.
    if (p1 && p2)
      ec = cm->M3_CreateKelEdgeCurve(_factory, _softConf, p1, o1, p2, o2, new1, new2);
    else
      ec = cm->M4_CreateKelEdgeCurve(_factory, _softConf, c1, c2);
  });
  if (error) {
    if (_errTrace)
      ErrObjectLevel("::TTM_Private : M3_CreateKelEdgeCurve : %s : catched error identifier = %d : Flush error\n",
                     error->GetMsgId(), error->GetId());
    // A failure here is not final: the error is dropped and the null curve leads to the catch-up
    // creation below.
    error->Release();
    ec = nullptr;
  }
  // New p-curves count only if neither of them is the curve that was passed in.
  const bool newPCurves = (new1 || new2) && new1 != c1 && new2 != c2;
  if (useCIC && newPCurves) {
    // c1 and c2 are this method's own pointers, so the caller's lists keep the old curves. From
    // here on orientation and lengths are asked of the new curves that the edge curve was made
    // with.
    if (new1) c1 = new1;
    if (new2) c2 = new2;
  }
  if (_traceLevel) {
    KelUnicodeString line(useCIC ? " : CMCCIC : created_KelEdgeCurve " : " : created_KelEdgeCurve ");
    if (!new1 && !new2)
      line.Append(" : NULL_new_KelPCurves");
    else if (!newPCurves)
      line.Append(" : SAME_new_KelPCurves");
    else {
      line.Append(" : new_KelPCurves");
      AddStrGeometryOrPCurve(line, new1, _med, " ");
      AddStrGeometryOrPCurve(line, new2, _med, " ");
    }
    OutStr("%s\n", line.ConvertToChar());
  }
  // DrawAgainStrayPCurve takes c1 and c2 by reference and may swap one of them together with ec. A
  // null ec comes back null.
  if (!(useCIC && newPCurves)) ec = DrawAgainStrayPCurve(cm, ec, c1, o1, c2, o2);
  bool isOk = true;
  if (!ec) {
    isOk = false;
    // Counts the catch-ups; Merge2Lists prints the total after its loop.
    ++_nRattrap;
    if (_errTrace) {
      KelUnicodeString second;
      cm->AddStrCurvesLengths(second, c1, c2, nullptr);
      KelUnicodeString line;
      line.AppendPrintf("::TTM_Private : KelMergedCurve_creation_failed_%s_NLC%d_IC_%d_%d_MC_%d_%d_%s : %s",
                        _med ? "MED" : "NO_MED", _N_T_pLPCV, _initialSize1, _initialSize2, _size1, _size2, "EC_NULL",
                        second.ConvertToChar());
      if (_med && _med->GetNbIncidentLoop() > 0) {
        line.Append(" : ");
        line.Append(_med->GetStrIncidentMFA(1, nullptr));
      }
      ErrObjectLevel("%s\n", line.ConvertToChar());
      if (_med && _med->GetNbIncidentLoop() > 0)
        OutStr("%s\n", _med->GetStrIncidentMFA(3, nullptr).ConvertToChar());
      if (_traceLevel)
        ErrObjectLevel("::TTM_Private : rattrap_M1_CreateKelEdgeCurve : i %d j %d : %s\n", i, j,
                       second.ConvertToChar());
    }
    ec = cm->M1_CreateKelEdgeCurve(c1, o1, c2, o2);
    KEL_NULLTRAP(ec);
    const int r1 = ec->GetRelativeOrientation(c1);
    const int r2 = ec->GetRelativeOrientation(c2);
    if (_traceLevel)
      OutObjectLevel("::TTM_Private : relative_orientation_1 %+d : relative_orientation_2 : %+d\n", r1, r2);
    // A catch-up curve that pairs the ends the other way round would double the edge back.
    if (o1 * o2 != r1 * r2) {
      // The refused curve is removed first, since after the throw nothing here could reach it.
      if (ec->GetContainer()) ec->GetContainer()->Remove(ec);
      if (_traceLevel) OutObjectLevel("::TTM_Private : error_in_relative_orientation : relative product %d\n", r1 * r2);
      auto* inputError = new KelM2TuvInputError(KelM2TuvKeyZEdge400, KelM2TuvCatalogError);
      KelM2TuvThrowError(inputError, "KelM2TuvMergerNYI::TTM_Private : relative orientation", nullptr);
    }
  }
  oOri = ec->GetRelativeOrientation(c1);
  if (_traceLevel) OutObjectLevel("::TTM_Private : oOri = relative_orientation_1 %+d\n", oOri);
  // MergeAllLists passes 0 for severeCheck, so in its merges the lengths are measured for catch-up
  // curves alone.
  const bool forceAnalyse = !isOk || severeCheck;
  // The verdict goes to the traces; the edge curve is returned either way.
  const int analysed = AnalyseKelEdgeCurve(c1, c2, ec, _tolCVIN, forceAnalyse);
  if (_traceLevel) {
    OutObjectLevel("::TTM_Private : EC %s : is_ok_CreateEdgeCurve %d : iSevereCheckNeeded %d\n", "", isOk ? 1 : 0,
                   severeCheck);
    OutObjectLevel("::TTM_Private : EC %s : => forceAnalyse %d\n", "", forceAnalyse ? 1 : 0);
    OutObjectLevel("::TTM_Private : EC %s : %s\n", "", analysed ? "AnalyseKelEdgeCurve_OK" : "AnalyseKelEdgeCurve_KO");
  }
  if (!analysed && _errTrace) {
    KelUnicodeString second;
    cm->AddStrCurvesLengths(second, c1, c2, nullptr);
    ErrObjectLevel("::TTM_Private : KelMergedCurve_rattrap_failed_NLC%d_IC%d%d_MC%d%d_%s : %s\n", _N_T_pLPCV,
                   _initialSize1, _initialSize2, _size1, _size2, "EC!=NULL", second.ConvertToChar());
  } else if (analysed && _traceLevel) {
    KelUnicodeString line("::TTM_Private : create_EC ");
    AddStrGeometryOrPCurve(line, ec, _med);
    AddStrGeometryOrPCurve(line, c1, _med, " : pc1 ");
    AddStrGeometryOrPCurve(line, c2, _med, " : pc2 ");
    OutObjectLevel("%s\n", line.ConvertToChar());
  }
  if (_traceLevel) {
    KelUnicodeString line;
    AddStrGeometryOrPCurve(line, ec, _med);
    OutMethod2("::TTM_Private : returned KelEdgeCurve %s", line.ConvertToChar());
  }
  return ec;
}

namespace {

// The p-curve drawn on the guide's surface along the curve, with the largest distance of the
// curve's points to it; none when the projection fails.
struct DrawnPCurve {
  // A drawn p-curve is in the factory, and whoever asked for it has to remove it if it is not
  // used. distance has a meaning only when pcurve is set.
  KelPCurve* pcurve = nullptr;
  double distance = 0;
};

DrawnPCurve DrawAlong(KelGeoFactory* factory, KelSoftwareConfiguration* configuration, KelCurve* curve,
                      KelPCurve* guide, bool sameSense) {
  DrawnPCurve drawn;
  // The hold keeps the projection operator for the length of this function, including the early
  // return.
  KelM2TuvOperatorHold<KelProjectionCrvSur> projection(
      KelCreateProjection(factory, configuration, curve, guide, sameSense));
  if (!projection) return drawn;
  if (KelError* error = GevTkCompatCtx([&] {
        // A nonzero return leaves drawn empty, which the caller reads as no projection.
        if (projection->Run() != 0) return;
        drawn.pcurve = projection->GetResult();
        drawn.distance = projection->GetDistance();
      })) {
    error->Release();
    // The error may have come after pcurve was filled, so the half-filled answer is reset.
    drawn = DrawnPCurve();
  }
  return drawn;
}

}  // namespace

// No tolerance the result may carry covers two p-curves of an edge farther apart than the
// confusion distance. Often one of them alone strays from where the faces meet: the image of
// the other lies on both surfaces, within the confusion distance of the stray one's surface.
// That one is kept and the stray one drawn again on its surface through the projections of
// the kept one's points, keeping its own limits, direction and ends, so that its loop holds
// it as it held the stray one; the pair's edge curve is made again of the two. Nothing
// changes when neither image lies that near the other surface or when the new pair is not
// nearer than the confusion distance: the edge is then refused as before.
KelEdgeCurve* KelM2TuvMergerNYI::DrawAgainStrayPCurve(KelM2TuvCellManager* cm, KelEdgeCurve* ec, KelCurve*& c1, int o1,
                                                      KelCurve*& c2, int o2) {
  KelPCurve* p1 = AsPCurve(c1);
  KelPCurve* p2 = AsPCurve(c2);
  // Two distinct surfaces are needed: on a shared one there is no second surface to draw the other
  // curve on.
  if (!ec || !p1 || !p2 || !_factory || !p1->GetSurface() || p1->GetSurface() == p2->GetSurface()) return ec;
  if (!(ec->GetMaxGap() > _tolCVIN)) return ec;
  // The two run the same way along the edge when their orientations in it agree.
  const bool sameSense = o1 == o2;
  // onFirst is the second p-curve drawn on the first one's surface and would replace p1; onSecond
  // is the reverse and would replace p2.
  DrawnPCurve onFirst = DrawAlong(_factory, _softConf, p2, p1, sameSense);
  DrawnPCurve onSecond = DrawAlong(_factory, _softConf, p1, p2, sameSense);
  // The smaller distance decides: 0.002 for onFirst against 0.03 for onSecond keeps the second
  // p-curve and redraws the first. On a tie the second is kept as well.
  const bool secondKept = onFirst.pcurve && (!onSecond.pcurve || onFirst.distance <= onSecond.distance);
  DrawnPCurve& kept = secondKept ? onFirst : onSecond;
  DrawnPCurve& other = secondKept ? onSecond : onFirst;
  // Both projections were made in the factory, so the one not chosen is removed at once.
  if (other.pcurve) _factory->Remove(other.pcurve);
  if (!kept.pcurve) return ec;
  KelEdgeCurve* drawn = nullptr;
  if (kept.distance <= _tolCVIN) {
    // The redrawn curve takes the place of the one it stands for, so the order of first and second
    // is unchanged for the edge curve.
    KelCurve* first = secondKept ? static_cast<KelCurve*>(kept.pcurve) : c1;
    KelCurve* second = secondKept ? c2 : static_cast<KelCurve*>(kept.pcurve);
    if (KelError* error = GevTkCompatCtx([&] { drawn = cm->M4_CreateKelEdgeCurve(_factory, _softConf, first, second); }))
      error->Release();
  }
  if (_traceLevel)
    OutObjectLevel("::DrawAgainStrayPCurve : gap %f : p-curve %d drawn along the other, %f off it : new gap %f\n",
                   ec->GetMaxGap(), secondKept ? 1 : 2, kept.distance, drawn ? drawn->GetMaxGap() : -1.0);
  // With _tolCVIN 0.01 and an old gap of 0.05, a new gap of 0.004 is accepted and one of 0.02 is
  // not. On refusal the new edge curve is removed before the p-curve it was built on, and ec, c1
  // and c2 stay as they came.
  if (!drawn || drawn->GetMaxGap() > _tolCVIN || drawn->GetMaxGap() >= ec->GetMaxGap()) {
    if (drawn) _factory->Remove(drawn);
    _factory->Remove(kept.pcurve);
    return ec;
  }
  // The old edge curve goes only after its replacement has passed, so the caller gets a usable
  // curve in either case.
  _factory->Remove(ec);
  (secondKept ? c1 : c2) = kept.pcurve;
  return drawn;
}

// Samples one place of the edge: a parameter of p1 is carried over to p2 through the edge curve,
// and the two surface points are compared at the factory's resolution. Different surfaces answer
// false, as their parameters have no common meaning.
bool KelM2TuvMergerNYI::UVConfusionTest(KelEdgeCurve* edgeCurve, KelPCurve* p1, KelPCurve* p2, KelGeoFactory* factory,
                                        KelSoftwareConfiguration* configuration) {
  KEL_NULLTRAP(edgeCurve);
  KEL_NULLTRAP(p1);
  KEL_NULLTRAP(p2);
  KEL_NULLTRAP(factory);
  KelSurface* surface = p1->GetSurface();
  KEL_NULLTRAP(surface);
  if (surface != p2->GetSurface()) return false;
  const KelCrvLimits& limits = p1->GetLimits();
  // The sample lies inside the range, away from the ends, where the p-curves of an edge may meet
  // anyway. Limits 2 and 12 give 2 + 0.61 * 10 = 8.1.
  const KelCrvParam t1(limits.GetLow() + 0.61 * (limits.GetHigh() - limits.GetLow()));
  const int i1 = edgeCurve->Locate(p1);
  const int i2 = edgeCurve->Locate(p2);
  // A curve the edge curve does not carry cannot coincide through it.
  if (!i1 || !i2) return false;
  // The p-curves can have different ranges and directions, so t1 is first turned into the edge
  // curve's parameter and from there into that of p2.
  const KelCrvParam t2 = edgeCurve->ConvertToMember(edgeCurve->ConvertFromMember(i1, t1), i2);
  const KelSurParam uv1 = p1->EvalSurParam(t1);
  const KelSurParam uv2 = p2->EvalSurParam(t2);
  KelM2TuvOperatorHold<KelConfusionPtOnSur> confusion(
      KelCreateConfusion(factory, configuration, uv1, uv2, surface, factory->GetResolution(), 0));
  KEL_NULLTRAP(confusion.get());
  confusion->Run();
  return confusion->IsConfused();
}

// Returns 1 unmeasured unless force is set. Otherwise both curves must have the edge curve's
// length to within tolCV: with tolCV 0.001, lengths 10 and 10.0005 against 10.0002 pass, while an
// edge curve of length 6 gives 0. A gap above tolCV is traced but does not change the answer.
int KelM2TuvMergerNYI::AnalyseKelEdgeCurve(KelCurve* c1, KelCurve* c2, KelEdgeCurve* edgeCurve, double tolCV,
                                           bool force) {
  KEL_NULLTRAP(c1);
  KEL_NULLTRAP(c2);
  KEL_NULLTRAP(edgeCurve);
  if (!force) return 1;
  const double len1 = KelM2TuvLengthGeomTool::GetCurveLengthForTraces(c1);
  const double len2 = KelM2TuvLengthGeomTool::GetCurveLengthForTraces(c2);
  const double lenEC = KelM2TuvLengthGeomTool::GetCurveLengthForTraces(edgeCurve);
  if (edgeCurve->GetMaxGap() > tolCV && _traceLevel) {
    KelUnicodeString text;
    AddStrGeometryOrPCurve(text, edgeCurve, _med);
    OutObjectLevel("::AnalyseKelEdgeCurve : gap_too_large : iEdgeCurve : %s : gap %f : tolcv %f\n",
                   text.ConvertToChar(), edgeCurve->GetMaxGap(), tolCV);
  }
  if (std::fabs(len1 - lenEC) <= tolCV && std::fabs(len2 - lenEC) <= tolCV) return 1;
  if (_traceLevel && _errTrace) {
    ErrObjectLevel("::AnalyseKelEdgeCurve : lenpc1 %f : lenpc2 %f : lenmerged %f\n", len1, len2, lenEC);
    // A zero merged length prints ratios of 0 instead of dividing by it.
    ErrObjectLevel("::AnalyseKelEdgeCurve : KelMergedCurve_too_small : ratio1 %f : ratio2 %f\n",
                   lenEC > 0 ? len1 / lenEC : 0.0, lenEC > 0 ? len2 / lenEC : 0.0);
    const char* titles[3] = {"::AnalyseKelEdgeCurve : merged :", "::AnalyseKelEdgeCurve : pcurv1 :",
                             "::AnalyseKelEdgeCurve : pcurv2 :"};
    KelCurve* curves[3] = {edgeCurve, c1, c2};
    for (int k = 0; k < 3; ++k) {
      KelMathPoint start, end;
      curves[k]->GetStartPoint(start);
      curves[k]->GetEndPoint(end);
      KelUnicodeString line(titles[k]);
      AddStrPoint(start, line, " sta ");
      AddStrPoint(end, line, " end ");
      ErrObjectLevel("%s\n", line.ConvertToChar());
    }
  }
  return 0;
}
