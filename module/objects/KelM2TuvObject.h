#pragma once
#include "KelGevJournal.h"
#include "KelGevVirtual.h"
#include "KelListPtrs.h"
#include "KelM2TuvTransferContext.h"
#include "KelUnicodeString.h"

class KelGeoFactory;
class KelGeoFactoryProtected;
class KelGevJournalInfo;
class KelGevStream;
class KelM2TuvCellManager;
class KelM2TuvCellMerger;
class KelM2TuvEngine;
class KelM2TuvGenericHeader;
class KelM2TuvObjectStreamCollector;
class KelM2TuvObjectStreamDescriptor;
class KelMMMEngine;
class KelSoftwareConfiguration;
class KelTopData;
struct XlatorDecodeData;

// The kinds of implementation objects. Each code has a three-letter text, the object's name
// in every trace line, selection string and dump.
enum KelM2TuvObjectTypeCode {
  KelM2TuvTypeUnknown = 0,  // "???"
  KelM2TuvTypeMBO = 1,      // body
  KelM2TuvTypeMLU = 2,      // lump
  KelM2TuvTypeMVO = 3,      // volume
  KelM2TuvTypeMSH = 4,      // shell
  KelM2TuvTypeMFA = 5,      // face
  KelM2TuvTypeMSU = 6,      // surface and surface converter
  KelM2TuvTypeMLO = 7,      // loop
  KelM2TuvTypeWIR = 8,      // wire
  KelM2TuvTypeMED = 9,      // edge
  KelM2TuvTypeMCV = 10,     // curve and curve converter
  KelM2TuvTypeMPC = 11,     // p-curve and p-curve converter
  KelM2TuvTypeMVX = 12,     // vertex
  KelM2TuvTypeVFA = 13,     // virtual face
  KelM2TuvTypeVCO = 14,     // virtual contour
  KelM2TuvTypeVED = 15,     // v-edge
  KelM2TuvTypePAT = 16,     // patch
  KelM2TuvTypePAS = 17,     // patch service
  KelM2TuvTypeOAN = 18,     // object analysers
  KelM2TuvTypeBOR = 19,     // border
  KelM2TuvTypeCOU = 20,     // couple
  KelM2TuvTypeCMG = 21,     // cell manager
  KelM2TuvTypeMRG = 22,     // merger
  KelM2TuvTypeSUS = 23,     // skin shell of a surface
  KelM2TuvTypePCM = 24,     // p-curve-list merger
  KelM2TuvTypeZEM = 25,     // Z-edge manager
  KelM2TuvTypeCVE = 26,     // corner v-edges
  KelM2TuvTypeCVB = 27,     // curve and edge builders
  KelM2TuvTypeEXM = 28,     // exotic manager
  KelM2TuvTypeCMR = 29,     // cell merger
  KelM2TuvTypeOSM = 30,     // object streams
  KelM2TuvTypeHSM = 31,     // hidden-seam manager
  KelM2TuvTypeCEC = 32,     // edge curve
  KelM2TuvTypeCount = 33
};

// The debug stream kinds, as bits; a request for 1 means every kind.
enum KelM2TuvStream_t {
  M2TuvStream_follow = 2,
  M2TuvStream_save = 4,
  M2TuvStream_stats = 8,
  M2TuvStream_trace = 16
};

// Base of every implementation object: its engine, its kind, its serial id, the debug streams
// that selected it, and the trace identity and trace lines the other classes write with.
//
// The identity is the type code text followed by what TraceIdent adds ("(i<id>)" under the
// trace mode MOBID); a trace line starts with the object's level text, when it has a level,
// then the identity (with the object's data unless the writer says NoData), then the message.
// Each writer prints nothing, and builds nothing, while its channel is inactive, and answers
// the number of characters it printed.
class KelM2TuvObject : public KelGevVirtual {
  KEL_DECLARE_CLASS(KelM2TuvObject)

 public:
  // The level of an object that takes no part in the level loop.
  static constexpr int NoLevel = -10;

  ~KelM2TuvObject() override;

  KelM2TuvEngine* GetEngine() const { return _engine; }
  int GetM2TuvObjectId() const { return _idm2tuv; }
  int GetM2TuvObjectTp() const { return _type; }
  // Gives a rebuilt object its recorded id; the engine's untyped counter moves up to it, so
  // that no later id repeats it.
  void SetID(int id);

  void TraceName(KelUnicodeString& text) const;
  const char* TraceNameChar() const;
  static const char* TraceNameChar(const int& type);
  static const char* TraceNameChar(const KelM2TuvObject* object);

  // The tolerances and handles of the engine's transfers; an empty context without engine.
  const KelM2TuvTransferContext& GetContext() const {
    return _context ? *_context : KelM2TuvTransferContext::None();
  }
  // The engine's, or null without engine. The cell merger is asked of an object that has one.
  KelGeoFactory* GetFactory() const { return GetContext().factory; }
  KelGeoFactoryProtected* GetImplicitFactoryProtected() const { return GetContext().factoryProtected; }
  KelTopData* GetTopData() const { return GetContext().topData; }
  KelSoftwareConfiguration* GetSoftwareConfiguration() const { return GetContext().SoftwareConfiguration(); }
  KelM2TuvCellMerger* GetCellMerger() const;
  KelM2TuvCellMerger* GetOrMakeCellMerger() const;
  KelM2TuvCellManager* GetOrMakeCellManager() const;
  // Hands a journal report to the engine; nothing without engine.
  void Report(KelGevJournal::Type type, const KelGeometry* geometry1, const KelGeometry* geometry2,
              KelGevJournalInfo* info);

  // The object's level, NoLevel for a null object.
  static int GetLevelOf(const KelM2TuvObject* object);

  // In the order of the virtual table, after the host's.
  virtual void TraceIdent(KelUnicodeString& text) const;
  virtual void TraceData(KelUnicodeString&) const {}
  virtual int TraceThis(KelUnicodeString& text, const char* prefix, const char* suffix) const;
  virtual int CurrentLevel() const { return NoLevel; }
  virtual void Save() {}
  virtual int EvalStream_V(const char* selection, XlatorDecodeData& data) const;
  virtual void GetGevGeometry(KelListPtrKelGeometry&) {}
  virtual void Stream(KelGevStream& stream);
  virtual void Unstream(KelGevStream&, KelMMMEngine*) {}
  // Whether the object is valid to transfer. An object of a class without check of its own
  // (vertices, edge curves, the internal objects) has nothing to check: TRUE.
  virtual int CheckMObject() { return 1; }

  // Reads the recorded id and type of an object; an id outside ReadObjectId's range is a
  // stream error.
  static void UnstreamMObjectHeader(KelGevStream& stream, KelM2TuvGenericHeader& header);
  // An object id read under the label, wherever a record holds one: a recorded id raises the
  // engine's counter, so one below 0, or at the top of the range where the counter could not
  // go on, cannot be given back and is a stream error.
  static int ReadObjectId(KelGevStream& stream, const char* label);

  int TraceThisNoData(KelUnicodeString& text, const char* prefix, const char* suffix) const;
  // The identity (with the data when asked) as a text; every blank of it becomes
  // blankReplacement when one is given.
  KelUnicodeString GetObjectName(const char* blankReplacement, bool withData) const;

  // Debug streams, in the host's debug mode only: whether a stream of this kind selected the
  // object (evaluated against the engine's descriptors at the first request, which makes the
  // selecting streams); and the records of the object's streams of the kind (1: every kind)
  // at a migration point, answering how many streams wrote.
  bool IsObjectToStream(KelM2TuvStream_t kind);
  int StreamObject(const char* label, KelM2TuvStream_t kind, unsigned char flag);
  unsigned int GetStreamStatus() const { return _streamStatus; }

  // Tree dumps under the trace mode MTREE.
  void DumperThisMTREE(const char* title);
  void DumperGeomMTREE(KelGeometry* geometry, const char* title);

  static int OutStr(const char* format, ...) __attribute__((format(printf, 1, 2)));
  static int OutStr(const KelUnicodeString& text);
  static int ErrStr(const char* format, ...) __attribute__((format(printf, 1, 2)));
  static int ErrStr(const KelUnicodeString& text);
  static int OutStr1(const char* text);  // text and " {\n"
  static int OutStr2(const char* text);  // text and " }\n"
  int OutObjectLevel(const char* format, ...) const __attribute__((format(printf, 2, 3)));
  int ErrObjectLevel(const char* format, ...) const __attribute__((format(printf, 2, 3)));
  int OutObjectLevelNoDataFMT(const char* format, ...) const __attribute__((format(printf, 2, 3)));
  int OutObjectLevelNoData(const char* text) const;
  int OutObjectLevelNoData(const KelUnicodeString& text) const;
  int ErrObjectLevelNoData(const char* format, ...) const __attribute__((format(printf, 2, 3)));
  // The opening and the closing line of a traced method.
  int OutMethod1(const char* format, ...) const __attribute__((format(printf, 2, 3)));
  int OutMethod2(const char* format, ...) const __attribute__((format(printf, 2, 3)));
  // Without data, ending in " {\n", " }\n" and "\n"; further lines of the message are indented
  // under its first character.
  int OutNoData1(const char* format, ...) const __attribute__((format(printf, 2, 3)));
  int OutNoData2(const char* format, ...) const __attribute__((format(printf, 2, 3)));
  int OutNoData(const char* format, ...) const __attribute__((format(printf, 2, 3)));
  // Append the line to text instead of printing it; answer the characters added.
  int StrObjectLevel(KelUnicodeString& text, const char* format, ...) const __attribute__((format(printf, 3, 4)));
  static int StrObjectLevelNoData(const KelM2TuvObject* object, KelUnicodeString& text, const char* format, ...)
      __attribute__((format(printf, 3, 4)));

 protected:
  KelM2TuvObject(KelM2TuvEngine* engine, int type);

  // The trace answers taken when the object was made.
  int GetTraceLevelAtCreation() const { return _traceLevel; }
  int IsErrTraceActiveAtCreation() const { return _errTraceActive; }

 private:
  void SetM2TuvObjectTp_PRIV(int type) { _type = type; }
  // Stream selection: whether the descriptor selects the object (result: the decoder's
  // answer), and the making of the descriptor's stream for it with its status bit.
  int Eval_create_or_not_OSM_on_this_const(const KelM2TuvObjectStreamDescriptor& descriptor, XlatorDecodeData& data,
                                           int& result) const;
  void Eval_Set_Curr_StreamStatus_bitfield_PRIV(const KelM2TuvObjectStreamDescriptor& descriptor,
                                                KelM2TuvObjectStreamCollector& collector);
  void Activate_StreamStatus_bitfield_PRIV(KelM2TuvStream_t kind, int result);

  int _errTraceActive;
  int _traceLevel;
  KelM2TuvEngine* _engine;  // not owned; null outside a transfer
  const KelM2TuvTransferContext* _context;  // the engine's; null without engine
  int _type;
  int _idm2tuv;  // -1 without engine
  unsigned int _streamStatus;
};
