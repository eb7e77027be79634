/*
 * Keeps a shell's faces in an ordered list, indexed from 1, and their orientations in a map keyed
 * by the face's address. Adding, removing and forgetting a face change both, so that the two stay
 * in step. Work on the faces' loops, edges and p-curves goes through the services object, while
 * level and saving are asked of the faces themselves.
 */
#include "KelM2TuvShell.h"

#include "KelM2TuvObjectsIter.h"
#include "KelM2TuvShellServices.h"
#include "KelM2TuvTracePrint.h"
#include "KelM2TuvVars.h"
#include "KelMMMShell.h"
#include "KelNullTrap.h"
#include "KelUnicodeString.h"

KEL_IMPLEMENT_CLASS(KelM2TuvShell, KelM2TuvMigrObject)

KelM2TuvShell::KelM2TuvShell(KelM2TuvEngine* engine, KelMMMShell* mshell, uint64_t key)
    : KelM2TuvMigrObject(engine, mshell, KelM2TuvTypeMSH, key), _faces(new KelM2TuvObjects) {}

KelM2TuvShell::~KelM2TuvShell() { delete _faces; }

void KelM2TuvShell::SetServices(KelM2TuvShellServices* services) { _services = services; }

KelM2TuvShellServices& KelM2TuvShell::GetServices() const {
  return _services ? *_services : KelM2TuvShellServices::Default();
}

// A face added twice has two list entries but one orientation, the last one given.
void KelM2TuvShell::AddFace(KelM2TuvMigrObject* face, int orientation) {
  KEL_NULLTRAP(_faces);
  _faces->Append(face);
  _faceOri[face] = orientation;
}


void KelM2TuvShell::ForgetLinked(KelM2TuvMigrObject* gone) {
  // Clears repeated entries as well, since a remaining one would have no orientation.
  if (_faces) _faces->RemoveEvery(gone);
  _faceOri.erase(gone);
}

int KelM2TuvShell::GetFaceOrientation(const KelM2TuvObject* face) const {
  const auto found = _faceOri.find(face);
  if (found != _faceOri.end()) return found->second;
  ErrPrintCStr("KelM2TuvShell::GetFaceOrientation : no_MFA_foudn_in_MSH\n");
  return 0;
}

void KelM2TuvShell::InvertFaceOrientation(const KelM2TuvObject* face) {
  const auto found = _faceOri.find(face);
  if (found != _faceOri.end()) found->second = -found->second;
}

void KelM2TuvShell::RemoveFace(KelM2TuvObject* face) {
  KEL_NULLTRAP(_faces);
  _faces->RemoveValue(face);
  _faceOri.erase(face);
  // The unlinking needs only the face and the services, so it works after the face has left the
  // list.
  if (KelM2TuvVars::KelM2TuvUnlinkKOMFaces) UnlinkFace(face);
}

// Goes from the face to its loops and from each loop to its edges; two loops of four edges give
// eight unlink calls. Null entries are skipped.
void KelM2TuvShell::UnlinkFace(KelM2TuvObject* face) {
  if (!face) return;
  KelM2TuvShellServices& services = GetServices();
  KelM2TuvObjects loops;
  services.GetLoops(face, loops);
  for (int l = 1; l <= loops.Size(); ++l) {
    if (!loops[l]) continue;
    KelM2TuvObjects edges;
    services.GetLoopEdges(loops[l], edges);
    for (int e = 1; e <= edges.Size(); ++e)
      if (edges[e]) services.UnlinkVEdgesInFace(edges[e], face);
  }
}

int KelM2TuvShell::SetPCurveOnSurfaceLinksALL() {
  const int n = GetNbFaces();
  if (!n) return 0;
  OutPrintCStr("KelM2TuvShell::SetPCurveOnSurfaceLinksALL [\n");
  for (int i = 1; i <= n; ++i) GetServices().SetPCurveLinks((*_faces)[i]);
  OutPrintCStr("KelM2TuvShell::SetPCurveOnSurfaceLinksALL ]\n");
  return 0;
}

KelM2TuvMigrObject* KelM2TuvShell::GetFatherOf(KelFace* face) {
  // List order decides when several faces match. The downcast relies on AddFace accepting only
  // KelM2TuvMigrObject.
  for (int i = 1; i <= GetNbFaces(); ++i)
    if (GetServices().IsFatherOf((*_faces)[i], face)) return static_cast<KelM2TuvMigrObject*>((*_faces)[i]);
  return nullptr;
}

// The first face stands for the shell; during a level, later faces can still be behind it.
int KelM2TuvShell::CurrentLevel() const { return GetNbFaces() ? (*_faces)[1]->CurrentLevel() : NoLevel; }

void KelM2TuvShell::TraceData(KelUnicodeString& text) const {
  text.AppendPrintf("(%df)", GetNbFaces());
}

void KelM2TuvShell::Save() {
  OutPrintCStr("KelM2TuvShell::Save\n");
  for (int i = 1; i <= GetNbFaces(); ++i) (*_faces)[i]->Save();
  OutPrintf("KelM2TuvShell::Save : %d face(s) saved\n", GetNbFaces());
}
