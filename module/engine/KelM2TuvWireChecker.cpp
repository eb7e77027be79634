/*
 * Turns the M curves of one wire into an ordered list of host curves, each with the orientation
 * that makes the walk continuous. The calls must come in the order IniChecker, AnaChecker,
 * RunChecker, GetLists, since each works on what the one before left in the members. The curve
 * records sit in one array; the nodes and the five group lists hold plain pointers into it, so a
 * correction changes or swaps records in place and the array is never resized. Wires of fewer than
 * two usable curves pass through with return code 0 and nothing done. The trace methods only read
 * the state and can be called between the steps.
 */
#include "KelM2TuvWireChecker.h"

#include <cstdarg>
#include <cstdint>
#include <new>
#include <string>

#include "KelM2TuvCurve.h"
#include "KelM2TuvEngine.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvTracePrint.h"
#include "KelM2TuvVars.h"
#include "KelM2TuvWire.h"
#include "KelXlatorDebugDir.h"
#include "XlatorVsnprintf.h"

namespace {

// A hole of a moved curve is also tried at this tolerance, for the trace only; it is 0.1 as
// held in single precision.
constexpr double TracedTolCV = static_cast<double>(0.1f);

// The -1 tells a list that was not made from one that is empty, which prints as 0.
int SizeOf(const KelListOfKelM2TuvWireCurve* list) { return list ? list->Size() : -1; }

}  // namespace

KelM2TuvWireChecker::KelM2TuvWireChecker(KelM2TuvWire* wire) : _wire(wire) { Initialise(); }

KelM2TuvWireChecker::~KelM2TuvWireChecker() {
  _wire = nullptr;
  Clear();
}

void KelM2TuvWireChecker::Initialise() {
  _nbCurves = 0;
  _nbNodes = 0;
  _direction = 1;
  _tolerance = 0;
  _closed = 0;
  _corrected = 0;
  _C0 = 1;
  _geoWarning = 0;
  _AllOriOK = _AllOriREVERSE = _AllOriKO = 1;
}

// Frees the arrays, the lists and the trace file but leaves the counts and flags as they were. A
// caller that goes on using the object needs Initialise after it, as IniChecker does; until then
// GetWireCurve and GetWireNode answer null because they test the array as well as the index.
void KelM2TuvWireChecker::Clear() {
  _TNodes.reset();
  _TCurvs.reset();
  if (_ofstream) _ofstream->close();
  _ofstream.reset();
  _ko0.reset();
  _ko1.reset();
  _ko2.reset();
  _backward.reset();
  _forward.reset();
}

KelM2TuvWireCurve* KelM2TuvWireChecker::GetWireCurve(int index) const {
  return _TCurvs && index >= 0 && index < _nbCurves ? &_TCurvs[static_cast<size_t>(index)] : nullptr;
}

KelM2TuvWireNode* KelM2TuvWireChecker::GetWireNode(int index) const {
  return _TNodes && index >= 0 && index < _nbNodes ? &_TNodes[static_cast<size_t>(index)] : nullptr;
}

bool KelM2TuvWireChecker::IsPim() { return KelM2TuvEngine::GetPimImportValue() == 1; }

// The key is cut to its low 32 bits for the %d of the traces, so an id of 4294967301 prints as 5
// and two ids that differ only above those bits print alike.
int KelM2TuvWireChecker::TraceKey() const { return _wire ? static_cast<int>(static_cast<uint32_t>(_wire->GetId())) : 0; }

int KelM2TuvWireChecker::IniChecker(const KelM2TuvObjects* curves, unsigned char closed) {
  OutPrintf("KelM2TuvWireChecker::IniChecker {\n");
  if (_TCurvs) {
    Clear();
    Initialise();
  }
  _closed = closed;
  _nbCurves = curves ? curves->Size() : 0;
  // A single curve has no junction to check. The count stays at 0 or 1 with no arrays made, which
  // is what the later steps test before touching anything.
  if (_nbCurves <= 1) {
    OutPrintf("KelM2TuvWireChecker::IniChecker 1 }\n");
    return 0;
  }
  // A closed wire has one junction more than an open one, the one from the last curve back to the
  // first: 4 curves give 4 nodes closed and 3 open.
  _nbNodes = closed ? _nbCurves : _nbCurves - 1;
  _TCurvs.reset(new (std::nothrow) KelM2TuvWireCurve[static_cast<size_t>(_nbCurves)]);
  if (!_TCurvs) {
    OutPrintf("KelM2TuvWireChecker::IniChecker 2 }\n");
    return 1;
  }
  _TNodes.reset(new (std::nothrow) KelM2TuvWireNode[static_cast<size_t>(_nbNodes)]);
  if (!_TNodes) {
    OutPrintf("KelM2TuvWireChecker::IniChecker 3 }\n");
    return 1;
  }
  for (int k = 0; k < _nbNodes; ++k) _TNodes[static_cast<size_t>(k)] = KelM2TuvWireNode(true);
  const int given = _nbCurves;
  int kept = 0;
  for (int i = 1; i <= given; ++i) {
    auto* curve = dynamic_cast<KelM2TuvCurve*>((*curves)[i]);
    int count = 0;
    if (curve) curve->GetNbCurves(count);
    // An object that is not an M curve, or one without host curves, has no ends to join. Dropping
    // it takes one junction away as well, so its two neighbours become adjacent: a closed wire
    // given 4 curves, one of them empty, ends with 3 records and 3 nodes. The kept records are
    // packed at the front of the array, whose tail stays unused.
    if (count < 1) {
      --_nbCurves;
      --_nbNodes;
      continue;
    }
    _TCurvs[static_cast<size_t>(kept)].SetCurve(curve, curve->GetOrientation());
    ++kept;
    OutPrintf("KelM2TuvWireChecker::IniChecker : ori for M2Tuv Curve %d = %d\n", kept, curve->GetOrientation());
  }
  // An open wire whose curves are all dropped would count -1 here: 3 curves give 2 nodes, less 3.
  if (_nbNodes < 0) _nbNodes = 0;
  for (int k = 0; k < _nbNodes && _nbCurves > 0; ++k) {
    // The wrap to 0 is reached only in a closed wire, at its last node. In an open wire of 3
    // curves k stops at 1, which joins records 1 and 2.
    const int next = k + 1 == _nbCurves ? 0 : k + 1;
    _TNodes[static_cast<size_t>(k)].SetCurves(&_TCurvs[static_cast<size_t>(k)], &_TCurvs[static_cast<size_t>(next)]);
  }
  _ko0.reset(new KelListOfKelM2TuvWireCurve());
  _ko1.reset(new KelListOfKelM2TuvWireCurve());
  _ko2.reset(new KelListOfKelM2TuvWireCurve());
  _backward.reset(new KelListOfKelM2TuvWireCurve());
  _forward.reset(new KelListOfKelM2TuvWireCurve());
  OutPrintf("KelM2TuvWireChecker::IniChecker }\n");
  return 0;
}

// The tolerance is kept in the object because the node rechecks of FillGapsWhenPossible must judge
// by the same value. The nodes are checked before the grouping, which counts KO nodes from the
// statuses just computed.
int KelM2TuvWireChecker::AnaChecker(double tolerance) {
  _tolerance = tolerance;
  if (_nbCurves < 2) return 0;
  OutPrintf("KelM2TuvWireChecker::AnaChecker {\n");
  if (CheckNodes() != 0) {
    OutPrintf("KelM2TuvWireChecker::AnaChecker CheckNodes KO }\n");
    return 1;
  }
  if (!_TCurvs) {
    OutPrintf("KelM2TuvWireChecker::AnaChecker GroupWireCurves KO }\n");
    return 1;
  }
  GroupWireCurves();
  OutPrintf("KelM2TuvWireChecker::AnaChecker }\n");
  return 0;
}

int KelM2TuvWireChecker::CheckNodes() {
  if (!_TNodes) return 1;
  OutPrintf("KelM2TuvWireChecker::CheckNodes {\n");
  _C0 = 1;
  _geoWarning = 0;
  // The three flags start true and each is cleared by the first node that contradicts it, so at
  // most one survives once a node is checked. Statuses OK, OK, KO clear all three, and a WARNING
  // or UNKNOWN node also clears all three.
  _AllOriOK = _AllOriREVERSE = _AllOriKO = 1;
  for (int k = 0; k < _nbNodes; ++k) {
    KelM2TuvWireNode& node = _TNodes[static_cast<size_t>(k)];
    node.DumpTAG();
    node.CheckGeoContinuity(_tolerance);
    if (node.GetGeoStatus() == WireGeoKO) _C0 = 0;
    if (node.GetGeoStatus() == WireGeoWARNING) _geoWarning = 1;
    node.CheckOriContinuity(_tolerance);
    if (node.GetOriStatus() != WireOriOK) _AllOriOK = 0;
    if (node.GetOriStatus() != WireOriKO) _AllOriKO = 0;
    if (node.GetOriStatus() != WireOriREVERSE) _AllOriREVERSE = 0;
  }
  OutPrintf("KelM2TuvWireChecker::CheckNodes _AllOriOK=%d _AllOriKO=%d _AllOriREVERSE=%d\n", _AllOriOK, _AllOriKO,
            _AllOriREVERSE);
  // When every node is continuous backwards, the order of the walk is turned instead of the
  // curves: GetLists then reads the records from last to first.
  _direction = _AllOriREVERSE ? -1 : 1;
  OutPrintf("KelM2TuvWireChecker::CheckNodes }\n");
  return 0;
}

void KelM2TuvWireChecker::GroupWireCurves() {
  OutPrintf("KelM2TuvWireChecker::GroupWireCurves {\n");
  // Emptied first so that a second analysis does not append the same records again.
  KelListOfKelM2TuvWireCurve* lists[] = {_ko0.get(), _ko1.get(), _ko2.get(), _backward.get(), _forward.get()};
  for (KelListOfKelM2TuvWireCurve* list : lists)
    if (list) list->RemoveAll(0);
  KelListOfKelM2TuvWireCurve* byKO[] = {_ko0.get(), _ko1.get(), _ko2.get()};
  for (int i = 0; i < _nbCurves; ++i) {
    KelM2TuvWireCurve* curve = &_TCurvs[static_cast<size_t>(i)];
    // Each record lands in one of the three KO lists, and in a sense list only when its sense is 1
    // or -1. An end curve of an open wire touches a single node, so it can never reach the list of
    // two.
    const int ko = curve->CountKONodes();
    if (ko >= 0 && ko <= 2 && byKO[ko]) byKO[ko]->Append(curve);
    if (curve->GetSense() == -1 && _backward) _backward->Append(curve);
    if (curve->GetSense() == 1 && _forward) _forward->Append(curve);
  }
  OutPrintf("KelM2TuvWireChecker::GroupWireCurves }\n");
}

int KelM2TuvWireChecker::RunChecker() {
  if (_nbCurves < 2) return 0;
  OutPrintf("KelM2TuvWireChecker::RunChecker {\n");
  // The mode is read from the engine at each run. Both ways use the flags of AnaChecker and report
  // 0 when nothing had to be changed.
  const int answer = IsPim() ? CorrectWireCurvesFromPim() : CorrectWireCurves();
  OutPrintf("KelM2TuvWireChecker::RunChecker }\n");
  return answer;
}

int KelM2TuvWireChecker::CorrectWireCurves() {
  OutPrintf("KelM2TuvWireChecker::CorrectWireCurves {\n");
  int answer = 0;
  if (_AllOriOK || _AllOriREVERSE) {
    // The walk goes on at every node already.
  } else if (!_TCurvs || !_ko2 || !_ko1 || !_backward || !_forward) {
    answer = 1;
  } else {
    // The shares are taken once, before the first inversion. If they were recomputed after each
    // one, the majority could shift while the lists are walked. With 5 curves, 4 forward and 1
    // backward, the backward share is 0.2 and that curve is inverted if it has a KO node; with 2
    // and 2 out of 4 both shares are 0.5, not below it, and nothing moves.
    const double backwardShare = static_cast<double>(_backward->Size()) / _nbCurves;
    const double forwardShare = static_cast<double>(_forward->Size()) / _nbCurves;
    // A curve walked by the minority is inverted; the shares stay those of the analysis.
    auto invertMinority = [&](KelListOfKelM2TuvWireCurve& list, const char* trace) {
      double share = 1.0;
      for (int i = 1; i <= list.Size(); ++i) {
        KelM2TuvWireCurve* curve = list[i];
        if (!curve) continue;
        if (curve->GetSense() == -1) share = backwardShare;
        if (curve->GetSense() == 1) share = forwardShare;
        if (share < 0.5) {
          curve->Invert();
          _corrected = 1;
          OutPrintf("%s", trace);
        }
      }
    };
    // Curves without a KO node are left alone whatever their sense. The two lists share no record,
    // so none is inverted twice.
    invertMinority(*_ko2, "KelM2TuvWireChecker::CorrectWireCurves : InvertWireCurve 2 noeuds KO\n");
    invertMinority(*_ko1, "KelM2TuvWireChecker::CorrectWireCurves : InvertWireCurve 1 noeud KO\n");
  }
  OutPrintf("KelM2TuvWireChecker::CorrectWireCurves }\n");
  return answer;
}

int KelM2TuvWireChecker::CorrectWireCurvesFromPim() {
  OutPrintf("KelM2TuvWireChecker::CorrectWireCurvesFromPim {\n");
  int answer = 0;
  if (_nbCurves == 2)
    answer = Correct2WireCurvesFromPim();
  else if (_nbCurves > 2)
    answer = CorrectNWireCurvesFromPim();
  OutPrintf("KelM2TuvWireChecker::CorrectWireCurvesFromPim }\n");
  return answer;
}

// The first curve is the reference: only the second is ever inverted, and only when node 0 is KO.
// OK and REVERSE are accepted unchanged with 0, while WARNING and UNKNOWN give 1, since the ends
// then do not tell which orientation is right. The second node of a closed pair is not consulted.
int KelM2TuvWireChecker::Correct2WireCurvesFromPim() {
  OutPrintf("KelM2TuvWireChecker::Correct2WireCurvesFromPim {\n");
  int answer = 1;
  const int status = _TNodes && _nbNodes > 0 ? _TNodes[0].GetOriStatus() : WireOriUNKNOWN;
  if (_TCurvs && _TNodes && status != WireOriWARNING && status != WireOriUNKNOWN) {
    if (status == WireOriKO) {
      _TCurvs[1].Invert();
      _corrected = 1;
      OutPrintf("Orientation inversee pour crv 2/2\n");
    }
    answer = 0;
  }
  OutPrintf("KelM2TuvWireChecker::Correct2WireCurvesFromPim }\n");
  return answer;
}

int KelM2TuvWireChecker::CorrectNWireCurvesFromPim() {
  OutPrintf("KelM2TuvWireChecker::CorrectNWireCurvesFromPim {\n");
  // Holes are filled before the orientations are forced, because a swap changes which curves meet
  // at a node and so the statuses that ForceForwardOrientation reads. The return code is not used:
  // a hole that stays does not stop the orientation step.
  if (KelM2TuvVars::KelM2TuvWireFixGap == 1) FillGapsWhenPossible();
  // The flags are those of the last analysis: the rechecks of moved curves do not update them.
  int answer = 0;
  if (!_AllOriOK) answer = _AllOriREVERSE ? InvertAllWireCurves() : ForceForwardOrientation();
  OutPrintf("KelM2TuvWireChecker::CorrectNWireCurvesFromPim }\n");
  return answer;
}

int KelM2TuvWireChecker::InvertAllWireCurves() {
  if (!_TCurvs) {
    OutPrintf("InvertAllWireCurves : _TCurvs == NULL\n");
    return 1;
  }
  for (int i = 0; i < _nbCurves; ++i) _TCurvs[static_cast<size_t>(i)].Invert();
  _corrected = 1;
  OutPrintf("KelM2TuvWireChecker::InvertAllWireCurves : inversion de toutes les courbes\n");
  return 0;
}

// Goes through the nodes in order and settles at each one mainly its first curve, leaving the
// second to the next node, where it comes first. The statuses read are those of the last check of
// each node; no node is checked again after an inversion. An early stop on a null curve returns 1
// and keeps the inversions already made.
int KelM2TuvWireChecker::ForceForwardOrientation() {
  if (!_TNodes) {
    OutPrintf("ForceForwardOrientation : _TNodes == NULL\n");
    return 1;
  }
  OutPrintf("KelM2TuvWireChecker::ForceForwardOrientation {\n");
  int answer = 0;
  for (int k = 0; k < _nbNodes; ++k) {
    KelM2TuvWireNode& node = _TNodes[static_cast<size_t>(k)];
    auto say = [&](const char* text) {
      OutPrintf("KelM2TuvWireChecker::ForceForwardOrientation : NOD%d(%d) : %s\n", node.GetNumber(), k, text);
    };
    const int status = node.GetOriStatus();
    if (status == WireOriWARNING || status == WireOriUNKNOWN) {
      say("OriUNK ou OriWARN, suivant!");
      continue;
    }
    KelM2TuvWireCurve* curve0 = node.GetCurve(0);
    KelM2TuvWireCurve* curve1 = node.GetCurve(1);
    if (!curve0 || !curve1) {
      OutPrintf("KelM2TuvWireChecker::ForceForwardOrientation : NOD%d(%d) } %s\n", node.GetNumber(), k,
                curve0 ? "crv1 NULL" : "crv0 NULL");
      answer = 1;
      break;
    }
    // In an open wire no later node has the last curve as its first, so it must be handled here.
    // In a closed wire the second curve of the last node is record 0, which node 0 has already
    // dealt with as its first.
    const bool lastOfOpen = k == _nbNodes - 1 && !_closed;
    if (status == WireOriREVERSE) {
      say("status OriREVERSE, inversion de crv0");
      curve0->Invert();
      _corrected = 1;
      if (lastOfOpen) {
        say("dernier noeud, inversion de crv1");
        curve1->Invert();
      }
    } else if (status == WireOriOK) {
      say("status OriOK");
    } else if (status == WireOriKO) {
      // A KO node says that one of its two curves runs against the other, and the sense says
      // which. If the first is already forward, the second is at fault and waits for the next
      // node, except at the last node, where it is inverted at once.
      if (curve0->GetSense() == -1) {
        say("status OriKO, inversion de crv0 car sens inverse de la marche");
        curve0->Invert();
        _corrected = 1;
      } else if (k == _nbNodes - 1 && curve1->GetSense() == -1) {
        say("status OriKO, inversion de crv1 car sens inverse de la marche et dernier noeud");
        curve1->Invert();
        _corrected = 1;
      } else {
        say("status OriKO, crv0 dans le bon sens, on ne fait rien car il reste des noeuds a traiter");
      }
    } else {
      say("status autre...");
    }
  }
  if (answer == 0) OutPrintf("KelM2TuvWireChecker::ForceForwardOrientation }\n");
  return answer;
}

// Refreshes the statuses of one node only, so the [C0] and orientation tags of the trace still
// describe the wire as AnaChecker found it. The index is not tested here; callers keep it below
// _nbNodes.
void KelM2TuvWireChecker::RecheckNode(int k) {
  OutPrintf("KelM2TuvWireChecker::FillGapsWhenPossible : Mise a jour des noeuds : nouveaux checks geo et ori sur le "
            "noeud %d\n",
            k);
  KelM2TuvWireNode& node = _TNodes[static_cast<size_t>(k)];
  node.DumpTAG();
  node.CheckGeoContinuity(_tolerance);
  node.CheckOriContinuity(_tolerance);
  node.Dump();
}

int KelM2TuvWireChecker::FillGapsWhenPossible() {
  if (!_TNodes) {
    OutPrintf("KelM2TuvWireChecker::FillGapsWhenPossible : _TNodes == NULL\n");
    return 1;
  }
  if (_nbNodes == 0) return 0;
  OutPrintf("KelM2TuvWireChecker::FillGapsWhenPossible {\n");
  const bool allSolutions = KelM2TuvVars::KelM2TuvWireFixGapAllCurves != 0;
  for (int k = 0; k < _nbNodes; ++k) {
    KelM2TuvWireNode& node = _TNodes[static_cast<size_t>(k)];
    if (!node.HasGap()) {
      OutPrintf("KelM2TuvWireChecker::FillGapsWhenPossible : Noeud SANS GAP %d\n", node.GetNumber());
      continue;
    }
    OutPrintf("KelM2TuvWireChecker::FillGapsWhenPossible : Noeud AVEC GAP %d\n", node.GetNumber());
    // Candidates start two places after k, and from the last node none is left, in a closed wire
    // as in an open one.
    if (k == _nbNodes - 1) {
      OutPrintf("KelM2TuvWireChecker::FillGapsWhenPossible : Dernier noeud ! On ne pourra rien faire\n");
      break;
    }
    int solutions = 0;
    // Records before k + 1 are already placed and are not tried. Record k + 1 is the one that
    // leaves the hole, so the search begins just after it.
    for (int c = k + 2; c < _nbCurves; ++c) {
      OutPrintf("KelM2TuvWireChecker::FillGapsWhenPossible : Test entre courbes %d et %d\n", k + 1, c + 1);
      // The trial works on copies, so that nothing it sets on its curves reaches the array and no
      // record keeps a pointer to a node that dies at the end of this pass.
      KelM2TuvWireCurve copyK = _TCurvs[static_cast<size_t>(k)];
      KelM2TuvWireCurve copyC = _TCurvs[static_cast<size_t>(c)];
      KelM2TuvWireNode trial(false);
      trial.SetCurves(&copyK, &copyC);
      trial.DumpTAG();
      trial.CheckGeoContinuity(_tolerance);
      trial.CheckOriContinuity(_tolerance);
      trial.Dump();
      if (trial.HasGap()) {
        trial.CheckGeoContinuity(TracedTolCV);
        trial.CheckOriContinuity(TracedTolCV);
        trial.Dump();
        if (!trial.HasGap()) OutPrintf("KelM2TuvWireChecker::FillGapsWhenPossible : Test OK TOLCV\n");
        OutPrintf("KelM2TuvWireChecker::FillGapsWhenPossible : Test KO par GAP\n");
        continue;
      }
      ++solutions;
      OutPrintf("KelM2TuvWireChecker::FillGapsWhenPossible : %d solution(s) trouvee(s) - YESMAN1 !!!\n", solutions);
      // Only the first match is swapped in, even when the search goes on to count others. For k =
      // 0 and a match at c = 3, records 1 and 3 change places and the order becomes 0, 3, 2, 1.
      if (solutions == 1) {
        OutPrintf("KelM2TuvWireChecker::FillGapsWhenPossible : Mise a jour des courbes : echange des courbes %d et %d "
                  "- YESMAN2 !!!\n",
                  k + 2, c + 1);
        std::swap(_TCurvs[static_cast<size_t>(k + 1)], _TCurvs[static_cast<size_t>(c)]);
        // The records moved with the nodes they knew; every node still joins the same array
        // positions, so the moved records learn the nodes of their new place, in node order.
        _TCurvs[static_cast<size_t>(k + 1)].ClearNodes();
        _TCurvs[static_cast<size_t>(c)].ClearNodes();
        // A node touching a moved record is registered again with both its curves. The neighbour
        // that did not move already knows the node, and AddNode ignores the repeat.
        for (int n = 0; n < _nbNodes; ++n) {
          KelM2TuvWireNode& each = _TNodes[static_cast<size_t>(n)];
          KelM2TuvWireCurve* c0 = each.GetCurve(0);
          KelM2TuvWireCurve* c1 = each.GetCurve(1);
          const KelM2TuvWireCurve* moved1 = &_TCurvs[static_cast<size_t>(k + 1)];
          const KelM2TuvWireCurve* moved2 = &_TCurvs[static_cast<size_t>(c)];
          if (c0 == moved1 || c0 == moved2 || c1 == moved1 || c1 == moved2) each.SetCurves(c0, c1);
        }
        // Up to four nodes touch the two changed places. With k = 0 and c = 3 they are 0, 1, 2 and
        // 3; with c = 2, node c - 1 is node k + 1 and is not checked twice. In an open wire the
        // last record has no node after it, hence the bounds.
        RecheckNode(k);
        if (k + 1 < _nbNodes) RecheckNode(k + 1);
        if (c - 1 >= 0 && c - 1 < _nbNodes && c - 1 != k + 1) RecheckNode(c - 1);
        if (c < _nbNodes) RecheckNode(c);
      }
      // This leaves the search for node k only; the outer loop goes on to the next nodes, which
      // may have holes of their own.
      if (!allSolutions) {
        OutPrintf("KelM2TuvWireChecker::FillGapsWhenPossible : Mode par defaut : on arrete les recherches.\n");
        break;
      }
      OutPrintf("KelM2TuvWireChecker::FillGapsWhenPossible : Mode dev : on continue les recherches mais la solution "
                "reste la premiere.\n");
    }
  }
  OutPrintf("KelM2TuvWireChecker::FillGapsWhenPossible }\n");
  return 0;
}

// IniChecker must have returned 0 before this, as the array is indexed without a test. Below two
// curves the caller's lists are left exactly as they came; otherwise they are emptied and rebuilt.
void KelM2TuvWireChecker::GetLists(KelListPtrKelCurve& curves, KelRawCollint& orientations) const {
  if (_nbCurves < 2) return;
  curves.RemoveAll();
  orientations.RemoveAll();
  for (int step = 0; step < _nbCurves; ++step) {
    // With 4 records and direction -1, steps 0 to 3 read records 3, 2, 1, 0.
    const int i = _direction == 1 ? step : _nbCurves - 1 - step;
    KelListPtrKelCurve own;
    int orientation = 0;
    _TCurvs[static_cast<size_t>(i)].GetCurves(own, orientation);
    if (orientation == 1) {
      for (int j = 1; j <= own.Size(); ++j) {
        curves.Append(own[j]);
        orientations.Append(1);
      }
    } else if (orientation == -1) {
      // An M curve walked backwards has its host curves walked backwards too: a, b, c come out as
      // c, b, a, each with -1. Keeping their stored order would break the continuity inside the M
      // curve.
      for (int j = own.Size(); j >= 1; --j) {
        curves.Append(own[j]);
        orientations.Append(-1);
      }
    } else {
      OutPrintf("KelM2TuvWireChecker::GetLists :: ori == %d : probleme...\n", orientation);
    }
    OutPrintf("KelM2TuvWireChecker::GetLists :: crv %d ori %d\n", i, orientation);
  }
}

// Until AnaChecker has run, all three flags still hold 1 and the first test answers, so the tag
// means something only after the analysis.
const char* KelM2TuvWireChecker::OrientationTag() const {
  if (_AllOriREVERSE) return "[REVERSE]";
  if (_AllOriOK) return "[ALL_OK]";
  if (_AllOriKO) return "[ALL_KO]";
  return "[AUTRES]";
}

void KelM2TuvWireChecker::DumpChecker(const char* title, const char* prefix) {
  OutPrintf("%s", title ? title : "");
  DumpNodes();
  KelListValKelUnicodeString tags;
  GetTraceTags(tags);
  WireTrace(prefix, tags);
}

void KelM2TuvWireChecker::DumpNodes() const {
  if (!_TNodes) return;
  // The three counts are the curves with no, two and one KO node, in that order: the one printed
  // as UNK is the list _ko1.
  OutPrintf("WIRNOD [tol=%f] %s %s %s %s [%d crvs OK][%d crvs KO][%d crvs UNK]\n", _tolerance,
            _C0 ? "[C0]" : "[NOT_C0]", _closed ? "[CLOSED]" : "[OPEN]", OrientationTag(),
            _corrected ? "[CORRECTED]" : "[NOT_CORRECTED]", SizeOf(_ko0.get()), SizeOf(_ko2.get()),
            SizeOf(_ko1.get()));
  for (int k = 0; k < _nbNodes; ++k) _TNodes[static_cast<size_t>(k)].Dump();
}

void KelM2TuvWireChecker::GetTraceTags(KelListValKelUnicodeString& tags) const {
  if (!_TNodes) return;
  auto add = [&](const KelUnicodeString& tag) { tags.Append(tag); };
  auto addText = [&](const char* text) { add(KelUnicodeString(text)); };
  addText(IsPim() ? "[PIMDATA]" : "[NON_PIM]");
  KelUnicodeString tolerance;
  tolerance.AppendPrintf("[TOL=%g]", _tolerance);
  add(tolerance);
  addText(_geoWarning ? "[GEOWARNING]" : "[GEORELIABLE]");
  addText(_closed ? "[CLOSED]" : "[OPEN]");
  addText(_C0 ? "[C0]" : "[NOT_C0]");
  addText(OrientationTag());
  addText(_corrected ? "[CORRECTED]" : "[NOT_CORRECTED]");
  // Empty groups give no tag. Three curves out of five in _ko2 print as [Crv2KO:3/5].
  auto addCount = [&](const char* name, const KelListOfKelM2TuvWireCurve* list) {
    if (list->Size() == 0) return;
    KelUnicodeString tag;
    tag.AppendPrintf("[%s%d/%d]", name, list->Size(), _nbCurves);
    add(tag);
  };
  if (_ko0 && _ko1 && _ko2) {
    addCount("Crv_OK:", _ko0.get());
    addCount("Crv1KO:", _ko1.get());
    addCount("Crv2KO:", _ko2.get());
  }
  if (_backward && _forward) {
    addCount("-<-:", _backward.get());
    addCount("->-:", _forward.get());
  }
  // The second curve of a node is normally the first of the next, so its picture is printed once.
  // If the two pictures differ, both are shown around "||": nodes (A, B) and (C, D) give A, then
  // B||C, then D.
  KelUnicodeString previous;
  for (int k = 0; k < _nbNodes; ++k) {
    const KelM2TuvWireNode& node = _TNodes[static_cast<size_t>(k)];
    KelUnicodeString picture;
    node.GetCurvePicture(0, picture);
    KelUnicodeString tag;
    const std::string before = previous.ConvertToChar(), now = picture.ConvertToChar();
    if (!before.empty() && before != now) {
      tag.Append(previous);
      tag.Append("||");
    }
    tag.Append(picture);
    if (node.GetGeoStatus() == WireGeoKO) tag.AppendPrintf(" [GAP=%g]", node.GetGapDistance());
    add(tag);
    previous.Clear();
    node.GetCurvePicture(1, previous);
  }
  if (_nbNodes > 0) {
    KelUnicodeString last;
    _TNodes[static_cast<size_t>(_nbNodes - 1)].GetCurvePicture(1, last);
    // The star marks that the last picture is the first curve again, reached by closing the wire.
    if (_closed) last.Append("*");
    add(last);
  }
}

void KelM2TuvWireChecker::WireTrace(const char* prefix, const KelListValKelUnicodeString& tags) {
  const char* shown = prefix ? prefix : "";
  OutPrintf("WireTrace k%d %s", TraceKey(), shown);
  for (int i = 1; i <= tags.Size(); ++i) OutPrintf(" %s", tags[i].ConvertToChar());
  OutPrintf("\n");
  // These settings are read at the first trace of the process and then shared by all checkers;
  // changing them later has no effect here.
  static const int toFile = KelM2TuvVars::KelM2TuvWireOfstream;
  static const std::string fileName = KelM2TuvVars::KelM2TuvWireFile ? KelM2TuvVars::KelM2TuvWireFile : "";
  static const char* const logName = KelM2TuvVars::TSU_LOG_NAME;
  if (toFile != 1 || fileName.empty() || !logName) return;
  // The file is opened at the first trace that needs it and stays open until Clear. It is opened
  // for appending, so the lines of successive wires accumulate.
  if (!_ofstream) {
    // The name comes from the environment: it may not leave the debug directory.
    const std::string path = KelXlatorDebugDir::PathOf(fileName.c_str());
    if (!path.empty() && KelXlatorDebugDir::MakeReady(path)) _ofstream.reset(new (std::nothrow) std::ofstream(path, std::ios::out | std::ios::app));
    OutPrintf("WireTrace : _ofstream %s\n", path.c_str());
    // Reached when the path is empty, the directory could not be made ready or the allocation
    // failed; the next trace tries again. A stream that exists but could not open its file is
    // caught by the state test below.
    if (!_ofstream) {
      OutPrintf("OFSTREAM_FAILURE_1\n");
      return;
    }
  }
  if (!*_ofstream) {
    OutPrintf("OFSTREAM_FAILURE_2\n");
    return;
  }
  FilePrintf("%s k%d %s", logName, TraceKey(), shown);
  for (int i = 1; i <= tags.Size(); ++i) FilePrintf(" %s", tags[i].ConvertToChar());
  FilePrintf("\n");
}

void KelM2TuvWireChecker::FilePrintf(const char* format, ...) {
  if (!_ofstream || !format) return;
  // The callers write a line piece by piece, one tag per call, so the buffer has to hold one piece
  // and not the whole line.
  char buffer[XlatorTraceLineBufferSize];
  va_list args;
  va_start(args, format);
  XlatorVsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  *_ofstream << buffer;
  // Flushed after each piece so that the trace survives if the process stops during the migration.
  _ofstream->flush();
}
