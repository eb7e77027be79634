#pragma once
#include "KelM2TuvObjectStream.h"

class KelM2TuvVEdge;
class KelM2TuvFace;
class KelM2TuvObjects;

// The follow file of an object: at each migration point the state of the object and of what
// it holds, one record a line. Each output starts with the engine's settings ("#FLW Engine
// ...") and the definition name with the object ("#FLW <name> <object>").
//
// Records start with "#", the migration point's label, " " and the level (unless -1) and " ";
// a list of objects is announced by "List <n> <type code>" and followed by their records.
class KelM2TuvObjectStreamFollow : public KelM2TuvObjectStream {
  KEL_DECLARE_CLASS(KelM2TuvObjectStreamFollow)
 public:
  KelM2TuvObjectStreamFollow(KelM2TuvEngine* engine, KelM2TuvObject* object, const std::vector<std::string>& names,
                             const std::vector<std::string>& destinations, int number);

  // The followed object at its current level, with the detail modes of the traces off and
  // the ids on while it is written.
  void Output(const char* label, unsigned char flag) override;
  // The record of object for face (the face whose sides, patches and loops the record reads;
  // null when none), at level.
  void WriteObject(const char* label, KelM2TuvObject* object, KelM2TuvFace* face, int level);

 private:
  void PrintEngineLine(const char* name);
  KelUnicodeString Prefix(const char* label, int level) const;
  void WriteList(const char* label, int level, int count, const char* code);
  void WriteShell(const char* label, KelM2TuvObject* object, int level);
  void WriteFace(const char* label, KelM2TuvObject* object, int level);
  void WriteSurface(const char* label, KelM2TuvObject* object, KelM2TuvFace* face, int level);
  void WritePatch(const char* label, KelM2TuvObject* object, KelM2TuvFace* face, int level);
  void WriteLoop(const char* label, KelM2TuvObject* object, KelM2TuvFace* face, int level);
  void WriteVEdge(const char* label, KelM2TuvObject* object, KelM2TuvFace* face, int level);
  void WriteVEdgeRecords(const char* label, KelM2TuvVEdge* vedge, KelM2TuvFace* face, int level);
  void WriteVFace(const char* label, KelM2TuvObject* object, KelM2TuvFace* face, int level);
  void WriteContour(const char* label, KelM2TuvObject* object, KelM2TuvFace* face, int level);
  void WriteBorder(const char* label, KelM2TuvObject* object, KelM2TuvFace* face, int level);
  void WriteCouple(const char* label, KelM2TuvObject* object, KelM2TuvFace* face, int level);
  void WriteEdge(const char* label, KelM2TuvObject* object, KelM2TuvFace* face, int level);
  void WritePCurve(const char* label, KelM2TuvObject* object, KelM2TuvFace* face, int level);
  void WriteObjects(const char* label, const KelM2TuvObjects* objects, int type, KelM2TuvFace* face, int level);
};
