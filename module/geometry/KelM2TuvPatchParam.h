#pragma once
#include "KelM2TuvPatchPosition.h"
#include "KelMathVector2D.h"
#include "KelSurParam.h"
#include "KelUnicodeString.h"

class KelM2TuvPatch;
class KelMathPoint;
class KelMathVector;
class KelSurface;

// A point of the patch grid: its patch (not owned), its parameter on the patch's host surface
// and its position word. A new parameter's position is 64, not computed; the queries that
// need a position stop on it (callers compute positions first). Passed by value.
class KelM2TuvPatchParam {
 public:
  KelM2TuvPatchParam() = default;
  // A position of 64 is computed by the global surface utility; any other is stored.
  KelM2TuvPatchParam(KelM2TuvPatch* patch, const KelSurParam& param,
                     KelM2TuvPatchPosition position = KelM2TuvPatchPosition::NotComputed);
  KelM2TuvPatchParam(const KelSurParam& param, KelM2TuvPatch* patch, int side1, int side2);
  virtual ~KelM2TuvPatchParam() { _patch = nullptr; }
  KelM2TuvPatchParam(const KelM2TuvPatchParam&) = default;
  KelM2TuvPatchParam& operator=(const KelM2TuvPatchParam&) = default;

  void Set(KelM2TuvPatch* patch, const KelSurParam& param,
           KelM2TuvPatchPosition position = KelM2TuvPatchPosition::NotComputed);
  // Stores the word, then adds the seam bits of the sides it names that the patch has on a
  // seam (not for 64 and 128).
  void SetPosition(KelM2TuvPatchPosition position);
  // Nothing while the position is not computed. Else the coordinates, then the position of the
  // two sides, or computed when either side is 5.
  void SetParam(double u, double v, int side1, int side2);
  void SetParamU(double u, int side1, int side2);
  void SetParamV(double v, int side1, int side2);

  KelM2TuvPatch* GetPatch() const { return _patch; }
  KelM2TuvPatchPosition GetPosition() const { return _position; }
  bool IsComputed() const { return _position.GetWord() != KelM2TuvPatchPosition::NotComputed; }
  // Throws "MiscErrorERR_300" while the position is not computed.
  const KelSurParam& GetSurParam() const;
  // The parameter whatever its position, for traces and the patch's own corners.
  const KelSurParam& GetSurParamRaw() const { return _param; }
  KelSurface* GetSurface() const;
  // Left untouched without patch or surface, or while the position is not computed.
  void GetPoint(KelMathPoint& point) const;
  // The unit vector leaving the patch across side 0 to 3 at the parameter; on a degenerate
  // side it is rebuilt from the normal. "MiscErrorERR_300" when none can be found.
  void GetVectorOut(int side, KelMathVector& vector) const;

  // Both positions must be computed (the host's null trap otherwise).
  bool operator==(const KelM2TuvPatchParam& other) const;
  bool operator!=(const KelM2TuvPatchParam& other) const { return !(*this == other); }
  // On one patch the difference of the parameters; across patches the differences of the
  // coordinates, first minus second.
  KelMathVector2D operator-(const KelM2TuvPatchParam& other) const;
  // The parameter moved by the vector on the same patch; it keeps this position's side bits.
  KelM2TuvPatchParam operator+(const KelMathVector2D& move) const;

  int AddStrParam(KelUnicodeString& text, const char* prefix, const char* suffix) const;

 private:
  void ComputePosition();

  KelM2TuvPatch* _patch = nullptr;  // not owned
  KelSurParam _param;
  KelM2TuvPatchPosition _position;
};

// The text of a parameter in the module's traces, as the builders of KelM2TuvTraceText: the
// surface parameter in pointFormat (callers pass "(%.6f,%.6f)"), then the patch position unless
// noPosition is set.
int AddStrPatchParamPoint(const KelM2TuvPatchParam& param, KelUnicodeString& text, const char* prefix,
                          const char* suffix, const char* pointFormat, int noPosition);
