#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "KelM2TuvTestObjects.h"
#include "KelError.h"
#include "KelM2TuvInputError.h"
#include "KelM2TuvInterruptManager.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvShell.h"
#include "KelM2TuvShellServices.h"

// A face-level stand-in for the faces, loops and edges of a shell and for the engine's
// reporting: faces with one loop each over shared edges, whose levels do what a case asks
// (run, fail with an error, add host faces), and an engine side that keeps what the shell
// reports. The incidence of every edge is taken from the faces of the model, in face order.
class KelM2TuvShellTestFaces : public KelM2TuvShellServices {
 public:
  struct Face {
    std::unique_ptr<KelM2TuvTestMigrObject> object;
    std::unique_ptr<KelM2TuvTestMigrObject> loop;
    std::vector<int> edges;         // indexes into the edges
    std::vector<int> orientations;  // of each edge in the loop
    bool hasLoops = true;
    int thinStatus = -1;
    int thinStatusAfterLevel0 = -1;  // what level 0 finds
    bool nonManifold = false;
    bool mloopInverted = false;
    bool stillOK = true;
    int faceOri = 1;
    KelM2TuvShell* father = nullptr;
    bool unlinked = false;  // the edges forgot the face
    std::vector<int> levelsRun;
    int diagnoses = 0;
    int thinAnalyses = 0;  // reported thin once stopped early
    int links = 0;
    int vedgeUnlinks = 0;
    KelShell* targetShell = nullptr;
  };
  struct Report {
    KelM2TuvMigrObject* object;
    std::string key;  // of the error, "" without error
    int type;
  };

  explicit KelM2TuvShellTestFaces(KelM2TuvEngine* engine) : interrupts(engine), _engine(engine) {}

  // A face whose loop runs along the edges with the orientations.
  int AddModelFace(const std::vector<int>& edgeIndexes, const std::vector<int>& orientations) {
    auto face = std::make_unique<Face>();
    const int n = static_cast<int>(faces.size());
    face->object = std::make_unique<KelM2TuvTestMigrObject>(_engine, nullptr, KelM2TuvTypeMFA, 101 + n);
    face->loop = std::make_unique<KelM2TuvTestMigrObject>(_engine, nullptr, KelM2TuvTypeMLO, 201 + n);
    for (int e : edgeIndexes)
      while (static_cast<int>(edges.size()) <= e)
        edges.push_back(std::make_unique<KelM2TuvTestMigrObject>(_engine, nullptr, KelM2TuvTypeMED,
                                                                 301 + edges.size()));
    face->edges = edgeIndexes;
    face->orientations = orientations;
    faces.push_back(std::move(face));
    return n;
  }
  KelM2TuvMigrObject* FaceObject(int i) const { return faces[i]->object.get(); }
  // The model's index of a face object, -1 for another object.
  int IndexOf(const KelM2TuvObject* object) const {
    for (size_t i = 0; i < faces.size(); ++i)
      if (faces[i]->object.get() == object) return static_cast<int>(i);
    return -1;
  }

  std::vector<std::unique_ptr<Face>> faces;
  std::vector<std::unique_ptr<KelM2TuvTestMigrObject>> edges;
  std::vector<int> filteredEdges;
  // What the level of a face does: given the face index, the level and the target shell.
  std::function<void(int, int, KelShell*)> onMakeFace;
  std::vector<int> edgesCorrected;
  std::function<void(int)> onCorrectEdge;
  KelM2TuvInterruptManager interrupts;
  bool hasInterrupts = true;
  std::vector<Report> unsuccessful;
  std::vector<Report> warnings;
  int progressSteps = 0;
  bool correctorAnswer = true;
  int corrections = 0;
  KelBody* targetBody = nullptr;
  KelBody* workingBody = nullptr;
  bool faceSharing = false;
  int resultChecks = 0;

  // Faces.
  int GetNbLoops(KelM2TuvObject* face) override { return At(face).hasLoops ? 1 : 0; }
  void GetLoops(KelM2TuvObject* face, KelM2TuvObjects& loops) override {
    loops.RemoveAll();
    if (At(face).hasLoops) loops.Append(At(face).loop.get());
  }
  int GetThinStatus(KelM2TuvObject* face) override { return At(face).thinStatus; }
  bool HasNonManifoldEdge(KelM2TuvObject* face) override { return At(face).nonManifold; }
  void AnalyseAsThin(KelM2TuvObject* face) override { ++At(face).thinAnalyses; }
  void MakeFace(KelM2TuvObject* face, int level, KelShell* target, KelM2TuvShell* shell) override {
    Face& f = At(face);
    f.father = shell;
    f.levelsRun.push_back(level);
    if (level == 0) f.thinStatus = f.thinStatusAfterLevel0;
    if (onMakeFace) onMakeFace(IndexOf(face), level, target);
  }
  void ManageDiagnosis(KelM2TuvObject* face, KelError*) override { ++At(face).diagnoses; }
  void Unlink(KelM2TuvObject* face) override { At(face).unlinked = true; }
  void SetStillOK(KelM2TuvObject* face, bool ok) override { At(face).stillOK = ok; }
  bool IsStillOK(KelM2TuvObject* face) override { return At(face).stillOK; }
  int GetFaceOri(KelM2TuvObject* face) override { return At(face).faceOri; }
  KelM2TuvShell* GetFatherShell(KelM2TuvObject* face) override { return At(face).father; }
  bool IsMLoopInverted(KelM2TuvObject* face) override { return At(face).mloopInverted; }
  int GetMEDOrientation(KelM2TuvObject* face, KelM2TuvObject* edge) override {
    const Face& f = At(face);
    for (size_t i = 0; i < f.edges.size(); ++i)
      if (edges[f.edges[i]].get() == edge) return f.orientations[i];
    return 2;
  }
  bool IsFatherOf(KelM2TuvObject* face, KelFace* hostFace) override {
    const auto& made = hostFaces[IndexOf(face)];
    for (KelFace* m : made)
      if (m == hostFace) return true;
    return false;
  }
  void SetPCurveLinks(KelM2TuvObject* face) override { ++At(face).links; }
  void RebuildEdgeCurvesIfNecessary(KelM2TuvObject*) override {}
  void SetTargetShell(KelM2TuvObject* face, KelShell* shell) override { At(face).targetShell = shell; }

  // Loops and edges: incidence from the faces of the model that still have their loop.
  void GetLoopEdges(KelM2TuvObject* loop, KelM2TuvObjects& list) override {
    list.RemoveAll();
    for (auto& f : faces)
      if (f->loop.get() == loop)
        for (int e : f->edges) list.Append(edges[e].get());
  }
  int GetNbIncidentLoop(KelM2TuvObject* edge) override { return static_cast<int>(Incident(edge).size()); }
  KelM2TuvObject* GetIncidentFace(KelM2TuvObject* edge, int side) override {
    const std::vector<Face*> incident = Incident(edge);
    if (side < 1 || side > 2 || side > static_cast<int>(incident.size())) return nullptr;
    return incident[side - 1]->object.get();
  }
  int IsToFilterForMatterSideCheck(KelM2TuvObject* edge) override {
    for (int e : filteredEdges)
      if (edges[e].get() == edge) return 1;
    return 0;
  }
  void ResetIncidentLoopData(KelM2TuvObject*) override {}
  void SetIncidentLoop(KelM2TuvObject*, int, KelM2TuvObject*) override {}
  void UnlinkVEdgesInFace(KelM2TuvObject*, KelM2TuvObject* face) override { ++At(face).vedgeUnlinks; }
  void CorrectTuvGeometry(KelM2TuvObject* edge, KelM2TuvShell*) override {
    for (size_t e = 0; e < edges.size(); ++e)
      if (edges[e].get() == edge) {
        edgesCorrected.push_back(static_cast<int>(e));
        if (onCorrectEdge) onCorrectEdge(static_cast<int>(e));
      }
  }
  // The p-curve being corrected is the edge itself, on the first face that uses it.
  KelM2TuvObject* GetCorrectTuvGeometryMPC(KelM2TuvObject* edge) override { return edge; }
  KelM2TuvObject* GetPCurveFace(KelM2TuvObject* pcurve) override {
    const std::vector<Face*> incident = Incident(pcurve);
    return incident.empty() ? nullptr : incident[0]->object.get();
  }

  // Engine.
  KelM2TuvInterruptManager* GetInterruptManager(KelM2TuvEngine*) override {
    return hasInterrupts ? &interrupts : nullptr;
  }
  void AddUnsuccessfullObject(KelM2TuvEngine*, KelM2TuvMigrObject* object, KelError* error) override {
    unsuccessful.push_back({object, error ? error->GetMsgId() : "", error ? error->GetInformationOnErrorType() : 0});
    if (error) error->Flush();
  }
  void AddWarning(KelM2TuvEngine*, KelM2TuvMigrObject* object, KelM2TuvInputError*& warning) override {
    warnings.push_back({object, warning->GetMsgId(), warning->GetInformationOnErrorType()});
    warning->Flush();
    warning = nullptr;
  }
  void UpdateProgressStatus(KelM2TuvEngine*) override { ++progressSteps; }
  bool IsImportEdgeCurves(KelM2TuvEngine*) override { return false; }
  bool CorrectShellFaces(KelM2TuvEngine*, const KelM2TuvObjects&) override {
    ++corrections;
    return correctorAnswer;
  }
  KelBody* GetTargetBody(KelM2TuvEngine*) override { return targetBody; }
  KelBody* GetWorkingBody(KelM2TuvEngine*) override { return workingBody; }
  bool MustCheckFaceSharing(KelM2TuvEngine*) override { return faceSharing; }
  void CheckResultTopology(KelM2TuvEngine*, KelBody*) override { ++resultChecks; }
  bool IsMShellForInternalPurpose(KelM2TuvEngine*, const KelM2TuvShell*) override { return false; }

  // The host faces each face made, by face index.
  std::map<int, std::vector<KelFace*>> hostFaces;

 private:
  Face& At(const KelM2TuvObject* face) { return *faces[static_cast<size_t>(IndexOf(face))]; }
  std::vector<Face*> Incident(const KelM2TuvObject* edge) const {
    std::vector<Face*> incident;
    for (auto& f : faces) {
      if (!f->hasLoops || f->unlinked) continue;
      for (int e : f->edges)
        if (edges[e].get() == edge) incident.push_back(f.get());
    }
    return incident;
  }
  KelM2TuvEngine* _engine;
};
