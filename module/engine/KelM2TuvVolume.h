#pragma once
#include <cstdint>

#include "KelM2TuvMigrObject.h"

class KelLump;
class KelM2TuvObjects;
class KelMMMVolume;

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

  // Object record (KelM2TuvBodyRecord.cpp).
  void Stream(KelGevStream& stream) override;
  void Unstream(KelGevStream& stream, KelMMMEngine* engine) override;
  void ResetStreamBooleanFlag() override;
  // Replay checks: valid when it holds something to transfer and all of it is valid; its
  // geometry, made C2 on the way; its faces and edge uses added to the counters.
  int CheckMObject() override;
  void GetGevGeometry(KelListPtrKelGeometry& geometries) override;
  void GetMObjectStatistics(int& faces, int& edges);

  // Appends a shell (a KelM2TuvShell; the list does not own it).
  void AddShell(KelM2TuvMigrObject* shell);
  KelM2TuvObjects* GetShells() const { return _shells; }

  // 1 when the host volume got at least one shell and went into the lump, else 0.
  int Make(KelLump* lump);
  // The volume migrated on its own into a new host lump, as a lump is.
  void Migrate(KelBody* target) override;
  void ForgetLinked(KelM2TuvMigrObject* gone) override;

  void TraceData(KelUnicodeString& text) const override;
  int CurrentLevel() const override { return _level; }

 private:
  KelM2TuvObjects* _shells;  // owned list; the shells are not
  int _level;
};
