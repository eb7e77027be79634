#pragma once
#include <utility>
#include <vector>

#include "KelGeoOperator.h"

class KelGeometry;
class KelPCurve;
class KelSurface;

// Copies geometry into the factory: every object added gets an image, a new object of the
// same geometry and current limits. A p-curve is copied onto the image of its surface: the
// one given beforehand (SetImage), the copy of its surface when the surface is added too,
// else its own surface. Curves, p-curves and surfaces are copied; the copy of any other
// kind of object is not built and stops on the fatal routine.
class KelCloneManager : public KelGeoOperator {
  KEL_DECLARE_CLASS(KelCloneManager)
 public:
  explicit KelCloneManager(KelGeoFactory* factory);
  static constexpr const char* OperatorId = "KelCloneManager";
  const char* GetOperatorId() const override { return OperatorId; }

  void Add(KelGeometry* object);
  void SetImage(KelGeometry* object, KelGeometry* image);
  // The image of the object, borrowed from the factory; null for an object without one.
  KelGeometry* ReadImage(const KelGeometry* object) const;

 protected:
  int RunOperator() override;
  // The image of the object, made when it has none yet.
  KelGeometry* MakeImage(KelGeometry* object);

 private:
  KelGeometry* Copy(KelGeometry* object);
  KelSurface* SurfaceOfCopy(const KelPCurve* pcurve);
  std::vector<KelGeometry*> _inputs;                             // not owned
  std::vector<std::pair<KelGeometry*, KelGeometry*>> _images;  // not owned
};
