#pragma once
#include <vector>

class KelError;
class KelGeoFactory;
class KelGevOutput;
class KelSoftwareConfiguration;
class KelSurface;

// The host's checker of one surface, made by KelCreateCheckSurface. Run writes one line per
// finding into the output buffer (when one is given) and makes one host error
// (KelGeometricError) per finding. What it reports, all as errors:
//   limits that are empty or reversed in U or V;
//   limits that leave the surface's maximal limits in a direction where it is not periodic;
//   a surface of which the kernel makes no face over its limits, or whose face its validity
//   check (BRepCheck) refuses;
//   in advanced mode also a normal that vanishes inside the limits (sampled on a 5 x 5 grid
//   strictly inside, so that the poles of a sphere, on its bounds, are not findings).
// A kernel failure while checking is itself a finding, not a thrown error.
class KelCheckSurface {
 public:
  KelCheckSurface(KelGeoFactory* factory, KelSoftwareConfiguration* configuration, const KelSurface* surface);
  ~KelCheckSurface();
  KelCheckSurface(const KelCheckSurface&) = delete;
  KelCheckSurface& operator=(const KelCheckSurface&) = delete;

  void SetOutput(KelGevOutput* output) { _output = output; }
  void SetAdvancedMode(bool advanced) { _advanced = advanced; }
  // Checks once; later runs change nothing.
  void Run();
  // The findings of the run as a new array of host errors, each with one reference, that the
  // caller releases (Flush) and frees (delete[]); null with a count of 0 when there are none.
  void GetCheckResult(KelError**& errors, int& count);

 private:
  void Report(const char* text);

  KelGeoFactory* _factory;
  KelSoftwareConfiguration* _configuration;  // this host's checks have one behaviour
  const KelSurface* _surface;
  KelGevOutput* _output = nullptr;
  bool _advanced = false;
  bool _done = false;
  std::vector<KelError*> _findings;  // one reference each until handed out
};

// Null without surface.
KelCheckSurface* KelCreateCheckSurface(KelGeoFactory* factory, KelSoftwareConfiguration* configuration,
                                       const KelSurface* surface);
