/*
 * Keeps a list of counter records on the choice between CMC and CIC curves and prints them as
 * aligned text lines. DumpCMCCICRecap prints each record, adds its counts to a summary and prints
 * that last, both through DumpCMCCICRecord. Printing needs an owner with an engine, and is skipped
 * while the engine's current object is a single face or a shell of one face. The list owns its
 * records and deletes them when it goes.
 */
#include "KelM2TuvCMCCICStatistics.h"

#include <algorithm>
#include <cstdio>

#include "KelM2TuvCellManager.h"
#include "KelM2TuvEngineServices.h"
#include "KelM2TuvMigrObject.h"
#include "KelM2TuvTracePrint.h"

namespace {

// Indexed by counter number, so the order must follow the CMCCIC enumeration: a name out of place
// would label another counter's value.
const char* const CounterNames[CMCCIC_NbCounters] = {"_n_INPCMC_EVALUATED",
                                                    "_n_INPCMC_DISCARD_PC_SPECIFICALLY_ORIENTED",
                                                    "_n_INPCMC_DISCARD_TYPE_PC_ON_SAME_SURFACE",
                                                    "_n_INPCMC_DISCARD_TYPE_PC_SIMPLE_CANONIC",
                                                    "_n_INPCMC_DISCARD_GEOM_NOT_ISO_CONCAVITY",
                                                    "_n_INPCMC_DISCARD_GEOM_NOT_SHARP",
                                                    "_n_NEWCEC_COMPUTED",
                                                    "_n_NEWCEC_KO",
                                                    "_n_NEWCEC_OK",
                                                    "_n_NEWCEC_TYPE_CIC",
                                                    "_n_NEWCEC_TYPE_CMC",
                                                    "_n_NEWCEC_CIC_KEPT",
                                                    "_n_NEWCEC_CMC_REJECTED_ON_TYPE",
                                                    "_n_NEWCEC_CMC_KEPT_BETTER_CACONICITY",
                                                    "_n_NEWCEC_CMC_KEPT_WITHOUT_CANOCICITY_TEST",
                                                    "_n_NEWCEC_CMC_REJECTED_WORST_CACONICITY",
                                                    "_n_NEWCEC_CIC_REJECTED_MULTI_RESULT",
                                                    "_n_NEWCEC_CIC_REJECTED_POINTS_INVERTED",
                                                    "_n_NEWCEC_CIC_REJECTED_POINTS_UNREACHED",
                                                    "_n_NEWCEC_CIC_REJECTED_POINTS_UNKNOWN",
                                                    "_n_NEWCEC_REJECTED_EQUAL_INPCMC",
                                                    "_n_NEWCEC_REJECTED_EXTRA_CAUSE"};

// A face, or a shell of one face, is too small a transfer to show the choice's statistics.
bool IsSingleFaceTransfer(const KelM2TuvMigrObject* object) {
  // No current object does not count as a single face, so the statistics are still printed.
  if (!object) return false;
  if (object->GetM2TuvObjectTp() == KelM2TuvTypeMFA) return true;
  return object->GetM2TuvObjectTp() == KelM2TuvTypeMSH &&
         KelM2TuvEngineServices::Get().GetNbFacesOfShell(object) == 1;
}

// Builds the start of a printed line from the record's kind, the title and the record's name,
// leaving out empty parts. A Transfer record named "N" with title "T" and body "B" gives "B : T :
// N".
void AppendHead(KelUnicodeString& head, const char* body, const char* summary, const KelM2TuvCMCCICCounters& record,
                const char* title) {
  if (record._kind == KelM2TuvCMCCICCounters::Transfer) head.Append(body);
  if (record._kind == KelM2TuvCMCCICCounters::Summary) head.Append(summary);
  if (title && *title) {
    head.Append(" : ");
    head.Append(title);
  }
  if (!record._name.IsEmpty()) {
    head.Append(" : ");
    head.Append(record._name);
  }
}

}  // namespace

KelM2TuvCMCCICStatistics::KelM2TuvCMCCICStatistics(KelM2TuvCellManager* owner) : _owner(owner) {
  for (int i = 0; i < CMCCIC_NbCounters; ++i) {
    _names[i].Append(CounterNames[i]);
    // The longest name sets the column width with which DumpCMCCICRecord lines up the names.
    _maxNameLength = std::max(_maxNameLength, _names[i].GetLengthInChar());
  }
}

KelM2TuvCMCCICStatistics::~KelM2TuvCMCCICStatistics() {
  for (int i = 1; i <= Size(); ++i) delete (*this)[i];
}

// A number outside the table gives an empty text, not a null pointer, so the result can be printed
// directly.
const char* KelM2TuvCMCCICStatistics::GetCounterName(int counter) {
  return counter >= 0 && counter < CMCCIC_NbCounters ? CounterNames[counter] : "";
}

void KelM2TuvCMCCICStatistics::DumpCMCCICRecap(const char* title) const {
  // With a single record the summary would only repeat it, so nothing is printed for fewer than
  // two.
  if (Size() <= 1) return;
  KelM2TuvCMCCICSummaryCounters summary;
  for (int i = 1; i <= Size(); ++i) {
    const KelM2TuvCMCCICCounters* record = (*this)[i];
    DumpCMCCICRecord(record, title);
    // Counters are added one by one: three records with 4, 0 and 5 in the same counter give 9 in
    // the summary. Each entry of the list must be a real record, as it is read here without a
    // test.
    for (int c = 0; c < CMCCIC_NbCounters; ++c) summary._count[c] += record->_count[c];
  }
  // The summary is a local object outside the list, so the destructor does not delete it. Its name
  // carries the number of records, such as "_N_KelM2TuvEngine_MakeTransfer_3".
  summary._name.AppendPrintf("_N_KelM2TuvEngine_MakeTransfer_%d", Size());
  DumpCMCCICRecord(&summary, title);
}

void KelM2TuvCMCCICStatistics::DumpCMCCICRecord(const KelM2TuvCMCCICCounters* record, const char* title) const {
  if (!record || !_owner) return;
  KelM2TuvEngine* engine = _owner->GetEngine();
  if (!engine) return;
  KelM2TuvMigrObject* current = nullptr;
  int transfers = 0;
  KelM2TuvEngineServices::Get().Get__current_MOB_MakeTansfer__nmaketransfer(engine, current, transfers);
  if (IsSingleFaceTransfer(current)) return;

  KelUnicodeString recap;
  AppendHead(recap, "DUMP_CMCCIC_recap_body", "DUMP_CMCCIC_recap_summ", *record, title);
  // This line appears even when the count is 0, unlike the counter lines below.
  ErrPrintf("%s : __________________________________________CMCCIC_N_EVAL @CIC@ %d\n", recap.ConvertToChar(),
            record->_count[CMCCIC_INPCMC_EVALUATED]);

  KelUnicodeString head;
  AppendHead(head, "DUMP_CMCCIC_count_body", "DUMP_CMCCIC_count_summ", *record, title);
  int width = 1;
  // Called with no buffer, snprintf returns the length the text would have. Values 7 and 120 give
  // a width of 3, and 7 is then padded with two spaces.
  for (int value : record->_count) width = std::max(width, std::snprintf(nullptr, 0, "%d", value));
  for (int c = 0; c < CMCCIC_NbCounters; ++c) {
    if (record->_count[c] <= 0) continue;
    // Sixteen characters are enough for a 32-bit int, which takes at most 11 with its sign, plus
    // the closing zero.
    char value[16];
    std::snprintf(value, sizeof value, "%d", record->_count[c]);
    ErrPrintf("%s : %*s @CIC@ %*s\n", head.ConvertToChar(), _maxNameLength, _names[c].ConvertToChar(), width,
              value);
  }
}
