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

// The error's key followed by its diagnosis parameters.
inline std::string KelTransferReportText(const KelError* error) {
  std::string text = error->GetMsgId();
  for (int i = 0; i < error->GetNLSDiagnosticParamCount(); ++i)
    text += std::string(i ? ", " : " : ") + error->GetNLSDiagnosticParam(i);
  return text;
}

// One transfer through the M-model library and what became of the M faces given: each is in
// the result body (it made a cell of it) or among the unsuccessful objects, which are taken
// with their errors' keys and texts; the warned objects are taken with theirs too (the errors
// and the warnings are flushed). An object without error has the key "" and the text
// "(no error)".
struct KelMMMTransferAccount {
  bool answered = false;
  KelBody* body = nullptr;
  std::vector<const KelMMMObject*> unsuccessful;
  std::vector<std::string> keys, texts;
  std::vector<const KelMMMObject*> warned;
  std::vector<std::string> warningKeys, warningTexts;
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
    Take(objects, errors, unsuccessful, keys, texts);
  }
  void TakeWarnings(KelMMMEngine& engine) {
    KelMMMObjects objects;
    KelListPtrKelError warnings;
    int count = 0;
    engine.GetWarnings(objects, warnings, count);
    Take(objects, warnings, warned, warningKeys, warningTexts);
  }
  static void Take(const KelMMMObjects& objects, KelListPtrKelError& errors, std::vector<const KelMMMObject*>& taken,
                   std::vector<std::string>& takenKeys, std::vector<std::string>& takenTexts) {
    for (int i = 1; i <= objects.Size(); ++i) {
      taken.push_back(objects[i]);
      const KelError* error = i <= errors.Size() ? errors[i] : nullptr;
      takenKeys.emplace_back(error ? error->GetMsgId() : "");
      takenTexts.push_back(error ? KelTransferReportText(error) : "(no error)");
    }
    for (int i = 1; i <= errors.Size(); ++i)
      if (errors[i]) errors[i]->Flush();
  }
};
