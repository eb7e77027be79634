#pragma once
#include "KelCloneManager.h"
#include "KelMathTransformation.h"

// The images of geometry under a transformation of space, made in the factory. Under the
// identity the images are copies (KelCloneManager); the images under any other
// transformation are not built, and their run stops on the fatal routine. The manager type
// is the host's kind of manager, kept for those who ask.
class KelTransfoManager : public KelCloneManager {
  KEL_DECLARE_CLASS(KelTransfoManager)
 public:
  KelTransfoManager(const KelMathTransformation& transformation, KelGeoFactory* factory, int managerType);
  static constexpr const char* OperatorId = "KelTransfoManager";
  const char* GetOperatorId() const override { return OperatorId; }
  int GetManagerType() const { return _managerType; }

 protected:
  int RunOperator() override;

 private:
  KelMathTransformation _transformation;
  int _managerType;
};
