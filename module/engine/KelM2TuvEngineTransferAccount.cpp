// What a transfer call answers for the object it is given: an object that cannot be
// transferred is refused with an error, and every M face reached from the object ends in the
// result body or among the unsuccessful objects, never lost without a word.
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "GevTkCompatCtx.h"
#include "KelBody.h"
#include "KelEdge.h"
#include "KelFace.h"
#include "KelLoop.h"
#include "KelTopChecker.h"
#include "KelTopError.h"
#include "KelTopExport.h"
#include "KelError.h"
#include "KelM2TuvBody.h"
#include "KelM2TuvEngine.h"
#include "KelM2TuvFace.h"
#include "KelM2TuvInputError.h"
#include "KelM2TuvLump.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvShell.h"
#include "KelM2TuvThrowError.h"
#include "KelM2TuvVolume.h"

namespace {

void CollectFaces(KelM2TuvObject* object, KelM2TuvObjects& faces);

void CollectFacesOf(const KelM2TuvObjects* list, KelM2TuvObjects& faces) {
  for (int i = 1; list && i <= list->Size(); ++i) CollectFaces((*list)[i], faces);
}

// The faces below the object, in the order of its lists; a face met twice comes twice.
void CollectFaces(KelM2TuvObject* object, KelM2TuvObjects& faces) {
  if (!object) return;
  if (object->IsAKindOf("KelM2TuvFace")) {
    faces.Append(object);
  } else if (object->IsAKindOf("KelM2TuvShell")) {
    CollectFacesOf(static_cast<KelM2TuvShell*>(object)->GetFaces(), faces);
  } else if (object->IsAKindOf("KelM2TuvVolume")) {
    CollectFacesOf(static_cast<KelM2TuvVolume*>(object)->GetShells(), faces);
  } else if (object->IsAKindOf("KelM2TuvLump")) {
    CollectFacesOf(static_cast<KelM2TuvLump*>(object)->GetVolumes(), faces);
  } else if (object->IsAKindOf("KelM2TuvBody")) {
    auto* body = static_cast<KelM2TuvBody*>(object);
    CollectFacesOf(body->GetLumps(), faces);
    CollectFacesOf(body->GetShells(), faces);
  }
}

bool HasWires(KelM2TuvObject* object) {
  if (!object->IsAKindOf("KelM2TuvBody")) return false;
  const KelM2TuvObjects* wires = static_cast<KelM2TuvBody*>(object)->GetWires();
  return wires && wires->Size() > 0;
}

// Objects that only take part in the transfer of their faces.
bool IsTransferredOnlyWithItsFaces(const KelM2TuvObject* object) {
  for (const char* kind : {"KelM2TuvVertex", "KelM2TuvPCurve", "KelM2TuvEdge", "KelM2TuvLoop", "KelM2TuvEdgeCurve"})
    if (object->IsAKindOf(kind)) return true;
  return false;
}

// The error names what became of the face in its text.
KelError* InvalidFaceError(KelM2TuvFace* face, const char* text) {
  KelError* error = GevTkCompatCtx([&] { KelM2TuvThrowError_InputErrorInvalidFace_MFA(face, text); });
  if (auto* input = dynamic_cast<KelM2TuvInputError*>(error)) input->SetMessageParameter(text);
  return error;
}

// The M faces a cell of the body stands for: a face its own, a loop its face's, an edge the
// faces along it.
template <class Found>
void FacesOfCell(const KelGeometry* cell, Found found) {
  if (!cell) return;
  if (cell->IsATypeOf(KelFace::TypeCode)) {
    found(static_cast<const KelCell*>(static_cast<const KelFace*>(cell)));
  } else if (cell->IsATypeOf(KelLoop::TypeCode)) {
    if (const KelFace* face = static_cast<const KelLoop*>(cell)->GetFace()) found(face);
  } else if (cell->IsATypeOf(KelEdge::TypeCode)) {
    KelListPtrKelFace faces;
    static_cast<const KelEdge*>(cell)->GetFaces(faces);
    for (int i = 1; i <= faces.Size(); ++i) found(faces[i]);
  }
}

}  // namespace

void KelM2TuvEngine::CheckTransferable(KelM2TuvMigrObject* object) {
  if (!object) KelM2TuvThrowError_InternalErrorMiscError("KelM2TuvEngine::MakeTransfer : no object to transfer");
  if (_transferred.count(object))
    KelM2TuvThrowError_InternalErrorMiscError(
        "KelM2TuvEngine::MakeTransfer : the object was transferred before on this engine");
  if (IsTransferredOnlyWithItsFaces(object))
    KelM2TuvThrowError_InternalErrorMiscError("KelM2TuvEngine::MakeTransfer : the object is transferred only with its faces");
  if (object->IsAKindOf("KelM2TuvFace")) {
    auto* face = static_cast<KelM2TuvFace*>(object);
    if (face->GetM2TuvSurface() && face->GetNbLoop() > 0) return;
    // The face is reported, and the call answers with the same error.
    KelError* error = InvalidFaceError(face, "KelM2TuvEngine::MakeTransfer : a face needs a surface and a loop");
    if (!error) return;
    error->AddRef();
    AddUnsuccessfullObject(face, error);
    KelM2TuvThrowError(error, "KelM2TuvEngine::MakeTransfer", "lone face without surface or loop");
  }
  const bool container = object->IsAKindOf("KelM2TuvBody") || object->IsAKindOf("KelM2TuvLump") ||
                         object->IsAKindOf("KelM2TuvVolume");
  if (!container || HasWires(object)) return;
  KelM2TuvObjects faces;
  CollectFaces(object, faces);
  if (faces.Size() == 0) KelM2TuvThrowError_InternalErrorMiscError("KelM2TuvEngine::MakeTransfer : nothing to transfer");
}

void KelM2TuvEngine::ForgetCompletionRefusal() {
  _bodyRefusedAtCompletion = false;
  _facesMadeBeforeRefusal.clear();
  _refusalTexts.clear();
}

void KelM2TuvEngine::RecordCompletionRefusal(KelM2TuvMigrObject* object, KelBody* body) {
  ForgetCompletionRefusal();
  if (!object || !body) return;
  KelM2TuvObjects faces;
  CollectFaces(object, faces);
  // Built once per refusal: the M face of each host face of the body.
  std::unordered_map<const KelCell*, const KelM2TuvObject*> ofHostFace;
  for (int i = 1; i <= faces.Size(); ++i) {
    auto* face = static_cast<KelM2TuvFace*>(faces[i]);
    KelListPtrKelCell cells;
    face->GetResultingCells(cells);
    for (int c = 1; c <= cells.Size(); ++c) {
      if (!cells[c] || !body->HasCell(cells[c])) continue;
      ofHostFace[cells[c]] = face;
      _facesMadeBeforeRefusal.insert(face);
    }
  }
  auto refuse = [&](const KelGeometry* cell, const std::string& text) {
    FacesOfCell(cell, [&](const KelCell* hostFace) {
      const auto found = ofHostFace.find(hostFace);
      if (found == ofHostFace.end()) return;
      std::string& texts = _refusalTexts[found->second];
      if (texts.find(text) != std::string::npos) return;
      texts += (texts.empty() ? "" : "; ") + text;
    });
  };
  // The body's own rules, then the kernel's check of its export, cell by cell.
  KelError* error = GevTkCompatCtx([&] {
    KelTopChecker checker;
    checker.AddLabel(KelTopChecker::FaceLoopSenseLabel);
    checker.AddLabel(KelTopChecker::BodyNullAreaLabel);
    checker.Run(body);
    for (int i = 1; i <= checker.GetNbAnomalies(); ++i) {
      const KelTopAnomaly& anomaly = checker.GetAnomaly(i);
      if (anomaly.error) refuse(anomaly.object, anomaly.text);
    }
    // The check's own export of the body, and the kernel's verdict it holds, when it made one.
    std::unique_ptr<KelTopExport> exported = checker.TakeExport();
    if (!exported) exported = std::make_unique<KelTopExport>(body);
    for (const auto& [cell, faults] : exported->GetFaultyCells()) refuse(cell, KelTopNamed(cell) + " : " + faults);
  });
  if (error) error->Flush();
}

void KelM2TuvEngine::MarkTransferred(const KelM2TuvMigrObject* object, bool transferred) {
  if (transferred)
    _transferred.insert(object);
  else
    _transferred.erase(object);
}

void KelM2TuvEngine::ReportFacesNotAccountedFor(KelM2TuvMigrObject* object, KelBody* result) {
  KelM2TuvObjects faces;
  CollectFaces(object, faces);
  if (faces.Size() == 0) return;
  // Built once per transfer: the faces are many.
  std::unordered_set<const KelM2TuvObject*> reported;
  std::vector<ReportEntry> thinWarnings;
  for (const ReportEntry& report : _reports) {
    if (!report.warning)
      reported.insert(report.object);
    else if (report.error && report.error->GetMsgId() && std::strcmp(report.error->GetMsgId(), "ThinFaceERR_2003") == 0)
      thinWarnings.push_back(report);
  }
  // A face warned thin was dropped on purpose, and the warning says so: it is no unsuccessful
  // object as well, unless the body it was dropped from is lost, where it is reported with
  // its warning.
  const bool bodyLost = !result;
  for (const ReportEntry& thin : thinWarnings) {
    KelError* warning = thin.error;
    KelM2TuvMigrObject* warned = thin.object;
    if (bodyLost && !reported.count(warned) && warned->IsAKindOf("KelM2TuvFace")) {
      warning->AddRef();
      AddUnsuccessfullObject(static_cast<KelM2TuvFace*>(warned), warning);
    }
    reported.insert(warned);
  }
  const bool refused = bodyLost && _bodyRefusedAtCompletion;
  for (int i = 1; i <= faces.Size(); ++i) {
    auto* face = static_cast<KelM2TuvFace*>(faces[i]);
    if (reported.count(face)) continue;
    KelListPtrKelCell cells;
    if (result) face->GetResultingCells(cells);
    if (cells.Size() > 0 && result->HasCell(cells[1])) continue;
    std::string text = "KelM2TuvEngine::MakeTransfer : the face was not made";
    if (refused) {
      const auto texts = _refusalTexts.find(face);
      if (texts != _refusalTexts.end())
        text = "KelM2TuvEngine::MakeTransfer : the body was refused at completion : " + texts->second;
      else if (_facesMadeBeforeRefusal.count(face))
        text = "KelM2TuvEngine::MakeTransfer : the face was made, the body was refused at completion";
    }
    AddUnsuccessfullObject(face, InvalidFaceError(face, text.c_str()));
    reported.insert(face);
  }
}
