#pragma once
#include "KelGevVirtual.h"
#include "KelMMMEngine.h"

// The temporary M engine of a replay: a host M engine, whose construction makes the module's
// engine, on which a recorded tree is rebuilt as temporary M objects. Deleting it deletes
// them all.
class KelMMMEngineTMP : public KelMMMEngine {
 public:
  KelMMMEngineTMP(KelGeoFactory* factory, double resolution, double confusion, double deformation,
                  KelTopData* topData);
  ~KelMMMEngineTMP() override = default;
};

// A temporary engine as a host virtual object, so that the host's replay deletes it among
// its tools.
class KelMMMEngineVirtual : public KelGevVirtual {
  KEL_DECLARE_CLASS(KelMMMEngineVirtual)

 public:
  // Takes the engine over.
  explicit KelMMMEngineVirtual(KelMMMEngineTMP* engine) : _engine(engine) {}
  ~KelMMMEngineVirtual() override;
  KelMMMEngineVirtual(const KelMMMEngineVirtual&) = delete;
  KelMMMEngineVirtual& operator=(const KelMMMEngineVirtual&) = delete;

  KelMMMEngineTMP* GetEngine() const { return _engine; }

 private:
  KelMMMEngineTMP* _engine;  // owned
};
