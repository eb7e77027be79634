#pragma once
#include <string>

#include "KelExtGevReplay.h"
#include "KelExtTopOperator.h"
#include "KelGeoOperator.h"
#include "KelIGevStreamFactory.h"
#include "KelListPtrs.h"

class KelCurve;
class KelGeoFactory;
class KelGevStream;
class KelTopData;
class KelTopOperator;

// Recordable operators of the replay's tests, with the stream factory that lists them and the
// loaders the replay finds for them in place of a module's (KelRegisterTestReplay).

// A host geometric operator with streams of its own: it takes a line and gives its length.
class KelTestLineLength : public KelGeoOperator {
 public:
  static constexpr const char* OperatorId = "KelTestLineLength";
  KelTestLineLength(KelGeoFactory* factory, KelCurve* line) : KelGeoOperator(factory), _line(line) {}
  const char* GetOperatorId() const override { return OperatorId; }
  double GetLength() const { return _length; }

  KelIGevStreamFactory* IsRecordable(short& runtimeLevel, short& streamVersion) override;
  void WriteInput(KelGevStream& stream) override;
  void WriteOutput(KelGevStream& stream) override;
  int ValidateOutput(KelGevStream& recorded, KelGevOutput& output, int flags) override;

 protected:
  int RunOperator() override;

 private:
  KelCurve* _line;  // borrowed from the factory
  double _length = -1;
};

// A host topological operator run by its extension, which makes the unit cube in the
// operator's factory; recorded through the host's own parts of the streams.
class KelTestCubeExtension : public KelExtTopOperator {
 public:
  static constexpr const char* OperatorId = "KelTestCube";
  const char* GetOperatorId() const override { return OperatorId; }
  int RunOperator() override;
  KelIGevStreamFactory* IsRecordableExt(short& runtimeLevel, short& streamVersion) override;
  void RequireDefinitionOfInputAndOutputObjects() override;

  // What the runs saw, for the tests: the number of times the host asked for the inputs, and
  // whether the last run's factory led to a replay, and how many inputs of that factory it had.
  static int requireCalls;
  static bool lastRunInReplay;
  static int lastRunInputs;
};
KelTopOperator* KelTestMakeCubeOperator(KelGeoFactory* factory, const KelTopData& topData, int freezeMode,
                                        const KelListPtrKelGeometry& inputs);

// The test stream factory: lists both operators and names the library of the variable below.
class KelTestStreamFactory : public KelExtGevReplay, public KelIGevStreamFactory {
 public:
  static const KelMetaClass& MetaObject();
  const KelMetaClass* GetMetaObject() const override { return &MetaObject(); }
  int GetAvailableOperators(KelListValKelString& operators) override;
  void GetSharedlibOfOperator(const char* operatorId, char*& library) override;

  static std::string library;  // "KelWend" unless a test says otherwise
  static int libraryCalls;
};

// Registers the test factory in the object dictionary (once) and has the replay find the
// loaders of the operators above in place of the module's; counts the look-ups.
void KelRegisterTestReplay();
int KelTestLookupCalls();
