// Models transferred whole through the M-model library, as a translator hands them over: one
// valid body whose export has the counts of the model and its measure in closed form, nothing
// reported, and every M face the father of cells of the body.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "GevTkCompatCtx.h"
#include "KelBody.h"
#include "KelCubeGeometry.h"
#include "KelCubeModel.h"
#include "KelError.h"
#include "KelFace.h"
#include "KelFixtureFaces.h"
#include "KelGeoFactory.h"
#include "KelListPtrs.h"
#include "KelMathPoint.h"
#include "KelM2TuvVars.h"
#include "KelMMMEngine.h"
#include "KelMMMFace.h"
#include "KelMMMBody.h"
#include "KelMMMShell.h"
#include "KelMMMTransferAccount.h"
#include "KelPlanarShellModel.h"
#include "KelRef.h"
#include "KelShell.h"
#include "KelThinStripModels.h"
#include "KelTopExport.h"
#include "KelVertex.h"

namespace {

// What a model is expected to become.
struct Expected {
  int faces, edges, vertices;
  bool solid;  // measured by its volume, else by its area
  double measure;
  // The keys of the unsuccessful objects.
  std::vector<std::string> reported = {};
};

// A model built through the M classes: its engine, its top object and its faces.
struct Model {
  virtual ~Model() = default;
  virtual KelMMMEngine& Engine() = 0;
  virtual KelMMMObject* Top() = 0;
  virtual std::vector<KelMMMFace*> Faces() = 0;
};

// The unit square [0, 1]^2 of the plane z = 0, one face of one loop of four straight edges.
struct SquareSheet : Model {
  KelPlanarShellModel model;
  explicit SquareSheet(KelGeoFactory* factory) : model(factory) {
    for (const auto& corner : {std::make_pair(0, 0), std::make_pair(1, 0), std::make_pair(1, 1), std::make_pair(0, 1)})
      model.AddVertex(corner.first, corner.second);
    for (int e = 0; e < 4; ++e) model.AddEdge(e, (e + 1) % 4);
    model.AddFace({{{0, 1}, {1, 1}, {2, 1}, {3, 1}}});
    model.Build();
    EXPECT_TRUE(model.built);
  }
  KelMMMEngine& Engine() override { return *model.engine; }
  // The shell itself, as a translator hands a loose sheet.
  KelMMMObject* Top() override { return model.shell.get(); }
  std::vector<KelMMMFace*> Faces() override {
    return KelFacesOf(model.faces);
  }
};

// Two unit squares of the plane z = 0 sharing the edge x = 1: [0, 1] x [0, 1] and [1, 2] x [0, 1],
// both run counter-clockwise, so that the shared edge is used once each way. A translator may
// hand such a sheet as a loose shell or inside a lump and a volume (as the model builds it):
// either way it is a sheet of area 2; inside a volume, the volume it cannot close is reported.
struct TwoSquareSheet : Model {
  KelPlanarShellModel model;
  bool throughBody;
  TwoSquareSheet(KelGeoFactory* factory, bool body) : model(factory), throughBody(body) {
    for (const auto& corner : {std::make_pair(0, 0), std::make_pair(1, 0), std::make_pair(2, 0), std::make_pair(2, 1),
                               std::make_pair(1, 1), std::make_pair(0, 1)})
      model.AddVertex(corner.first, corner.second);
    for (int e = 0; e < 6; ++e) model.AddEdge(e, (e + 1) % 6);
    const int shared = model.AddEdge(1, 4);
    model.AddFace({{{0, 1}, {shared, 1}, {4, 1}, {5, 1}}});
    model.AddFace({{{1, 1}, {2, 1}, {3, 1}, {shared, -1}}});
    model.sheetInVolume = body;
    model.Build();
    EXPECT_TRUE(model.built);
  }
  KelMMMEngine& Engine() override { return *model.engine; }
  KelMMMObject* Top() override {
    return throughBody ? static_cast<KelMMMObject*>(model.body.get()) : static_cast<KelMMMObject*>(model.shell.get());
  }
  std::vector<KelMMMFace*> Faces() override {
    return KelFacesOf(model.faces);
  }
};

// The unit cube [0, 1]^3, one plane per face and one p-line per edge and face.
struct Cube : Model {
  KelCubeModel cube;
  KelCubeGeometry geometry;
  explicit Cube(KelGeoFactory* factory) : cube(factory), geometry(cube, factory) {
    EXPECT_TRUE(cube.built);
    EXPECT_TRUE(geometry.linked);
  }
  KelMMMEngine& Engine() override { return *cube.engine; }
  KelMMMObject* Top() override { return cube.body.get(); }
  std::vector<KelMMMFace*> Faces() override {
    return KelFacesOf(cube.faces);
  }
};

struct Row {
  const char* name;
  std::unique_ptr<Model> (*make)(KelGeoFactory*);
  Expected expected;
};

const Row Rows[] = {
    {"SquareSheet", [](KelGeoFactory* f) -> std::unique_ptr<Model> { return std::make_unique<SquareSheet>(f); },
     {1, 4, 4, false, 1.0}},
    {"TwoSquareSheetInAVolume",
     [](KelGeoFactory* f) -> std::unique_ptr<Model> { return std::make_unique<TwoSquareSheet>(f, true); },
     {2, 7, 6, false, 2.0, {"InvalidDomainERR_410"}}},
    {"TwoSquareSheetAsAShell",
     [](KelGeoFactory* f) -> std::unique_ptr<Model> { return std::make_unique<TwoSquareSheet>(f, false); },
     {2, 7, 6, false, 2.0}},
    {"UnitCube", [](KelGeoFactory* f) -> std::unique_ptr<Model> { return std::make_unique<Cube>(f); },
     {6, 12, 8, true, 1.0}},
};

class KelM2TuvWholeTransfer : public ::testing::TestWithParam<Row> {};

TEST_P(KelM2TuvWholeTransfer, GivesOneValidBodyOfTheModelsCountsAndMeasure) {
  const Row& row = GetParam();
  auto factory = KelRef<KelGeoFactory>::Adopt(new KelGeoFactory(1.0e-3));
  std::unique_ptr<Model> model = row.make(factory.Get());
  const KelMMMTransferAccount account(model->Engine(), model->Top(), model->Faces());
  ASSERT_TRUE(account.answered);
  EXPECT_EQ(account.keys, row.expected.reported);
  EXPECT_TRUE(account.warned.empty());
  KelBody* body = account.body;
  ASSERT_NE(body, nullptr);

  std::unique_ptr<KelTopExport> exported;
  KelError* error = GevTkCompatCtx([&] { exported = std::make_unique<KelTopExport>(body); });
  ASSERT_EQ(error, nullptr) << error->GetMsgId();
  EXPECT_TRUE(exported->IsValid()) << exported->GetFaults();
  EXPECT_EQ(exported->GetNbSolids(), row.expected.solid ? 1 : 0);
  EXPECT_EQ(exported->GetNbFaces(), row.expected.faces);
  EXPECT_EQ(exported->GetNbEdges(), row.expected.edges);
  EXPECT_EQ(exported->GetNbVertices(), row.expected.vertices);
  EXPECT_NEAR(row.expected.solid ? exported->GetVolume() : exported->GetArea(), row.expected.measure, 1e-6);

  for (KelMMMFace* face : model->Faces()) {
    KelListPtrKelCell cells;
    ASSERT_TRUE(face->GetResultingCells(cells));
    bool inBody = false;
    for (int i = 1; i <= cells.Size(); ++i) inBody = inBody || body->HasCell(cells[i]);
    std::uint64_t key = 0;
    face->GetId(key);
    EXPECT_TRUE(inBody) << key;
  }
  model->Engine().LeastTransferDone();
}

// The cube with its top face forced to fail: the top face is reported with its error, the five
// others make the body, an open shell of area 5 valid on its export, and each is in it.
TEST(KelM2TuvWholeTransfer, ACubeWithItsTopFaceForcedToFailKeepsTheFiveOthers) {
  // Named, not by its position in the shell: a position names the face in it at each level,
  // and the faces that move up into it fail in turn.
  static const std::string top = "MFA(k" + std::to_string(KelCubeModel::FaceKey(1)) + ")";
  KelM2TuvVars::KelM2TuvFaceForceKO = top.c_str();
  auto factory = KelRef<KelGeoFactory>::Adopt(new KelGeoFactory(1.0e-3));
  Cube model(factory.Get());
  const KelMMMTransferAccount account(model.Engine(), model.Top(), model.Faces());
  ASSERT_TRUE(account.answered);
  ASSERT_EQ(account.unsuccessful.size(), 1u);
  EXPECT_EQ(account.unsuccessful[0], model.cube.faces[1].get());
  EXPECT_EQ(account.keys, std::vector<std::string>{"InvalidInputFaceERR_416"});
  EXPECT_TRUE(account.warned.empty());
  KelBody* body = account.body;
  ASSERT_NE(body, nullptr);

  std::unique_ptr<KelTopExport> exported;
  KelError* error = GevTkCompatCtx([&] { exported = std::make_unique<KelTopExport>(body); });
  ASSERT_EQ(error, nullptr) << error->GetMsgId();
  EXPECT_TRUE(exported->IsValid()) << exported->GetFaults();
  EXPECT_EQ(exported->GetNbSolids(), 0);
  EXPECT_EQ(exported->GetNbFaces(), 5);
  EXPECT_NEAR(exported->GetArea(), 5.0, 1e-6);
  for (int f = 0; f < KelCubeModel::NbFaces; ++f) {
    if (f == 1) continue;
    KelListPtrKelCell cells;
    ASSERT_TRUE(model.cube.faces[f]->GetResultingCells(cells));
    EXPECT_TRUE(cells.Size() > 0 && body->HasCell(cells[1])) << f;
  }
  model.Engine().LeastTransferDone();
}

// The cube whose M vertex at the origin is given ten times the resolution away from the corner
// where its three edges end: its host vertex stands where the edges end, on their points, and
// the cube comes out valid and whole; the vertex at the opposite corner is where it was given.
TEST(KelM2TuvWholeTransfer, AVertexGivenOffItsEdgesStandsWhereTheyEnd) {
  auto factory = KelRef<KelGeoFactory>::Adopt(new KelGeoFactory(1.0e-3));
  Cube model(factory.Get());
  const double d = 1.0e-2 / std::sqrt(3.0);
  ASSERT_TRUE(model.cube.vertices[0]->SetPoint(KelMathPoint(-d, -d, -d)));
  KelBody* body = nullptr;
  ASSERT_TRUE(model.Engine().MakeTransfer(model.Top(), body));
  ASSERT_NE(body, nullptr);
  for (int v : {0, 6}) {
    SCOPED_TRACE(v);
    KelListPtrKelCell cells;
    ASSERT_TRUE(model.cube.vertices[v]->GetResultingCells(cells));
    ASSERT_EQ(cells.Size(), 1);
    ASSERT_TRUE(cells[1]->IsATypeOf(KelVertex::TypeCode));
    const auto* vertex = static_cast<const KelVertex*>(cells[1]);
    KelMathPoint at;
    ASSERT_TRUE(vertex->GetCoord(at));
    EXPECT_LT(at.DistanceTo(KelCubeModel::Corner(v)), 1.0e-9);
    EXPECT_LE(vertex->GetTolerance(), 1.0e-3);
  }
  std::unique_ptr<KelTopExport> exported;
  KelError* error = GevTkCompatCtx([&] { exported = std::make_unique<KelTopExport>(body); });
  ASSERT_EQ(error, nullptr) << error->GetMsgId();
  EXPECT_TRUE(exported->IsValid()) << exported->GetFaults();
  EXPECT_EQ(exported->GetNbSolids(), 1);
  EXPECT_NEAR(exported->GetVolume(), 1.0, 1e-9);
  model.Engine().LeastTransferDone();
}

// The square in two shells of one body: its level 7 runs for each target shell, makes the host
// face once and adds it to both.
TEST(KelM2TuvWholeTransfer, AFaceInTwoShellsMakesItsHostFaceOnceForBoth) {
  auto factory = KelRef<KelGeoFactory>::Adopt(new KelGeoFactory(1.0e-3));
  SquareSheet sheet(factory.Get());
  KelMMMEngine& engine = sheet.Engine();
  KelMMMShell second(&engine, 50);
  ASSERT_TRUE(second.AddFace(sheet.model.faces[0].get(), 1));
  KelMMMBody both(&engine, 51);
  ASSERT_TRUE(both.AddShell(sheet.model.shell.get()));
  ASSERT_TRUE(both.AddShell(&second));
  const KelMMMTransferAccount account(engine, &both, sheet.Faces());
  ASSERT_TRUE(account.answered);
  EXPECT_TRUE(account.unsuccessful.empty());
  EXPECT_TRUE(account.warned.empty());
  KelBody* body = account.body;
  ASSERT_NE(body, nullptr);

  KelListPtrKelCell cells;
  ASSERT_TRUE(sheet.model.faces[0]->GetResultingCells(cells));
  ASSERT_EQ(cells.Size(), 1);
  ASSERT_EQ(body->GetNbDomains(), 2);
  for (int d = 1; d <= 2; ++d) {
    auto* shell = dynamic_cast<KelShell*>(body->GetDomain(d));
    ASSERT_NE(shell, nullptr) << d;
    EXPECT_EQ(shell->GetNbFaces(), 1) << d;
    EXPECT_NE(shell->GetFaceOrientation(static_cast<KelFace*>(cells[1])), 0) << d;
  }
  std::unique_ptr<KelTopExport> exported;
  KelError* error = GevTkCompatCtx([&] { exported = std::make_unique<KelTopExport>(body); });
  ASSERT_EQ(error, nullptr) << error->GetMsgId();
  EXPECT_TRUE(exported->IsValid()) << exported->GetFaults();
  EXPECT_EQ(exported->GetNbFaces(), 1);
  engine.LeastTransferDone();
}

INSTANTIATE_TEST_SUITE_P(Models, KelM2TuvWholeTransfer, ::testing::ValuesIn(Rows),
                         [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// Thin strips between planar faces, a tenth of the resolution wide unless said, handed through
// their body: a strip narrower than the resolution is merged away, its neighbours sharing its
// merged sides as one host edge, and it is reported by the warning "ThinFaceERR_2003" alone;
// the sheet left is valid on its export, of the counts of its neighbours and of their area
// within the strip's, and every neighbour is in it. A strip wider than the resolution is a
// face the host builds: it stays, and nothing is reported.
struct StripRow {
  const char* name;
  void (*build)(KelPlanarShellModel&);
  int faces, edges, vertices;
  double area, tolerance;
  std::vector<int> thin;  // the faces merged away
};

constexpr double kThin = 1.0e-4;
// Wider than the resolution of 1e-3, narrower than the confusion of 1e-2.
constexpr double kNarrow = 5.0e-3;

const StripRow StripRows[] = {
    // Its arc pole at 2w, so that the strip's area is 2w/3.
    {"TwoEdgeStripBetweenTwoSquares", [](KelPlanarShellModel& m) { KelBuildTwoEdgeStrip(m, kThin); }, 2, 7, 6,
     2.0 - 2.0 * kThin / 3.0, 1e-6, {1}},
    {"TwoEdgeStripRunningAlongItsSide", [](KelPlanarShellModel& m) { KelBuildTwoEdgeStrip(m, kThin, true); }, 2, 7, 6,
     2.0 - 2.0 * kThin / 3.0, 1e-6, {1}},
    // Alone with the square in a two-face shell: the edge they share is made in the square.
    {"TwoEdgeStripOnTheBorderOfASquare", [](KelPlanarShellModel& m) { KelBuildTwoEdgeStrip(m, kThin, false, false); },
     1, 4, 4, 1.0, 1e-6, {1}},
    {"FourEdgeStripBetweenTwoSquares", [](KelPlanarShellModel& m) { KelBuildFourEdgeStrip(m, kThin); }, 2, 7, 6,
     2.0, 2 * kThin, {1}},
    {"FourEdgeStripWithItsSidesRunningAlike", [](KelPlanarShellModel& m) { KelBuildFourEdgeStrip(m, kThin, true); },
     2, 7, 6, 2.0, 2 * kThin, {1}},
    // The merged sides are cut where either side turns: at x = 0.01, 0.5 and 0.99, so that the
    // shared edges are four, with their three inner vertices.
    {"StripWhoseSidesMeetTwoFacesEach", [](KelPlanarShellModel& m) { KelBuildPointedStrip(m, kThin); }, 4, 14, 11, 2.0,
     2 * kThin, {2}},
    // Two strips along one edge, whose union is thin too: both merged away, the faces around
    // them sharing one edge; each face keeps its own arc, so each lacks its strip's 2w/3.
    {"TwoAdjacentStrips", [](KelPlanarShellModel& m) { KelBuildTwoAdjacentStrips(m, kThin); }, 2, 7, 6,
     2.0 - 4.0 * kThin / 3.0, 1e-6, {1, 2}},
    // Two closed edges: whether they run alike is read across from the middle of the first.
    {"ThinCrescentOfTwoClosedEdges", [](KelPlanarShellModel& m) { KelBuildThinCrescent(m, kThin); }, 2, 12, 12,
     16.0 - 2.0 * std::sqrt(2.0) * (1.0 - (1.0 - kThin / 2) * (1.0 - kThin / 2)), 1e-6, {1}},
    {"ThinCrescentOfClosedEdgesRunningOppositeWays", [](KelPlanarShellModel& m) { KelBuildThinCrescent(m, kThin, true); },
     2, 12, 12, 16.0 - 2.0 * std::sqrt(2.0) * (1.0 - (1.0 - kThin / 2) * (1.0 - kThin / 2)), 1e-6, {1}},
    {"TwoEdgeStripWiderThanTheResolution", [](KelPlanarShellModel& m) { KelBuildTwoEdgeStrip(m, kNarrow); }, 3, 8, 6,
     2.0, 1e-6, {}},
};

class KelM2TuvThinStripTransfer : public ::testing::TestWithParam<StripRow> {};

TEST_P(KelM2TuvThinStripTransfer, LeavesAValidSheetOfItsNeighbours) {
  const StripRow& row = GetParam();
  auto factory = KelRef<KelGeoFactory>::Adopt(new KelGeoFactory(1.0e-3));
  KelPlanarShellModel m(factory.Get());
  row.build(m);
  m.Build();
  ASSERT_TRUE(m.built);
  const KelMMMTransferAccount account(*m.engine, m.body.get(), KelFacesOf(m.faces));
  ASSERT_TRUE(account.answered);
  EXPECT_TRUE(account.unsuccessful.empty());
  ASSERT_EQ(account.warned.size(), row.thin.size());
  for (size_t k = 0; k < row.thin.size(); ++k)
    EXPECT_EQ(account.warned[k], m.faces[static_cast<size_t>(row.thin[k])].get());
  EXPECT_EQ(account.warningKeys, std::vector<std::string>(row.thin.size(), "ThinFaceERR_2003"));
  KelBody* body = account.body;
  ASSERT_NE(body, nullptr);

  std::unique_ptr<KelTopExport> exported;
  KelError* error = GevTkCompatCtx([&] { exported = std::make_unique<KelTopExport>(body); });
  ASSERT_EQ(error, nullptr) << error->GetMsgId();
  EXPECT_TRUE(exported->IsValid()) << exported->GetFaults();
  EXPECT_EQ(exported->GetNbSolids(), 0);
  EXPECT_EQ(exported->GetNbFaces(), row.faces);
  EXPECT_EQ(exported->GetNbEdges(), row.edges);
  EXPECT_EQ(exported->GetNbVertices(), row.vertices);
  EXPECT_NEAR(exported->GetArea(), row.area, row.tolerance);
  for (size_t f = 0; f < m.faces.size(); ++f) {
    if (std::find(row.thin.begin(), row.thin.end(), static_cast<int>(f)) != row.thin.end()) continue;
    KelListPtrKelCell cells;
    ASSERT_TRUE(m.faces[f]->GetResultingCells(cells));
    EXPECT_TRUE(cells.Size() > 0 && body->HasCell(cells[1])) << f;
  }
  m.engine->LeastTransferDone();
}

// With "KelM2TuvForceThinFaceKO" the strip merged away is the unsuccessful face
// "ThinFaceERR_414" instead of a warning; its neighbours make the same valid sheet.
TEST(KelM2TuvThinStripTransferForcedKO, ReportsTheStripUnsuccessfulAndKeepsItsNeighbours) {
  KelM2TuvVars::KelM2TuvForceThinFaceKO = 1;
  auto factory = KelRef<KelGeoFactory>::Adopt(new KelGeoFactory(1.0e-3));
  KelPlanarShellModel m(factory.Get());
  KelBuildFourEdgeStrip(m, kThin);
  m.Build();
  ASSERT_TRUE(m.built);
  const KelMMMTransferAccount account(*m.engine, m.body.get(), KelFacesOf(m.faces));
  ASSERT_TRUE(account.answered);
  ASSERT_EQ(account.unsuccessful.size(), 1u);
  EXPECT_EQ(account.unsuccessful[0], m.faces[1].get());
  EXPECT_EQ(account.keys, std::vector<std::string>{"ThinFaceERR_414"});
  EXPECT_TRUE(account.warned.empty());
  KelBody* body = account.body;
  ASSERT_NE(body, nullptr);
  std::unique_ptr<KelTopExport> exported;
  KelError* error = GevTkCompatCtx([&] { exported = std::make_unique<KelTopExport>(body); });
  ASSERT_EQ(error, nullptr) << error->GetMsgId();
  EXPECT_TRUE(exported->IsValid()) << exported->GetFaults();
  EXPECT_EQ(exported->GetNbFaces(), 2);
  EXPECT_EQ(exported->GetNbEdges(), 7);
  m.engine->LeastTransferDone();
}

INSTANTIATE_TEST_SUITE_P(Strips, KelM2TuvThinStripTransfer, ::testing::ValuesIn(StripRows),
                         [](const ::testing::TestParamInfo<StripRow>& info) { return std::string(info.param.name); });

}  // namespace
