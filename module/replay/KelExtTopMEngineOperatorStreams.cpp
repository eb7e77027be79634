// The engine's replay operator's streams: the input and output of a recorded transfer, the
// reference read back from a recorded output and its validation, and the replay's loader.
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>

#include "KelExtTopMEngineOperator.h"
#include "KelGMErrorInfo.h"
#include "KelGeoFactory.h"
#include "KelGevCheckBehavior.h"
#include "KelGevOutput.h"
#include "KelGevStream.h"
#include "KelGevStreamError.h"
#include "KelListPtrs.h"
#include "KelM2TuvCheckBehavior.h"
#include "KelM2TuvEngine.h"
#include "KelM2TuvGenericHeader.h"
#include "KelM2TuvMigrObject.h"
#include "KelM2TuvModule.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvReplayTrace.h"
#include "KelM2TuvShell.h"
#include "KelM2TuvStreamFactory.h"
#include "KelMMMEngine.h"
#include "KelMMMEngineTMP.h"
#include "KelMMMObject.h"
#include "KelNullTrap.h"
#include "KelTopCheckJournal.h"
#include "KelTopData.h"
#include "KelTopOperator.h"

namespace {

// Goes first in the operator's own section of both kinds of input record, with or without an
// engine, so the loader has to take a short there before it asks for the null engine flag.
constexpr short LayoutVersion = 1;
constexpr const char* Rule = "========================\n";

// Every field turned down here ends the read by a throw, and the callers count on it: ReadFinite
// goes straight on to return its value. Refuse("Confusion", "is not positive") gives the text:
// engine operator record: "Confusion" is not positive.
[[noreturn]] void Refuse(const char* field, const std::string& what) {
  KEL_THROW(new KelGevStreamError(KelGevStreamError::BadValue,
                                  std::string("engine operator record: \"") + field + "\" " + what));
}

KelMathStreamImpl& Impl(KelGevStream& stream) {
  KelMathStreamImpl* impl = stream.GetMathStreamImpl();
  KEL_NULLTRAP(impl);
  return *impl;
}

// The writers put 0 or 1, but any nonzero byte reads as true.
bool ReadBool(KelMathStreamImpl& impl, const char* label) {
  unsigned char value = 0;
  impl.ReadBoolean(label, value);
  return value != 0;
}

double ReadFinite(KelMathStreamImpl& impl, const char* label) {
  double value = 0;
  impl.ReadDouble(label, value);
  if (!std::isfinite(value)) Refuse(label, "is not finite");
  return value;
}

// The finite check has to come first: a NaN compares false with everything, so value <= 0 alone
// would let it through. Zero is refused as well as negatives.
double ReadPositive(KelMathStreamImpl& impl, const char* label) {
  const double value = ReadFinite(impl, label);
  if (value <= 0) Refuse(label, "is not positive");
  return value;
}

// A count of entries of fieldsPerEntry fields at least, checked against the bytes left.
int ReadCount(KelMathStreamImpl& impl, const char* label, int fieldsPerEntry) {
  int count = 0;
  impl.ReadLong(label, count);
  // Checked before the count drives a loop. With 4 fields per entry, a count of 250 claims at
  // least 1000 fields.
  impl.CheckCount(label, count, fieldsPerEntry);
  return count;
}

// A whole object record read into the engine: the rebuilt M object, or null for a record
// that is its header alone. A record with a body of its own that cannot be rebuilt ends the
// read: skipping its body would put the stream out of step.
KelMMMObject* ReadRecord(KelGevStream& stream, KelMMMEngine* engine) {
  KelM2TuvGenericHeader header;
  KelM2TuvMigrObject::UnstreamMObjectHeader(stream, header);
  KelMMMObject* object = KelM2TuvMigrObject::MakeFromHeader(engine, header, nullptr);
  // The header's type decides, not the object: a type without a body ends here, and the answer may
  // then be null. Only a type with a body goes on, and it needs an object with an M2Tuv side to
  // take that body.
  if (!KelM2TuvMigrObject::HasRecordBody(header.GetType())) return object;
  if (!object || !object->GetM2Tuv())
    Refuse("Object type", "is a record that cannot be rebuilt here: " + std::to_string(header.GetType()));
  object->GetM2Tuv()->Unstream(stream, engine);
  return object;
}

// Releases the journal unless the read hands it out.
struct HeldJournal {
  KelTopCheckJournal* journal;
  // Runs on a throw as well, so a refused field further on does not leak the journal. After Take
  // the pointer is null and nothing is released.
  ~HeldJournal() {
    if (journal) journal->Release();
  }
  KelTopCheckJournal* Take() { return std::exchange(journal, nullptr); }
};

}  // namespace

// The record is the check behaviour, the host's part, then one section with the settings and the M
// object. KelLoadKelM2TuvEngineOperator reads the same fields in the same order, so a field added,
// dropped or moved here needs the same change there.
void KelExtTopMEngineOperator::WriteInputExt(KelGevStream& stream) {
  KelM2TuvReplayTrace trace("WriteInputExt");
  KelMathStreamImpl& impl = Impl(stream);
  // Comes before the engine is looked at, because the loader reads it before it can know whether
  // there was one.
  impl.WriteShort("Gev Check", static_cast<short>(KelGevCheckBehavior::GetCurrentBehavior()));
  KelM2TuvEngine* engine = GetEngine();
  int section = 0, version = 0;
  if (!engine) {
    // The host's part and the section are those of an operator on a factory made for them,
    // so that the loader reads this record to its end and answers null.
    KelGeoFactory* factory = new KelGeoFactory();
    {
      // The inner block ends the holder's life before the factory it stands on is released below.
      KelTopOperator holder(factory, nullptr);
      holder.RequireExtensible()->WriteInputExt(stream);
      stream.OpenFactoryForWrite(factory, section, version);
      impl.WriteShort("iVersion", LayoutVersion);
      impl.WriteBoolean("Null engine", 1);
      stream.CloseFactoryForWrite(section, version);
    }
    factory->Release();
    trace.SetEnd("NULL Engine");
    return;
  }
  KelExtTopOperator::WriteInputExt(stream);
  KelM2TuvReplayTrace::Text("Writing MEngine settings STEP 2 BEGIN {\n");
  KelM2TuvReplayTrace::Text("Opening stream\n");
  stream.OpenFactoryForWrite(engine->GetFactory(), section, version);
  impl.WriteShort("iVersion", LayoutVersion);
  impl.WriteBoolean("Null engine", 0);
  // Confusion is the engine's TolCVIN and Tolerance its TolPTIN. The loader reads them in this
  // order but hands them to the engine's constructor the other way round, tolerance first.
  impl.WriteDouble("Confusion", engine->GetTolCVIN());
  impl.WriteDouble("Tolerance", engine->GetTolPTIN());
  impl.WriteBoolean("Segmentation", engine->GetSegmentation() != 0);
  impl.WriteDouble("MaxGapRemoval", engine->GetMaxGapRemoval());
  impl.WriteDouble("Deformation", engine->GetDeformation());
  impl.WriteBoolean("ExoticTopologyManagement", engine->GetExoticTopologyManagement() != 0);
  KelM2TuvReplayTrace::Line("Confusion (double) : ", engine->GetTolCVIN());
  KelM2TuvReplayTrace::Line("Tolerance (double) : ", engine->GetTolPTIN());
  KelListValKelUnicodeString modes;
  engine->GetModes(modes);
  // The count goes ahead of the modes, since the loader sizes its loop by it. The list itself is
  // indexed from 1.
  impl.WriteLong("Size of listModes", modes.Size());
  for (int i = 1; i <= modes.Size(); ++i) impl.WriteUnicode("Mode", modes[i]);
  KelM2TuvReplayTrace::Text("Writing MEngine settings STEP 2 END }\n");

  KelM2TuvReplayTrace::Text("Writing MTopology STEP 3 BEGIN {\n");
  // With no object the flag 1 is the section's last field. This way out has to close the section
  // itself, as the closing at the end is not reached.
  if (!_objectT) {
    impl.WriteBoolean("Null MigrObject", 1);
    stream.CloseFactoryForWrite(section, version);
    KelM2TuvReplayTrace::Text("No Object to unstream\n");
    KelM2TuvReplayTrace::Text("Closing stream\n");
    return;
  }
  // With ReplayKeyMFace set, a shell made for this record is written in place of the operator's
  // own object, though _objectT must still be set to get this far. The unique_ptr holds that shell
  // until the function returns, past both its writing and the reset of its marks; object only
  // borrows it.
  std::unique_ptr<KelM2TuvShell> keyShell(KelM2TuvModule::ReplayKeyMFace != 0 ? MakeKeyMFaceShell() : nullptr);
  KelM2TuvMigrObject* object = KelM2TuvModule::ReplayKeyMFace != 0 ? keyShell.get() : _objectT->GetM2Tuv();
  impl.WriteBoolean("Null MigrObject", object ? 0 : 1);
  if (object) {
    object->Write(stream);
    // A mark left set would reach WriteTopOutputExt, which asks IsStreamed, and the object would
    // go there as a bare id although that output holds no record of it.
    object->ResetStreamBooleanFlag();
  }
  KelM2TuvReplayTrace::Text("Writing MTopology STEP 3 END }\n");
  stream.CloseFactoryForWrite(section, version);
  KelM2TuvReplayTrace::Text("Closing stream\n");
}

// Without an engine only the host's part is written, and ReadTopOutputExt likewise stops after
// that part when its engine is null. Otherwise a section follows with a count and, for each entry,
// an error info, a flag, and either an id or a whole object.
void KelExtTopMEngineOperator::WriteTopOutputExt(KelGevStream& stream) {
  KelM2TuvReplayTrace trace("WriteTopOutputExt");
  KelMathStreamImpl& impl = Impl(stream);
  KelExtTopOperator::WriteTopOutputExt(stream);
  KelM2TuvEngine* engine = GetEngine();
  if (!engine) {
    KelM2TuvReplayTrace::Text("No Engine\n");
    return;
  }
  KelListPtrKelError* errors = nullptr;
  const KelM2TuvObjects* objects = engine->GetUnsuccessfullObjectsLocal(errors);
  // No list counts as 0, and the section is still written, so the reader finds its count.
  const int count = objects ? objects->Size() : 0;
  int section = 0, version = 0;
  stream.OpenFactoryForWrite(engine->GetFactory(), section, version);
  impl.WriteLong("Null UnsuccessfullObjects", count);
  KelM2TuvObjects written;
  for (int i = 1; i <= count; ++i) {
    // The error list may be absent or shorter than the objects. An info made from null then takes
    // the place, so each object still has an error record ahead of it.
    KelGMErrorInfo(errors && i <= errors->Size() ? (*errors)[i] : nullptr).Write(stream);
    auto* object = dynamic_cast<KelM2TuvMigrObject*>((*objects)[i]);
    // An entry without object goes as an id that no record carries.
    const bool streamed = !object || object->IsStreamed();
    impl.WriteBoolean("UnsuccessfullObject streamed", streamed ? 1 : 0);
    if (streamed) {
      const int id = object ? object->GetM2TuvObjectId() : -1;
      KelM2TuvReplayTrace::Line("Object ID of already streamed UnsuccessfullObject : ", id);
      impl.WriteLong("UnsuccessfullObject ID", id);
      continue;
    }
    object->Write(stream);
    // Marked at once, so that a later entry for the same object goes by id. An object listed at 1
    // and 3 is written whole at 1 and as its id at 3.
    object->SetStreamed();
    written.Append(object);
  }
  // The containers' own reset clears what they hold, not their own mark, which was set here.
  for (int i = 1; i <= written.Size(); ++i) {
    auto* object = static_cast<KelM2TuvMigrObject*>(written[i]);
    object->ResetStreamBooleanFlag();
    object->KelM2TuvMigrObject::ResetStreamBooleanFlag();
  }
  stream.CloseFactoryForWrite(section, version);
}

// Rebuilds the recorded unsuccessful objects in a reference engine of their own, for
// ValidateTopOutputExt to compare with the replayed ones. The journal answered is the host's; it
// is null only when the host's part gave none, and the caller takes it over.
KelTopCheckJournal* KelExtTopMEngineOperator::ReadTopOutputExt(KelGevStream& stream) {
  KelM2TuvReplayTrace trace("ReadTopOutputExt");
  KelMathStreamImpl& impl = Impl(stream);
  KEL_NULLTRAP(impl.GetReplay());
  HeldJournal held{KelExtTopOperator::ReadTopOutputExt(stream)};
  if (!held.journal) {
    KelM2TuvReplayTrace::Text("No TopCheckJournal\n");
    return nullptr;
  }
  KelM2TuvEngine* engine = GetEngine();
  if (!engine) {
    KelM2TuvReplayTrace::Text("No Engine\n");
    return held.Take();
  }
  // Validation compares list sizes, so entries of an earlier read must not stay ahead of those
  // appended below.
  ClearReference();
  _referenceMEngine = new KelMMMEngineTMP(held.journal->GetFactory(), engine->GetTolPTIN(), engine->GetTolCVIN(), -1.0,
                                          engine->GetTopData());
  KelM2TuvEngine* reference = _referenceMEngine ? _referenceMEngine->GetImplEngine() : nullptr;
  if (!reference) {
    KelM2TuvReplayTrace::Text("No Engine Implementation\n");
    return held.Take();
  }
  int section = 0, version = 0;
  stream.OpenFactoryForRead(held.journal->GetFactory(), section, version);
  // The output record carries no settings, so the reference takes those of the replaying engine,
  // before the first object is read into it.
  reference->SetSegmentation(engine->GetSegmentation());
  reference->SetMaxGapRemoval(engine->GetMaxGapRemoval());
  reference->SetDeformation(engine->GetDeformation());
  reference->SetExoticTopologyManagement(engine->GetExoticTopologyManagement());
  KelListValKelUnicodeString modes;
  engine->GetModes(modes);
  for (int i = 1; i <= modes.Size(); ++i) reference->SetMode(modes[i].ConvertToChar());

  // An error info takes two fields at least, and so does the object that follows it.
  const int count = ReadCount(impl, "Size UnsuccessfullObjects", 4);
  // The unsuccessful objects read whole in this output, by id: the engine does not store
  // bodies to shells, loops and wires by id, and an entry by id may name one of them.
  std::unordered_map<int, KelM2TuvMigrObject*> readWhole;
  // Each turn appends one error and one object, null included, so index i names the same entry in
  // both lists. If entry 1 holds object 12 whole and entry 2 gives the id 12, the second looks in
  // the reference engine, then in readWhole, and both places get the same pointer. An id found in
  // neither leaves a null, which validation reports as not rebuilt.
  for (int i = 0; i < count; ++i) {
    _referenceErrors->Append(KelGMErrorInfo::Read(stream));
    KelM2TuvMigrObject* object = nullptr;
    if (ReadBool(impl, "UnsuccessfullObject streamed")) {
      const int id = KelM2TuvObject::ReadObjectId(stream, "UnsuccessfullObject ID");
      // The writer wrote by id an object it had written before in this output, whole or
      // inside another object's record; the reference engine holds nothing else.
      object = reference->FindMObjectByID(id);
      if (!object) {
        const auto found = readWhole.find(id);
        if (found != readWhole.end()) object = found->second;
      }
    } else if (KelMMMObject* read = ReadRecord(stream, _referenceMEngine)) {
      object = read->GetM2Tuv();
      // emplace keeps the first object read under an id; a later one with the same id does not
      // replace it.
      if (object) readWhole.emplace(object->GetM2TuvObjectId(), object);
    }
    _referenceObjects->Append(object);
  }
  stream.CloseFactoryForRead(section, version);
  return held.Take();
}

// Needs ReadTopOutputExt to have filled the reference first. Answers 1 only when the host's body
// and the unsuccessful objects both match, and 0 at once without a journal, operator or factory.
int KelExtTopMEngineOperator::ValidateTopOutputExt(KelTopCheckJournal* referenceJournal, KelGevOutput& output) {
  KelM2TuvReplayTrace trace("ValidateTopOutputExt");
  KelGeoOperator* op = GetOperator();
  if (!referenceJournal || !op || !op->GetFactory()) return 0;
  // Kept rather than answered at once, so that the report also covers the objects when the body
  // differs.
  const bool bodyOK = KelExtTopOperator::ValidateTopOutputExt(referenceJournal, output) != 0;
  output << Rule << "Mapping UnsuccessfullObjects : \n";
  bool objectsOK = true;
  KelM2TuvEngine* engine = GetEngine();
  KelM2TuvEngine* reference = _referenceMEngine ? _referenceMEngine->GetImplEngine() : nullptr;
  if (engine && !reference) {
    // A reference that was never read back cannot vouch for the replayed objects.
    output << "No reference of the unsuccessfully transfered objects\n";
    objectsOK = false;
  } else if (engine) {
    KelListPtrKelError* errors = nullptr;
    const KelM2TuvObjects* objects = engine->GetUnsuccessfullObjectsLocal(errors);
    // A transfer that failed nothing may have no lists at all: they count as empty.
    const int nbObjects = objects ? objects->Size() : 0;
    const int nbErrors = errors ? errors->Size() : 0;
    output << "Unsuccessfully transfered objects :  " << nbObjects << "\n";
    output << "Unsuccessfully transfered objects as reference :  " << _referenceObjects->Size() << "\n";
    output << "Unsuccessfully transfered errors :  " << nbErrors << "\n";
    output << "Unsuccessfully transfered errors as reference :  " << _referenceErrors->Size() << "\n";
    // Equal sizes are settled before anything is indexed. With 3 replayed objects against 2
    // recorded the result is already false, and no entry is compared.
    if (nbObjects != _referenceObjects->Size() || nbErrors != _referenceErrors->Size()) {
      objectsOK = false;
    } else {
      for (int i = 1; i <= nbObjects; ++i) {
        output << "UnsuccessfullObject [" << i << "] : \n";
        const auto* current = dynamic_cast<const KelM2TuvMigrObject*>((*objects)[i]);
        const auto* recorded = dynamic_cast<const KelM2TuvMigrObject*>((*_referenceObjects)[i]);
        // An entry missing on either side is a mismatch, even when both are null; the text then
        // speaks of the reference.
        if (!recorded || !current) {
          output << (recorded ? "The replayed object is missing\n" : "The reference object was not rebuilt\n");
          objectsOK = false;
        } else {
          // Only ever lowers objectsOK, so one difference in one entry decides the result while
          // the remaining lines are still printed.
          auto matched = [&](const char* what, bool same, const char* falseText = "FALSE ") {
            output << what << (same ? "TRUE " : falseText) << "\n";
            if (!same) objectsOK = false;
          };
          matched("Matched Id : ", current->GetM2TuvObjectId() == recorded->GetM2TuvObjectId());
          matched("Matched Key : ", current->GetId() == recorded->GetId());
          matched("Matched Type : ", current->GetM2TuvObjectTp() == recorded->GetM2TuvObjectTp(), "FALSE");
          matched("Matched Object Name : ",
                  current->GetObjectName(nullptr, false) == recorded->GetObjectName(nullptr, false));
        }
        // An entry without a recorded error is passed over and does not count as a difference.
        if (const KelGMErrorInfo* recordedError = (*_referenceErrors)[i]) {
          const KelGMErrorInfo currentError(i <= nbErrors ? (*errors)[i] : nullptr);
          // A result below 1 means the errors agree: 0 passes, 1 fails.
          const bool same = recordedError->MapErrorInfo(currentError, output) < 1;
          output << "Matched Error (KelGMErrorInfo) : " << (same ? "TRUE " : "FALSE ") << "\n";
          if (!same) objectsOK = false;
        }
      }
    }
  }
  output << "IsOKBody : " << (bodyOK ? "TRUE " : "FALSE ") << "\n";
  output << "IsOKUnsuccessfullObjects : " << (objectsOK ? "TRUE " : "FALSE ") << "\n";
  return bodyOK && objectsOK ? 1 : 0;
}

// Reads what WriteInputExt wrote and makes an engine from it. Null is the answer for a record
// without an engine, or when the new engine has no implementation; a bad field throws instead.
KelGeoOperator* KelLoadKelM2TuvEngineOperator(KelGevStream& stream) {
  KelM2TuvReplayTrace trace("KelLoadTopMEngineOperator");
  KelMathStreamImpl& impl = Impl(stream);
  auto* replay = dynamic_cast<KelM2TuvStreamFactory*>(impl.GetReplay());
  KEL_NULLTRAP(replay);
  short check = 0;
  impl.ReadShort("Gev Check", check);
  // The four values 0 to 3 pass; 4 or -1 is refused before the cast to the enumeration.
  if (check < KelGevCheckDefault || check > KelGevCheckInactive) Refuse("Gev Check", "is not a check behaviour");
  // Installed ahead of LoadInOutput, so the recorded behaviour is already current while the inputs
  // are loaded. The replay keeps it after the loader returns.
  replay->AddCheckBehaviour(new KelM2TuvCheckBehavior(static_cast<KelGevCheckDefinition>(check)));

  KelGeoFactory* factory = nullptr;
  KelTopData topData;
  int freezeMode = 0;
  KelListPtrKelGeometry inputs;
  KelTopOperator::LoadInOutput(stream, factory, topData, freezeMode, inputs);
  KelM2TuvReplayTrace::Line("List of Input neutral Size : ", inputs.Size());
  if (KelM2TuvReplayTrace::IsOn())
    for (int i = 1; i <= inputs.Size(); ++i)
      KelM2TuvReplayTrace::Line(("Input neutral [" + std::to_string(i) + "] : ").c_str(),
                                inputs[i]->GetMetaObject()->GetName());
  KEL_NULLTRAP(factory);
  int section = 0, version = 0;
  stream.OpenFactoryForRead(factory, section, version);
  short layout = 0;
  impl.ReadShort("iVersion", layout);
  if (ReadBool(impl, "Null engine")) {
    stream.CloseFactoryForRead(section, version);
    trace.SetEnd("NULL Engine");
    return nullptr;
  }
  KelM2TuvReplayTrace::Text("Reading MEngine settings STEP 2 BEGIN {\n");
  const double confusion = ReadPositive(impl, "Confusion");
  const double tolerance = ReadPositive(impl, "Tolerance");
  KelM2TuvReplayTrace::Line("Confusion (double) : ", confusion);
  KelM2TuvReplayTrace::Line("Tolerance (double) : ", tolerance);
  auto* mEngine = new KelMMMEngineTMP(factory, tolerance, confusion, -1.0, &topData);
  // Among the replay's tools at once: a load that fails from here on leaves nothing behind.
  replay->AddToolsToDelete(new KelMMMEngineVirtual(mEngine));
  KelM2TuvEngine* engine = mEngine ? mEngine->GetImplEngine() : nullptr;
  if (!engine) {
    stream.CloseFactoryForRead(section, version);
    trace.SetEnd("NULL Engine");
    return nullptr;
  }
  // The freeze mode comes from the host's part of the record; the settings below come from the
  // operator's own section, in the order they were written.
  engine->SetFreezeMode(freezeMode);
  engine->SetSegmentation(ReadBool(impl, "Segmentation") ? 1 : 0);
  engine->SetMaxGapRemoval(ReadFinite(impl, "MaxGapRemoval"));
  engine->SetDeformation(ReadFinite(impl, "Deformation"));
  engine->SetExoticTopologyManagement(ReadBool(impl, "ExoticTopologyManagement") ? 1 : 0);
  // A mode takes one field.
  const int nbModes = ReadCount(impl, "Size of listModes", 1);
  for (int i = 0; i < nbModes; ++i) {
    KelUnicodeString mode;
    impl.ReadUnicode("Mode", mode);
    // Only the engine's keyword table gives a mode a meaning; an unknown keyword does nothing.
    engine->SetMode(mode.ConvertToChar());
  }
  KelM2TuvReplayTrace::Text("Reading MEngine settings STEP 2 END }\n");
  KelM2TuvReplayTrace::Text("Reading MTopology STEP 3 BEGIN {\n");
  // A header-only record may give no object, and the engine's object is then left unset, as it is
  // when the flag says there is none.
  if (!ReadBool(impl, "Null MigrObject"))
    if (KelMMMObject* object = ReadRecord(stream, mEngine)) engine->SetObjectT(object);
  KelM2TuvReplayTrace::Text("Reading MTopology STEP 3 END }\n");
  stream.CloseFactoryForRead(section, version);
  return engine;
}
