/*
 * Rebuilds a freshly made shell as one shell per group of connected faces, and tells each M face
 * which new shell holds its host face. With split, the new shells get their locations and replace
 * the made shell in the caller's list; without it, they go as loose domains into the target and
 * working bodies and the list is left alone. The rebuild runs in one error context, and an error
 * is handled here and not thrown on, so the caller has to judge the outcome by the list and the
 * reported objects.
 */
#include "KelM2TuvConnexityTopoTool.h"

#include <algorithm>
#include <vector>

#include "GevTkCompatCtx.h"
#include "KelBody.h"
#include "KelFace.h"
#include "KelGeoFactory.h"
#include "KelM2TuvShell.h"
#include "KelM2TuvShellServices.h"
#include "KelM2TuvTracePrint.h"
#include "KelNullTrap.h"
#include "KelRawCollVal.h"
#include "KelShell.h"

namespace {

bool BoxContains(const KelMathBox& outer, const KelMathBox& inner) {
  // Two opposite corners are enough: a box that holds both holds everything between them.
  return outer.Contains(inner.GetMin()) && outer.Contains(inner.GetMax());
}

// A shell inside another one bounds a cavity of it, and a shell inside that cavity bounds
// matter again: the number of shells around a closed shell decides its side, whatever the
// order of the shells. A shell that neither contains nor lies in another keeps its location,
// and so does a shell that is not closed.
void SetNestedLocations(const std::vector<KelShell*>& shells) {
  std::vector<KelMathBox> boxes;
  for (KelShell* shell : shells) boxes.push_back(shell->GetBoundingBox());
  for (size_t b = 0; b < shells.size(); ++b) {
    // A shell with an empty box, or one that is not closed, has no side to decide and keeps its
    // location.
    if (boxes[b].IsEmpty() || !shells[b]->IsClosed()) continue;
    int depth = 0;
    bool nested = false;
    for (size_t a = 0; a < shells.size(); ++a) {
      if (a == b || boxes[a].IsEmpty()) continue;
      if (BoxContains(boxes[a], boxes[b])) {
        ++depth;
        nested = true;
      } else if (BoxContains(boxes[b], boxes[a])) {
        nested = true;
      }
    }
    // With A around B around C the depths are 0, 1 and 2, giving outer, inner and outer. A shell
    // standing alone also has depth 0, which is why nested is kept apart from depth.
    if (nested) shells[b]->SetLocation(depth % 2 ? KelDomain::InnerLocation : KelDomain::OuterLocation);
  }
}

}  // namespace

void KelM2TuvConnexityTopoTool::AddShellConnexDomainsInTarget(KelM2TuvEngine* engine, KelM2TuvShell* mshell,
                                                              KelListPtrKelShell& shells, bool split) {
  OutPrintCStr("KelM2TuvConnexityTopoTool::AddShellConnexDomainsInTarget [\n");
  if (!engine) return;
  KelM2TuvShellServices& services = mshell ? mshell->GetServices() : KelM2TuvShellServices::Default();
  KelBody* target = services.GetTargetBody(engine);
  KelBody* working = services.GetWorkingBody(engine);
  KEL_NULLTRAP(target);
  KEL_NULLTRAP(working);
  if (shells.Size() != 1) KelGevnull(__FILE__, __LINE__);
  KelShell* made = shells[1];
  KEL_NULLTRAP(made);
  const int m = made->GetNbFaces();
  if (!m) return;
  KelListPtrKelFace faces;
  // The faces are copied out first because the error handling below goes through them again.
  for (int i = 1; i <= m; ++i) faces.Append(made->GetFace(i));
  const int location = made->GetLocation();
  KelGeoFactory* factory = target->GetContainer();

  KelListPtrKelFace ordered;
  KelRawCollint sizes;
  KelListPtrKelCell placed;  // faces of the shells already in the target
  bool listReplaced = false;
  std::vector<KelShell*> newShells;
  KelError* error = GevTkCompatCtx([&] {
    // The made shell joins the target only for the grouping, which is asked of that body, and
    // leaves it again straight after.
    target->AddDomain(made, location);
    target->GroupConnectedFaces(faces, ordered, sizes);
    target->RemoveDomain(made);
    const bool sharingControl = services.MustCheckFaceSharing(engine);
    if (sharingControl) {
      // Must follow the RemoveDomain above: with the made shell still in the target, its own faces
      // would count as already placed and every one would be skipped.
      target->GetCells(2, placed);
      OutPrintCStr("KelM2TuvConnexityTopoTool::AddShellConnexDomainsInTarget : activate control of face-sharing "
                   "between shells in target\n");
    }
    // The groups lie end to end in ordered. Sizes 3 and 2 give faces 1 to 3 to the first shell
    // and, with offset 3, faces 4 and 5 to the second.
    int offset = 0;
    for (int j = 1; j <= sizes.Size(); ++j) {
      KelShell* shell = target->CreateShell(KelDomain::LooseLocation);
      for (int i = 1; i <= sizes[j]; ++i) {
        KelFace* face = ordered[offset + i];
        if (sharingControl && placed.Locate(face)) continue;
        const int orientation = made->GetFaceOrientation(face);
        // An orientation of 0 is replaced by 1, so the face is always added with a definite side.
        shell->AddFace(face, orientation ? orientation : 1);
        KelM2TuvMigrObject* mface = mshell ? mshell->GetFatherOf(face) : nullptr;
        if (mface) services.SetTargetShell(mface, shell);
      }
      // A group whose faces were all placed before leaves an empty shell, which is removed instead
      // of kept.
      if (shell->GetNbFaces()) {
        newShells.push_back(shell);
      } else {
        factory->Remove(shell, 0);
      }
      // Advances by the full group size, skipped faces included, or the next group would start at
      // the wrong face.
      offset += sizes[j];
    }
    if (!split) {
      for (KelShell* shell : newShells) {
        target->AddDomain(shell, KelDomain::LooseLocation);
        working->AddDomain(shell, KelDomain::LooseLocation);
      }
      // Leaves only the lambda; the error test and the closing trace still run.
      return;
    }
    if (newShells.size() == 1) {
      // A single group takes over the location of the made shell. Several start loose, and only
      // closed shells nested with another are changed.
      newShells[0]->SetLocation(location);
    } else {
      SetNestedLocations(newShells);
    }
    shells.RemoveAll();
    for (KelShell* shell : newShells) shells.Append(shell);
    listReplaced = true;
    // Comes last: the orientations were read from the made shell, and the list must no longer hold
    // it when it goes.
    factory->Remove(made, 0);
  });
  if (error) {
    // With the list still holding the made shell, its faces go with it: the new shells are
    // withdrawn. Without split, a face that reached no body is reported.
    if (split && !listReplaced) {
      for (KelShell* shell : newShells) factory->Remove(shell, 0);
      for (int i = 1; i <= m; ++i) {
        KelM2TuvMigrObject* mface = mshell ? mshell->GetFatherOf(faces[i]) : nullptr;
        // Undoes the SetTargetShell calls of the loop above, so no M face keeps pointing to a
        // withdrawn shell.
        if (mface) services.SetTargetShell(mface, made);
      }
    } else if (!split) {
      std::vector<KelM2TuvMigrObject*> reported;
      for (int i = 1; i <= m; ++i) {
        if (target->HasCell(faces[i])) continue;
        KelM2TuvMigrObject* mface = mshell ? mshell->GetFatherOf(faces[i]) : nullptr;
        // Several host faces can come from one M face, which is reported once.
        if (!mface || std::find(reported.begin(), reported.end(), mface) != reported.end()) continue;
        reported.push_back(mface);
        // One more reference for each report, so that the error outlives the Flush below.
        error->AddRef();
        services.AddUnsuccessfullObject(engine, mface, error);
      }
    }
    error->Flush();
  }
  OutPrintCStr("KelM2TuvConnexityTopoTool::AddShellConnexDomainsInTarget ]\n");
}
