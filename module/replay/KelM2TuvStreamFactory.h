#pragma once
#include "KelExtGevReplay.h"
#include "KelIGevStreamFactory.h"

class KelGevCheckBehavior;

// The module's stream factory: it names the operators the module replays and the library that
// holds their loaders, and during a replay it is the replay's object, which owns the check
// behaviour that a loader installs. The object dictionary makes it for KelIGevStreamFactory;
// the module's recordable operators answer a new one.
class KelM2TuvStreamFactory : public KelExtGevReplay, public KelIGevStreamFactory {
 public:
  static const KelMetaClass& MetaObject();
  const KelMetaClass* GetMetaObject() const override { return &MetaObject(); }

  KelM2TuvStreamFactory() = default;
  ~KelM2TuvStreamFactory() override;

  // A new factory, or null when memory is short.
  static KelM2TuvStreamFactory* Create();

  // The factory owns the behaviour; one added while another lives replaces it, and the one
  // replaced is deleted (it would otherwise keep imposing its value).
  void AddCheckBehaviour(KelGevCheckBehavior* behaviour);
  void DeleteCheckBehaviour();
  KelGevCheckBehavior* GetCheckBehaviour() const { return _checkBehaviour; }

  // Appends, without clearing the list: "KelPositionLoop", "KelM2TuvEngineOperator",
  // "KelLPCMerger". Answers 0.
  int GetAvailableOperators(KelListValKelString& operators) override;
  // "KelWend", whatever the operator.
  void GetSharedlibOfOperator(const char* operatorId, char*& library) override;

  // The registration function of the module's registration table: the factory for
  // KelIGevStreamFactory, made through the dictionary as a KelTIEKelIGevStreamFactory.
  static void RegisterInDictionary();

 private:
  KelGevCheckBehavior* _checkBehaviour = nullptr;  // owned
};
