#pragma once
#include "KelMMMSurface.h"

// An M surface converter: one host surface of the caller (SetSurface), which the module has
// built (BuildSurface) and then converts itself; p-curve converters stand on it.
class KelMMMSurfConverter : public KelMMMSurface {
 public:
  KelMMMSurfConverter(KelMMMEngine* engine, std::uint64_t key);

  // The converter's own build, called by the module: the host surface (possibly null) and
  // its orientation. Throws a host error when no surface can be built.
  virtual void BuildSurface(KelSurface*& surface, short& orientation);

  // Through the module: the surface it built from this converter.
  bool GetBuiltSurface(KelSurface*& surface, short& orientation);
};
