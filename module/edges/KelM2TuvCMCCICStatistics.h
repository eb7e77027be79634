#pragma once
#include "KelM2TuvPtrArray.h"
#include "KelUnicodeString.h"

class KelM2TuvCellManager;

// The decisions of the CMC/CIC choice, by counter index; the index is also the step code of
// the choice's history. Counters 4, 14 and 16 have a name and a place in the dumps, but no
// step counts them.
enum KelM2TuvCMCCICCounter {
  CMCCIC_INPCMC_EVALUATED = 0,
  CMCCIC_INPCMC_DISCARD_PC_SPECIFICALLY_ORIENTED = 1,
  CMCCIC_INPCMC_DISCARD_TYPE_PC_ON_SAME_SURFACE = 2,
  CMCCIC_INPCMC_DISCARD_TYPE_PC_SIMPLE_CANONIC = 3,
  CMCCIC_INPCMC_DISCARD_GEOM_NOT_ISO_CONCAVITY = 4,
  CMCCIC_INPCMC_DISCARD_GEOM_NOT_SHARP = 5,
  CMCCIC_NEWCEC_COMPUTED = 6,
  CMCCIC_NEWCEC_KO = 7,
  CMCCIC_NEWCEC_OK = 8,
  CMCCIC_NEWCEC_TYPE_CIC = 9,
  CMCCIC_NEWCEC_TYPE_CMC = 10,
  CMCCIC_NEWCEC_CIC_KEPT = 11,
  CMCCIC_NEWCEC_CMC_REJECTED_ON_TYPE = 12,
  CMCCIC_NEWCEC_CMC_KEPT_BETTER_CACONICITY = 13,
  CMCCIC_NEWCEC_CMC_KEPT_WITHOUT_CANOCICITY_TEST = 14,
  CMCCIC_NEWCEC_CMC_REJECTED_WORST_CACONICITY = 15,
  CMCCIC_NEWCEC_CIC_REJECTED_MULTI_RESULT = 16,
  CMCCIC_NEWCEC_CIC_REJECTED_POINTS_INVERTED = 17,
  CMCCIC_NEWCEC_CIC_REJECTED_POINTS_UNREACHED = 18,
  CMCCIC_NEWCEC_CIC_REJECTED_POINTS_UNKNOWN = 19,
  CMCCIC_NEWCEC_REJECTED_EQUAL_INPCMC = 20,
  CMCCIC_NEWCEC_REJECTED_EXTRA_CAUSE = 21,
  CMCCIC_NbCounters = 22
};

// One set of the 22 counters: kind 0 plain, 1 one transfer's, 2 a summary.
class KelM2TuvCMCCICCounters {
 public:
  enum { Plain = 0, Transfer = 1, Summary = 2 };
  KelM2TuvCMCCICCounters() = default;
  virtual ~KelM2TuvCMCCICCounters() = default;
  KelUnicodeString _name;
  int _count[CMCCIC_NbCounters] = {};
  int _kind = Plain;

 protected:
  explicit KelM2TuvCMCCICCounters(int kind) : _kind(kind) {}
};

class KelM2TuvCMCCICTransferCounters : public KelM2TuvCMCCICCounters {
 public:
  KelM2TuvCMCCICTransferCounters() : KelM2TuvCMCCICCounters(Transfer) {}
  int _rank = 0;  // 1-based place among the statistics' records
};

class KelM2TuvCMCCICSummaryCounters : public KelM2TuvCMCCICCounters {
 public:
  KelM2TuvCMCCICSummaryCounters() : KelM2TuvCMCCICCounters(Summary) {}
};

// The transfer records of a cell manager, in the order the transfers started, which it owns,
// and their dumps to the error channel.
class KelM2TuvCMCCICStatistics : public KelM2TuvPtrArray<KelM2TuvCMCCICCounters> {
 public:
  explicit KelM2TuvCMCCICStatistics(KelM2TuvCellManager* owner);
  ~KelM2TuvCMCCICStatistics();
  KelM2TuvCMCCICStatistics(const KelM2TuvCMCCICStatistics&) = delete;
  KelM2TuvCMCCICStatistics& operator=(const KelM2TuvCMCCICStatistics&) = delete;

  static const char* GetCounterName(int counter);
  int GetMaxNameLength() const { return _maxNameLength; }
  // With more than one record: each record, then their sum named after their number.
  void DumpCMCCICRecap(const char* title) const;
  // Nothing for a transfer of a face or of a shell of one face.
  void DumpCMCCICRecord(const KelM2TuvCMCCICCounters* record, const char* title) const;

 private:
  KelUnicodeString _names[CMCCIC_NbCounters];
  int _maxNameLength = 0;
  KelM2TuvCellManager* _owner;  // not owned: it owns the statistics
};
