/*
 * Runs KelTopChecker on one geometry for the labels asked and copies out its counts and anomalies.
 * Set the geometry, labels and option before Run; the getters then answer from the copies.
 */
#include "KelExplicitCheckOperator.h"

#include "KelNullTrap.h"
#include "KelTopChecker.h"

KEL_IMPLEMENT_CLASS(KelExplicitCheckOperator, KelBaseUnknown)

KelExplicitCheckOperator::~KelExplicitCheckOperator() = default;

void KelExplicitCheckOperator::SetAllLabels() {
  // Replaces labels added before, rather than adding to them.
  _labels = {FaceLoopSenseLabel, BodyNullAreaLabel};
}

void KelExplicitCheckOperator::Run() {
  // Results are reset, so the operator can run again; labels and option stay. The geometry is a
  // bare pointer and must still be alive here.
  _errors = _warnings = 0;
  _anomalies.clear();
  KelTopChecker checker;
  for (int label : _labels) checker.AddLabel(label);
  checker.SetOcctVerdict(_option == 1);
  checker.Run(_geometry);
  _errors = checker.GetNbErrors();
  _warnings = checker.GetNbWarnings();
  for (int i = 1; i <= checker.GetNbAnomalies(); ++i)
    _anomalies.push_back({checker.GetAnomaly(i).label, checker.GetAnomaly(i).text});
}

int KelExplicitCheckOperator::GetAnomalyLabel(int position) const {
  if (position < 1 || position > GetNbAnomalies())
    KelFatalErrorSimple("anomaly position out of range", __FILE__, __LINE__);
  return _anomalies[static_cast<size_t>(position - 1)].label;
}

const char* KelExplicitCheckOperator::GetAnomalyText(int position) const {
  GetAnomalyLabel(position);
  // The pointer lasts until the next Run or the operator's end.
  return _anomalies[static_cast<size_t>(position - 1)].text.c_str();
}

KelExplicitCheckOperator* KelPGMCreateExplicitCheckOperator(KelGeoFactory*, KelSoftwareConfiguration*) {
  return new KelExplicitCheckOperator();
}
