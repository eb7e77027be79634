#pragma once
#include <vector>

#include "KelCurve.h"

class KelPCurve;
class KelSurface;

// An edge curve: one curve of space given by several member curves that run along it (the
// p-curves of the faces of an edge, or 3D curves), each with its orientation relative to
// the edge curve. Its parameter is that of its first member, in the direction of the edge
// curve; the parameter of another member is found at the point of the first one. It holds
// a reference on each member.
class KelEdgeCurve : public KelCurve {
  KEL_DECLARE_CLASS(KelEdgeCurve)
 public:
  unsigned int GetTypeId() const override { return KelEdgeCurveTypeCode; }

  // Members are numbered from 1; a number out of range goes to the fatal routine.
  int GetNumberOfCurves() const { return static_cast<int>(_members.size()); }
  KelCurve* GetCurve(int i) const;
  // +1 when the member runs in the direction of the edge curve, -1 against it.
  int GetCurveOrientation(int i) const;
  // The member's number, or 0 when the curve is not a member.
  int Locate(const KelCurve* curve) const;
  // The relative orientation of a member, 0 for a curve that is not one. A curve of a member
  // that is an edge curve counts, with the product of both orientations.
  int GetRelativeOrientation(const KelCurve* curve) const;
  // A member, or a curve of a member that is an edge curve.
  bool ContainsCurve(const KelCurve* curve) const;
  // The first member that is a p-curve on the surface, or null.
  KelPCurve* GetPCurve(const KelSurface* surface) const;

  // The parameter on member i of the edge-curve parameter t, and back.
  virtual KelCrvParam ConvertToMember(const KelCrvParam& t, int i) const;
  virtual KelCrvParam ConvertFromMember(int i, const KelCrvParam& memberParam) const;
  // The same for a member given by its curve, or for a curve of a member that is an edge
  // curve (through that member's parameter); false for any other curve.
  bool ConvertParam(const KelCrvParam& t, const KelCurve* member, KelCrvParam& oParam) const;

  // The largest distance between the members, as measured when the edge curve was made.
  double GetMaxGap() const { return _maxGap; }
  // Raises the gap to at least the given one: an edge curve taken from a kernel edge keeps
  // the tolerance that edge had, which its one member cannot show.
  void RaiseMaxGap(double gap) {
    if (gap > _maxGap) _maxGap = gap;
  }

  void GetMaxLimits(KelCrvLimits& oLimits) const override;
  void Eval(const KelCrvParam& t, KelMathPoint* oPoint, KelMathVector* oD1 = nullptr,
            KelMathVector* oD2 = nullptr) const override;

 protected:
  KelEdgeCurve() = default;
  ~KelEdgeCurve() override;
  // Adds a member (holding a reference on it); the first one sets the parametrisation.
  void AddMember(KelCurve* curve, int orientation);
  // The guess of member i's parameter at t before refinement; by default the affine map of
  // the first member's limits onto member i's, in the member's orientation.
  virtual KelCrvParam GuessMemberParam(const KelCrvParam& t, int i) const;
  // Measures the largest distance between the first member and the others on samples.
  void ComputeMaxGap();
  // The point of member i (i > 1) at ConvertToMember(t, i), given onFirst, the first member's
  // point at t (the edge curve's): by default that point projected on the member, the foot
  // measured once; a subclass that converts otherwise says so here too.
  virtual KelMathPoint MemberPointFacing(const KelCrvParam& t, int i, const KelMathPoint& onFirst) const;
  // True when every member, taken in its orientation, runs in the direction of the first
  // one (checked at the middle of the limits).
  bool MembersRunAlong() const;
  // Its geometry is its members', which change: nothing of it is kept.
  bool KeepsMeasures() const override { return false; }

 private:
  struct Member {
    KelCurve* curve;  // one reference
    int orientation;
  };
  // The projection of onFirst on member i from the guess at t, and the member's point there.
  KelCrvParam ProjectOnMember(const KelCrvParam& t, int i, const KelMathPoint& onFirst, KelMathPoint& oFoot) const;

  std::vector<Member> _members;
  double _maxGap = 0;
};
