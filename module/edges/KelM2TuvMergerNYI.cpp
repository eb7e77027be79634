/*
 * Cuts several lists of p-curves at points taken from one another, then merges them. Construction
 * copies the p-curve lists, which the object owns and frees, but keeps the caller's orientation
 * lists by pointer and updates them in place. RunPCM drives the work: it collects cutting points,
 * judges from the largest chord and angle whether the lengths need checking, cuts each list with
 * the points of the others, runs that check and finally merges. An error raised on the way is held
 * until the points are removed and the orientations restored, then thrown again.
 */
#include "KelM2TuvMergerNYI.h"

#include <cmath>
#include <string>
#include <vector>

#include "GevTkCompatCtx.h"
#include "KelCartesianPoint.h"
#include "KelGeoFactory.h"
#include "KelGevDiagnosis.h"
#include "KelM2TuvCatalogKeys.h"
#include "KelM2TuvDebugSave.h"
#include "KelM2TuvEdge.h"
#include "KelM2TuvInputError.h"
#include "KelM2TuvLengthGeomTool.h"
#include "KelM2TuvLoopServices.h"
#include "KelM2TuvPCurveTexts.h"
#include "KelM2TuvThrowError.h"
#include "KelM2TuvTraceLevel.h"
#include "KelM2TuvTracePrint.h"
#include "KelM2TuvVars.h"
#include "KelMathConstants.h"
#include "KelNullTrap.h"
#include "KelPCurve.h"
#include "KelPoint.h"
#include "KelXlatorSaveTuvCollector.h"
#include "KelXlatorTextBuilders.h"
#include "XlatorCreateBody.h"

namespace {

// The traces of the merger print from this trace level on.
constexpr int MergerTraceLevel = 4;
// Precisions a trace's 3D-point format may take; printf gives no more digits of a double.
constexpr int PointDecimalsMax = 17;

// The merger's 3D-point format for the switch value, built once per value; null while the
// toolkit's default applies (a value out of 1 .. PointDecimalsMax).
const char* MergerPointFormat(int decimals) {
  // Both statics outlive the call, so the returned pointer stays valid, but a later call with
  // another valid number of decimals rewrites the text behind it.
  static int builtFor = 0;
  static char format[64] = {0};
  if (decimals < 1 || decimals > PointDecimalsMax) return nullptr;
  if (builtFor != decimals) {
    // A doubled percent sign prints as one, so decimals 3 gives "(%.3f,%.3f,%.3f)". The longest
    // result, for 17, has 19 characters and fits the buffer easily.
    std::snprintf(format, sizeof format, "(%%.%df,%%.%df,%%.%df)", decimals, decimals, decimals);
    builtFor = decimals;
  }
  return format;
}

void AppendPCurves(KelListPtrKelGeometry& geometry, const KelListPtrKelPCurve& pcurves) {
  for (int i = 1; i <= pcurves.Size(); ++i)
    if (pcurves[i]) geometry.Append(pcurves[i]);
}

}  // namespace

// Takes the factory, the configuration and both tolerances from the engine's context. They are set
// before Init, and the engine must not be null.
KelM2TuvMergerNYI::KelM2TuvMergerNYI(KelM2TuvEngine* engine, int n, KelListPtrKelPCurve** lists, KelRawCollint* oris,
                                     KelListPtrKelEdgeCurve* outEdgeCurves, KelRawCollint* outOris,
                                     KelM2TuvEdge* med, KelM2TuvObject* callerObject,
                                     KelGevHashTableWithAssoc* pieceOrigins)
    : KelM2TuvObject(engine, KelM2TuvTypePCM) {
  KEL_NULLTRAP(engine);
  _engine = engine;
  const KelM2TuvTransferContext& context = GetContext();
  _factory = context.factory;
  _topData = context.topData;
  _softConf = context.SoftwareConfiguration();
  _tolPTIN = context.resolution;
  _tolCVIN = context.confusion;
  Init(n, lists, oris, outEdgeCurves, outOris, med, callerObject, pieceOrigins);
}

// Works without an engine: only the factory is given, and the tolerances, top data and
// configuration keep the values their members start with.
KelM2TuvMergerNYI::KelM2TuvMergerNYI(KelGeoFactory* factory, int n, KelListPtrKelPCurve** lists, KelRawCollint* oris,
                                     KelListPtrKelEdgeCurve* outEdgeCurves, KelRawCollint* outOris,
                                     KelM2TuvEdge* med, KelM2TuvObject* callerObject,
                                     KelGevHashTableWithAssoc* pieceOrigins)
    : KelM2TuvObject(nullptr, KelM2TuvTypePCM) {
  _factory = factory;
  Init(n, lists, oris, outEdgeCurves, outOris, med, callerObject, pieceOrigins);
}

// Shared by both constructors. The array oris is not copied, so when given it must hold at least n
// lists and outlive the merger. A negative n counts as no lists.
void KelM2TuvMergerNYI::Init(int n, KelListPtrKelPCurve** lists, KelRawCollint* oris,
                             KelListPtrKelEdgeCurve* outEdgeCurves, KelRawCollint* outOris, KelM2TuvEdge* med,
                             KelM2TuvObject* callerObject, KelGevHashTableWithAssoc* pieceOrigins) {
  const int level = GetTraceLevelAtCreation();
  // A level below MergerTraceLevel is stored as 0, so the rest of the class can test _traceLevel
  // as a plain yes or no: level 3 becomes 0, level 4 stays 4.
  _traceLevel = level >= MergerTraceLevel ? level : 0;
  _errTrace = IsErrTraceActiveAtCreation();
  _N_T_pLPCV = n > 0 ? n : 0;
  _T_oriLPCV = oris;
  _med = med;
  _callerObject = callerObject;
  _outEdgeCurves = outEdgeCurves;
  _outOris = outOris;
  _pieceOrigins = pieceOrigins;
  if (_N_T_pLPCV > 0) {
    _T_pLPCV = new KelListPtrKelPCurve*[_N_T_pLPCV];
    // The list is copied, so later cuts change the merger's copy and not the caller's list. A null
    // entry stays null and keeps its index, which is why the loops over the table test each slot.
    for (int i = 0; i < _N_T_pLPCV; ++i)
      _T_pLPCV[i] = lists && lists[i] ? new KelListPtrKelPCurve(*lists[i]) : nullptr;
  }
  // The sizes are recorded now because cutting can change the number of curves in the copies.
  if (_N_T_pLPCV >= 1 && _T_pLPCV[0]) _initialSize1 = _T_pLPCV[0]->Size();
  if (_N_T_pLPCV >= 2 && _T_pLPCV[1]) _initialSize2 = _T_pLPCV[1]->Size();
  // The summary serves traces only. Two lists of 3 and 2 curves whose first orientations are +1
  // and -1 give "L0.n3.o+1 : L1.n2.o-1 : ALLORIS +1-1"; a list without orientations shows +0.
  if (!_traceLevel && !_errTrace) return;
  KelUnicodeString firsts;
  for (int i = 0; i < _N_T_pLPCV; ++i) {
    if (!_T_pLPCV[i]) continue;
    const int first = _T_oriLPCV && _T_oriLPCV[i].Size() > 0 ? _T_oriLPCV[i][1] : 0;
    if (!_strLists.IsEmpty()) _strLists.Append(" : ");
    _strLists.AppendPrintf("L%d.n%d.o%+d", i, _T_pLPCV[i]->Size(), first);
    firsts.AppendPrintf("%+d", first);
  }
  _strLists.Append(" : ALLORIS ");
  _strLists.Append(firsts);
}

// Frees the list copies and their table, both made by Init. The orientation and output lists
// belong to the caller and are left alone.
KelM2TuvMergerNYI::~KelM2TuvMergerNYI() {
  for (int i = 0; i < _N_T_pLPCV; ++i) delete _T_pLPCV[i];
  delete[] _T_pLPCV;
}

void KelM2TuvMergerNYI::TraceData(KelUnicodeString& text) const {
  if (!_med) return;
  text.Append(" ");
  text.Append(_med->TraceNameChar());
  _med->TraceIdent(text);
}

// The edge decides the level when there is one, then the calling object; with neither the level is
// 0.
int KelM2TuvMergerNYI::CurrentLevel() const {
  if (_med) return GetLevelOf(_med);
  if (_callerObject) return GetLevelOf(_callerObject);
  return 0;
}

bool KelM2TuvMergerNYI::IsThin() const { return _med && _med->GetNbThinLoop() >= 1; }

// The loop services need a non-null loop, so an edge without a first thin loop, or no edge at all,
// answers 0 here.
int KelM2TuvMergerNYI::ThinLoop1NbEdges() const {
  KelM2TuvLoop* loop = _med ? _med->GetIncidentThinLoop(1) : nullptr;
  return loop ? KelM2TuvLoopServices::Get().GetNbEdges(loop) : 0;
}

// Without a factory the toolkit's default tolerance stands in, so this can be called on a merger
// built with a null factory.
double KelM2TuvMergerNYI::ParamTolerance() const {
  return _factory ? _factory->GetTolerance().GetParametricEpsilon() : KelGetDefaultTolerance().GetParametricEpsilon();
}

void KelM2TuvMergerNYI::Dump_T_pLPCV() {
  if (!_traceLevel) return;
  OutMethod1("::Dump_T_pLPCV : %s : _tolPTIN : %g _tolCVIN : %g", _strLists.ConvertToChar(), _tolPTIN, _tolCVIN);
  for (int i = 0; i < _N_T_pLPCV; ++i) {
    KelListPtrKelPCurve* list = _T_pLPCV[i];
    if (!list) continue;
    OutObjectLevel("::Dump_pLPCV : L%d : npc %d\n", i, list->Size());
    for (int k = 1; k <= list->Size(); ++k) {
      KelUnicodeString line;
      AddStrPCurveList(line, (*list)[k], k, _med);
      OutStr("%s\n", line.ConvertToChar());
    }
  }
  OutMethod2("::Dump_T_pLPCV : %s", _strLists.ConvertToChar());
}

void KelM2TuvMergerNYI::TracePointLists(const KelListPtrKelPoint* T_LPNT, const char* title) const {
  if (!_traceLevel) return;
  OutObjectLevel("%s\n", title);
  for (int t = 0; t < _N_T_pLPCV; ++t) {
    KelUnicodeString line;
    line.AppendPrintf("%s : LPNT[%d] : npoint %d :", title, t, T_LPNT[t].Size());
    for (int k = 1; k <= T_LPNT[t].Size(); ++k)
      if (T_LPNT[t][k]) AddStrPoint(T_LPNT[t][k]->GetCoord(), line, " ");
    OutStr("%s\n", line.ConvertToChar());
  }
}

// T_LPNT must have one list per p-curve list. Each point is removed from the factory before its
// list is emptied, since the pointers are needed for the removal. Without a factory nothing is
// removed and the lists keep their contents.
void KelM2TuvMergerNYI::RemovePoints(KelListPtrKelPoint* T_LPNT) const {
  if (!_factory) return;
  for (int t = 0; t < _N_T_pLPCV; ++t) {
    for (int k = 1; k <= T_LPNT[t].Size(); ++k)
      if (T_LPNT[t][k]) _factory->Remove(T_LPNT[t][k]);
    T_LPNT[t].RemoveAll();
  }
}

// Returns 1 when the lengths should be compared by RelativeCheck, 0 when not. Both the chord and
// the angle must exceed their limits: with _tolPTIN 0.001 the chord limit is 0.1, so a chord of
// 0.5 with an angle of 3.1 passes, while the same chord with an angle of 3.0 gives 0.
int KelM2TuvMergerNYI::EvalZEdgeWarning(double MaxCorde, double MaxMaxAngle, int switchRZT) {
  const double tolRZT = 100.0 * _tolPTIN;
  const int testRZT1 = MaxCorde > tolRZT;
  // The limit is about 3.0416 radians, so only a near reversal of direction, within 0.1 radian of
  // a half turn, counts.
  const int testRZT2 = MaxMaxAngle > KelPI - 0.1;
  const int testRZT3 = testRZT1 && testRZT2;
  if (_traceLevel) {
    OutObjectLevel("::RunPCM : tolRZT : %g : 100*_tolPTIN : 100*%g\n", tolRZT, _tolPTIN);
    OutObjectLevel("::RunPCM : testRZT1 : %d : (MaxCorde > tolRZT) : (%g > %g)\n", testRZT1, MaxCorde, tolRZT);
    OutObjectLevel("::RunPCM : testRZT2 : %d : (MaxMaxAngle > (KelPI - 0.1)) : (%g > (%g - 0.1))\n", testRZT2,
                   MaxMaxAngle, KelPI);
    OutObjectLevel("::RunPCM : testRZT3 : %d : ((MaxCorde > tolRZT) && (MaxMaxAngle > (KelPI - 0.1))) : "
                   "(testRZT1=%d && testRZT2=%d)\n",
                   testRZT3, testRZT1, testRZT2);
    OutObjectLevel("::RunPCM : testRZT3 : %d : testRZT2 : %d : KelM2TuvNOZEDGERZT : %d\n", testRZT3, testRZT2,
                   switchRZT);
  }
  if (!testRZT3) return 0;
  // Only switch value 2 goes on to the exemption below; with other values the two geometric tests
  // alone decide.
  if (switchRZT != 2) return 1;
  int madeOf2 = 0;
  for (int i = 0; i < _N_T_pLPCV; ++i)
    if (_T_pLPCV[i] && _T_pLPCV[i]->Size() == 2) ++madeOf2;
  // -1 (no list found closed) counts as closed here: see _closedLPCV.
  const int allClosed = _closedLPCV != 0;
  // The count is compared with the size of the whole table, so a single null list, or one with a
  // number of curves other than 2, is enough to rule out the exemption.
  const int allMadeOf2 = madeOf2 == _N_T_pLPCV;
  if (_traceLevel) {
    OutObjectLevel("::RunPCM : test_all_LPCV_are_closed : %d\n", allClosed);
    OutObjectLevel("::RunPCM : test_all_LPCV_made_of_2_PC : %d\n", allMadeOf2);
  }
  if (allClosed && allMadeOf2) {
    if (_traceLevel)
      OutObjectLevel("::RunPCM : test_ZEdgeWarning : %d : (test_all_LPCV_are_closed=%d && "
                     "test_all_LPCV_made_of_2_PC=%d)\n",
                     0, allClosed, allMadeOf2);
    return 0;
  }
  if (_traceLevel)
    OutObjectLevel("::RunPCM : test_ZEdgeWarning : %d : (testRZT3=%d) : warning : tangences + anti-parallelisme "
                   "TODO\n",
                   1, testRZT3);
  return 1;
}

// Fewer than two lists leave nothing to merge, and the call returns with no change. Otherwise the
// steps depend on their order: the points must exist before the warning is judged and the lists
// are cut, and the length check must pass before the merge.
void KelM2TuvMergerNYI::RunPCM() {
  if (_N_T_pLPCV < 2) return;
  const int N = _N_T_pLPCV;
  if (_traceLevel) {
    OutStr("\n");
    OutMethod1("::RunPCM : _tolPTIN : %g _tolCVIN : %g", _tolPTIN, _tolCVIN);
  }
  const int switchRZT = KelM2TuvVars::KelM2TuvNOZEDGERZT;
  // Entry j holds the points belonging to p-curve list j, so both tables share one index.
  std::vector<KelListPtrKelPoint> T_LPNT(static_cast<size_t>(N));
  double MaxCorde = 0.0;
  double MaxMaxAngle = 0.0;
  int iPC = 0;
  int iLPCV = 0;
  // The format stays set in the toolkit until it is reset after the run. Both calls depend on
  // _traceLevel, so an untraced run leaves it alone.
  if (_traceLevel) XlatorSetPoint3DFormat(MergerPointFormat(KelM2TuvVars::M2TuvP3NDEC));
  // A failed run gives the caller back its orientation lists as they were, so that they
  // agree again with its p-curve lists, which the merger never touches.
  std::vector<KelRawCollint> orisAtEntry;
  if (_T_oriLPCV)
    for (int i = 0; i < N; ++i) orisAtEntry.push_back(_T_oriLPCV[i]);

  // GevTkCompatCtx hands an error back as a pointer and does not let it escape, so the format
  // reset, point removal and orientation restore below are reached after a failure too.
  KelError* error = GevTkCompatCtx([&] {
    GetCuttingLPNTall(T_LPNT.data(), MaxCorde, MaxMaxAngle, iPC, iLPCV);
    if (_traceLevel) {
      TracePointLists(T_LPNT.data(), "::RunPCM : cutting_points");
      OutObjectLevel("::RunPCM : evaluation_ZEdgeWarning %d\n", switchRZT);
    }
    const int warning = EvalZEdgeWarning(MaxCorde, MaxMaxAngle, switchRZT);
    if (_traceLevel) OutObjectLevel("::RunPCM : evaluation_ZEdgeWarning : %d\n", warning);

    // The point lists are settled here, before the cutting loops read them. A switch value other
    // than 0 or 1 is treated as a fatal error.
    const int susipo = KelM2TuvVars::KelM2TuvSUSIPO;
    if (susipo == 0)
      SuppressMatchedPoints(T_LPNT.data());
    else if (susipo == 1)
      SuppressSimilarPoints(T_LPNT.data(), N);
    else
      KelFatalErrorSimple("KelM2TuvMergerNYI::RunPCM : KelM2TuvSUSIPO is neither 0 nor 1", __FILE__, __LINE__);

    if (_traceLevel)
      for (int i = 0; i < N; ++i)
        for (int j = 0; j < N; ++j)
          if (i != j && _T_pLPCV[i]) Trace_TestListWithClosestPoints(i, j, T_LPNT[static_cast<size_t>(j)]);

    KelRawCollint noOris;
    // Runs over ordered pairs, because cutting list i with the points of j differs from the
    // reverse: three lists give six calls. Later pairs work on lists that earlier pairs may
    // already have cut.
    for (int i = 0; i < N; ++i) {
      for (int j = 0; j < N; ++j) {
        if (i == j || !_T_pLPCV[i] || !_T_pLPCV[j]) continue;
        // The cut works on copies of the orientations, which are stored back once it returns.
        // Without a caller's table, empty lists take their place and are dropped after the call.
        KelRawCollint orisI = _T_oriLPCV ? _T_oriLPCV[i] : noOris;
        KelRawCollint orisJ = _T_oriLPCV ? _T_oriLPCV[j] : noOris;
        CutListWithClosestPoints(*_T_pLPCV[i], orisI, T_LPNT[static_cast<size_t>(j)], *_T_pLPCV[j], orisJ);
        if (!_T_oriLPCV) continue;
        _T_oriLPCV[i] = orisI;
        _T_oriLPCV[j] = orisJ;
      }
    }

    // Switch value 1 turns the length check off even when a warning was found. With 0 or 2 it
    // measures the lists as they stand after cutting.
    if (warning == 1 && (switchRZT == 0 || switchRZT == 2)) {
      KelUnicodeString text;
      StrObjectLevel(text, "::RunPCM : ZEdgeWarning : %d : KelM2TuvNOZEDGERZT=%d : AVEC_appel_RelativeCheck(iLPCV=%d,iPC=%d)",
                     warning, switchRZT, iLPCV, iPC);
      if (_traceLevel) OutStr("%s\n", text.ConvertToChar());
      // The inner context lets the error be traced with the indexes of the suspect curve. The
      // throw that follows is caught by the outer context, so the clean-up still happens.
      KelError* checkError = GevTkCompatCtx([&] { RelativeCheck(iLPCV, iPC); });
      if (checkError) {
        if (_errTrace)
          ErrStr("%s : catched error identifier = %d : error rethrown\n", text.ConvertToChar(), checkError->GetId());
        if (_traceLevel) OutObjectLevel("::RunPCM : _tolPTIN : %g _tolCVIN : %g\n", _tolPTIN, _tolCVIN);
        throw checkError;
      }
    }

    MergeAllLists();
  });

  if (_traceLevel) {
    XlatorResetPoint3DFormat();
    TracePointLists(T_LPNT.data(), "::RunPCM : cutting_points_END");
  }
  // The cutting points are needed only during the run and are removed after success and failure
  // alike, once the closing trace has printed them.
  RemovePoints(T_LPNT.data());
  if (error) {
    if (_traceLevel) {
      OutObjectLevel("::RunPCM : catched error identifier = %d : error rethrown\n", error->GetId());
      OutObjectLevel("::RunPCM : _tolPTIN : %g _tolCVIN : %g\n", _tolPTIN, _tolCVIN);
    }
    if (_T_oriLPCV)
      for (int i = 0; i < N; ++i) _T_oriLPCV[i] = orisAtEntry[static_cast<size_t>(i)];
    throw error;
  }
  if (_traceLevel) OutMethod2("::RunPCM : _tolPTIN : %g _tolCVIN : %g", _tolPTIN, _tolCVIN);
}

// Returns quietly or throws the ZEdge input error. With _tolPTIN 0.001, tolRZT is 0.1 and the
// allowed difference 0.2: lengths 10 and 9.5 differ by 0.5 and throw, whereas 10 and 9.9 pass. A
// shortest list no longer than 0.1 also passes, whatever the longest one measures.
void KelM2TuvMergerNYI::RelativeCheck(int iLPCV, int iPC) {
  const int N = _N_T_pLPCV;
  double MaxLength = 0.0;
  // Starting from infinity lets the first list measured set the minimum. If every slot is null,
  // the difference of the two lengths is negative and the test below reports no issue.
  double MinLength = KelMathInfinite;
  int iMax = -1;
  int iMin = -1;
  for (int i = 0; i < N; ++i) {
    if (!_T_pLPCV[i]) continue;
    const double length = KelM2TuvLengthGeomTool::ComputeLength(*_T_pLPCV[i], _softConf);
    if (length > MaxLength) {
      MaxLength = length;
      iMax = i;
    }
    if (length < MinLength) {
      MinLength = length;
      iMin = i;
    }
  }
  const double tolRZT = 100.0 * _tolPTIN;
  const int testRZT4 = MinLength > tolRZT;
  const int testRZT5 = (MaxLength - MinLength) > 2.0 * tolRZT;
  const int testRZT6 = testRZT4 && testRZT5;
  if (_traceLevel) {
    OutObjectLevel("::RelativeCheck : MinLength : %g : iTlenMin : %d\n", MinLength, iMin);
    OutObjectLevel("::RelativeCheck : MaxLength : %g : iTlenMax : %d\n", MaxLength, iMax);
    OutObjectLevel("::RelativeCheck : tolRZT : %g : 100*_tolPTIN : 100*%g\n", tolRZT, _tolPTIN);
    OutObjectLevel("::RelativeCheck : testRZT4 : %d : (MinLength > tolRZT) : (%g > %g)\n", testRZT4, MinLength,
                   tolRZT);
    OutObjectLevel("::RelativeCheck : testRZT5 : %d : ((MaxLength - MinLength) > 2*tolRZT) : ((%g - %g) > 2*%g)\n",
                   testRZT5, MaxLength, MinLength, tolRZT);
    OutObjectLevel("::RelativeCheck : testRZT6 : %d : ((MinLength > tolRZT) && ((MaxLength - MinLength) > "
                   "2*tolRZT)) : (testRZT4=%d && testRZT5=%d)\n",
                   testRZT6, testRZT4, testRZT5);
  }
  if (!testRZT6) {
    if (_traceLevel) OutObjectLevel("::RelativeCheck : no_length_issue\n");
    return;
  }
  KEL_NULLTRAP(_factory);
  KelListPtrKelGeometry longest;
  // Reaching this point means that MaxLength exceeds a positive MinLength, so both iMax and iMin
  // were set, and to slots that are not null.
  AppendPCurves(longest, *_T_pLPCV[iMax]);
  KelListPtrKelGeometry second;
  KelPCurve* zCurve = nullptr;
  // The pair is used only if it names an existing curve: a list index from 1 to N - 1 and a
  // 1-based rank in that list. RunPCM starts both at 0, which fails the test and selects the whole
  // shortest list instead.
  if (iLPCV > 0 && iLPCV < N && _T_pLPCV[iLPCV] && iPC >= 1 && iPC <= _T_pLPCV[iLPCV]->Size())
    zCurve = (*_T_pLPCV[iLPCV])[iPC];
  if (zCurve)
    second.Append(zCurve);  // the "ZCurve"
  else
    AppendPCurves(second, *_T_pLPCV[iMin]);  // the "WireBody_min"
  // The two bodies give the diagnosis its geometry: the longest list on one side, the suspect
  // curve or the shortest list on the other.
  KelListPtrKelBody bodies1;
  bodies1.Append(XlatorCreateBody(_factory, _topData, longest));
  KelListPtrKelBody bodies2;
  bodies2.Append(XlatorCreateBody(_factory, _topData, second));
  const double delta = MaxLength - MinLength;
  if (_traceLevel)
    OutObjectLevel("::RelativeCheck : ZEdge_deviation : deltalen %g : maxlen %g : ratio deltalen/maxlen %g\n", delta,
                   MaxLength, MaxLength > 0 ? delta / MaxLength : 0.0);
  if (_errTrace) ErrObjectLevel("::RelativeCheck : error : ZEdge\n");
  auto* error = new KelM2TuvInputError(KelM2TuvKeyZEdge400, KelM2TuvCatalogError);
  error->SetDiagnosisOnBodies(KelM2TuvKeyZEdge400, &bodies1, &bodies2);
  KelM2TuvThrowError(error, "KelM2TuvMergerNYI::RelativeCheck : ZEdge", nullptr);
}

// Measures how far each cutting point of list j lies from list i, and cuts nothing. A distance
// above _tolPTIN is reported and the loop goes on, so one pass shows every such point; an error
// from the closest-curve search is thrown on to the caller.
void KelM2TuvMergerNYI::Trace_TestListWithClosestPoints(int i, int j, KelListPtrKelPoint& pointsJ) {
  KelListPtrKelPCurve* listI = _T_pLPCV[i];
  if (!listI) return;
  if (pointsJ.Size() == 0) {
    if (_traceLevel) OutObjectLevel("::Trace_TestListWithClosestPoints____ : L%d L%d : no_cutting_point : OK\n", i, j);
    return;
  }
  bool failed = false;
  for (int k = 1; k <= pointsJ.Size(); ++k) {
    KelPoint* point = pointsJ[k];
    if (!point) continue;
    int idx = 0;
    KelCrvParam param;
    KelError* error = GevTkCompatCtx([&] { GetClosestPCurve(nullptr, nullptr, *listI, point, 0, 1, idx, param); });
    if (error) {
      if (_errTrace)
        ErrStr("::Trace_TestListWithClosestPoints____ : error : operator KelDistanceMinPtCrv (KelCreateDistanceMin) "
               "failed\n");
      throw error;
    }
    // idx starts at 0 and curve ranks at 1, so a value below 1 means no closest curve was found
    // and there is nothing to measure.
    if (idx < 1) continue;
    const KelMathPoint mpt = point->GetCoord();
    const double distance = (*listI)[idx]->EvalPoint(param).DistanceTo(mpt);
    if (distance > _tolPTIN) {
      failed = true;
      OutObjectLevel("::Trace_TestListWithClosestPoints____ : L%d L%d : point %d : error : "
                     "dist__mpt_jL__mpt_on_pcv > iTolDistance : %f > %f\n",
                     i, j, k, distance, _tolPTIN);
    }
  }
  // Saving waits until all points are tested, so the model is saved at most once per pair, with
  // the whole of list i added as context.
  if (failed && GetModelSavedFlag()) {
    KelXlatorSaveTuvCollector* collector = GetSaveCollector();
    for (int k = 1; k <= listI->Size(); ++k)
      if ((*listI)[k]) collector->Append((*listI)[k], "ErrorDistancePointPcurve Contexte ");
    SaveDebugModel("ErrorDistancePointPcurve Contexte ");
  }
}

