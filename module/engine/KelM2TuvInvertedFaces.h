#pragma once
#include "KelListPtrs.h"
#include "KelRawCollVal.h"

class KelBody;
class KelGeoFactory;
class KelM2TuvMigrObject;
class KelShell;

// The host faces that the virtual faces turned over while putting them into a shell, with the
// orientation each went in with, kept by the migration object concerned for a second chance
// after the migration. Owned by that object, made on its first inverted face. A face may be
// recorded more than once; the record is never emptied.
//
// The second chance tests each face with its neighbours in a small body of their own, as it
// is and turned over (and, failing both, with its recorded neighbours turned over as well),
// and gives the shell exactly what was found valid. Faces still wrong leave the shell only
// when the shell is valid without them, and each one that leaves is reported.
class KelM2TuvInvertedFaces {
 public:
  explicit KelM2TuvInvertedFaces(KelM2TuvMigrObject* owner);
  ~KelM2TuvInvertedFaces();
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
  // Tests one recorded face; true when it is valid in the shell, as it was or corrected.
  bool CorrectFace(KelShell* shell, KelBody* body, KelGeoFactory* factory, KelFace* face, int orientation,
                   KelListPtrKelFace& corrected);
  void TraceShellPass(const KelShell* shell, const char* bracket) const;

  KelM2TuvMigrObject* _owner;  // not owned
  KelListPtrKelFace _faces;
  KelRawCollint _orientations;  // +1 or -1, parallel to _faces
};
