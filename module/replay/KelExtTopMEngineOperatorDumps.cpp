// The text dumps of the engine's replay operator, for the replay tool: the input (the object
// and the engine), the output (the result and the unsuccessful objects) and the reference
// read back from a recorded output.
#include <cstdint>

#include "KelExtTopMEngineOperator.h"
#include "KelGMErrorInfo.h"
#include "KelGeometry.h"
#include "KelGevCheckBehavior.h"
#include "KelGevOutput.h"
#include "KelListPtrs.h"
#include "KelM2TuvEngine.h"
#include "KelM2TuvMigrObject.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvReplayTrace.h"
#include "KelMMMEngine.h"
#include "KelMMMEngineUtility.h"
#include "KelMMMObject.h"

namespace {

constexpr const char* Rule = "========================\n";

// There is no default case: a value outside the four falls through to " No value".
const char* CheckBehaviourText(KelGevCheckDefinition value) {
  switch (value) {
    case KelGevCheckDefault:
      return " KelGevCheckDefault (0)";
    case KelGevCheckThrowOnError:
      return " KelGevCheckThrowOnError (1)";
    case KelGevCheckThrowOnErrorWithPanel:
      return " KelGevCheckThrowOnErrorWithPanel (2)";
    case KelGevCheckInactive:
      return " KelGevCheckInactive (3)";
  }
  return " No value";
}

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

}  // namespace

// The object must not be null; callers test it first. One that is not a KelM2TuvMigrObject shows
// key 0. The key is cut to its low 32 bits, as in the record prefix, so that a dump can be matched
// with the name of its record.
void KelExtTopMEngineOperator::DumpObject(const KelM2TuvObject* object, KelGevOutput& output) const {
  const auto* migr = dynamic_cast<const KelM2TuvMigrObject*>(object);
  output << "Id : " << object->GetM2TuvObjectId() << "\n";
  output << "Key : " << static_cast<std::uint32_t>(migr ? migr->GetId() : 0) << "\n";
  output << "Type : " << object->TraceNameChar() << "\n";
  output << "Object name : " << object->GetObjectName(nullptr, false) << "\n";
}

// Writes the host's part, then the object, then the engine. The last two are independent: a
// missing object does not stop the engine's settings from being written.
void KelExtTopMEngineOperator::DumpExt(KelGevOutput& output) const {
  KelM2TuvReplayTrace trace("DumpExt");
  KelExtTopOperator::DumpExt(output);
  output << Rule << "KelExtTopMEngineOperator : \n";
  output << "Object to transfer : ";
  KelM2TuvMigrObject* object = _objectT ? _objectT->GetM2Tuv() : nullptr;
  if (!_objectT) {
    output << "No\n";
  } else if (!object) {
    output << "\n";
    // The message goes to the general output and not to the dump, which shows only an empty line
    // after the label.
    KelGevOutput::GetOut() << "KelExtTopMEngineOperator::DumpExt ERROR : M2Tuv implementation of MObject not found\n";
  } else {
    output << "\n";
    output << "CheckBehaviour : " << CheckBehaviourText(KelGevCheckBehavior::GetCurrentBehavior()) << "\n";
    DumpObject(object, output);
    // Filled by reference in the call below.
    int faces = 0, edges = 0;
    KelMMMEngineUtility::GetMObjectStatistics(object, faces, edges);
    output << "Number of faces : " << faces << "\n";
    output << "Number of edges : " << edges << "\n";
    KelListPtrKelGeometry geometries;
    object->GetGevGeometry(geometries);
    // Collected and reduced as in RequireDefinitionOfInputAndOutputObjects, so the list shows the
    // geometries that the operator declares as inputs.
    geometries.RemoveDuplicates();
    output << "Number of geometries : " << geometries.Size() << "\n";
    for (int i = 1; i <= geometries.Size(); ++i)
      output << "Geometry_Tag [" << i << "] : " << geometries[i]->GetMetaObject()->GetName() << " "
             << geometries[i]->GetPersistentTag() << "\n";
  }
  output << "Engine : ";
  KelM2TuvEngine* engine = GetEngine();
  if (!engine) {
    // The closing rule is written on this early exit too, so that the dump ends as it does with an
    // engine.
    output << "No\n" << Rule;
    return;
  }
  output << "\n";
  output << "Confusion (double) : " << engine->GetTolCVIN() << "\n";
  output << "Tolerance (double) : " << engine->GetTolPTIN() << "\n";
  // The setting is a number, and any value other than 0 shows as True.
  output << "Segmentation (boolean) : " << TrueFalse(engine->GetSegmentation() != 0) << "\n";
  output << "MaxGapRemoval (double) : " << engine->GetMaxGapRemoval() << "\n";
  output << "Deformation (double) : " << engine->GetDeformation() << "\n";
  output << "ExoticTopologyManagement (boolean) : " << TrueFalse(engine->GetExoticTopologyManagement() != 0) << "\n";
  // Filled by the engine; an empty list writes no mode line.
  KelListValKelUnicodeString modes;
  engine->GetModes(modes);
  for (int i = 1; i <= modes.Size(); ++i) output << "Mode [" << i << "] : " << modes[i] << "\n";
  output << Rule;
}

// Writes the host's part, whether there is a body, then each unsuccessful object followed by its
// error. Without an engine it stops after the host's part, with a message on the general output.
void KelExtTopMEngineOperator::DumpOutputExt(KelGevOutput& output) const {
  KelM2TuvReplayTrace trace("DumpOutputExt");
  KelExtTopOperator::DumpOutputExt(output);
  KelM2TuvEngine* engine = GetEngine();
  if (!engine) {
    KelGevOutput::GetOut() << "KelExtTopMEngineOperator::DumpOutputExt ERROR : KelM2TuvEngine not found\n";
    return;
  }
  output << Rule << "Result of MakeTransfer : \n";
  output << (GetResult() ? "Body result : \n" : "No Body result\n");
  // Set by the call below through a reference. The error at an index belongs to the object at the
  // same index, and neither list is deleted here.
  KelListPtrKelError* errors = nullptr;
  const KelM2TuvObjects* objects = engine->GetUnsuccessfullObjectsLocal(errors);
  // A null list counts as empty.
  const int count = objects ? objects->Size() : 0;
  output << "Unsuccessfully transfered objects : ";
  if (count == 0) {
    output << "No\n" << Rule;
    return;
  }
  output << count << "\n";
  for (int i = 1; i <= count; ++i) {
    // Written even for a null entry, so that the numbers keep following the positions in the list.
    output << "UnsuccessfullObject [" << i << "] : \n";
    if ((*objects)[i]) DumpObject((*objects)[i], output);
    // The error list can be absent or shorter than the objects: with three objects and two errors,
    // the third info is made from null and still dumped.
    const KelGMErrorInfo info(errors && i <= errors->Size() ? (*errors)[i] : nullptr);
    info.Dump(output);
  }
  output << Rule;
}

// Shows the reference in the layout of DumpOutputExt, so that the two texts can be compared entry
// by entry.
void KelExtTopMEngineOperator::DumpTopOutputExt(KelTopCheckJournal* journal, KelGevOutput& output) const {
  KelM2TuvReplayTrace trace("DumpTopOutputExt");
  KelExtTopOperator::DumpTopOutputExt(journal, output);
  output << Rule << "Unsuccessfully transfered objects as reference :  ";
  // "No Engine" means that no reference is held; "No" means that one is held but has no
  // unsuccessful object.
  if (!_referenceMEngine) {
    output << "No Engine\n" << Rule;
    return;
  }
  if (_referenceObjects->Size() == 0) {
    output << "No\n" << Rule;
    return;
  }
  output << _referenceObjects->Size() << "\n";
  for (int i = 1; i <= _referenceObjects->Size(); ++i) {
    output << "UnsuccessfullObject [" << i << "] : \n";
    if (const KelM2TuvObject* object = (*_referenceObjects)[i]) DumpObject(object, output);
    // The reference holds ready error infos, dumped as they are, while DumpOutputExt makes one
    // from each engine error. A missing one gives a line of text in its place, and the loop goes
    // on.
    if (i <= _referenceErrors->Size() && (*_referenceErrors)[i])
      (*_referenceErrors)[i]->Dump(output);
    else
      output << "Error during dump KelGMErrorInfo\n";
  }
  output << Rule;
}
