/*
 * Runs a topological operation and keeps what belongs to it: top data, freeze mode, optional
 * extension, result body and input geometries. RunWork lets the base class do the run, which
 * RunOperator passes to the extension unless a derived class overrides it, and then completes the
 * result. WriteHostInput and the last part of LoadInOutput mirror each other, so their names and
 * order must change together.
 */
#include "KelTopOperator.h"

#include "KelBody.h"
#include "KelExtTopOperator.h"
#include "KelGeoFactory.h"
#include "KelGevOutput.h"
#include "KelGevStream.h"
#include "KelMathStreamImpl.h"
#include "KelNullTrap.h"
#include "KelSoftwareConfiguration.h"
#include "KelTopError.h"

KEL_IMPLEMENT_CLASS(KelTopOperator, KelGeoOperator)

KelTopOperator::KelTopOperator(KelGeoFactory* factory, const KelTopData* topData, int freezeMode,
                               KelExtTopOperator* extension)
    : KelGeoOperator(factory, topData ? topData->GetSoftwareConfiguration() : nullptr),
      _topData(topData ? *topData : KelTopData()),
      _freezeMode(freezeMode),
      _extension(extension) {
  // The derived part does not exist yet at this point, so a virtual call made through this pointer
  // during Attach reaches this class's version.
  if (_extension) _extension->Attach(this);
}

const char* KelTopOperator::GetOperatorId() const { return _extension ? _extension->GetOperatorId() : ClassName(); }

KelTopOperator::~KelTopOperator() {
  delete _extension;
  // Inside the destructor this is the present class's SetResult, even when a derived class
  // overrides it; null drops the reference held.
  SetResult(nullptr);
  for (int i = 1; i <= _inputs.Size(); ++i) _inputs[i]->Release();
}

KelExtGeoOperator* KelTopOperator::GetExtension() const { return _extension; }

int KelTopOperator::RunWork() {
  const int status = KelGeoOperator::RunWork();
  // The status is not consulted: a result set by a run that answers non-zero is completed too.
  if (_freezeMode && GetResult()) GetResult()->Completed(true, ClassName(), &_topData);
  return status;
}

int KelTopOperator::RunOperator() {
  if (!_extension) KelFatalErrorSimple("KelTopOperator::RunOperator is not built for this operator", __FILE__, __LINE__);
  return _extension->RunOperator();
}

void KelTopOperator::SetResult(KelBody* body) {
  // The new reference comes before the release, so setting the body already held cannot drop its
  // count to zero in between.
  if (body) body->AddRef();
  if (_result) _result->Release();
  _result = body;
}

int KelTopOperator::CheckOutput(KelGevOutput& output) {
  const KelBody* result = GetResult();
  const int diagnostic = result && result->Check() == 0 ? 0 : 2;
  output << "KelTopOperator::CheckOutput : " << (diagnostic ? "refused" : "accepted") << "\n";
  return diagnostic;
}

void KelTopOperator::RequireRecordedInputs() {
  if (_extension && !_extension->IsFullyDefinedForInputAndOutputObjects())
    _extension->RequireDefinitionOfInputAndOutputObjects();
}

void KelTopOperator::RequireDefinitionOfInputAndOutputObjects() {
  // The qualified name bypasses virtual dispatch, so an extension's override can call this method
  // without coming back into itself.
  if (_extension) _extension->KelExtTopOperator::RequireDefinitionOfInputAndOutputObjects();
}

KelExtTopOperator* KelTopOperator::RequireExtensible() {
  if (!_extension) {
    _extension = new KelExtTopOperator();
    _extension->Attach(this);
  }
  return _extension;
}

void KelTopOperator::AddInputObjects(const KelListPtrKelGeometry& objects, int) {
  for (int i = 1; i <= objects.Size(); ++i) {
    KelGeometry* object = objects[i];
    // An object listed twice is kept once, with one reference to match the single Release in the
    // destructor.
    if (!object || _inputs.Locate(object)) continue;
    object->AddRef();
    _inputs.Append(object);
  }
}

void KelTopOperator::WriteHostInput(KelGevStream& stream) const {
  stream.GetMathStreamImpl()->WriteShort("KelTopOperatorFreezeMode", static_cast<short>(_freezeMode));
  KEL_NULLTRAP(GetFactory());
  int section = 0;
  int version = 0;
  stream.OpenFactoryForWrite(GetFactory(), section, version);
  stream.WriteGeometryTuv("KelTopOperatorInputs", _inputs);
  stream.CloseFactoryForWrite(section, version);
}

void KelTopOperator::LoadInOutput(KelGevStream& stream, KelGeoFactory*& factory, KelTopData& topData,
                                  int& freezeMode, KelListPtrKelGeometry& inputs) {
  KelSoftwareConfiguration* configuration = nullptr;
  // The geometric part precedes the freeze mode in the stream, so it is read first; it also yields
  // the factory opened below.
  factory = KelExtGeoOperator::LoadInputExt(stream, configuration);
  topData.SetSoftwareConfiguration(configuration);
  if (configuration) configuration->Release();
  short mode = 0;
  stream.GetMathStreamImpl()->ReadShort("KelTopOperatorFreezeMode", mode);
  freezeMode = mode;
  int section = 0;
  int version = 0;
  stream.OpenFactoryForRead(factory, section, version);
  stream.ReadGeometryTuv("KelTopOperatorInputs", inputs);
  stream.CloseFactoryForRead(section, version);
}
