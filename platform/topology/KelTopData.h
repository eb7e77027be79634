#pragma once

class KelGevJournalList;
class KelSoftwareConfiguration;

// The host's top data, given to every topological operator: the software configuration the
// run asks for and the journal its operators report to. A value: whoever keeps one copies it.
// It holds a reference on the configuration and only points to the journal, which stays its
// maker's.
class KelTopData {
 public:
  explicit KelTopData(KelSoftwareConfiguration* configuration = nullptr, KelGevJournalList* journal = nullptr);
  KelTopData(const KelTopData& other);
  KelTopData& operator=(const KelTopData& other);
  ~KelTopData();

  KelSoftwareConfiguration* GetSoftwareConfiguration() const { return _configuration; }
  void SetSoftwareConfiguration(KelSoftwareConfiguration* configuration);
  KelGevJournalList* GetJournal() const { return _journal; }
  void SetJournal(KelGevJournalList* journal) { _journal = journal; }

 private:
  KelSoftwareConfiguration* _configuration = nullptr;  // one reference
  KelGevJournalList* _journal = nullptr;               // not owned
};
