/*
 * Keeps two process-wide lists that are filled ahead of time and drained by the takes: edge curves
 * to answer for an operator identifier, and creation kinds that are to make nothing. A take
 * searches from the oldest entry, erases the first match and reports it, so entries of the same
 * kind are used up in the order they were scripted.
 */
#include "KelGeoOpScriptedResult.h"

#ifdef KEL_GEO_OP_SCRIPTS
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

std::vector<std::pair<std::string, KelEdgeCurve*>>& Scripted() {
  static std::vector<std::pair<std::string, KelEdgeCurve*>> results;
  return results;
}

std::vector<std::string>& ScriptedNoCurves() {
  static std::vector<std::string> kinds;
  return kinds;
}

}  // namespace

void KelGeoOpScriptResult(const char* operatorId, KelEdgeCurve* curve) {
  Scripted().emplace_back(operatorId ? operatorId : "", curve);
}

void KelGeoOpClearScriptedResults() {
  Scripted().clear();
  ScriptedNoCurves().clear();
}

KelEdgeCurve* KelGeoOpTakeScriptedResult(const char* operatorId) {
  if (!operatorId) return nullptr;
  auto& results = Scripted();
  auto it = std::find_if(results.begin(), results.end(), [&](const auto& r) { return r.first == operatorId; });
  if (it == results.end()) return nullptr;
  // Read before the erase, which invalidates the iterator; only the list entry goes, the curve is
  // not deleted.
  KelEdgeCurve* curve = it->second;
  results.erase(it);
  return curve;
}

void KelGeoOpScriptNoCurve(const char* creationKind) { ScriptedNoCurves().emplace_back(creationKind ? creationKind : ""); }

bool KelGeoOpTakeScriptedNoCurve(const char* creationKind) {
  if (!creationKind) return false;
  auto& kinds = ScriptedNoCurves();
  auto it = std::find(kinds.begin(), kinds.end(), creationKind);
  if (it == kinds.end()) return false;
  kinds.erase(it);
  return true;
}
#endif
