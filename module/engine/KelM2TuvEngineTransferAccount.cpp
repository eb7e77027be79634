// What a transfer call answers for the object it is given: an object that cannot be
// transferred is refused with an error, and every M face reached from the object ends in the
// result body or among the unsuccessful objects, never lost without a word.
#include <cstring>
#include <unordered_set>

#include "GevTkCompatCtx.h"
#include "KelBody.h"
#include "KelError.h"
#include "KelM2TuvBody.h"
#include "KelM2TuvEngine.h"
#include "KelM2TuvFace.h"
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

KelError* InvalidFaceError(KelM2TuvFace* face, const char* text) {
  return GevTkCompatCtx([&] { KelM2TuvThrowError_InputErrorInvalidFace_MFA(face, text); });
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
  for (int i = 1; _globalObjects && i <= _globalObjects->Size(); ++i) reported.insert((*_globalObjects)[i]);
  // A face warned thin was dropped on purpose, and the warning says so: it is no unsuccessful
  // object as well.
  for (int i = 1; _warningObjects && _warnings && i <= _warningObjects->Size() && i <= _warnings->Size(); ++i) {
    const KelError* warning = (*_warnings)[i];
    if (warning && warning->GetMsgId() && std::strcmp(warning->GetMsgId(), "ThinFaceERR_2003") == 0)
      reported.insert((*_warningObjects)[i]);
  }
  for (int i = 1; i <= faces.Size(); ++i) {
    auto* face = static_cast<KelM2TuvFace*>(faces[i]);
    if (reported.count(face)) continue;
    KelListPtrKelCell cells;
    if (result) face->GetResultingCells(cells);
    if (cells.Size() > 0 && result->HasCell(cells[1])) continue;
    AddUnsuccessfullObject(face, InvalidFaceError(face, "KelM2TuvEngine::MakeTransfer : the face was not made"));
    reported.insert(face);
  }
}
