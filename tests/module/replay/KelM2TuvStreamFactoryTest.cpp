/*
 * Checks the factory object through which a replay lists a module's operators and finds their
 * library. The first tests make the factory directly. The later ones get it from the dictionary,
 * which knows it once the module's registrations have run, and then through the replay tool. The
 * current check behaviour and the dictionary are read through static functions and outlive a
 * single object, so the behaviour has to be back at its default when a factory ends, and the
 * dictionary test needs a process in which the module has not been loaded yet.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "KelError.h"
#include "KelFillDictionary.h"
#include "KelGevCheckBehavior.h"
#include "KelGevReplayRecord.h"
#include "KelGevReplayTool.h"
#include "KelIGevStreamFactory.h"
#include "KelM2TuvCheckBehavior.h"
#include "KelM2TuvStreamFactory.h"
#include "KelM2TuvStreamFactoryCreate.h"
#include "KelMMMModuleLoader.h"
#include "KelTIEKelIGevStreamFactory.h"

namespace {

TEST(KelM2TuvStreamFactory, ListsTheModulesOperatorsAfterWhatTheListHolds) {
  KelM2TuvStreamFactory factory;
  KelListValKelString operators;
  // An entry put in beforehand shows that the call appends: 1 + 3 = 4 names, with the earlier one
  // still first.
  operators.Append("KelOther");
  EXPECT_EQ(factory.GetAvailableOperators(operators), 0);
  ASSERT_EQ(operators.Size(), 4);
  const char* expected[] = {"KelOther", "KelPositionLoop", "KelM2TuvEngineOperator", "KelLPCMerger"};
  for (int i = 1; i <= 4; ++i) EXPECT_STREQ(operators[i].c_str(), expected[i - 1]);
  // The library is the same for a listed operator, an unknown one and an empty name, so the answer
  // is no proof that the operator exists.
  for (const char* id : {"KelM2TuvEngineOperator", "KelAnythingElse", ""}) {
    char* library = nullptr;
    factory.GetSharedlibOfOperator(id, library);
    // The name comes back as an array that the caller owns and frees with delete[].
    const std::unique_ptr<char[]> held(library);
    EXPECT_STREQ(library, "KelWend") << id;
  }
}

// A behaviour that counts its deletions.
class CountedBehaviour : public KelGevCheckBehavior {
 public:
  CountedBehaviour(KelGevCheckDefinition value, int& deletions) : KelGevCheckBehavior(value), _deletions(deletions) {}
  ~CountedBehaviour() override { ++_deletions; }

 private:
  // A reference, so the counters have to outlive the behaviours; the test declares them outside
  // the factory's block.
  int& _deletions;
};

TEST(KelM2TuvStreamFactory, OwnsOneCheckBehaviourAtATime) {
  int first = 0, second = 0;
  {
    KelM2TuvStreamFactory factory;
    factory.AddCheckBehaviour(new CountedBehaviour(KelGevCheckThrowOnError, first));
    EXPECT_EQ(KelGevCheckBehavior::GetCurrentBehavior(), KelGevCheckThrowOnError);
    // The second replaces the first, which would otherwise go on imposing its value.
    factory.AddCheckBehaviour(new CountedBehaviour(KelGevCheckInactive, second));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(KelGevCheckBehavior::GetCurrentBehavior(), KelGevCheckInactive);
    factory.DeleteCheckBehaviour();
    // Deleting again with no behaviour held does nothing: the count stays at 1.
    factory.DeleteCheckBehaviour();
    EXPECT_EQ(second, 1);
    EXPECT_EQ(factory.GetCheckBehaviour(), nullptr);
    EXPECT_EQ(KelGevCheckBehavior::GetCurrentBehavior(), KelGevCheckDefault);
    // This one counts on the first counter again, which goes from 1 to 2 when the block ends the
    // factory.
    factory.AddCheckBehaviour(new CountedBehaviour(KelGevCheckThrowOnErrorWithPanel, first));
  }
  // The factory's end deletes the behaviour it still owns.
  EXPECT_EQ(first, 2);
  EXPECT_EQ(KelGevCheckBehavior::GetCurrentBehavior(), KelGevCheckDefault);
}

TEST(KelM2TuvStreamFactory, TheMetaClassesAreThoseTheDictionaryRegisters) {
  const KelMetaClass& factory = KelM2TuvStreamFactory::MetaObject();
  EXPECT_STREQ(factory.GetName(), "KelM2TuvStreamFactory");
  // The implementation is of kind 1 and extends nothing, which reads as "KelNull". Its creation
  // extension is of kind 3 and names the class it extends.
  EXPECT_EQ(factory.GetKind(), 1);
  EXPECT_STREQ(factory.GetBase()->GetName(), "KelExtGevReplay");
  EXPECT_STREQ(factory.GetExtendedName(), "KelNull");
  EXPECT_STREQ(factory.GetFramework(), "XlatorGevimp");
  const KelMetaClass& create = KelM2TuvStreamFactoryCreate::MetaObject();
  EXPECT_STREQ(create.GetName(), "KelM2TuvStreamFactoryCreate");
  EXPECT_EQ(create.GetKind(), 3);
  EXPECT_STREQ(create.GetBase()->GetName(), "KelBaseUnknown");
  EXPECT_STREQ(create.GetExtendedName(), "KelM2TuvStreamFactory");
  EXPECT_STREQ(create.GetFramework(), "XlatorGevimp");
  KelM2TuvStreamFactory made;
  EXPECT_TRUE(made.IsAKindOf("KelExtGevReplay"));
}

// The dictionary knows the module's factory once the host has loaded the module, and makes
// one through its creation extension; a second load registers nothing again.
TEST(KelM2TuvStreamFactory, TheDictionaryMakesTheModulesFactoryOnceTheModuleIsLoaded) {
  // Must come before the module is loaded, as the dictionary keeps its registrations from then on.
  EXPECT_EQ(KelFillDictionary::FindImplementation(KelIGevStreamFactory::InterfaceName), nullptr);
  KelError* error = nullptr;
  void* module = KelMMMModuleLoader::GetModule(error);
  ASSERT_NE(module, nullptr);
  ASSERT_EQ(error, nullptr);
  ASSERT_STREQ(KelFillDictionary::FindImplementation(KelIGevStreamFactory::InterfaceName), "KelM2TuvStreamFactory");
  // Taken after the load, as the measure for the repeated registration below.
  const int size = KelFillDictionary::Size();
  EXPECT_EQ(KelMMMModuleLoader::GetBridge(error) != nullptr, true);
  EXPECT_EQ(error, nullptr);
  // The linker sets these two symbols at the bounds of the section named zmrom. They enclose a
  // half-open range, so their difference is the number of entries.
  const auto* begin = static_cast<const KelRegistrationFunction*>(dlsym(module, "__start_zmrom"));
  const auto* end = static_cast<const KelRegistrationFunction*>(dlsym(module, "__stop_zmrom"));
  ASSERT_EQ(end - begin, 4);
  EXPECT_EQ(KelFillDictionary::RunRegistrationTable(begin, end), 0);
  EXPECT_EQ(KelFillDictionary::Size(), size);

  KelCreateFunction create = KelFillDictionary::FindExtension("KelM2TuvStreamFactory", "KelICreateInstance");
  ASSERT_NE(create, nullptr);
  KelBaseUnknown* maker = create();
  auto* creation = dynamic_cast<KelICreateInstance*>(maker);
  ASSERT_NE(creation, nullptr);
  void* made = nullptr;
  EXPECT_EQ(creation->CreateInstance(&made), 0);
  // The maker is released before the new object is used: the object does not depend on it and is
  // owned by the caller.
  maker->Release();
  // The object travels through a void*, so it is cast to KelGevVirtual first, and the other
  // interfaces are reached from there by dynamic_cast.
  std::unique_ptr<KelGevVirtual> factory(static_cast<KelGevVirtual*>(made));
  ASSERT_NE(factory, nullptr);
  EXPECT_TRUE(factory->IsA("KelM2TuvStreamFactory"));
  EXPECT_NE(dynamic_cast<KelIGevStreamFactory*>(factory.get()), nullptr);

  KelCreateFunction tie = KelFillDictionary::Find("KelM2TuvStreamFactory", KelIGevStreamFactory::InterfaceName);
  ASSERT_NE(tie, nullptr);
  KelBaseUnknown* wrapped = tie();
  auto* held = dynamic_cast<KelTIEKelIGevStreamFactory*>(wrapped);
  ASSERT_NE(held, nullptr);
  KelListValKelString operators;
  held->GetFactory()->GetAvailableOperators(operators);
  // Three names and not four, as this list was empty at the start.
  EXPECT_EQ(operators.Size(), 3);
  wrapped->Release();
}

// A replay of a module operator goes through the module's factory to the module itself,
// which has no loader for it yet; an operator it does not list is refused first.
TEST(KelM2TuvStreamFactory, TheReplayFindsTheModulesFactoryAndLooksInTheModuleForTheLoader) {
  // Nothing but the operator is set, so the lookup succeeds and it is the record's content that
  // fails.
  KelGevReplayRecord record;
  record.operatorId = "KelLPCMerger";
  std::string text;
  // The module's loader is found and refuses an empty record as a broken stream.
  EXPECT_FALSE(KelGevReplayTool::Replay(record, text));
  EXPECT_EQ(text.find("ReplayNoLoader"), std::string::npos) << text;
  EXPECT_NE(text.find("failed"), std::string::npos) << text;
  record.operatorId = "KelTestLineLength";
  // The text is cleared so that the earlier message cannot satisfy the next check.
  text.clear();
  EXPECT_FALSE(KelGevReplayTool::Replay(record, text));
  EXPECT_NE(text.find("ReplayOperatorNotListed"), std::string::npos) << text;
}

}  // namespace
