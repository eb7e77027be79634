#pragma once
#include "KelMMMObject.h"

// An M vertex: a point, with a tolerance of its own when the caller gives one.
class KelMMMVertex : public KelMMMObject {
 public:
  KelMMMVertex(KelMMMEngine* engine, std::uint64_t key);

  bool SetPoint(const KelMathPoint& point);
  bool SetTolerance(double tolerance);
  bool GetTolerance(double& tolerance) const;
  bool HasTolerance(bool& has) const;
};
