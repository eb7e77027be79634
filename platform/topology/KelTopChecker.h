#pragma once
#include <memory>
#include <set>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "KelTopExport.h"

class KelGeometry;
class KelBody;
class KelDomain;
class KelCell;
class KelShell;
class KelFace;
class KelLoop;
class KelEdge;

// One fault found by the host's rule set.
struct KelTopAnomaly {
  int rule;
  bool error;  // false: a warning
  std::string text;
  const KelGeometry* object;
  int label;   // the label whose rule found it (88, 80), 0 for the base rules
  double gap;  // for VertexOffEdge and LoopOpenInParameters: the gap in space, else 0
};

// The host's rule set: what makes a body, a domain or a cell valid. Every cell reached from
// the checked object is checked once.
//
// Topology:
//  DeadCell          a cell or domain reached from the object was removed from its factory;
//  FaceWithoutLoop   a face has no loop;
//  LoopLocation      a face's first loop is not outer (location 1) or a later one not inner (-1);
//  LoopNotClosed     the oriented edges of a loop do not chain into a closed cycle;
//  EdgeWithoutVertex an edge lacks its start or end vertex;
//  WireNotChained    the oriented edges of a wire do not chain;
//  ShellNonManifold  an edge is used by more than two faces of a shell of a volume (a loose
//                    shell may have such edges);
//  ShellEdgeSense    two faces of a shell run along their shared edge in the same sense, once
//                    their orientations in the shell are applied (they disagree on the matter);
//  VolumeShellOpen   a shell of a volume is not closed.
// A shell of a volume must be closed; a loose shell may be open, but its shared edges still
// obey ShellEdgeSense.
//
// Geometry:
//  FaceWithoutSurface, EdgeWithoutCurve, VertexWithoutPoint  the cell lacks its geometry;
//  EdgeWithoutPCurve    a face uses an edge that has no p-curve on it;
//  VertexOffEdge        a vertex lies farther from the end of an edge's curve than the two
//                       tolerances (the vertex's spread, the edge curve's gap) allow;
//  LoopOpenInParameters consecutive p-curves of a loop do not meet in the parameter plane,
//                       within the vertex's tolerance brought to the parameter plane by the
//                       surface's first derivatives there (a loop that crosses a seam
//                       without an edge along it is open there, however closed in space);
//                       its gap is the parameter-plane gap in space units, by those
//                       derivatives;
//  OcctInvalid          once the rules above find no error, Open CASCADE's BRepCheck refuses
//                       the export of the checked body, volume, shell, face or wire (or the
//                       export itself fails).
//
// Labels add rules: 88 (faces) LoopSense, the sense of each loop in the parameter plane
// against its face's orientation (outer loops counterclockwise for a face +1 on its surface,
// see KelFace), with "(KelOrientationLoop=0)" in the text when a loop has no area to tell
// its sense by; 80 (bodies) NullAreaFace, a face of null area. A body's own check and its
// completion run with both labels.
class KelTopChecker {
 public:
  enum Rule {
    DeadCell = 1,
    FaceWithoutLoop,
    LoopLocation,
    LoopNotClosed,
    EdgeWithoutVertex,
    WireNotChained,
    ShellNonManifold,
    ShellEdgeSense,
    VolumeShellOpen,
    FaceWithoutSurface,
    EdgeWithoutCurve,
    VertexWithoutPoint,
    EdgeWithoutPCurve,
    VertexOffEdge,
    LoopOpenInParameters,
    OcctInvalid,
    LoopSense,
    NullAreaFace,
  };
  enum { FaceLoopSenseLabel = 88, BodyNullAreaLabel = 80 };

  void AddLabel(int label) { _labels.insert(label); }
  // Whether the OCCT verdict runs (it does unless switched off).
  void SetOcctVerdict(bool on) { _occtVerdict = on; }
  // Checks the object (a body, a domain or a cell); answers the number of errors. The
  // anomalies of an earlier run are forgotten.
  int Run(const KelGeometry* object);

  int GetNbErrors() const { return _nbErrors; }
  int GetNbWarnings() const { return static_cast<int>(_anomalies.size()) - _nbErrors; }
  int GetNbAnomalies() const { return static_cast<int>(_anomalies.size()); }
  const KelTopAnomaly& GetAnomaly(int position) const;  // 1-based
  // The export the last run made of the object it checked (see ExportOfChecked), handed over
  // with the verdict it already holds, for a caller that asks more of the same object before
  // changing it; null when the run made none.
  std::unique_ptr<KelTopExport> TakeExport() { return std::move(_export); }

 private:
  void Report(int rule, bool error, const KelGeometry* object, const std::string& text, double gap = 0);
  void CheckAlive(const KelGeometry* object);
  void CheckDomain(const KelDomain* domain);
  void CheckCell(const KelCell* cell);
  void CheckShell(const KelShell* shell);
  void CheckFace(const KelFace* face);
  void CheckEdge(const KelEdge* edge);
  void CheckLoopGeometry(const KelLoop* loop, bool outer);
  // Whether the face's domain alone shows that its area is far from null.
  bool FarFromNullArea(const KelFace* face) const;
  void CheckExport(const KelGeometry* object);
  // The export of the object checked, made once per run for the area of each face and for
  // the verdict (null when it cannot be made: each face is then exported alone, and the
  // verdict reports why). Invalidated by the next run, else taken by TakeExport or dropped
  // with the checker; never kept while the caches are off (KelCacheSwitch).
  const KelTopExport* ExportOfChecked();

  const KelGeometry* _checked = nullptr;
  std::unique_ptr<KelTopExport> _export;
  bool _exportTried = false;
  std::set<int> _labels;
  std::unordered_set<const KelGeometry*> _visited;
  std::vector<KelTopAnomaly> _anomalies;
  int _nbErrors = 0;
  bool _occtVerdict = true;
};
