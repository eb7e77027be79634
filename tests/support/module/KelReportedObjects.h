#pragma once
#include <string>
#include <vector>

#include "KelMMMObjects.h"
#include "KelMMMTransferAccount.h"

// An object of a transfer's unsuccessful objects or warnings, with its error's key and text.
struct KelReportedObject {
  const KelMMMObject* object;
  std::string key, text;
};

// The account's unsuccessful objects, or its warned ones, each with its error.
inline std::vector<KelReportedObject> KelReportedObjectsOf(const std::vector<const KelMMMObject*>& objects,
                                                           const std::vector<std::string>& keys,
                                                           const std::vector<std::string>& texts) {
  std::vector<KelReportedObject> reports;
  for (size_t i = 0; i < objects.size(); ++i) reports.push_back({objects[i], keys[i], texts[i]});
  return reports;
}
