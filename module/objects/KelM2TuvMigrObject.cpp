#include "KelM2TuvMigrObject.h"

#include <string>

#include "KelGevStream.h"
#include "KelGevStreamError.h"
#include "KelM2TuvEngineServices.h"
#include "KelM2TuvGenericHeader.h"
#include "KelM2TuvRecordServices.h"
#include "KelM2TuvThrowError.h"
#include "KelM2TuvTraceMode.h"
#include "KelM2TuvTraceText.h"
#include "KelMMMEngine.h"
#include "KelMMMObject.h"
#include "KelMathDebug.h"
#include "KelXlatorDecodeTool.h"

KEL_IMPLEMENT_CLASS(KelM2TuvMigrObject, KelM2TuvObject)

namespace {

bool IsSelected(int answer) { return answer >= 1 || answer == XLATORDECODEALL; }

// Objects made without a key are announced in debug mode on request, to find who makes them.
bool IsNullKeyTraced() {
  static const bool traced = KelMathDebug::GetInt("KelM2TuvNullKey") != 0;
  return traced;
}

}  // namespace

KelM2TuvMigrObject::KelM2TuvMigrObject(KelM2TuvEngine* engine, KelMMMObject* mobject, const int& type, uint64_t key)
    : KelM2TuvObject(engine, type), _mobject(mobject), _key(key), _invertedFaces(nullptr), _streamed(0) {
  if (_key != 0) {
    // Last of the constructor: a refused key throws before anything is owned.
    if (engine) KelM2TuvEngineServices::Get().Store(engine, this);
    return;
  }
  if (IsNullKeyTraced()) OutStr("KelM2TuvMigrObject : null key : %s\n", TraceNameChar());
}

KelM2TuvMigrObject::~KelM2TuvMigrObject() {
  if (KelM2TuvEngine* engine = GetEngine()) KelM2TuvEngineServices::Get().Remove(engine, this);
  // An M object bound to another implementation object meanwhile keeps that binding.
  if (_mobject && _mobject->GetM2Tuv() == this) _mobject->SetM2Tuv(nullptr);
  _mobject = nullptr;
  if (_invertedFaces) KelM2TuvEngineServices::Get().DeleteInvertedFaces(_invertedFaces);
}

void KelM2TuvMigrObject::AddInvertedFaceTuv(KelFace* face, int orientation) {
  KelM2TuvEngineServices& services = KelM2TuvEngineServices::Get();
  if (!_invertedFaces) _invertedFaces = services.MakeInvertedFaces(this);
  services.AddInvertedFace(_invertedFaces, face, orientation);
}

int KelM2TuvMigrObject::GetInvertedFacesTuv(KelListPtrKelFace& faces, KelRawCollint& orientations) const {
  if (!_invertedFaces) return 0;
  return KelM2TuvEngineServices::Get().GetInvertedFaces(_invertedFaces, faces, orientations);
}

bool KelM2TuvMigrObject::CheckAndUpdateInvertedFacesTuv(KelBody* body, unsigned char& result) {
  if (!_invertedFaces) return false;
  bool reported = result != 0;
  const bool corrected = KelM2TuvEngineServices::Get().CorrectInvertedFaces(_invertedFaces, body, reported);
  result = reported ? 1 : 0;
  return corrected;
}

int KelM2TuvMigrObject::IsMigrObjectInString(const char* selection) const {
  XlatorDecodeData data;
  Init_XlatorDecodeData(data);
  Set_XlatorDecodeData_StrType(data, "");
  int answer = KelXlatorDecodeTool::CStrFind_I(selection, GetM2TuvObjectId(), data);
  if (!IsSelected(answer)) answer = KelXlatorDecodeTool::CStrFind_K(selection, KeyLow32(), data);
  return IsSelected(answer) ? answer : 0;
}

void KelM2TuvMigrObject::TraceIdent(KelUnicodeString& text) const {
  // Under NOKEY the key is left out, but an object without key still shows its 0.
  if (!(KelM2TuvTraceModeNOKEYget() && _key != 0)) AddStrKey(_key, text, nullptr, nullptr);
  KelM2TuvObject::TraceIdent(text);
}

int KelM2TuvMigrObject::EvalStream_V(const char* selection, XlatorDecodeData& data) const {
  if (!selection) return 0;
  const int byId = KelM2TuvObject::EvalStream_V(selection, data);
  if (IsSelected(byId)) return byId;
  const int byKey = KelXlatorDecodeTool::CStrFind_K(selection, KeyLow32(), data);
  return IsSelected(byKey) ? byKey : 0;
}

int KelM2TuvMigrObject::EvalStream_on_Id(const char* selection, XlatorDecodeData& data) const {
  if (!selection) return XLATORDECODEUNDEF;
  return KelXlatorDecodeTool::CStrFind_K(selection, KeyLow32(), data);
}

void KelM2TuvMigrObject::Stream(KelGevStream& stream) {
  KelM2TuvObject::Stream(stream);
  stream.GetMathStreamImpl()->WriteULONG64("Object key", _key);
}

void KelM2TuvMigrObject::Migrate(KelBody* target) {
  if (KelM2TuvEngine* engine = GetEngine()) KelM2TuvEngineServices::Get().SetTargetBody(engine, target);
}

void KelM2TuvMigrObject::Write(KelGevStream& stream) {
  const KelGevStream::WriteMark mark = stream.GetWriteMark();
  try {
    KelM2TuvMigrObject::Stream(stream);
    // Vertices and edge curves have no body of their own: their record is the header alone,
    // not the header twice.
    if (HasRecordBody(GetM2TuvObjectTp())) Stream(stream);
  } catch (...) {
    // No record is handed out half written, and no mark of it stays: the next record would
    // write by id objects it never wrote.
    stream.RollBack(mark);
    ResetStreamBooleanFlag();
    throw;
  }
}

bool KelM2TuvMigrObject::HasRecordBody(int type) { return type >= KelM2TuvTypeMBO && type <= KelM2TuvTypeMPC; }

KelMMMObject* KelM2TuvMigrObject::Read(KelGevStream& stream, KelMMMEngine* engine, KelMMMObject* parent) {
  KelM2TuvGenericHeader header;
  UnstreamMObjectHeader(stream, header);
  return MakeFromHeader(engine, header, parent);
}

KelMMMObject* KelM2TuvMigrObject::MakeFromHeader(KelMMMEngine* engine, KelM2TuvGenericHeader& header,
                                                 KelMMMObject* parent) {
  if (!HasRecordBody(header.GetType())) return nullptr;
  // The writer writes every shared object once: a second object of a stored kind under one
  // id is not one of its records.
  KelM2TuvEngine* implementation = engine ? engine->GetImplEngine() : nullptr;
  if (implementation && IsStoredById(header.GetType()) && KelM2TuvEngineServices::Get().FindMObjectByID(implementation, header.GetID()))
    KEL_THROW(new KelGevStreamError(KelGevStreamError::BadValue,
                                    "a second object under the id " + std::to_string(header.GetID()) +
                                        " reading \"Object ID\""));
  return KelM2TuvRecordServices::Get().MakeObjectFromHeader(engine, header, parent);
}

bool KelM2TuvMigrObject::IsStoredById(int type) {
  return type == KelM2TuvTypeMFA || type == KelM2TuvTypeMSU || type == KelM2TuvTypeMED || type == KelM2TuvTypeMCV ||
         type == KelM2TuvTypeMPC;
}

void KelM2TuvMigrObject::UnstreamMObjectHeader(KelGevStream& stream, KelM2TuvGenericHeader& header) {
  KelM2TuvObject::UnstreamMObjectHeader(stream, header);
  uint64_t key = 0;
  stream.GetMathStreamImpl()->ReadULONG64("Object key", key);
  header.SetKey(key);
}

bool MatchSelectionKey(const KelM2TuvMigrObject* object, const char* selection) {
  if (!object || !selection) return false;
  XlatorDecodeData data;
  Init_XlatorDecodeData(data);
  Set_XlatorDecodeData_StrType(data, object->TraceNameChar());
  const int key = static_cast<int>(static_cast<uint32_t>(object->GetId()));
  const int answer = KelXlatorDecodeTool::CStrFind_K(selection, key, data);
  return answer >= 1 || answer == XLATORDECODEALL;
}
