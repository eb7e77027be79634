#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "GevTkCompatCtx.h"
#include "KelBody.h"
#include "KelCatalogueModel.h"
#include "KelCataloguePolyhedron.h"
#include "KelCatalogueRun.h"
#include "KelError.h"
#include "KelGeoFactory.h"
#include "KelListPtrs.h"
#include "KelM2TuvTraceCapture.h"
#include "KelMMMEdge.h"
#include "KelMMMEngine.h"
#include "KelMMMFace.h"
#include "KelMMMObjects.h"
#include "KelModelCatalogue.h"
#include "KelPLine.h"
#include "KelRef.h"
#include "KelSoftwareConfiguration.h"
#include "KelTestCaseName.h"
#include "KelTopData.h"
#include "KelTopExport.h"
#include "KelReportedObjects.h"

// The unit cube as a careless translator gives it: an edge on one vertex at both ends, an edge
// ending at the wrong corner, a p-line off its face, a loop short of its last use, faces that
// share nothing, a face missing. Whatever the defect, every face given is in the result or
// reported; a result stays within the tolerances the module allows (a fault is reported, not
// hidden in a vertex or edge the size of the model); a closed volume that comes back open
// says so; and traces, which only print, never change the report.
namespace {

using Reported = KelReportedObject;

struct HostileRow {
  const char* name;
  std::function<void(KelCatalogueModel&)> build;
  // The keys the transfer reports, each "face N: key" or "root: key", in report order; then
  // the warnings the same way.
  std::vector<std::string> unsuccessful, warnings;
  int solids = 0, faces = 0;  // of the result body
};

void PrintTo(const HostileRow& row, std::ostream* out) { *out << row.name; }

// The unit cube through the polyhedron builder, then the defect applied to what it made.
void Cube(KelCatalogueModel& m, const KelPolyhedronOptions& options = {},
          const std::function<void(KelCatalogueModel&, KelPolyhedron&)>& spoil = {}, int missingFace = -1) {
  std::vector<std::vector<int>> faces = KelBoxFaces();
  if (missingFace >= 0) faces.erase(faces.begin() + missingFace);
  KelPolyhedron p = KelMakePolyhedron(m, KelBoxCorners({0, 0, 0}, {1, 1, 1}), faces, options);
  if (spoil) spoil(m, p);
  m.Solid(m.Shell(p.faces));
}

// The edge between corners 0 and 1 given the vertices of corners a and b.
auto EdgeOnVertices(int a, int b) {
  return [a, b](KelCatalogueModel& m, KelPolyhedron& p) {
    m.Link(p.EdgeBetween(0, 1)->SetVertices(p.vertices[static_cast<std::size_t>(a)],
                                            p.vertices[static_cast<std::size_t>(b)]));
  };
}

// The bottom's first p-line moved off the face by the given distance, across its edge.
KelPolyhedronOptions PLineOffItsFace(KelCatalogueModel& m, double off) {
  KelPolyhedronOptions options;
  options.pieces = [&m, off](KelSurface* plane, int face, int slot, KelSurParam a, KelSurParam b) {
    std::vector<KelPCurve*> pieces;
    if (face != KelBoxBottom || slot != 0) return pieces;
    const double du = b.GetParamU() - a.GetParamU(), dv = b.GetParamV() - a.GetParamV();
    const double n = std::sqrt(du * du + dv * dv);
    // The face lies to the left of its loop: to the right is off it.
    const KelSurParam shift(off * dv / n, -off * du / n);
    pieces.push_back(m.GetFactory()->CreatePLine(
        plane, {a.GetParamU() + shift.GetParamU(), a.GetParamV() + shift.GetParamV()},
        {b.GetParamU() + shift.GetParamU(), b.GetParamV() + shift.GetParamV()}));
    return pieces;
  };
  return options;
}

KelPolyhedronOptions ShortLoop() {
  KelPolyhedronOptions options;
  options.shortLoop = KelBoxBottom;
  return options;
}

KelPolyhedronOptions FacesApart() {
  KelPolyhedronOptions options;
  options.facesApart = true;
  return options;
}

const std::vector<HostileRow>& Rows() {
  static const std::vector<HostileRow> rows = {
      {"cube", [](KelCatalogueModel& m) { Cube(m); }, {}, {}, 1, 6},
      // The edge cannot end at its vertex: the faces about it are reported, the rest is a sheet.
      {"edge-on-one-vertex",
       [](KelCatalogueModel& m) { Cube(m, {}, EdgeOnVertices(0, 0)); },
       {"face 0: UnMergedEdgeERR_404", "face 2: UnMergedEdgeERR_404", "face 5: UnMergedEdgeERR_404"},
       {},
       0,
       3},
      {"edge-to-the-wrong-corner",
       [](KelCatalogueModel& m) { Cube(m, {}, EdgeOnVertices(0, 3)); },
       {"face 0: UnMergedEdgeERR_404", "face 2: UnMergedEdgeERR_404", "face 5: UnMergedEdgeERR_404"},
       {},
       0,
       3},
      // Ended at the corner across the bottom, the edge would stretch its vertex over the
      // bottom's diagonal.
      {"edge-across-its-face",
       [](KelCatalogueModel& m) { Cube(m, {}, EdgeOnVertices(0, 2)); },
       {"face 0: UnMergedEdgeERR_404", "face 2: UnMergedEdgeERR_404", "face 5: UnMergedEdgeERR_404"},
       {},
       0,
       3},
      // The gaps at both ends of the p-line are warned of, and its edge cannot be made.
      {"pline-off-its-face",
       [](KelCatalogueModel& m) { Cube(m, PLineOffItsFace(m, 0.1)); },
       {"face 0: UnMergedEdgeERR_404", "face 4: UnMergedEdgeERR_404"},
       {"other: EdgeGapInLoopERR_2001", "other: EdgeGapInLoopERR_2001", "other: EdgeGapInLoopERR_2001",
        "other: EdgeGapInLoopERR_2001"},
       0,
       4},
      {"loop-short-of-its-last-use",
       [](KelCatalogueModel& m) { Cube(m, ShortLoop()); },
       {"face 0: UnMergedEdgeERR_404", "face 2: UnMergedEdgeERR_404", "face 5: UnMergedEdgeERR_404"},
       {"other: EdgeGapInLoopERR_2001"},
       0,
       3},
      // The faces come through as loose shells, and the volume they do not close is reported.
      {"faces-apart", [](KelCatalogueModel& m) { Cube(m, FacesApart()); }, {"other: InvalidDomainERR_410"}, {}, 0, 6},
      {"face-missing",
       [](KelCatalogueModel& m) { Cube(m, {}, {}, KelBoxTop); },
       {"other: InvalidDomainERR_410"},
       {},
       0,
       5},
  };
  return rows;
}

// What one transfer gave.
struct Outcome {
  std::string buildError;
  bool answered = false;
  std::vector<std::string> unsuccessful, warnings;
  int unaccounted = 0;
  bool exported = false, valid = false;
  std::string faults;
  int solids = 0, faces = 0, edges = 0, vertices = 0;
  double volume = 0, tolerance = 0;
};

std::string Named(const KelCatalogueModel& m, const Reported& r) {
  const std::vector<KelMMMFace*>& faces = m.GetFaces();
  for (std::size_t f = 0; f < faces.size(); ++f)
    if (faces[f] == r.object) return "face " + std::to_string(f) + ": " + r.key;
  return (r.object == m.GetRoot() ? "root: " : "other: ") + r.key;
}

Outcome Transfer(const HostileRow& row) {
  Outcome o;
  KelCatalogueRun run(row.build);
  o.buildError = run.buildError;
  if (!o.buildError.empty()) return o;
  run.Run();
  const KelCatalogueModel& m = run.model;
  KelBody* body = run.body;
  o.answered = run.answered;
  for (const Reported& r : run.unsuccessful) o.unsuccessful.push_back(Named(m, r));
  for (const Reported& r : run.warnings) o.warnings.push_back(Named(m, r));
  for (const KelMMMFace* face : m.GetFaces())
    if (!run.InResult(face) && !run.ReportOf(face) && !run.WarningOf(face))
      ++o.unaccounted;
  if (!body) return o;
  std::unique_ptr<KelTopExport> exported;
  if (KelError* error = GevTkCompatCtx([&] { exported = std::make_unique<KelTopExport>(body); })) {
    o.faults = KelTransferReportText(error);
    error->Flush();
    return o;
  }
  o.exported = true;
  o.valid = exported->IsValid();
  o.faults = exported->GetFaults();
  o.solids = exported->GetNbSolids();
  o.faces = exported->GetNbFaces();
  o.edges = exported->GetNbEdges();
  o.vertices = exported->GetNbVertices();
  o.volume = exported->GetVolume();
  o.tolerance = exported->GetMaxTolerance();
  return o;
}

std::string Joined(const std::vector<std::string>& texts) {
  std::string text;
  for (const std::string& t : texts) text += (text.empty() ? "" : "; ") + t;
  return text;
}

class KelHostileModelsTest : public ::testing::TestWithParam<HostileRow> {};

TEST_P(KelHostileModelsTest, EveryFaceIsAccountedForWithinTheToleranceAndTracesChangeNothing) {
  const HostileRow& row = GetParam();
  const Outcome plain = Transfer(row);
  ASSERT_EQ(plain.buildError, "");
  Outcome traced;
  {
    KelM2TuvTraceCapture capture;
    traced = Transfer(row);
    KelMathDebug::SetActive(false);
    KelM2TuvVars::KelM2TuvTracesActive = 0;
  }
  EXPECT_TRUE(plain.answered);
  EXPECT_EQ(plain.unaccounted, 0);
  EXPECT_EQ(traced.unsuccessful, plain.unsuccessful);
  EXPECT_EQ(traced.warnings, plain.warnings);
  EXPECT_EQ(Joined(plain.unsuccessful), Joined(row.unsuccessful));
  EXPECT_EQ(Joined(plain.warnings), Joined(row.warnings));
  EXPECT_EQ(plain.solids, row.solids);
  EXPECT_EQ(plain.faces, row.faces);
  if (!plain.exported) return;
  EXPECT_TRUE(plain.valid) << plain.faults;
  EXPECT_LE(plain.tolerance, KelModelToleranceBound);
}

INSTANTIATE_TEST_SUITE_P(Hostile, KelHostileModelsTest, ::testing::ValuesIn(Rows()),
                         KelTestCaseName<HostileRow>);

}  // namespace
