#pragma once
#include <cstdint>

#include "KelListPtrs.h"
#include "KelM2TuvMigrObject.h"

class KelLump;
class KelM2TuvObjects;
class KelMMMVolume;
class KelShell;

// The implementation object of an M volume: its M shells, made into host shells of one host
// volume. The first shell is the outer one (location 1), the others inner ones (-1). A shell
// that fails, or that does not close while the engine asks for closed shells, stays out of the
// volume and only its surviving faces are placed, as loose shells of the target body. A volume
// left without any shell is dropped.
class KelM2TuvVolume : public KelM2TuvMigrObject {
  KEL_DECLARE_CLASS(KelM2TuvVolume)
 public:
  KelM2TuvVolume(KelM2TuvEngine* engine, KelMMMVolume* mvolume, uint64_t key);
  ~KelM2TuvVolume() override;

  // Appends a shell (a KelM2TuvShell; the list does not own it).
  void AddShell(KelM2TuvMigrObject* shell);
  KelM2TuvObjects* GetShells() const { return _shells; }

  // 1 when the host volume got at least one shell and went into the lump, else 0.
  int Make(KelLump* lump);
  // The volume migrated on its own into a new host lump, as a lump is.
  void Migrate(KelBody* target) override;

  void TraceData(KelUnicodeString& text) const override;
  int CurrentLevel() const override { return _level; }

  // The services of an M shell that the volume and the body call.
  // The faces of the shell, or null: what the body's shared-face check walks.
  static KelM2TuvObjects* GetShellFaces(KelM2TuvObject* shell);
  // The shell's level loop into the host shell: 1 when made.
  static int MakeShell(KelM2TuvObject* shell, KelShell* hostShell);
  // The placement of the host shell, the only entry of shells, after MakeShell: a failed
  // shell has its surviving faces saved as loose shells of the target body, a made shell of
  // several connected groups is replaced in the list by one shell per group.
  static void PlaceShell(KelM2TuvObject* shell, int made, KelListPtrKelShell& shells);

 private:
  KelM2TuvObjects* _shells;  // owned list; the shells are not
  int _level;
};
