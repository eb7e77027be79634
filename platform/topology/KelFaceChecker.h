#pragma once
#include <string>
#include <vector>

#include "KelBaseUnknown.h"

class KelBody;
class KelFace;
class KelGeoFactory;
class KelTopData;

// One fault of a face found by the face checker. Its kinds say what it is, from the rules of
// KelTopChecker:
//   2  the face's topology or geometry is incomplete or broken (a face without loop or
//      surface, a loop that does not chain, a loop in the wrong place, an edge without
//      vertex or curve, a removed cell);
//   8  a gap, with its distance in space (VertexOffEdge, LoopOpenInParameters);
//   3  a loop runs the wrong way (LoopSense);
//   4  an edge has no p-curve on the face (EdgeWithoutPCurve);
//   5  the face has no area (NullAreaFace);
//   6  an edge of the face is used the wrong way or too often by a shell (ShellEdgeSense,
//      ShellNonManifold);
//   9  Open CASCADE refuses the face (OcctInvalid).
// Kind 16 is never given by this host.
class KelFaceCheckDiagnosis {
 public:
  bool IsOfKind(int kind) const { return kind == _kind; }
  int GetKind() const { return _kind; }
  const char* GetName() const { return _name.c_str(); }
  const char* GetDescription() const { return _description.c_str(); }
  double GetGapDistance() const { return _gap; }
  KelFace* GetFace() const { return _face; }

 private:
  friend class KelFaceChecker;
  int _kind = 0;
  std::string _name, _description;
  double _gap = 0;
  KelFace* _face = nullptr;
};

// The diagnoses of a run, face by face: NextInvalidFace moves to the next faulty face (the
// first at the first call) and answers it, null after the last; CurrentDiagnosis is that
// face's first diagnosis, NextFaceDiagnosis the following ones, null after its last.
class KelCheckDiagnosisList {
 public:
  KelFace* NextInvalidFace();
  const KelFaceCheckDiagnosis* CurrentDiagnosis();
  const KelFaceCheckDiagnosis* NextFaceDiagnosis();

 private:
  friend class KelFaceChecker;
  struct FaceDiagnoses {
    KelFace* face;
    std::vector<KelFaceCheckDiagnosis> diagnoses;
  };
  std::vector<FaceDiagnoses> _faces;
  size_t _face = 0;  // 1-based position of the current face, 0 before the first
  size_t _diagnosis = 0;
};

// The host's face checker: every face of a body checked by the host's rule set (labels 88 and
// 80 included) on its own. Reference counted; the caller releases it.
class KelFaceChecker : public KelBaseUnknown {
  KEL_DECLARE_CLASS(KelFaceChecker)
 public:
  explicit KelFaceChecker(const KelBody* body);
  void Run();
  int GetNbDiagnoses() const;
  // Null before Run.
  KelCheckDiagnosisList* GetCheckDiagnosisList() { return _ran ? &_list : nullptr; }

 protected:
  ~KelFaceChecker() override;

 private:
  const KelBody* _body;
  KelCheckDiagnosisList _list;
  bool _ran = false;
};

// A new checker with one reference, which the caller owns; null without body.
KelFaceChecker* KelCreateFaceChecker(KelGeoFactory* factory, const KelTopData* topData, const KelBody* body);
