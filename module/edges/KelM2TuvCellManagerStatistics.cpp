// The cell manager's side of the CMC/CIC statistics: one counter record per transfer.
#include "KelBody.h"
#include "KelM2TuvCMCCICStatistics.h"
#include "KelM2TuvCellManager.h"
#include "KelM2TuvCellManagerCIC.h"
#include "KelM2TuvMigrObject.h"
#include "KelM2TuvTraceText.h"
#include "KelXlatorTextBuilders.h"

// Without a statistics object nothing changes, the current object included. The rank is read after
// the append, so ranks start at 1: the first record finds a size of 1.
void KelM2TuvCellManager::BeginCMCCICCount(KelM2TuvMigrObject* object, KelBody* body) {
  if (!_CMCCICStats) return;
  auto* record = new KelM2TuvCMCCICTransferCounters();
  _CMCCICCount = record;
  _CMCCICStats->Append(record);
  record->_rank = _CMCCICStats->Size();
  _currentMObject = object;
  CStrObjectTrace(object, record->_name, nullptr, nullptr);
  if (body) AddStrTypTag(body, record->_name, "_");
}

// Without a current record, or with a counter outside 0 to CMCCIC_NbCounters - 1, the call does
// nothing. The trace shows the new value, which is stored just after.
void KelM2TuvCellManager::IncrementCMCCIC(int counter, KelGeometry* curve) {
  if (!_CMCCICCount || counter < 0 || counter >= CMCCIC_NbCounters) return;
  const int value = _CMCCICCount->_count[counter] + 1;
  if (_traceLevel) {
    KelUnicodeString line;
    if (counter != CMCCIC_NEWCEC_KO) AddStrTypTag(curve, line, " : CMCCIC_status : ");
    line.AppendPrintf(" : %s : _INCR_ : %d", KelM2TuvCMCCICStatistics::GetCounterName(counter), value);
    OutObjectLevel("%s\n", line.ConvertToChar());
  }
  _CMCCICCount->_count[counter] = value;
  std::unique_ptr<KelM2TuvCICHistory>& history = KelM2TuvCICHistory::Current();
  // The history takes codes only while a choice runs and keeps the first nine; later ones still
  // raise their counters.
  if (history && static_cast<int>(history->codes.size()) < KelM2TuvCICHistory::MaxCodes)
    history->codes.push_back(counter);
}

void KelM2TuvCellManager::DumpCMCCICCount(const char* title) const {
  if (!_CMCCICStats || _CMCCICStats->Size() < 1) return;
  // The list is indexed from 1, so its size is the index of the last record.
  const KelM2TuvCMCCICCounters* last = (*_CMCCICStats)[_CMCCICStats->Size()];
  if (last) _CMCCICStats->DumpCMCCICRecord(last, title ? title : "");
}
