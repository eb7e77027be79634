#pragma once
#include "KelMMMObject.h"

class KelMMMFace;

// An M shell: faces, each with its orientation in the shell (1 or -1).
class KelMMMShell : public KelMMMObject {
 public:
  KelMMMShell(KelMMMEngine* engine, std::uint64_t key);

  bool AddFace(KelMMMFace* face, int orientation);
  bool GetFaces(KelMMMObjects& faces) const;
};
