#pragma once
#include "KelDomain.h"

class KelEdge;
class KelFace;
class KelPCurve;
class KelSurParam;

// A loop: a domain of a face made of edges, each with its orientation in the loop (+1 the
// loop runs along the edge's curve, see KelEdge). Location 1 for the outer loop of its face,
// -1 for an inner one. The sense of a loop in its face's parameter plane is written in
// KelFace.
class KelLoop : public KelDomain {
  KEL_DECLARE_CLASS(KelLoop)
 public:
  enum : unsigned int { TypeCode = 0x8023005 };
  unsigned int GetTypeId() const override { return TypeCode; }
  int GetDimension() const override { return 1; }

  void AddEdge(KelEdge* edge, int orientation);
  int GetNbEdges() const { return GetNbCells(); }
  KelEdge* GetEdge(int position, int* orientation = nullptr) const;
  // The face of which the loop is a domain, null when none.
  KelFace* GetFace() const;
  // Completion, once the edges are in: answers 1 when the edges chain, each one's oriented
  // end being the next one's oriented start and the last closing on the first.
  int Done() const;
  // The p-curve of the use at the position on the loop's face (for a seam, the one of that
  // use) and the sense in which the loop runs along it (+1 its own direction); null when
  // the edge has none on the face.
  const KelPCurve* GetUsePCurve(int position, int& sense) const;
  // The passage from the use at the position to the next one (the last use is followed by the
  // first): where the first p-curve leaves off and the next starts in the face's parameter
  // plane, and the gap there that the vertex between them covers (its tolerance, no less than
  // the gaps of the edge curves it bounds, through the surface's derivatives). False when a
  // p-curve is missing or its sense is unknown.
  bool MeasurePassage(int position, KelSurParam& end, KelSurParam& start, double& covered) const;
  // The passage crosses a side of the surface shrunk to a point (a pole, an apex) without an
  // edge: the p-curves' ends are further apart than the vertex covers, and the surface stays
  // at one point on the straight run between them. Such a loop is closed; the export draws
  // OCCT's degenerated edge along that run.
  bool IsPolePassage(int position) const;
  // The signed area that the loop encloses in its face's parameter plane, positive when it
  // runs counterclockwise there, each passage counted as the straight run between the
  // p-curves' ends (along a pole); 0 when a p-curve is missing or the loop has no face.
  double GetSignedArea() const;
  // Whether the point of the face's parameter plane lies inside the loop there: the even-odd
  // count of the crossings of the loop, drawn through points of its p-curves and the straight
  // runs of its passages, by the ray from the point towards growing U. False when a p-curve is
  // missing.
  bool Encloses(const KelSurParam& point) const;
  // Reverses the order of the edges and their orientations: the loop runs the other way.
  void Invert();

 protected:
  ~KelLoop() override;

 private:
  friend class KelBody;
  explicit KelLoop(int location) : KelDomain(location) {}
};
