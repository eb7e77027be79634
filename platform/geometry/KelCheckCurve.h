#pragma once
class KelCurve;
class KelGeoFactory;
class KelGevOutput;
class KelSoftwareConfiguration;

// The host's checker of one curve. Run writes one line per finding into the output buffer
// (when one is given) and counts them. What it reports:
//   errors    limits that leave the curve's maximal limits (a periodic curve may go one
//             period round); a p-curve that leaves its surface's parameter box (sampled, with
//             the resolution as margin) in a direction where the surface is not periodic; a
//             curve for which the kernel makes no edge, or whose edge its validity check
//             (BRepCheck) refuses;
//   warnings  a length below the resolution (the factory's, else the host default).
// A kernel failure while checking is itself an error finding, not a thrown error.
class KelCheckCurve {
 public:
  KelCheckCurve(KelGeoFactory* factory, KelSoftwareConfiguration* configuration, const KelCurve* curve,
                KelGevOutput* output = nullptr);
  KelCheckCurve(const KelCheckCurve&) = delete;
  KelCheckCurve& operator=(const KelCheckCurve&) = delete;

  void SetOutput(KelGevOutput* output) { _output = output; }
  // Checks once; later runs change nothing. A null curve goes to the null trap.
  void Run();
  long GetNumberOfErrors() const { return _errors; }
  long GetNumberOfWarnings() const { return _warnings; }

 private:
  void Report(bool error, const char* text);

  KelGeoFactory* _factory;
  KelSoftwareConfiguration* _configuration;  // this host's checks have one behaviour
  const KelCurve* _curve;
  KelGevOutput* _output;
  bool _done = false;
  long _errors = 0;
  long _warnings = 0;
};
