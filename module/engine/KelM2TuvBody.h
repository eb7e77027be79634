#pragma once
#include <cstdint>

#include "KelM2TuvMigrObject.h"

class KelGeoFactory;
class KelM2TuvObjects;
class KelMMMBody;

// The implementation object of an M body: its lumps, the shells that belong to no lump and
// its wires. Its migration is what the transfer of a body runs: a host lump for every M lump,
// a host shell for every loose M shell and a host wire for every M wire, each success placed
// in the target body and the engine's working body.
//
// Some foreign systems write one M face into two M lumps. Before the lumps are made the body
// looks for such a face ("KelM2Tuvidimcmb": 0 never, 1 with two lumps or more, other values
// below 444 always, 444 and above also take the engine's first M face as shared, 445 and above
// also remove every host lump instead of placing it) and, when it finds one, asks the volumes
// to keep only closed shells and the placement to refuse faces already placed.
class KelM2TuvBody : public KelM2TuvMigrObject {
  KEL_DECLARE_CLASS(KelM2TuvBody)
 public:
  KelM2TuvBody(KelM2TuvEngine* engine, KelMMMBody* mbody, uint64_t key);
  ~KelM2TuvBody() override;

  // Object record (KelM2TuvBodyRecord.cpp).
  void Stream(KelGevStream& stream) override;
  void Unstream(KelGevStream& stream, KelMMMEngine* engine) override;
  void ResetStreamBooleanFlag() override;
  // Replay checks: valid when it holds something to transfer and all of it is valid; its
  // geometry, made C2 on the way; its faces and edge uses added to the counters.
  int CheckMObject() override;
  void GetGevGeometry(KelListPtrKelGeometry& geometries) override;
  void GetMObjectStatistics(int& faces, int& edges);

  // Append to the lists, which do not own their members.
  void AddLump(KelM2TuvMigrObject* lump);
  void AddShell(KelM2TuvMigrObject* shell);
  void AddWire(KelM2TuvMigrObject* wire);
  KelM2TuvObjects* GetLumps() const { return _lumps; }
  KelM2TuvObjects* GetShells() const { return _shells; }
  KelM2TuvObjects* GetWires() const { return _wires; }

  void Migrate(KelBody* target) override;
  void ForgetLinked(KelM2TuvMigrObject* gone) override;
  void TraceData(KelUnicodeString& text) const override;

  // Every domain of the result body goes into the target body with its location.
  static void AddDomainsInCurrentBody(KelBody* result, KelBody* target);
  static void RemoveFromFactory(KelGeoFactory* factory, KelBody* body);
  // The M face that stands in two different lumps of the body, or null.
  static KelM2TuvObject* FindMFaceSharedByTwoMLumps(const KelM2TuvBody* body, KelM2TuvEngine* engine);

 private:
  void MigrateLumps(KelBody* target);
  void MigrateShells(KelBody* target);
  void MigrateWires(KelBody* target);
  // The shared-face check and the repairs it switches on; the value of "KelM2Tuvidimcmb".
  int CheckSharedFace();

  KelM2TuvObjects* _lumps;   // owned list; the lumps are not
  KelM2TuvObjects* _shells;  // owned list; the shells are not
  KelM2TuvObjects* _wires;   // owned list; the wires are not
};
