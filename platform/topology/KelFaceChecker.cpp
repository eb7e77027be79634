/*
 * Checks the faces of a body one at a time and keeps the anomalies found as diagnoses grouped by
 * face. Run takes the body's cells of dimension 2, gives each to a rule checker of its own and
 * turns every anomaly into a kind, a name, a text and a gap. The list it fills is then read
 * through a cursor: NextInvalidFace selects a face, and CurrentDiagnosis and NextFaceDiagnosis
 * read that face's entries.
 */
#include "KelFaceChecker.h"

#include "KelBody.h"
#include "KelFace.h"
#include "KelTopChecker.h"

KEL_IMPLEMENT_CLASS(KelFaceChecker, KelBaseUnknown)

namespace {

// A rule without a case of its own, an unknown one included, falls to kind 2.
int KindOf(int rule) {
  switch (rule) {
    case KelTopChecker::VertexOffEdge:
    case KelTopChecker::LoopOpenInParameters: return 8;
    case KelTopChecker::LoopSense: return 3;
    case KelTopChecker::EdgeWithoutPCurve: return 4;
    case KelTopChecker::NullAreaFace: return 5;
    case KelTopChecker::ShellEdgeSense:
    case KelTopChecker::ShellNonManifold: return 6;
    case KelTopChecker::OcctInvalid: return 9;
    default: return 2;
  }
}

const char* NameOf(int rule) {
  // Indexed by rule number, so the order must follow the rule values of the checker. Rule 18 gives
  // NullAreaFace; 0, negative numbers and 19 upwards give Unknown.
  static const char* const names[] = {"",
                                      "DeadCell",
                                      "FaceWithoutLoop",
                                      "LoopLocation",
                                      "LoopNotClosed",
                                      "EdgeWithoutVertex",
                                      "WireNotChained",
                                      "ShellNonManifold",
                                      "ShellEdgeSense",
                                      "VolumeShellOpen",
                                      "FaceWithoutSurface",
                                      "EdgeWithoutCurve",
                                      "VertexWithoutPoint",
                                      "EdgeWithoutPCurve",
                                      "VertexOffEdge",
                                      "LoopOpenInParameters",
                                      "OcctInvalid",
                                      "LoopSense",
                                      "NullAreaFace"};
  return rule > 0 && rule < static_cast<int>(sizeof(names) / sizeof(names[0])) ? names[rule] : "Unknown";
}

}  // namespace

KelFace* KelCheckDiagnosisList::NextInvalidFace() {
  // With two faulty faces the position goes 1, 2, 3 and then stays at 3, one past the end, so
  // later calls keep answering null.
  if (_face < _faces.size()) ++_face;
  else _face = _faces.size() + 1;
  _diagnosis = 0;
  return _face <= _faces.size() ? _faces[_face - 1].face : nullptr;
}

const KelFaceCheckDiagnosis* KelCheckDiagnosisList::CurrentDiagnosis() {
  if (_face < 1 || _face > _faces.size()) return nullptr;
  _diagnosis = 0;
  // An entry is stored only for a face with at least one anomaly, so front() always exists here.
  return &_faces[_face - 1].diagnoses.front();
}

const KelFaceCheckDiagnosis* KelCheckDiagnosisList::NextFaceDiagnosis() {
  if (_face < 1 || _face > _faces.size()) return nullptr;
  const auto& diagnoses = _faces[_face - 1].diagnoses;
  // The cursor stays on the last diagnosis once it is reached. Index 0 belongs to
  // CurrentDiagnosis, so this method starts at the second entry.
  if (_diagnosis + 1 >= diagnoses.size()) return nullptr;
  return &diagnoses[++_diagnosis];
}

// The body is kept without a reference, so it must still exist when Run is called.
KelFaceChecker::KelFaceChecker(const KelBody* body) : _body(body) {}

KelFaceChecker::~KelFaceChecker() = default;

void KelFaceChecker::Run() {
  // A second run starts from an empty list, which ends the life of diagnoses handed out by the
  // first.
  _list = KelCheckDiagnosisList();
  _ran = true;
  if (!_body) return;
  KelListPtrKelCell faces;
  _body->GetCells(2, faces);
  for (int i = 1; i <= faces.Size(); ++i) {
    KelTopChecker checker;
    checker.AddLabel(KelTopChecker::FaceLoopSenseLabel);
    checker.AddLabel(KelTopChecker::BodyNullAreaLabel);
    checker.Run(faces[i]);
    if (!checker.GetNbAnomalies()) continue;
    KelCheckDiagnosisList::FaceDiagnoses entry{static_cast<KelFace*>(faces[i]), {}};
    for (int a = 1; a <= checker.GetNbAnomalies(); ++a) {
      const KelTopAnomaly& anomaly = checker.GetAnomaly(a);
      KelFaceCheckDiagnosis d;
      d._kind = KindOf(anomaly.rule);
      d._name = NameOf(anomaly.rule);
      d._description = anomaly.text;
      d._gap = anomaly.gap;
      d._face = entry.face;
      entry.diagnoses.push_back(d);
    }
    _list._faces.push_back(entry);
  }
}

int KelFaceChecker::GetNbDiagnoses() const {
  int n = 0;
  for (const auto& f : _list._faces) n += static_cast<int>(f.diagnoses.size());
  return n;
}

KelFaceChecker* KelCreateFaceChecker(KelGeoFactory*, const KelTopData*, const KelBody* body) {
  return body ? new KelFaceChecker(body) : nullptr;
}
