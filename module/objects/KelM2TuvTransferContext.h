#pragma once

class KelGeoFactory;
class KelGeoFactoryProtected;
class KelSoftwareConfiguration;
class KelTopData;

// What every floor of the module reads of the transfer it works for and nothing changes while
// it runs: the engine's tolerances and the host handles its operators are made with. The
// engine makes it from the factory, the resolution and the confusion it is given, before it
// makes any object; each object reaches it through its base (KelM2TuvObject::GetContext), and
// code that is not an object is handed it. An object made without engine reads an empty one:
// zero tolerances and null handles.
//
// A squared distance is named as a square and compared with squared distances only.
struct KelM2TuvTransferContext {
  // The engine's implicit factory and its protected interface; neither owned.
  KelGeoFactory* factory = nullptr;
  KelGeoFactoryProtected* factoryProtected = nullptr;
  // The top data the engine was made with, null without one; not owned.
  KelTopData* topData = nullptr;

  // The point tolerance in space (the resolution the engine was made with), and its square.
  double resolution = 0.0;
  double resolutionSquare = 0.0;
  // The curve tolerance in space (the confusion distance the engine was made with), and its square.
  double confusion = 0.0;
  double confusionSquare = 0.0;
  // The factory's own resolution (without factory: the resolution) for points, and for curves
  // (without factory: the confusion).
  double pointResolutionTuv = 0.0;
  double curveResolutionTuv = 0.0;

  // The widest gap between curves that a transfer bears.
  double MaxGapBearable() const { return 100.0 * confusion; }
  // The top data's software configuration, read at each call; null without top data.
  KelSoftwareConfiguration* SoftwareConfiguration() const;

  // The context of an object made without engine.
  static const KelM2TuvTransferContext& None();
  static KelM2TuvTransferContext Make(KelGeoFactory* factory, KelTopData* topData, double resolution,
                                      double confusion);
};
