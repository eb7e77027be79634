/*
 * Defines two operators that can be recorded and replayed, with the loaders and the stream factory
 * a replay needs to rebuild them. When recording, an operator hands out a KelTestStreamFactory,
 * and the line operator writes its own labelled fields. On replay, LookUp turns a symbol name into
 * a loader, which reads the stream back into a new operator. KelRegisterTestReplay has to run
 * first, as it installs LookUp and the dictionary entries. Counters and last-run values are static
 * and shared by all tests of the process.
 */
#include "KelReplayTestOperators.h"

#include <cmath>
#include <cstring>
#include <new>

#include "KelBasicCurve.h"
#include "KelFillDictionary.h"
#include "KelGeoFactory.h"
#include "KelGevContainer.h"
#include "KelGevOutput.h"
#include "KelGevReplayTool.h"
#include "KelGevStream.h"
#include "KelGevStreamError.h"
#include "KelNullTrap.h"
#include "KelTIEKelIGevStreamFactory.h"
#include "KelTopCubeFixture.h"
#include "KelTopOperator.h"

namespace {
const char* const PointLabels[6] = {"Start x", "Start y", "Start z", "End x", "End y", "End z"};

// Reads what WriteInput wrote, in the same order: the resolution, then the six coordinates under
// PointLabels. A change to either side has to be made in both.
KelGeoOperator* LoadLineLength(KelGevStream& stream) {
  KelExtGevReplay* replay = stream.GetMathStreamImpl()->GetReplay();
  KEL_NULLTRAP(replay);
  KelMathStreamImpl& impl = *stream.GetMathStreamImpl();
  double resolution = 0;
  impl.ReadDouble("Resolution", resolution);
  // The isfinite test is needed because NaN <= 0 is false and infinity is positive. It comes
  // before the factory is made, so a throw leaves nothing to release.
  if (!std::isfinite(resolution) || resolution <= 0)
    KEL_THROW(new KelGevStreamError(KelGevStreamError::BadValue, "resolution"));
  double values[6];
  for (int i = 0; i < 6; ++i) impl.ReadDouble(PointLabels[i], values[i]);
  KelGeoFactory* factory = new KelGeoFactory(resolution);
  // The replay takes charge of the factory before the line is made, so the factory has an owner
  // even if CreateLine throws.
  replay->AddToolsToDelete(factory);
  KelCurve* line = factory->CreateLine({values[0], values[1], values[2]}, {values[3], values[4], values[5]});
  return new KelTestLineLength(factory, line);
}

KelGeoOperator* LoadCube(KelGevStream& stream) {
  KelGeoFactory* factory = nullptr;
  KelTopData topData;
  int freezeMode = 0;
  KelListPtrKelGeometry inputs;
  KelTopOperator::LoadInOutput(stream, factory, topData, freezeMode, inputs);
  return KelTestMakeCubeOperator(factory, topData, freezeMode, inputs);
}

int& LookupCalls() {
  static int calls = 0;
  return calls;
}

// Expects "KelLoad" followed by the operator's id and answers null for any other symbol. Failed
// look-ups are counted too. The caller has to cast the result back to a function that takes a
// KelGevStream& and returns a KelGeoOperator*.
void* LookUp(const char* symbol) {
  ++LookupCalls();
  if (std::strcmp(symbol, "KelLoadKelTestLineLength") == 0) return reinterpret_cast<void*>(&LoadLineLength);
  if (std::strcmp(symbol, "KelLoadKelTestCube") == 0) return reinterpret_cast<void*>(&LoadCube);
  return nullptr;
}

class KelTestStreamFactoryCreate : public KelBaseUnknown, public KelICreateInstance {
 public:
  static const KelMetaClass& MetaObject() {
    static const KelMetaClass meta("KelTestStreamFactoryCreate", 3, &KelBaseUnknown::MetaObject(),
                                   "KelTestStreamFactory", "KelTests");
    return meta;
  }
  const KelMetaClass* GetMetaObject() const override { return &MetaObject(); }
  // The factory has two base classes and void* carries no type, so the receiver has to cast back
  // to KelGevVirtual*, the type used here.
  int CreateInstance(void** out) override {
    *out = static_cast<KelGevVirtual*>(new KelTestStreamFactory());
    return 0;
  }
};
}  // namespace

KelIGevStreamFactory* KelTestLineLength::IsRecordable(short& runtimeLevel, short& streamVersion) {
  runtimeLevel = 1;
  streamVersion = 1;
  return new KelTestStreamFactory();
}

void KelTestLineLength::WriteInput(KelGevStream& stream) {
  KelMathStreamImpl& impl = *stream.GetMathStreamImpl();
  impl.WriteDouble("Resolution", GetFactory()->GetResolution());
  KelMathPoint start, end;
  _line->GetStartPoint(start);
  _line->GetEndPoint(end);
  const double values[6] = {start.x, start.y, start.z, end.x, end.y, end.z};
  for (int i = 0; i < 6; ++i) impl.WriteDouble(PointLabels[i], values[i]);
}

// Before RunOperator has run, _length is still -1 and that is what would be written.
void KelTestLineLength::WriteOutput(KelGevStream& stream) { stream.GetMathStreamImpl()->WriteDouble("Length", _length); }

// Answers 1 for a match and 0 for a difference, which it also describes in output. With resolution
// 0.001 and reference 5, a replayed 5.0005 passes and 5.002 does not; a NaN fails the comparison
// and counts as a difference.
int KelTestLineLength::ValidateOutput(KelGevStream& recorded, KelGevOutput& output, int) {
  double length = 0;
  recorded.GetMathStreamImpl()->ReadDouble("Length", length);
  if (std::fabs(length - _length) <= GetFactory()->GetResolution()) return 1;
  output << "Length : reference " << length << ", replayed " << _length << "\n";
  return 0;
}

int KelTestLineLength::RunOperator() {
  KelMathPoint start, end;
  _line->GetStartPoint(start);
  _line->GetEndPoint(end);
  _length = std::sqrt((end.x - start.x) * (end.x - start.x) + (end.y - start.y) * (end.y - start.y) +
                      (end.z - start.z) * (end.z - start.z));
  return 0;
}

// Nothing here resets requireCalls, while each run overwrites the other two.
int KelTestCubeExtension::requireCalls = 0;
bool KelTestCubeExtension::lastRunInReplay = false;
int KelTestCubeExtension::lastRunInputs = 0;

int KelTestCubeExtension::RunOperator() {
  KelGeoFactory* factory = GetTopOperator()->GetFactory();
  KelGevContainer* container = KelGevContainer::GetContainer(factory, KelGevContainer::ReplayKind);
  lastRunInReplay = container && container->GetReplay();
  const KelListPtrKelGeometry& inputs = GetTopOperator()->GetInputObjects();
  lastRunInputs = 0;
  // These lists count from 1, hence i <= Size().
  for (int i = 1; i <= inputs.Size(); ++i)
    if (inputs[i]->GetContainer() == factory) ++lastRunInputs;
  KelTopCube cube(factory);
  SetResult(cube.body);
  return 0;
}

KelIGevStreamFactory* KelTestCubeExtension::IsRecordableExt(short& runtimeLevel, short& streamVersion) {
  runtimeLevel = 1;
  streamVersion = 2;
  return new KelTestStreamFactory();
}

void KelTestCubeExtension::RequireDefinitionOfInputAndOutputObjects() {
  ++requireCalls;
  KelExtTopOperator::RequireDefinitionOfInputAndOutputObjects();
}

KelTopOperator* KelTestMakeCubeOperator(KelGeoFactory* factory, const KelTopData& topData, int freezeMode,
                                        const KelListPtrKelGeometry& inputs) {
  auto* op = new KelTopOperator(factory, &topData, freezeMode, new KelTestCubeExtension());
  op->AddInputObjects(inputs);
  return op;
}

std::string KelTestStreamFactory::library = "KelWend";
int KelTestStreamFactory::libraryCalls = 0;

const KelMetaClass& KelTestStreamFactory::MetaObject() {
  static const KelMetaClass meta("KelTestStreamFactory", 1, &KelExtGevReplay::MetaObject(), "KelNull", "KelTests");
  return meta;
}

int KelTestStreamFactory::GetAvailableOperators(KelListValKelString& operators) {
  operators.Append(KelTestLineLength::OperatorId);
  operators.Append(KelTestCubeExtension::OperatorId);
  return 0;
}

// The name is allocated with new[], so it has to be released with delete[]; "KelWend" takes 8
// chars with its terminator.
void KelTestStreamFactory::GetSharedlibOfOperator(const char*, char*& name) {
  ++libraryCalls;
  name = new char[library.size() + 1];
  std::strcpy(name, library.c_str());
}

void KelRegisterTestReplay() {
  KelFillDictionary::Register(KelTestStreamFactory::MetaObject(), KelIGevStreamFactory::InterfaceName,
                              [] { return static_cast<KelBaseUnknown*>(new KelTIEKelIGevStreamFactory(new KelTestStreamFactory())); });
  KelFillDictionary::Register(KelTestStreamFactoryCreate::MetaObject(), "KelICreateInstance",
                              [] { return static_cast<KelBaseUnknown*>(new KelTestStreamFactoryCreate()); });
  KelGevReplayTool::SetModuleLookup(&LookUp);
}

int KelTestLookupCalls() { return LookupCalls(); }
