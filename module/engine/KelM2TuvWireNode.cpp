/*
 * Judges the junction of two wire curves and draws it for the traces. SetCurves links the node and
 * its curves both ways, and each check then asks EnsurePoints for the end points before it
 * compares distances. The geometric check works on the raw points, the orientation check on the
 * oriented ones. The orientation check starts from the sense already stored in curve 0 and writes
 * a sense into both curves, so along a wire the nodes are to be checked in walking order. Both
 * checks write the configuration, and the texts and pictures show the one written last.
 */
#include "KelM2TuvWireNode.h"

#include <cstddef>

#include "KelM2TuvTracePrint.h"
#include "KelM2TuvVars.h"
#include "KelM2TuvWireCurve.h"
#include "KelMathPoint.h"

namespace {

// Never reset: node numbers keep growing across wires and transfers of the process.
int LastNodeNumber = 0;

// Indexed by the WireNodeConfig values, so the order must follow that enum: WireE0S1 is 2 and
// gives "E0S1". WireNoConfig, 4, has no entry here.
const char* const ConfigNames[] = {"S0S1", "S0E1", "E0S1", "E0E1"};

}  // namespace

KelM2TuvWireNode::KelM2TuvWireNode(bool numbered) {
  // An unnumbered node leaves the counter alone, so temporary nodes make no holes in the printed
  // numbers.
  if (numbered) _number = ++LastNodeNumber;
}

// Assigning a fresh node brings back the initial values of the class declaration, so a field added
// there with an initial value is covered without a change here.
void KelM2TuvWireNode::Reset() { *this = KelM2TuvWireNode(false); }

void KelM2TuvWireNode::SetCurves(KelM2TuvWireCurve* curve0, KelM2TuvWireCurve* curve1) {
  // An incomplete pair changes nothing: the node keeps the curves it had and is registered
  // nowhere.
  if (!curve0 || !curve1) return;
  _curve0 = curve0;
  _curve1 = curve1;
  curve0->AddNode(this);
  curve1->AddNode(this);
}

int KelM2TuvWireNode::EnsurePoints() {
  if (!_curve0 || !_curve1) return 1;
  if (!_pointsReady) {
    // Set before the computation, so that a failure is remembered like a success and later checks
    // do not try again.
    _pointsReady = 1;
    const int failed0 = _curve0->ComputeEndPoints();
    // Computed even when curve 0 has failed, so curve 1 still gets its points for its other uses.
    const int failed1 = _curve1->ComputeEndPoints();
    _pointsFailed = failed0 != 0 || failed1 != 0;
  }
  // Points that failed once stay unknown: checking with the origin in their place would give
  // the node a status of points nobody computed.
  return _pointsFailed ? 1 : 0;
}

int KelM2TuvWireNode::CheckGeoContinuity(double tolerance) {
  if (EnsurePoints()) return 1;
  KelMathPoint s0, e0, s1, e1;
  _curve0->GetPoints(s0, e0);
  _curve1->GetPoints(s1, e1);
  // The index of a distance is its configuration: 2 for the end of curve 0 plus 1 for the end of
  // curve 1. Index 2 is thus e0 to s1, WireE0S1.
  const double distances[4] = {s0.DistanceTo(s1), s0.DistanceTo(e1), e0.DistanceTo(s1), e0.DistanceTo(e1)};
  int nearest = 0;
  _geoConnections = 0;
  for (int i = 0; i < 4; ++i) {
    if (distances[i] < distances[nearest]) nearest = i;
    if (distances[i] < tolerance) {
      ++_geoConnections;
      // With several meetings the last one stays. Two curves that close on each other meet as S0E1
      // and E0S1: the count is 2, the configuration E0S1 and the status WARNING.
      _config = i;
    }
  }
  OutPrintf("KelM2TuvWireNode::CheckGeoContinuity : configs :");
  for (int i = 0; i < 4; ++i) OutPrintf(" d%s=%5f", ConfigNames[i], distances[i]);
  OutPrintf(" NOD%d\n", _number);
  if (_geoConnections == 1) {
    _geoStatus = WireGeoOK;
  } else if (_geoConnections > 1) {
    _geoStatus = WireGeoWARNING;
  } else {
    _geoStatus = WireGeoKO;
    // No pair of ends met, so the closest one stands in as the configuration and the node can
    // still be drawn.
    _config = nearest;
  }
  return 0;
}

int KelM2TuvWireNode::CheckOriContinuity(double tolerance) {
  if (EnsurePoints()) return 1;
  OutPrintf("KelM2TuvWireNode::CheckOriContinuity { tol=%5f\n", tolerance);
  _oriConnections = 0;
  KelMathPoint p0s, p0e, p1s, p1e;
  _curve0->GetOrientedPoints(p0s, p0e);
  _curve1->GetOrientedPoints(p1s, p1e);
  struct Candidate {
    int config;
    double distance;
    int status;
    int sense0, sense1;
  };
  const int sense0 = _curve0->GetSense();
  Candidate tested[4];
  int count = 0;
  // Past the first node the sense of curve 0 is known, and only the configurations that go on
  // with the walk are tested.
  if (sense0 == 0 || sense0 == 1) {
    // The candidates stand in order of preference, the one that needs no reversal first. Each
    // holds the senses it implies: leaving curve 0 by its oriented end is sense 1, and entering
    // curve 1 by its oriented end means walking it backwards, -1.
    tested[count++] = {WireE0S1, p0e.DistanceTo(p1s), WireOriOK, 1, 1};
    tested[count++] = {WireE0E1, p0e.DistanceTo(p1e), WireOriKO, 1, -1};
  }
  // A curve 0 walked backwards is left by its oriented start, so only that point is compared.
  if (sense0 == 0 || sense0 == -1) {
    tested[count++] = {WireS0E1, p0s.DistanceTo(p1e), WireOriREVERSE, -1, -1};
    tested[count++] = {WireS0S1, p0s.DistanceTo(p1s), WireOriKO, -1, 1};
  }
  // Reached only when curve 0 holds a sense other than -1, 0 and 1.
  if (count == 0) {
    OutPrintf("KelM2TuvWireNode::CheckOriContinuity } aucune config testee - gros probleme...\n");
    return 1;
  }
  OutPrintf("KelM2TuvWireNode::CheckOriContinuity : configs :");
  for (int i = 0; i < count; ++i) OutPrintf(" d%s=%5f", ConfigNames[tested[i].config], tested[i].distance);
  OutPrintf("\n");
  int nearest = 0;
  int chosen = -1;
  for (int i = 0; i < count; ++i) {
    if (tested[i].distance < tested[nearest].distance) nearest = i;
    // The first candidate within the tolerance wins, even if a later one is nearer. With a
    // tolerance of 0.1 and distances 0.05 and 0.01, the first is taken.
    if (chosen < 0 && tested[i].distance < tolerance) chosen = i;
  }
  if (chosen >= 0) _oriConnections = 1;
  // When nothing meets, the nearest candidate still gives the senses, so the walk can go on. With
  // a tolerance of 0.1 and distances 5, 2, 7 and 9, E0E1 is picked: status KO, senses 1 and -1,
  // gap distance 2 and the gap flag set.
  const Candidate& pick = tested[chosen >= 0 ? chosen : nearest];
  _oriStatus = pick.status;
  _curve0->SetSense(pick.sense0);
  _curve1->SetSense(pick.sense1);
  _gapDistance = pick.distance;
  _gap = chosen < 0 ? 1 : 0;
  // The candidates name oriented ends while the stored configuration names raw ends. The
  // conversion reads the senses, so it must follow both SetSense calls.
  UpdateConfig();
  OutPrintf("KelM2TuvWireNode::CheckOriContinuity : nb connexites trouvees : %d\n", _oriConnections);
  OutPrintf("KelM2TuvWireNode::CheckOriContinuity : choosing %s : s=%d/o=%d : d=%f : s=%d/o=%d : NOD%d\n",
            ConfigNames[pick.config], _curve0->GetSense(), _curve0->GetOrientation(), _gapDistance,
            _curve1->GetSense(), _curve1->GetOrientation(), _number);
  OutPrintf("KelM2TuvWireNode::CheckOriContinuity }\n");
  return 0;
}

void KelM2TuvWireNode::UpdateConfig() {
  if (!_curve0 || !_curve1) return;
  auto unit = [](int v) { return v == 1 || v == -1; };
  const int s0 = _curve0->GetSense(), o0 = _curve0->GetOrientation();
  const int s1 = _curve1->GetSense(), o1 = _curve1->GetOrientation();
  // Until both curves have a sense and an orientation of 1 or -1, the earlier configuration stays.
  if (!unit(s0) || !unit(o0) || !unit(s1) || !unit(o1)) return;
  // A product of 1 means that the raw curve is passed from start to end. With sense 1 and
  // orientation -1 curve 0 is left at its raw start; if curve 1 has 1 and 1, the result is
  // WireS0S1.
  const bool leavesAtEnd = s0 * o0 == 1;
  const bool entersAtStart = s1 * o1 == 1;
  if (leavesAtEnd)
    _config = entersAtStart ? WireE0S1 : WireE0E1;
  else
    _config = entersAtStart ? WireS0S1 : WireS0E1;
}

void KelM2TuvWireNode::DumpTAG() const {
  if (!_curve0 || !_curve1) {
    OutPrintf("KelM2TuvWireNode::DumpTAG:crvs NULL\n");
    return;
  }
  KelUnicodeString text0, text1;
  _curve0->GetCurveText(text0);
  _curve1->GetCurveText(text1);
  OutPrintf("KelM2TuvWireNode::DumpTAG:NOD%d:Crv0:%s\n", _number, text0.ConvertToChar());
  OutPrintf("KelM2TuvWireNode::DumpTAG:NOD%d:Crv1:%s\n", _number, text1.ConvertToChar());
}

void KelM2TuvWireNode::Dump() const {
  KelUnicodeString text;
  GetNodeText(text);
  OutPrintf("WIRNOD %-14s %-14s %s     GeoConn:%d     OriConn:%d NOD%d\n", GetGeoStatusText(_geoStatus),
            GetOriStatusText(_oriStatus), text.ConvertToChar(), _geoConnections, _oriConnections, _number);
}

const char* KelM2TuvWireNode::GetGeoStatusText(int status) {
  switch (status) {
    case WireGeoOK: return "WireGeoOK";
    case WireGeoKO: return "WireGeoKO";
    case WireGeoWARNING: return "WireGeoWARNING";
    default: return "WireGeoUNKNOWN";
  }
}

const char* KelM2TuvWireNode::GetOriStatusText(int status) {
  switch (status) {
    case WireOriOK: return "WireOriOK";
    case WireOriKO: return "WireOriKO";
    case WireOriKOGAP: return "WireOriKOGAP";
    case WireOriREVERSE: return "WireOriREVERSE";
    case WireOriWARNING: return "WireOriWARNING";
    default: return "WireOriUNKNOWN";
  }
}

void KelM2TuvWireNode::GetNodeText(KelUnicodeString& text) const {
  // A WARNING node has more than one possible meeting and an UNKNOWN one was not checked, so
  // neither is drawn.
  if (_geoStatus != WireGeoOK && _geoStatus != WireGeoKO) {
    text.AppendPrintf("[INVALID_NODE:%s]", GetGeoStatusText(_geoStatus));
    return;
  }
  GetCurvePicture(0, text);
  // The gap printed is the one stored by CheckOriContinuity; before that check it is 0.
  if (_geoStatus == WireGeoKO || _oriStatus == WireOriKO)
    text.AppendPrintf(" [GAP=%g] ", _gapDistance);
  else
    text.Append(" ");
  GetCurvePicture(1, text);
}

void KelM2TuvWireNode::GetCurvePicture(int index, KelUnicodeString& text) const {
  if (!_curve0 || !_curve1) {
    text.Append("1");
    return;
  }
  const KelM2TuvWireCurve* curve = index == 0 ? _curve0 : _curve1;
  if (_config < WireS0S1 || _config > WireE0E1) {
    text.Append("_geoConfig_KO_");
  } else {
    // The letter of the end that meets at this node: curve 0 arrives there, curve 1 leaves.
    const bool meetsAtEnd = index == 0 ? (_config == WireE0S1 || _config == WireE0E1)
                                       : (_config == WireS0E1 || _config == WireE0E1);
    const char meeting = meetsAtEnd ? 'E' : 'S';
    const char far = meetsAtEnd ? 'S' : 'E';
    // Curve 0 is read towards the node and curve 1 away from it, so the meeting letter is second
    // for curve 0 and first for curve 1.
    const char first = index == 0 ? far : meeting;
    const char second = index == 0 ? meeting : far;
    const int orientation = curve->GetOrientation();
    if (orientation == 1 || orientation == -1) {
      // The arrow points towards "E" along the orientation, towards "S" against it.
      const bool towardsSecond = (second == 'E') == (orientation == 1);
      // For WireE0S1 and orientation 1, curve 0 has first 'S' and second 'E' and gives "S-->--E".
      // With orientation -1 the letters stay and the arrow turns: "S--<--E".
      text.AppendPrintf("%c%s%c", first, towardsSecond ? "-->--" : "--<--", second);
    }
  }
  if (KelM2TuvVars::KelM2Tuvwirecrvlen == 1) curve->GetLengthText(text);
}
