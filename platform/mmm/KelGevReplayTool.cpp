/*
 * Rebuilds an operator from a record's input, runs it again and compares its result with the
 * record's output. Replay turns recording off, calls Run under GevTkCompatCtx and turns an error
 * into a false verdict and a line of text. Run goes from the stream factory to the listed
 * operator, then to its loader, and last to the checks, the run and the validation. Whatever is
 * made is stored in ReplayObjects at once, so that leaving by an exception still deletes it. The
 * lookup given to SetModuleLookup is one static pointer, shared by later replays.
 */
#include "KelGevReplayTool.h"

#include <dlfcn.h>

#include <cstring>
#include <memory>

#include "GevTkCompatCtx.h"
#include "KelBaseUnknown.h"
#include "KelExtGeoOperator.h"
#include "KelExtGevReplay.h"
#include "KelFillDictionary.h"
#include "KelGeoOperator.h"
#include "KelGevOutput.h"
#include "KelGevReplayError.h"
#include "KelGevReplayRecord.h"
#include "KelGevStream.h"
#include "KelIGevStreamFactory.h"
#include "KelMMMModuleLoader.h"
#include "KelTopCheckJournal.h"

namespace {

KelGevReplayTool::SymbolLookup& CustomLookup() {
  static KelGevReplayTool::SymbolLookup lookup = nullptr;
  return lookup;
}

void* LookUpInModule(const char* symbol) {
  KelError* error = nullptr;
  void* module = KelMMMModuleLoader::GetModule(error);
  // A load error is thrown on and not turned into a null symbol, so the replay reports why the
  // module failed and not a missing loader.
  if (error) KEL_THROW(error);
  // Clears an older message, so that a dlerror read after the lookup tells of this lookup alone.
  dlerror();
  return module ? dlsym(module, symbol) : nullptr;
}

// Being noreturn, it lets callers use the pointer they tested right after the call, and lets
// ListedOperator end without a return value.
[[noreturn]] void Refuse(const char* msgId, const std::string& text) { KEL_THROW(new KelGevReplayError(msgId, text)); }

// The record mode is off while the replay runs, and back as it was however the replay ends.
class RecordModeOff {
 public:
  // The old mode is read before it is switched off, so a replay started with the mode off leaves
  // it off.
  RecordModeOff() : _was(KelGevReplayRecord::IsRecordMode()) { KelGevReplayRecord::SetRecordMode(false); }
  ~RecordModeOff() { KelGevReplayRecord::SetRecordMode(_was); }
  RecordModeOff(const RecordModeOff&) = delete;
  RecordModeOff& operator=(const RecordModeOff&) = delete;

 private:
  bool _was;
};

// What a replay makes, deleted once each when the replay ends: the operator first (it uses
// the factory that the replay's object keeps), then the reference journal, then the replay's
// object with its tools.
struct ReplayObjects {
  KelGevVirtual* replayObject = nullptr;
  KelGeoOperator* op = nullptr;
  KelTopCheckJournal* journal = nullptr;

  ReplayObjects() = default;
  ReplayObjects(const ReplayObjects&) = delete;
  ReplayObjects& operator=(const ReplayObjects&) = delete;
  ~ReplayObjects() {
    // A run that ended early leaves some of these null: delete accepts that, while Release needs
    // the test.
    delete op;
    if (journal) journal->Release();
    delete replayObject;
  }
};

// The stream factory registered in the dictionary, made through its creation extension.
KelGevVirtual* MakeStreamFactory() {
  const char* implementation = KelFillDictionary::FindImplementation(KelIGevStreamFactory::InterfaceName);
  if (!implementation) {
    KelError* error = nullptr;
    // The module handle is dropped: the call is made for the classes that loading may register,
    // which the second lookup then finds.
    KelMMMModuleLoader::GetModule(error);
    if (error) KEL_THROW(error);
    implementation = KelFillDictionary::FindImplementation(KelIGevStreamFactory::InterfaceName);
  }
  if (!implementation) Refuse(KelGevReplayError::NoStreamFactory, "no class is registered for KelIGevStreamFactory");
  KelCreateFunction create = KelFillDictionary::FindExtension(implementation, "KelICreateInstance");
  if (!create)
    Refuse(KelGevReplayError::NoStreamFactory, std::string("no creation extension of ") + implementation);
  KelBaseUnknown* maker = create();
  KelICreateInstance* creation = dynamic_cast<KelICreateInstance*>(maker);
  void* made = nullptr;
  // A maker without the creation interface counts as status 1, a failure. The maker is released
  // before the result is judged, so that a refusal does not leak it.
  const int status = creation ? creation->CreateInstance(&made) : 1;
  if (maker) maker->Release();
  if (status != 0 || !made)
    Refuse(KelGevReplayError::NoStreamFactory, std::string("the creation extension of ") + implementation +
                                                   " made no stream factory");
  // No type check is possible on a void pointer: CreateInstance must have stored a KelGevVirtual
  // pointer, not the address of another base.
  return static_cast<KelGevVirtual*>(made);
}

// The identifier as the factory lists it, from which alone the loader's name is built.
std::string ListedOperator(KelIGevStreamFactory& factory, const std::string& operatorId) {
  KelListValKelString operators;
  factory.GetAvailableOperators(operators);
  // Host lists are counted from 1 to Size() inclusive. Whole strings are compared, so a mere
  // prefix of a listed name is refused.
  for (int i = 1; i <= operators.Size(); ++i)
    if (operatorId == operators[i].c_str()) return operators[i].c_str();
  Refuse(KelGevReplayError::OperatorNotListed, "the stream factory does not list the operator \"" + operatorId + "\"");
}

KelGevReplayTool::Loader FindLoader(KelIGevStreamFactory& factory, const std::string& operatorId) {
  char* library = nullptr;
  factory.GetSharedlibOfOperator(operatorId.c_str(), library);
  // Frees the name with delete[] on every way out, also when Refuse throws, so the factory must
  // have made it with new[].
  const std::unique_ptr<char[]> held(library);
  if (!library || std::strcmp(library, KelGevReplayTool::ModuleName) != 0)
    Refuse(KelGevReplayError::UnknownLibrary,
           std::string("the host knows no library \"") + (library ? library : "") + "\"");
  // A listed identifier "Abc" gives the symbol "KelLoadAbc".
  const std::string symbol = KelGevReplayTool::LoaderPrefix + operatorId;
  KelGevReplayTool::SymbolLookup lookup = CustomLookup() ? CustomLookup() : &LookUpInModule;
  void* found = lookup(symbol.c_str());
  if (!found) Refuse(KelGevReplayError::NoLoader, "the library \"" + std::string(library) + "\" has no " + symbol);
  return reinterpret_cast<KelGevReplayTool::Loader>(found);
}

bool Run(const KelGevReplayRecord& record, ReplayObjects& objects, KelGevOutput& output) {
  // Stored before the casts, so that an object refused just below is still deleted.
  objects.replayObject = MakeStreamFactory();
  KelExtGevReplay* replay = dynamic_cast<KelExtGevReplay*>(objects.replayObject);
  KelIGevStreamFactory* factory = dynamic_cast<KelIGevStreamFactory*>(objects.replayObject);
  if (!replay || !factory)
    Refuse(KelGevReplayError::NoStreamFactory, "the stream factory made is not a replay stream factory");
  const std::string operatorId = ListedOperator(*factory, record.operatorId);
  KelGevReplayTool::Loader loader = FindLoader(*factory, operatorId);

  KelGevStream input(record.input);
  // Attached before the loader reads the stream; the recorded output gets the same replay object
  // before it is read.
  input.GetMathStreamImpl()->SetReplay(replay);
  objects.op = loader(input);
  if (!objects.op) Refuse(KelGevReplayError::NoOperator, "the loader of \"" + operatorId + "\" made no operator");
  KelGevStream recorded(record.output);
  recorded.GetMathStreamImpl()->SetReplay(replay);
  KelExtGeoOperator* extension = objects.op->GetExtension();
  // Without an extension the operator reads the recorded stream during its validation. With one,
  // the recorded journal is read first and kept in objects, which releases it.
  if (!extension) {
    objects.op->CheckInput();
    objects.op->Run();
    objects.op->CheckOutput();
    return objects.op->ValidateOutput(recorded, output, 0) != 0;
  }
  extension->CheckInputExt(output);
  objects.op->Run();
  extension->CheckOutputExt(output);
  objects.journal = extension->ReadTopOutputExt(recorded);
  return extension->ValidateTopOutputExt(objects.journal, output) != 0;
}

}  // namespace

void KelGevReplayTool::SetModuleLookup(SymbolLookup lookup) { CustomLookup() = lookup; }

bool KelGevReplayTool::Replay(const KelGevReplayRecord& record, std::string& text) {
  // Declared first and so destroyed last: recording stays off while the objects are deleted.
  const RecordModeOff recordModeOff;
  KelGevOutput output;
  bool verdict = false;
  KelError* error = nullptr;
  {
    ReplayObjects objects;
    error = GevTkCompatCtx([&] { verdict = Run(record, objects, output); });
    // The objects go here, before the error is reported: their deletion may not throw past
    // the replay either.
  }
  if (error) {
    verdict = false;
    // The error's strings are copied into output before Flush gives the error up.
    output << "KelGevReplayTool::Replay : failed : " << error->GetMsgCatalog() << " " << error->GetMsgId() << " : "
           << error->GetText() << "\n";
    error->Flush();
  }
  // Done after a failure too, so what the checks wrote before the error is kept ahead of the
  // error's line.
  text += output.GetText();
  return verdict;
}
