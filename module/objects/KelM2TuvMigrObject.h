#pragma once
#include <cstdint>

#include "KelListPtrs.h"
#include "KelM2TuvObject.h"
#include "KelRawCollVal.h"

class KelM2TuvInvertedFaces;
class KelMMMObject;

// An implementation object bound to one public M object of the caller's model, with the
// caller's 64-bit migration key. An object made with a key other than 0 and an engine is
// stored in the engine under that key, which decides what a key given twice does; it leaves
// the engine's table when it is destroyed, and unbinds its M object if that still designates
// it.
//
// Traces show the key as "(k" and its low 32 bits, signed, ")", before the id.
//
// Not copyable: a copy would share the owned inverted-faces record and delete it twice.
class KelM2TuvMigrObject : public KelM2TuvObject {
  KEL_DECLARE_CLASS(KelM2TuvMigrObject)

 public:
  ~KelM2TuvMigrObject() override;
  KelM2TuvMigrObject(const KelM2TuvMigrObject&) = delete;
  KelM2TuvMigrObject& operator=(const KelM2TuvMigrObject&) = delete;

  KelMMMObject* GetInterface() const { return _mobject; }
  // The migration key (0: none).
  uint64_t GetId() const { return _key; }
  unsigned char IsStreamed() const { return _streamed; }
  void SetStreamed() { _streamed = 1; }

  // Faces turned over on the way, for the second chance after the migration.
  void AddInvertedFaceTuv(KelFace* face, int orientation);
  // Copies the recorded faces and orientations into the lists; answers their number.
  int GetInvertedFacesTuv(KelListPtrKelFace& faces, KelRawCollint& orientations) const;
  bool CheckAndUpdateInvertedFacesTuv(KelBody* body, unsigned char& result);

  // The selection's answer when it names the object by its id or its key, else 0.
  int IsMigrObjectInString(const char* selection) const;

  void TraceIdent(KelUnicodeString& text) const override;
  int EvalStream_V(const char* selection, XlatorDecodeData& data) const override;
  void Stream(KelGevStream& stream) override;

  // Added after the base's, in this order. Every override of Migrate calls this one first.
  virtual void Migrate(KelBody* target);
  virtual void GetResultingCells(KelListPtrKelCell&) {}
  // The implementation object that made the host face; none here.
  virtual KelM2TuvMigrObject* GetFatherOf(KelFace*) { return nullptr; }
  virtual void ResetStreamBooleanFlag() { _streamed = 0; }
  // The caller deletes an object this one was linked with: every reference to it goes.
  virtual void ForgetLinked(KelM2TuvMigrObject*) {}

  // A whole record: the header, then the class's own body. A write that fails takes back
  // what it wrote and clears the streamed marks of the object and of what it holds.
  void Write(KelGevStream& stream);
  // Reads a header and makes the temporary M object of its type on engine; null when none
  // (vertices and edge curves, whose records are their header alone, give null). The body
  // is left to the caller, through the implementation object's Unstream. A second object of
  // a kind stored by id under one id is a stream error.
  static KelMMMObject* Read(KelGevStream& stream, KelMMMEngine* engine, KelMMMObject* parent);
  // The part of Read that follows the header.
  static KelMMMObject* MakeFromHeader(KelMMMEngine* engine, KelM2TuvGenericHeader& header, KelMMMObject* parent);
  // The recorded id, type and key; an id that cannot be given back (below 0, or at the top
  // of the range) is a stream error.
  static void UnstreamMObjectHeader(KelGevStream& stream, KelM2TuvGenericHeader& header);
  // The types whose records have a body (body to p-curve), and those stored by id.
  static bool HasRecordBody(int type);
  static bool IsStoredById(int type);

 protected:
  KelM2TuvMigrObject(KelM2TuvEngine* engine, KelMMMObject* mobject, const int& type, uint64_t key);

  // The search of the key alone.
  int EvalStream_on_Id(const char* selection, XlatorDecodeData& data) const;

 private:
  int KeyLow32() const { return static_cast<int>(static_cast<uint32_t>(_key)); }

  KelMMMObject* _mobject;  // not owned; may be null
  uint64_t _key;
  KelM2TuvInvertedFaces* _invertedFaces;  // owned; null until the first inverted face
  unsigned char _streamed;
};

// Whether the selection text names the object by its key for the object's type; a text that
// selects everything selects it too. False for a null object or text.
bool MatchSelectionKey(const KelM2TuvMigrObject* object, const char* selection);
