#pragma once

class KelGeoFactory;

// The host's geometric debug facility for continuity: it marks a factory for C1 continuity and
// judges the factory's C1 status, the continuity of every curve and surface the factory holds,
// as the geometric kernel gives it. A geometry whose continuity cannot be told reads KO_C1, so
// the status is never a false success. Judging changes no geometry.
class KelGevC1Debug {
 public:
  enum Status { C1 = 0, KO_C1 = 1 };

  KelGevC1Debug() = delete;
  // Once per process; later calls do nothing.
  static void Init();
  static bool IsInitialised();
  // How many times the facility was set up in this process: 0 or 1.
  static int GetInitialisationCount();

  // Nothing without factory.
  static void MarkFactoryC1(KelGeoFactory* factory);
  static bool IsFactoryMarkedC1(const KelGeoFactory* factory);
  // KO_C1 without factory.
  static Status GetFactoryC1Status(const KelGeoFactory* factory);
  // "C1" or "KO_C1".
  static const char* GetStatusText(Status status);
};
