#pragma once
#include "KelListPtrs.h"
#include "KelRawCollVal.h"

class KelBody;
class KelM2TuvMigrObject;
class KelShell;

// The host faces that the virtual faces turned over while putting them into a shell, with the
// orientation each went in with, kept by the migration object concerned for a second chance
// after the migration. Owned by that object, made on its first inverted face. A face may be
// recorded more than once; the record is never emptied.
//
// The correction itself comes with the transfer's second chance; until then only the layout
// stands here.
class KelM2TuvInvertedFaces {
 public:
  explicit KelM2TuvInvertedFaces(KelM2TuvMigrObject* owner);
  ~KelM2TuvInvertedFaces() = default;
  KelM2TuvInvertedFaces(const KelM2TuvInvertedFaces&) = delete;
  KelM2TuvInvertedFaces& operator=(const KelM2TuvInvertedFaces&) = delete;

  void Add(KelFace* face, int orientation);
  // Copies both lists; answers the number of faces.
  int GetFaces(KelListPtrKelFace& faces, KelRawCollint& orientations) const;
  // True only when every recorded face is valid in its shell, as it was or turned over.
  bool CorrectAndReport(KelBody* body, bool& reported);
  bool CheckAndUpdateOrientInShell(KelShell* shell, KelBody* body, KelListPtrKelFace& stillWrong);
  bool RemoveStillKoFacesFromShell(KelShell* shell, const KelListPtrKelFace& stillWrong);

 private:
  KelM2TuvMigrObject* _owner;  // not owned
  KelListPtrKelFace _faces;
  KelRawCollint _orientations;  // +1 or -1, parallel to _faces
};
