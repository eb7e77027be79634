/*
 * Makes the module's stream factories, directly or wrapped in a TIE for the dictionary, and lists
 * the operators they serve. A factory holds at most one check behaviour, which goes with it or
 * when another is added.
 */
#include "KelM2TuvStreamFactory.h"

#include <cstring>
#include <new>

#include "KelFillDictionary.h"
#include "KelGevCheckBehavior.h"
#include "KelM2TuvModule.h"
#include "KelTIEKelIGevStreamFactory.h"

namespace {
constexpr const char* ModuleName = "KelWend";

KelBaseUnknown* CreateTIE() {
  KelM2TuvStreamFactory* factory = KelM2TuvStreamFactory::Create();
  return factory ? new (std::nothrow) KelTIEKelIGevStreamFactory(factory) : nullptr;
}
}  // namespace

const KelMetaClass& KelM2TuvStreamFactory::MetaObject() {
  static const KelMetaClass meta("KelM2TuvStreamFactory", 1, &KelExtGevReplay::MetaObject(), "KelNull",
                                 "XlatorGevimp");
  return meta;
}

KelM2TuvStreamFactory::~KelM2TuvStreamFactory() { DeleteCheckBehaviour(); }

KelM2TuvStreamFactory* KelM2TuvStreamFactory::Create() { return new (std::nothrow) KelM2TuvStreamFactory(); }

void KelM2TuvStreamFactory::AddCheckBehaviour(KelGevCheckBehavior* behaviour) {
  // Adding the behaviour already held must do nothing: the deletion below would otherwise leave a
  // dangling pointer stored.
  if (behaviour == _checkBehaviour) return;
  DeleteCheckBehaviour();
  _checkBehaviour = behaviour;
}

void KelM2TuvStreamFactory::DeleteCheckBehaviour() {
  delete _checkBehaviour;
  // Nulled so that a second call, such as the destructor's after an explicit one, deletes nothing.
  _checkBehaviour = nullptr;
}

int KelM2TuvStreamFactory::GetAvailableOperators(KelListValKelString& operators) {
  operators.Append(KelM2TuvModule::PositionLoopId);
  operators.Append(KelM2TuvModule::EngineOperatorId);
  operators.Append(KelM2TuvModule::LPCMergerId);
  return 0;
}

void KelM2TuvStreamFactory::GetSharedlibOfOperator(const char*, char*& library) {
  // The caller gets its own copy and must free it with delete[]: 7 characters and the ending zero
  // make 8 bytes.
  library = new char[std::strlen(ModuleName) + 1];
  std::strcpy(library, ModuleName);
}

void KelM2TuvStreamFactory::RegisterInDictionary() {
  KelFillDictionary::Register(MetaObject(), KelIGevStreamFactory::InterfaceName, &CreateTIE);
}
