#pragma once
#include <string>
#include <vector>

#include "KelBaseUnknown.h"

class KelGeoFactory;
class KelGeometry;
class KelSoftwareConfiguration;

// The host's explicit check operator: the host's rule set (KelTopChecker) run on one geometry
// (a body, a domain or a cell), with the anomaly labels asked (88 the loop senses of faces, 80
// the faces of null area), counting errors and warnings and keeping each anomaly's label and
// text. SetAllLabels asks for both labels; the option, when 1, adds Open CASCADE's verdict on
// the export (the rule set's OcctInvalid), which is off otherwise. Reference counted; the
// caller releases it.
class KelExplicitCheckOperator : public KelBaseUnknown {
  KEL_DECLARE_CLASS(KelExplicitCheckOperator)
 public:
  enum { FaceLoopSenseLabel = 88, BodyNullAreaLabel = 80 };
  KelExplicitCheckOperator() = default;

  void SetGeometry(const KelGeometry* geometry) { _geometry = geometry; }
  void AddAnomalyLabel(int label) { _labels.push_back(label); }
  void SetAllLabels();
  void SetOption(int option) { _option = option; }
  // Checks the geometry; a null geometry finds nothing.
  void Run();

  int GetNbErrors() const { return _errors; }
  int GetNbWarnings() const { return _warnings; }
  int GetNbAnomalies() const { return static_cast<int>(_anomalies.size()); }
  // 1-based; out of range is a broken invariant.
  int GetAnomalyLabel(int position) const;
  const char* GetAnomalyText(int position) const;

 protected:
  ~KelExplicitCheckOperator() override;

 private:
  struct Anomaly {
    int label;
    std::string text;
  };
  const KelGeometry* _geometry = nullptr;
  std::vector<int> _labels;
  int _option = 0;
  int _errors = 0, _warnings = 0;
  std::vector<Anomaly> _anomalies;
};

// A new operator with one reference, which the caller owns. The factory and configuration are
// the host's arguments; the rules are the same for every configuration.
KelExplicitCheckOperator* KelPGMCreateExplicitCheckOperator(KelGeoFactory* factory,
                                                            KelSoftwareConfiguration* configuration);
