#pragma once
#include "KelM2TuvSurface.h"

class KelM2TuvConverter;
class KelMathTransformation1D;
class KelSurface;

// The implementation object of an M surface converter: the converter builds one host surface,
// and the geometry converter made on it cuts it into its C2 pieces. The p-curve converters of
// the surface convert through the same geometry converter.
class KelM2TuvSurfConverter : public KelM2TuvSurface {
  KEL_DECLARE_CLASS(KelM2TuvSurfConverter)

 public:
  KelM2TuvSurfConverter(KelM2TuvEngine* engine, KelMMMSurfConverter* mconverter, uint64_t key);
  ~KelM2TuvSurfConverter() override;

  // Fails with "MiscErrorERR_300" when no piece results.
  void MakeC2(KelListPtrKelSurface& surfaces, int& nu, int& nv, short& orientation) override;
  int CheckMObject() override;
  // Always its converted pieces.
  void GetGevGeometry(KelListPtrKelGeometry& geometries) override;
  // The surface built by the M converter, asked only while none is built; a host error of the
  // M converter makes this object unsuccessful and leaves no surface.
  virtual void BuildSurface(KelSurface*& surface, short& orientation);

  // Null before the surface is built.
  KelM2TuvConverter* GetConverter() const { return _converter; }
  // The surface keeps its parametrisation: both null.
  void GetOriginalParametrisation(const KelMathTransformation1D*& transformationU,
                                  const KelMathTransformation1D*& transformationV) const;

 private:
  KelM2TuvConverter* _converter = nullptr;  // owned
  KelSurface* _builtSurface = nullptr;      // not owned
};
