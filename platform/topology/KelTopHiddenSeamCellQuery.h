#pragma once

class KelGeoFactory;

// Whether the host keeps hidden-seam cells for a factory: the host's setting, the environment
// variable "KelTopHiddenSeamCell" set to a value other than "0", read once per process. The
// factory is the host's argument; the setting is the same for every factory.
class KelTopHiddenSeamCellQuery {
 public:
  static bool IsActive(const KelGeoFactory* factory);
};
