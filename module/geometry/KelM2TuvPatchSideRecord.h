#pragma once
#include "KelM2TuvMask.h"
#include "KelM2TuvPatchParam.h"
#include "KelUnicodeString.h"

class KelPCurve;

// One piece of p-curve on one patch: its two ends as patch parameters, the p-curve (not
// owned), the patch side it lies on (5 until set, 4 when on no side) and six tri-state flags.
// Embedded by value in v-edge links and couples.
class KelM2TuvPatchSideRecord {
 public:
  KelM2TuvPatchSideRecord();
  virtual ~KelM2TuvPatchSideRecord() = default;
  KelM2TuvPatchSideRecord(const KelM2TuvPatchSideRecord&) = default;
  KelM2TuvPatchSideRecord& operator=(const KelM2TuvPatchSideRecord&) = default;

  // The end; the side too unless it is 5; then DEG.
  void SetPP0(const KelM2TuvPatchParam& pp, int side);
  void SetPP1(const KelM2TuvPatchParam& pp, int side);
  // Below 4 the side is taken and FUL tells whether the ends cover it; else side 4, FUL false.
  void SetSide(int side);
  // The p-curve must lie on the first end's host surface (the host's null trap otherwise).
  void SetPCurve(KelPCurve* pcurve);
  // The end equal to old becomes a parameter of old's patch at replacement's surface parameter
  // and position (or at the position given); an old that is neither end is the host's null trap.
  void ReplacePatchParam(const KelM2TuvPatchParam& old, const KelM2TuvPatchParam& replacement);
  void ReplacePatchParam(const KelM2TuvPatchParam& old, const KelM2TuvPatchParam& replacement,
                         KelM2TuvPatchPosition position);

  const KelM2TuvPatchParam& GetPP0() const { return _pp0; }
  const KelM2TuvPatchParam& GetPP1() const { return _pp1; }
  KelPCurve* GetPCurve() const { return _pcurve; }
  int GetSide() const { return _side; }

  // An undefined flag answers false while an end is not computed, and is the host's null trap
  // once both are.
  bool IsDEG() const { return Read(DEG); }
  bool IsFUL() const { return Read(FUL); }
  bool IsSEA() const { return Read(SEA); }
  bool IsDES() const { return Read(DES); }
  bool IsEXC() const { return Read(EXC); }
  bool IsMOP() const { return Read(MOP); }
  void SetSEA(bool on) { _flags.Set(SEA, on ? 1 : 0); }
  void SetDES(bool on) { _flags.Set(DES, on ? 1 : 0); }
  void SetEXC(bool on) { _flags.Set(EXC, on ? 1 : 0); }
  void SetMOP(bool on) { _flags.Set(MOP, on ? 1 : 0); }

  // "DEG[X] FUL[_] ..." between prefix and suffix.
  int AddStrFlags(KelUnicodeString& text, const char* prefix, const char* suffix) const;
  int AddStrRecord(KelUnicodeString& text, const char* prefix, const char* suffix) const;

 private:
  enum Flag : unsigned char { OnSide = 1, FUL = 2, SEA = 4, EXC = 8, DEG = 16, DES = 32, MOP = 64 };
  bool Read(Flag flag) const;
  bool BothComputed() const { return _pp0.IsComputed() && _pp1.IsComputed(); }
  void UpdateDEG();

  KelM2TuvPatchParam _pp0;
  KelM2TuvPatchParam _pp1;
  KelPCurve* _pcurve = nullptr;  // not owned
  int _side = 5;
  KelM2TuvMask _flags;
};
