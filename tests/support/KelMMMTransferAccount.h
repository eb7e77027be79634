#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "KelBody.h"
#include "KelError.h"
#include "KelListPtrs.h"
#include "KelMMMEngine.h"
#include "KelMMMFace.h"
#include "KelMMMObjects.h"

// One transfer through the M-model library and what became of the M faces given: each is in
// the result body (it made a cell of it) or among the unsuccessful objects, which are taken
// with their error keys; the warned objects are taken with theirs too (the errors and the
// warnings are flushed).
struct KelMMMTransferAccount {
  bool answered = false;
  KelBody* body = nullptr;
  std::vector<const KelMMMObject*> unsuccessful;
  std::vector<std::string> keys;
  std::vector<const KelMMMObject*> warned;
  std::vector<std::string> warningKeys;
  int inResult = 0;
  int reported = 0;
  int unaccounted = 0;

  KelMMMTransferAccount(KelMMMEngine& engine, KelMMMObject* object, const std::vector<KelMMMFace*>& faces) {
    answered = engine.MakeTransfer(object, body);
    TakeUnsuccessful(engine);
    TakeWarnings(engine);
    for (KelMMMFace* face : faces) {
      KelListPtrKelCell cells;
      if (body && face->GetResultingCells(cells) && cells.Size() > 0 && body->HasCell(cells[1]))
        ++inResult;
      else if (IsReported(face))
        ++reported;
      else
        ++unaccounted;
    }
  }

  bool IsReported(const KelMMMObject* object) const {
    return std::find(unsuccessful.begin(), unsuccessful.end(), object) != unsuccessful.end();
  }

  // The key of the object's error, "" when it is not reported or has none.
  std::string KeyOf(const KelMMMObject* object) const {
    for (size_t i = 0; i < unsuccessful.size(); ++i)
      if (unsuccessful[i] == object) return keys[i];
    return "";
  }

 private:
  void TakeUnsuccessful(KelMMMEngine& engine) {
    KelMMMObjects objects;
    KelListPtrKelError errors;
    KelListPtrKelGeometry geometries;
    int count = 0;
    engine.GetUnsuccessfullObjects(objects, errors, geometries, count);
    for (int i = 1; i <= objects.Size(); ++i) {
      unsuccessful.push_back(objects[i]);
      KelError* error = i <= errors.Size() ? errors[i] : nullptr;
      keys.emplace_back(error ? error->GetMsgId() : "");
      if (error) error->Flush();
    }
  }
  void TakeWarnings(KelMMMEngine& engine) {
    KelMMMObjects objects;
    KelListPtrKelError warnings;
    int count = 0;
    engine.GetWarnings(objects, warnings, count);
    for (int i = 1; i <= objects.Size(); ++i) {
      warned.push_back(objects[i]);
      KelError* warning = i <= warnings.Size() ? warnings[i] : nullptr;
      warningKeys.emplace_back(warning ? warning->GetMsgId() : "");
      if (warning) warning->Flush();
    }
  }
};
