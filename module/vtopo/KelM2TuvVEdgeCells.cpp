// The host cells of a v-edge: its vertices, its edge and the sharpness passed to the edge.
#include "KelEdge.h"
#include "KelM2TuvEdge.h"
#include "KelM2TuvFace.h"
#include "KelM2TuvVContour.h"
#include "KelM2TuvVEdge.h"
#include "KelM2TuvVFace.h"
#include "KelShell.h"

void KelM2TuvVEdge::SetSharpness(KelM2TuvVContour* contour) {
  if (GetNbFaces() < 2 || !_medge || !_edge || !contour) return;
  short s1 = 0, s2 = 0;
  _medge->GetSharpness(s1, s2);
  if (s1 == 0) return;
  KelM2TuvFace* f1 = contour->GetVFace() ? contour->GetVFace()->GetMFace() : nullptr;
  if (!f1) return;
  KelM2TuvFace* f2 = nullptr;
  for (const KelM2TuvVEdgeFaceLink& link : _links)
    if (link.face != f1) {
      f2 = link.face;
      break;
    }
  if (!f2 || !f2->IsStillOK()) return;
  KelM2TuvVContour* other = f2->GetContourOwning(this);
  if (!other) return;
  KelFace* face1 = contour->GetKelFace();
  KelFace* face2 = other->GetKelFace();
  if (!face1 || !face2) return;
  KelShell* shell = f1->GetTargetShell();
  if (shell && shell != f2->GetTargetShell() && shell->GetFaceOrientation(face2) == 0) return;
  // Sharpness 1 reads as sharp, and an edge without a sharpness is taken as sharp.
  if (s1 == 1) return;
  _edge->SetSharpness(face1, face2, s1, s2);
}
