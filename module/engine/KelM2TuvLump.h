#pragma once
#include <cstdint>
#include <functional>

#include "KelM2TuvMigrObject.h"

class KelLump;
class KelM2TuvObjects;
class KelMMMLump;

// The implementation object of an M lump: its M volumes, each made into a host volume of one
// host lump. Every volume runs, also after one that failed; the lump is made only when all
// of them are. The lump absorbs no error: an interruption registers the lump on its way up.
class KelM2TuvLump : public KelM2TuvMigrObject {
  KEL_DECLARE_CLASS(KelM2TuvLump)
 public:
  KelM2TuvLump(KelM2TuvEngine* engine, KelMMMLump* mlump, uint64_t key);
  ~KelM2TuvLump() override;

  // Object record (KelM2TuvBodyRecord.cpp).
  void Stream(KelGevStream& stream) override;
  void Unstream(KelGevStream& stream, KelMMMEngine* engine) override;
  void ResetStreamBooleanFlag() override;
  // Replay checks: valid when it holds something to transfer and all of it is valid; its
  // geometry, made C2 on the way; its faces and edge uses added to the counters.
  int CheckMObject() override;
  void GetGevGeometry(KelListPtrKelGeometry& geometries) override;
  void GetMObjectStatistics(int& faces, int& edges);

  // Appends a volume (a KelM2TuvVolume; the list does not own it).
  void AddVolume(KelM2TuvMigrObject* volume);
  KelM2TuvObjects* GetVolumes() const { return _volumes; }

  // 1 when every volume went into the host lump, else 0.
  int Make(KelLump* lump);
  // The lump migrated on its own: a new host lump of the working body, placed in the target
  // body and the working body when made, removed from the factory when not.
  void Migrate(KelBody* target) override;
  void ForgetLinked(KelM2TuvMigrObject* gone) override;

  void TraceData(KelUnicodeString& text) const override;
  int CurrentLevel() const override { return _level; }

  // A lump or a volume handed to a transfer: a new host lump of the working body made by
  // make, placed when make answers 1, removed from the factory otherwise. Shared with the
  // volume, whose own migration is the same but for what makes the lump.
  static void MigrateIntoNewLump(KelM2TuvMigrObject* object, KelBody* target, const std::function<int(KelLump*)>& make);
  // A host lump made for the object goes, when made, into the target body (when one is given)
  // and the working body, loose; one that was not made leaves the factory.
  static void PlaceLump(const KelM2TuvMigrObject* object, KelLump* lump, bool made, KelBody* target);
  // The answer of the lumps, volumes and bodies to an error caught below them: the object
  // registers itself when the error is an interruption, and the error goes on up in every
  // case.
  [[noreturn]] static void RegisterInterruptionAndThrow(KelM2TuvMigrObject* object, KelError* error);

 private:
  KelM2TuvObjects* _volumes;  // owned list; the volumes are not
  int _level;
};

