#pragma once
#include "KelM2TuvMask.h"
#include "KelM2TuvObject.h"
#include "KelM2TuvPatchSideRecord.h"

class KelM2TuvObjects;
class KelM2TuvVEdge;
class KelMathBox;
class KelPCurve;
class KelPLine;

// One stretch of a patch side on the border of a virtual contour, where the contour has no
// v-edge of its own. w1 arrives at its start, w2 leaves its end (neither is owned); its own
// v-edge, made later along the side, is held by one counted reference that the border gives
// back (see KelM2TuvBorder::DeleteCouple).
class KelM2TuvCouple : public KelM2TuvObject {
  KEL_DECLARE_CLASS(KelM2TuvCouple)

 public:
  KelM2TuvCouple(KelM2TuvEngine* engine, int side, KelM2TuvVEdge* w1, const KelM2TuvPatchParam& first,
                 KelM2TuvVEdge* w2, const KelM2TuvPatchParam& second);
  ~KelM2TuvCouple() override;

  void TraceData(KelUnicodeString& text) const override;

  void Reset();
  void SetPP0(const KelM2TuvPatchParam& pp, int side);
  void SetPP1(const KelM2TuvPatchParam& pp, int side);
  void SetPPs(const KelM2TuvPatchParam& first, const KelM2TuvPatchParam& second, int side);
  void SetW1(KelM2TuvVEdge* edge) { _w1 = edge; }
  void SetW2(KelM2TuvVEdge* edge) { _w2 = edge; }
  void SetDegenerate(bool on) { _flags.Set(Degenerate, on ? 1 : 0); }
  void SetW1Flag(bool on) { _flags.Set(W1Flag, on ? 1 : 0); }
  void SetW2Flag(bool on) { _flags.Set(W2Flag, on ? 1 : 0); }
  // The p-curve of the side record: the p-line of the couple's own v-edge.
  void SetPCurve(KelPCurve* pcurve) { _record.SetPCurve(pcurve); }
  // Replaces the own v-edge; the caller has added the reference the couple keeps.
  void SetEdge(KelM2TuvVEdge* edge);

  KelM2TuvVEdge* GetW1() const { return _w1; }
  KelM2TuvVEdge* GetW2() const { return _w2; }
  KelM2TuvVEdge* GetEdge() const { return _edge; }
  const KelM2TuvPatchSideRecord& GetSideRecord() const { return _record; }
  const KelM2TuvPatchParam& GetPP0() const { return _record.GetPP0(); }
  const KelM2TuvPatchParam& GetPP1() const { return _record.GetPP1(); }
  int GetSide() const { return _record.GetSide(); }
  bool IsDegenerate() const { return Read(Degenerate); }
  bool IsW1() const { return Read(W1Flag); }
  bool IsW2() const { return Read(W2Flag); }
  bool IsAtStartCorner() const { return _flags.Get(StartCorner) == 1; }
  bool IsAtEndCorner() const { return _flags.Get(EndCorner) == 1; }

  bool IsFullOnSide(const double* relativeTolerance) const;
  bool ContainsParam(const KelM2TuvPatchParam& pp) const;
  void GetParamBox(KelMathBox& box) const;
  KelM2TuvCouple* SelectMatchingCouple(const KelM2TuvObjects& couples, double tolerance) const;
  KelPLine* MakePLine(int orientation) const;

 private:
  enum Flag : unsigned char { Degenerate = 1, W1Flag = 2, W2Flag = 4, StartCorner = 8, EndCorner = 16 };
  bool Read(Flag flag) const;
  void TakeDEG();
  bool IsAtCorner(const KelM2TuvPatchParam& end, bool startCorner) const;

  KelM2TuvPatchSideRecord _record;
  KelM2TuvVEdge* _w1 = nullptr;    // not owned
  KelM2TuvVEdge* _w2 = nullptr;    // not owned
  KelM2TuvVEdge* _edge = nullptr;  // one counted reference
  KelM2TuvMask _flags;
};
