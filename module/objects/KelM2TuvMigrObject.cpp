#include "KelM2TuvMigrObject.h"

#include "KelM2TuvEngine.h"
#include "KelM2TuvInvertedFaces.h"
#include "KelM2TuvThrowError.h"
#include "KelM2TuvTraceMode.h"
#include "KelM2TuvTraceText.h"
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
    if (engine) engine->Store(this);
    return;
  }
  if (IsNullKeyTraced()) OutStr("KelM2TuvMigrObject : null key : %s\n", TraceNameChar());
}

KelM2TuvMigrObject::~KelM2TuvMigrObject() {
  if (KelM2TuvEngine* engine = GetEngine()) engine->Remove(this);
  // An M object bound to another implementation object meanwhile keeps that binding.
  if (_mobject && _mobject->GetM2Tuv() == this) _mobject->SetM2Tuv(nullptr);
  _mobject = nullptr;
  delete _invertedFaces;
}

void KelM2TuvMigrObject::AddInvertedFaceTuv(KelFace* face, int orientation) {
  if (!_invertedFaces) _invertedFaces = new KelM2TuvInvertedFaces(this);
  _invertedFaces->Add(face, orientation);
}

int KelM2TuvMigrObject::GetInvertedFacesTuv(KelListPtrKelFace& faces, KelRawCollint& orientations) const {
  if (!_invertedFaces) return 0;
  return _invertedFaces->GetFaces(faces, orientations);
}

bool KelM2TuvMigrObject::CheckAndUpdateInvertedFacesTuv(KelBody* body, unsigned char& result) {
  if (!_invertedFaces) return false;
  bool reported = result != 0;
  const bool corrected = _invertedFaces->CorrectAndReport(body, reported);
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

void KelM2TuvMigrObject::Stream(KelGevStream&) { KelM2TuvThrowNotBuilt("KelM2TuvMigrObject::Stream"); }

void KelM2TuvMigrObject::Migrate(KelBody* target) {
  if (KelM2TuvEngine* engine = GetEngine()) engine->SetTargetBody(target);
}

void KelM2TuvMigrObject::Write(KelGevStream&) { KelM2TuvThrowNotBuilt("KelM2TuvMigrObject::Write"); }

KelMMMObject* KelM2TuvMigrObject::Read(KelGevStream&, KelMMMEngine*, KelMMMObject*) {
  KelM2TuvThrowNotBuilt("KelM2TuvMigrObject::Read");
}

void KelM2TuvMigrObject::UnstreamMObjectHeader(KelGevStream&, KelM2TuvGenericHeader&) {
  KelM2TuvThrowNotBuilt("KelM2TuvMigrObject::UnstreamMObjectHeader");
}
