#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <ostream>
#include <set>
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
#include "KelM2TuvFace.h"
#include "KelM2TuvSwitchSnapshot.h"
#include "KelM2TuvVars.h"
#include "KelMathConstants.h"
#include "KelMathPoint.h"
#include "KelMMMEngine.h"
#include "KelMMMFace.h"
#include "KelMMMObjects.h"
#include "KelModelCatalogue.h"
#include "KelPCurve.h"
#include "KelRef.h"
#include "KelSoftwareConfiguration.h"
#include "KelTestCaseName.h"
#include "KelTopData.h"
#include "KelTopExport.h"
#include "KelReportedObjects.h"

// Every model of the catalogue, checked as one table: what must hold for every model today
// (its builder makes a consistent M model; its transfer runs and every face given is in the
// result or reported with its error), and the outcome its builder wrote, for the models whose
// faces come through; the others are skipped, naming where their faces stop.
namespace {

using Reported = KelReportedObject;

// One catalogue model built on an engine of its own and transferred once.
struct Transfer : KelCatalogueRun {
  explicit Transfer(const KelCatalogueEntry& entry) : KelCatalogueRun(entry.build) {}
};

class KelModelCatalogueTest : public ::testing::TestWithParam<KelCatalogueEntry> {};

INSTANTIATE_TEST_SUITE_P(Catalogue, KelModelCatalogueTest, ::testing::ValuesIn(KelModelCatalogue()),
                         KelTestCaseName<KelCatalogueEntry>);

// The builder makes what it says: every link goes through; each use's p-curve is one chain
// from its edge's start vertex to its end vertex (but for the builder's own end gap); each
// loop is a closed chain of its edges' vertices; each edge of a closed shell is used once
// each way (but where the builder says it is not); the expected reports name its objects.
TEST_P(KelModelCatalogueTest, BuildsAConsistentModel) {
  Transfer t(GetParam());
  const KelCatalogueModel& m = t.model;
  ASSERT_EQ(t.buildError, "");
  EXPECT_TRUE(m.IsBuilt());
  EXPECT_EQ(m.GetEngine().GetNbErrors(), 0);
  ASSERT_NE(m.GetRoot(), nullptr);
  ASSERT_FALSE(m.GetFaces().empty());
  const double reach = m.GetAllowedEndGap() + m.GetResolution();
  double widest = 0;
  for (const KelCatalogueModel::LoopUses& loop : m.GetLoops()) {
    ASSERT_FALSE(loop.uses.empty());
    for (std::size_t k = 0; k < loop.uses.size(); ++k) {
      const KelCatalogueModel::Use& use = loop.uses[k];
      const auto [start, end] = m.EndsOf(use.edge);
      ASSERT_TRUE(start && end);
      ASSERT_FALSE(use.pieces.empty());
      for (std::size_t i = 0; i + 1 < use.pieces.size(); ++i) {
        KelMathPoint a, b;
        use.pieces[i]->GetEndPoint(a);
        use.pieces[i + 1]->GetStartPoint(b);
        EXPECT_LT(a.DistanceTo(b), m.GetResolution()) << "loop " << k;
      }
      KelMathPoint first, last;
      use.pieces.front()->GetStartPoint(first);
      use.pieces.back()->GetEndPoint(last);
      const double gap = std::max(first.DistanceTo(m.PointOf(start)), last.DistanceTo(m.PointOf(end)));
      EXPECT_LT(gap, reach) << "use " << k;
      widest = std::max(widest, gap);
      const auto& next = loop.uses[(k + 1) % loop.uses.size()];
      const auto [nextStart, nextEnd] = m.EndsOf(next.edge);
      EXPECT_EQ(use.orientation == 1 ? end : start, next.orientation == 1 ? nextStart : nextEnd) << "use " << k;
    }
  }
  // A gap the builder allows is one it made.
  if (m.GetAllowedEndGap() > 0) {
    EXPECT_GT(widest, m.GetAllowedEndGap() - m.GetResolution());
  }
  for (const auto& shell : m.GetClosedShells()) {
    std::map<const KelMMMEdge*, std::pair<int, int>> uses;  // edge: uses, sum of orientations
    for (const KelCatalogueModel::LoopUses& loop : m.GetLoops()) {
      if (std::find(shell.begin(), shell.end(), loop.face) == shell.end()) continue;
      for (const auto& use : loop.uses) {
        ++uses[use.edge].first;
        uses[use.edge].second += use.orientation;
      }
    }
    for (const auto& [edge, count] : uses) {
      if (m.IsUnpairedAllowed(edge)) continue;
      EXPECT_EQ(count.first, 2);
      EXPECT_EQ(count.second, 0);
    }
  }
  const KelCatalogueModel::Outcome& outcome = m.GetOutcome();
  EXPECT_TRUE(outcome.faces != 0 || !outcome.unsuccessful.empty()) << "the builder states no outcome";
  for (const auto& r : outcome.unsuccessful) EXPECT_NE(r.object, nullptr);
  for (const auto& r : outcome.warnings) EXPECT_NE(r.object, nullptr);
}

// Whatever the face levels make of it today, the transfer runs and returns, and every face
// given is in the result, reported with the error that stopped it, or warned of (a thin face
// merged into its neighbours), never lost.
TEST_P(KelModelCatalogueTest, TransferAccountsForEveryFace) {
  Transfer t(GetParam());
  ASSERT_EQ(t.buildError, "");
  t.Run();
  EXPECT_TRUE(t.answered);
  for (const Reported& r : t.unsuccessful) EXPECT_NE(r.key, "") << r.text;
  for (const KelMMMFace* face : t.model.GetFaces()) {
    EXPECT_TRUE(t.InResult(face) || t.ReportOf(face) || t.WarningOf(face))
        << "a face is neither in the result nor reported";
  }
}

// The outcome the builder wrote: the body valid on export with its counts, volume and area,
// and exactly the unsuccessful objects and warnings expected, with their keys.
TEST_P(KelModelCatalogueTest, ComesOutAsItsBuilderSays) {
  Transfer t(GetParam());
  ASSERT_EQ(t.buildError, "");
  t.Run();
  ASSERT_TRUE(t.answered);
  const KelCatalogueModel::Outcome& outcome = t.model.GetOutcome();
  auto expected = [&](const Reported& r) {
    return std::any_of(outcome.unsuccessful.begin(), outcome.unsuccessful.end(),
                       [&](const auto& e) { return e.object == r.object && e.key == r.key; });
  };
  // Faces stopped where the outcome does not say so fail the model, unless its builder says
  // that the transfer does not take it through yet.
  std::set<std::string> stops;
  for (const KelMMMFace* face : t.model.GetFaces()) {
    const Reported* r = t.InResult(face) ? nullptr : t.ReportOf(face);
    if (r && !expected(*r)) stops.insert(r->text);
  }
  std::string reason;
  for (const std::string& stop : stops) reason += (reason.empty() ? "" : "; ") + stop;
  if (!outcome.pending.empty())
    GTEST_SKIP() << "the transfer gives today: " << outcome.pending
                 << (reason.empty() ? "" : " (faces stop at: " + reason + ")");
  ASSERT_TRUE(stops.empty()) << "faces stop at: " << reason;

  for (const Reported& r : t.unsuccessful) EXPECT_TRUE(expected(r)) << "unexpected: " << r.text;
  for (const auto& e : outcome.unsuccessful) {
    const Reported* r = t.ReportOf(e.object);
    EXPECT_TRUE(r && r->key == e.key) << "not reported as expected: " << e.key;
  }
  std::multiset<std::pair<const KelMMMObject*, std::string>> warned, warnedExpected;
  for (const Reported& r : t.warnings) warned.insert({r.object, r.key});
  for (const auto& e : outcome.warnings) warnedExpected.insert({e.object, e.key});
  EXPECT_EQ(warned, warnedExpected) << (t.warnings.empty() ? "" : "first warning: " + t.warnings.front().text);

  if (outcome.faces == KelCatalogueModel::Any) return;
  if (outcome.faces == 0) {
    EXPECT_EQ(t.body, nullptr);
    return;
  }
  ASSERT_NE(t.body, nullptr);
  std::unique_ptr<KelTopExport> exported;
  KelError* error = GevTkCompatCtx([&] { exported = std::make_unique<KelTopExport>(t.body); });
  if (error) {
    ADD_FAILURE() << "the body cannot be exported: " << KelTransferReportText(error);
    error->Flush();
    return;
  }
  EXPECT_TRUE(exported->IsValid()) << exported->GetFaults();
  EXPECT_LE(exported->GetMaxTolerance(), KelModelToleranceBound) << "a tolerance hides a fault";
  EXPECT_EQ(exported->GetNbSolids(), outcome.solids);
  const bool divided = outcome.madeFaces >= 0;
  const std::string why = divided ? "the host's own division: " + outcome.madeBecause : "the model's own counts";
  EXPECT_EQ(exported->GetNbFaces(), divided ? outcome.madeFaces : outcome.faces) << why;
  EXPECT_EQ(exported->GetNbEdges(), divided ? outcome.madeEdges : outcome.edges) << why;
  EXPECT_EQ(exported->GetNbVertices(), divided ? outcome.madeVertices : outcome.vertices) << why;
  // An open sheet encloses nothing: the kernel's volume of it is only the signed volume swept
  // from the origin, so a volume is compared for solids alone.
  if (outcome.solids > 0) {
    EXPECT_NEAR(exported->GetVolume(), outcome.volume, outcome.tolerance);
  }
  EXPECT_NEAR(exported->GetArea(), outcome.area, outcome.tolerance);
}

// A report says what happened in one line: no text holds a line break, a face reported as
// not made says what became of it, and a thin-face warning names its face.
TEST_P(KelModelCatalogueTest, ReportsSayWhatHappenedInOneLine) {
  Transfer t(GetParam());
  ASSERT_EQ(t.buildError, "");
  t.Run();
  for (const std::vector<Reported>* reports : {&t.unsuccessful, &t.warnings}) {
    for (const Reported& r : *reports) {
      EXPECT_EQ(r.text.find('\n'), std::string::npos) << r.text;
      EXPECT_NE(r.key, "") << r.text;
      if (r.key == "InvalidInputFaceERR_416" || r.key == "ThinFaceERR_2003" || r.key == "UnMergedEdgeERR_404") {
        EXPECT_GT(r.text.size(), r.key.size() + 3) << "no cause named: " << r.text;
      }
    }
  }
}

// Where a face is found thin its area in space is measured: the sliver along the cube's top,
// a tenth of the resolution wide, is small against the resolution and its perimeter, and is
// still dropped with its warning (the table above); the cube's faces beside it are not.
TEST(KelModelCatalogueThinArea, TheSliverIsSmallAgainstItsToleranceAndTheCubesFacesAreNot) {
  const KelCatalogueEntry* entry = KelFindCatalogueModel("sliver-face");
  ASSERT_NE(entry, nullptr);
  Transfer t(*entry);
  ASSERT_EQ(t.buildError, "");
  // The faces taken as far as their geometry, where the thin-loop detection runs.
  {
    KelM2TuvSwitchSnapshot switches;
    KelM2TuvVars::KelM2TuvGeometryOnly = 1;
    t.Run();
  }
  const double w = 0.1 * t.model.GetResolution();
  const std::vector<KelMMMFace*>& faces = t.model.GetFaces();
  ASSERT_EQ(faces.size(), 7u);
  double total = 0;
  for (const KelMMMFace* face : faces) {
    auto* mface = dynamic_cast<KelM2TuvFace*>(face->GetM2Tuv());
    ASSERT_NE(mface, nullptr);
    double area = 0, perimeter = 0;
    ASSERT_TRUE(mface->MeasureInSpace(area, perimeter));
    total += area;
    const bool sliver = face == faces.back();
    EXPECT_EQ(mface->IsTooWideToBeThin(), !sliver) << area;
    if (!sliver) continue;
    EXPECT_NEAR(area, w, 1e-12);
    // Its ends, shorter than the resolution, take no part, as in the detector.
    EXPECT_NEAR(perimeter, 2, 1e-9);
  }
  EXPECT_NEAR(total, 6.0, 1e-9);
}

// A Moebius band of eight twisted quarters, each given as two flat triangles: every face and
// edge is sound, but the band has no side, so one edge is run along in the same sense by its
// two faces whichever way the faces are turned. Only the completion's check of the whole
// body can see it.
void BuildMoebiusBand(KelCatalogueModel& m) {
  constexpr int quarters = 8;
  constexpr double radius = 10, half = 1;
  std::vector<KelMathPoint> corners;
  for (int k = 0; k < quarters; ++k) {
    const double turn = 2 * KelPI * k / quarters, twist = 0.5 * turn;
    for (const double side : {1.0, -1.0}) {
      const double r = radius + side * half * std::cos(twist);
      corners.emplace_back(r * std::cos(turn), r * std::sin(turn), side * half * std::sin(twist));
    }
  }
  std::vector<std::vector<int>> faces;
  for (int k = 0; k < quarters; ++k) {
    const bool last = k + 1 == quarters;
    // The band comes back turned over: the last quarter ends on the first one's corners swapped.
    const int a = 2 * k, b = a + 1, c = last ? 1 : a + 2, d = last ? 0 : a + 3;
    faces.push_back({a, b, d});
    faces.push_back({a, d, c});
  }
  KelPolyhedron band = KelMakePolyhedron(m, corners, faces);
  m.Sheet(m.Shell(band.faces));
}

// Two unit cubes apart, given as one shell closing one solid: each face and each cube is sound,
// but the solid's shell does not enclose one region; only the kernel's check of the whole solid
// sees it, and it names the solid, which no face stands for.
void BuildTwoCubesAsOneShell(KelCatalogueModel& m) {
  std::vector<KelMMMFace*> faces;
  for (const double x : {0.0, 3.0}) {
    KelPolyhedron cube = KelMakePolyhedron(m, KelBoxCorners({x, 0, 0}, {x + 1, 1, 1}), KelBoxFaces());
    faces.insert(faces.end(), cube.faces.begin(), cube.faces.end());
  }
  m.Solid(m.Shell(faces));
}

// A body the completion refuses: the body is reported with the check's text naming the cell
// it refused, each face made says that the body was refused at completion, and the faces that
// stand for the cell refused (an edge's two faces; none for a solid) say it with the check's
// own text.
TEST(KelModelCatalogueRefusal, ABodyRefusedAtCompletionNamesWhatTheCheckRefused) {
  struct Case {
    const char* name;
    void (*build)(KelCatalogueModel&);
    const char* cell;    // how the check's text names the cell it refused
    const char* reason;  // and why
    int facesOfTheCell;
  };
  const Case cases[] = {
      {"Moebius band", BuildMoebiusBand, "KelEdge ", " : run along in the same sense by its two faces", 2},
      {"two cubes as one shell", BuildTwoCubesAsOneShell, "KelBody ", " : refused by BRepCheck : SOLID 1 : BRepCheck_", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KelCatalogueRun t(c.build);
    ASSERT_EQ(t.buildError, "");
    t.Run();
    EXPECT_EQ(t.body, nullptr);
    const Reported* root = t.ReportOf(t.model.GetRoot());
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->key, "KelTopError");
    EXPECT_EQ(root->text.find('\n'), std::string::npos) << root->text;
    const std::string invalid = " is not valid : ";
    const std::size_t at = root->text.find(invalid);
    ASSERT_NE(at, std::string::npos) << root->text;
    // What the check refused: the cell it names, then why.
    const std::string cause = root->text.substr(at + invalid.size());
    EXPECT_EQ(cause.rfind(c.cell, 0), 0u) << cause;
    EXPECT_NE(cause.find(c.reason), std::string::npos) << cause;

    const std::string refusedCell = "KelM2TuvEngine::MakeTransfer : the body was refused at completion : " + cause;
    const std::string madeFace = "KelM2TuvEngine::MakeTransfer : the face was made, the body was refused at completion";
    int namingTheCell = 0, made = 0;
    for (const KelMMMFace* face : t.model.GetFaces()) {
      const Reported* r = t.ReportOf(face);
      ASSERT_NE(r, nullptr);
      EXPECT_EQ(r->key, "InvalidInputFaceERR_416");
      EXPECT_EQ(r->text.find('\n'), std::string::npos) << r->text;
      if (r->text.find(refusedCell) != std::string::npos)
        ++namingTheCell;
      else if (r->text.find(madeFace) != std::string::npos)
        ++made;
      else
        ADD_FAILURE() << "not said refused at completion: " << r->text;
    }
    EXPECT_EQ(namingTheCell, c.facesOfTheCell);
    EXPECT_EQ(made, static_cast<int>(t.model.GetFaces().size()) - c.facesOfTheCell);
    EXPECT_TRUE(t.warnings.empty());
  }
}

// A name is only ever looked up in the catalogue: anything but a model's exact name finds
// nothing, and each name is found once.
TEST(KelModelCatalogue, NamesAreLookedUpExactly) {
  std::set<std::string> names;
  for (const KelCatalogueEntry& entry : KelModelCatalogue()) {
    EXPECT_TRUE(names.insert(entry.name).second) << entry.name;
    EXPECT_EQ(KelFindCatalogueModel(entry.name), &entry);
  }
  EXPECT_STREQ(KelModelCatalogue().front().name, "cube");
  for (const char* name : {"", "Cube", "cube ", "./cube", "../cube", "/tmp/cube", "cube/"})
    EXPECT_EQ(KelFindCatalogueModel(name), nullptr) << name;
}

}  // namespace
