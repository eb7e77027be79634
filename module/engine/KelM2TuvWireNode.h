#pragma once
#include "KelUnicodeString.h"

class KelM2TuvWireCurve;

enum WireGeoStatus { WireGeoOK = 0, WireGeoKO = 1, WireGeoWARNING = 2, WireGeoUNKNOWN = 3 };
// KOGAP and WARNING are names only: no check gives them.
enum WireOriStatus {
  WireOriOK = 0,
  WireOriKO = 1,
  WireOriKOGAP = 2,
  WireOriREVERSE = 3,
  WireOriWARNING = 4,
  WireOriUNKNOWN = 5
};
// Which ends of curve 0 and curve 1 meet.
enum WireNodeConfig { WireS0S1 = 0, WireS0E1 = 1, WireE0S1 = 2, WireE0E1 = 3, WireNoConfig = 4 };

// The junction of two consecutive wire curves: which of their ends meet (geometric
// continuity) and in which senses the walk must pass them to go on (orientation continuity).
// Both checks compare distances strictly with the tolerance, so a distance equal to it does
// not meet. The end points are computed once per node; a node whose points could not be
// computed answers 1 to every check and keeps its statuses unknown.
//
// Numbered nodes take the next value of one process-wide counter (the first is 1), printed as
// "NOD<n>" in traces; a temporary node is numbered 0. A value record, like its curves.
class KelM2TuvWireNode {
 public:
  explicit KelM2TuvWireNode(bool numbered = false);
  // Every field back to its initial value, the number to 0.
  void Reset();

  // Sets both curves, when both are given, and registers the node in each.
  void SetCurves(KelM2TuvWireCurve* curve0, KelM2TuvWireCurve* curve1);
  KelM2TuvWireCurve* GetCurve(int index) const { return index == 0 ? _curve0 : _curve1; }

  // 0 when checked, 1 when a curve is missing or its points could not be computed.
  int CheckGeoContinuity(double tolerance);
  int CheckOriContinuity(double tolerance);
  void UpdateConfig();

  int GetGeoStatus() const { return _geoStatus; }
  int GetOriStatus() const { return _oriStatus; }
  int GetConfig() const { return _config; }
  unsigned char HasGap() const { return _gap; }
  int GetGeoConnections() const { return _geoConnections; }
  int GetOriConnections() const { return _oriConnections; }
  double GetGapDistance() const { return _gapDistance; }
  int GetNumber() const { return _number; }

  void DumpTAG() const;
  void Dump() const;
  static const char* GetGeoStatusText(int status);
  static const char* GetOriStatusText(int status);
  void GetNodeText(KelUnicodeString& text) const;
  // Curve 0 or 1 drawn for the wire trace: its end letters in walking order joined by an
  // arrow towards "E" along its orientation ("S-->--E", "S--<--E", ...).
  void GetCurvePicture(int index, KelUnicodeString& text) const;

 private:
  // 1 when a curve is missing or the points failed.
  int EnsurePoints();

  KelM2TuvWireCurve* _curve0 = nullptr;  // not owned
  KelM2TuvWireCurve* _curve1 = nullptr;  // not owned
  int _geoStatus = WireGeoUNKNOWN;
  int _oriStatus = WireOriUNKNOWN;
  int _config = WireNoConfig;
  unsigned char _gap = 0;
  int _pointsReady = 0;
  bool _pointsFailed = false;
  int _geoConnections = 0;
  int _oriConnections = 0;
  double _gapDistance = 0;
  int _number = 0;
};
