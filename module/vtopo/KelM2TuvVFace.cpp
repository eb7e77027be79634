/*
 * Keeps what one M face has on one patch: the contours, the neighbours across the four patch sides
 * and the orientation. Contours are handed in as a list that is owned from then on, and the later
 * steps, from collecting the resulting faces to saving, walk that list and do nothing while it is
 * missing. Neighbours, patch and M face are only referred to and must outlive their use here.
 */
#include "KelM2TuvVFace.h"

#include "KelFace.h"
#include "KelGevJournalList.h"
#include "KelM2TuvEngineServices.h"
#include "KelM2TuvFaceServices.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvPatch.h"
#include "KelM2TuvThrowError.h"
#include "KelM2TuvVContour.h"
#include "KelM2TuvVertex.h"
#include "KelNullTrap.h"
#include "KelXlatorTextBuilders.h"

KEL_IMPLEMENT_CLASS(KelM2TuvVFace, KelM2TuvObject)

KelM2TuvVFace::KelM2TuvVFace(KelM2TuvEngine* engine, KelM2TuvFace* mface, KelM2TuvPatch* patch,
                             int surfaceOrientation, unsigned char& full)
    : KelM2TuvObject(engine, KelM2TuvTypeVFA),
      _surfaceOrientation(surfaceOrientation),
      _patch(patch),
      _mface(mface),
      _full(full) {}

KelM2TuvVFace::~KelM2TuvVFace() {
  if (_contours) {
    // The contours go before the list that holds their pointers; the list counts from 1.
    for (int i = 1; i <= _contours->Size(); ++i) delete (*_contours)[i];
    delete _contours;
    _contours = nullptr;
  }
  _mface = nullptr;
  _patch = nullptr;
  delete _faceCheck;
  _faceCheck = nullptr;
  _extraPatchParams.RemoveAllAndDelete();
}

KelM2TuvVFace* KelM2TuvVFace::GetAdjVFace(int side) const { return side >= 0 && side < 4 ? _adjacent[side] : nullptr; }

void KelM2TuvVFace::SetAdjVFace(int side, KelM2TuvVFace* vface) {
  if (side < 0 || side >= 4 || !vface) return;
  _adjacent[side] = vface;
}

// Packs the neighbours to the front: with neighbours only on sides 1 and 3, sides becomes 1, 3, 5,
// 5 and the answer is 2.
int KelM2TuvVFace::GetAdjVFaces(KelM2TuvVFace* faces[4], int sides[4]) const {
  int count = 0;
  for (int side = 0; side < 4; ++side) {
    if (!_adjacent[side]) continue;
    faces[count] = _adjacent[side];
    sides[count] = side;
    ++count;
  }
  for (int k = count; k < 4; ++k) {
    faces[k] = nullptr;
    sides[k] = 5;
  }
  return count;
}

int KelM2TuvVFace::GetOrientation() const {
  KEL_NULLTRAP(_mface);
  return KelM2TuvFaceServices::Get().GetFaceOri(_mface) * _surfaceOrientation;
}

void KelM2TuvVFace::GetResultingFaces(KelListPtrKelCell& cells) {
  if (!_contours) return;
  KelM2TuvEngine* engine = GetEngine();
  const KelGevJournalList* report = engine ? KelM2TuvEngineServices::Get().GetHealingReport(engine) : nullptr;
  for (int i = 1; i <= _contours->Size(); ++i) {
    auto* contour = static_cast<KelM2TuvVContour*>((*_contours)[i]);
    // A contour with a face of its own contributes that one; only without it are the split faces
    // asked for, so the two are never both appended for a contour.
    if (contour->GetKelFace()) {
      KelM2TuvVertex::AppendLastImages(contour->GetKelFace(), report, cells);
      continue;
    }
    KelListPtrKelFace split;
    contour->GetSplitFaces(split);
    for (int k = 1; k <= split.Size(); ++k) KelM2TuvVertex::AppendLastImages(split[k], report, cells);
  }
}

void KelM2TuvVFace::TraceData(KelUnicodeString& text) const {
  if (!_patch) return;
  AddStrIJ(_patch->GetRow(), _patch->GetColumn(), text);
  if (_mface) KelM2TuvFaceServices::Get().AsObject(_mface)->TraceThis(text, " ", nullptr);
}

int KelM2TuvVFace::CurrentLevel() const { return GetLevelOf(KelM2TuvFaceServices::Get().AsObject(_mface)); }

void KelM2TuvVFace::Save() {
  if (!_contours) return;
  for (int i = 1; i <= _contours->Size(); ++i) (*_contours)[i]->Save();
}
