// Models transferred whole through the M-model library, as a translator hands them over: one
// valid body whose export has the counts of the model and its measure in closed form, nothing
// reported, and every M face the father of cells of the body.
#include <gtest/gtest.h>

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
#include "KelGeoFactory.h"
#include "KelListPtrs.h"
#include "KelMathPoint.h"
#include "KelM2TuvVars.h"
#include "KelMMMEngine.h"
#include "KelMMMFace.h"
#include "KelMMMBody.h"
#include "KelMMMObjects.h"
#include "KelMMMShell.h"
#include "KelPlanarShellModel.h"
#include "KelRef.h"
#include "KelShell.h"
#include "KelTopExport.h"
#include "KelVertex.h"

namespace {

// What a model is expected to become.
struct Expected {
  int faces, edges, vertices;
  bool solid;  // measured by its volume, else by its area
  double measure;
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
    std::vector<KelMMMFace*> faces;
    for (auto& face : model.faces) faces.push_back(face.get());
    return faces;
  }
};

// Two unit squares of the plane z = 0 sharing the edge x = 1: [0, 1] x [0, 1] and [1, 2] x [0, 1],
// both run counter-clockwise, so that the shared edge is used once each way. A translator may
// hand such a sheet as a loose shell or inside a lump and a volume (as the model builds it):
// either way it is a sheet of area 2.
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
    model.Build();
    EXPECT_TRUE(model.built);
  }
  KelMMMEngine& Engine() override { return *model.engine; }
  KelMMMObject* Top() override {
    return throughBody ? static_cast<KelMMMObject*>(model.body.get()) : static_cast<KelMMMObject*>(model.shell.get());
  }
  std::vector<KelMMMFace*> Faces() override {
    std::vector<KelMMMFace*> faces;
    for (auto& face : model.faces) faces.push_back(face.get());
    return faces;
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
    std::vector<KelMMMFace*> faces;
    for (auto& face : cube.faces) faces.push_back(face.get());
    return faces;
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
     {2, 7, 6, false, 2.0}},
    {"TwoSquareSheetAsAShell",
     [](KelGeoFactory* f) -> std::unique_ptr<Model> { return std::make_unique<TwoSquareSheet>(f, false); },
     {2, 7, 6, false, 2.0}},
    {"UnitCube", [](KelGeoFactory* f) -> std::unique_ptr<Model> { return std::make_unique<Cube>(f); },
     {6, 12, 8, true, 1.0}},
};

// The keys of the errors handed over, whose references the caller owns and releases here.
std::string Keys(KelListPtrKelError& errors) {
  std::string text;
  for (int i = 1; i <= errors.Size(); ++i) {
    if (!errors[i]) continue;
    text += std::string(errors[i]->GetMsgId()) + " ";
    errors[i]->Release();
  }
  return text;
}

class KelM2TuvWholeTransfer : public ::testing::TestWithParam<Row> {};

TEST_P(KelM2TuvWholeTransfer, GivesOneValidBodyOfTheModelsCountsAndMeasure) {
  const Row& row = GetParam();
  auto factory = KelRef<KelGeoFactory>::Adopt(new KelGeoFactory(1.0e-3));
  std::unique_ptr<Model> model = row.make(factory.Get());
  KelBody* body = nullptr;
  ASSERT_TRUE(model->Engine().MakeTransfer(model->Top(), body));

  KelMMMObjects failed, warned;
  KelListPtrKelError errors, warnings;
  KelListPtrKelGeometry geometries;
  int count = 0;
  model->Engine().GetUnsuccessfullObjects(failed, errors, geometries, count);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(Keys(errors), "");
  model->Engine().GetWarnings(warned, warnings, count);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(Keys(warnings), "");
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
  KelBody* body = nullptr;
  ASSERT_TRUE(model.Engine().MakeTransfer(model.Top(), body));

  KelMMMObjects failed, warned;
  KelListPtrKelError errors, warnings;
  KelListPtrKelGeometry geometries;
  int count = 0;
  model.Engine().GetUnsuccessfullObjects(failed, errors, geometries, count);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(failed[1], model.cube.faces[1].get());
  EXPECT_EQ(Keys(errors), "InvalidInputFaceERR_416 ");
  model.Engine().GetWarnings(warned, warnings, count);
  EXPECT_EQ(Keys(warnings), "");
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
  KelBody* body = nullptr;
  ASSERT_TRUE(engine.MakeTransfer(&both, body));

  KelMMMObjects failed, warned;
  KelListPtrKelError errors, warnings;
  KelListPtrKelGeometry geometries;
  int count = 0;
  engine.GetUnsuccessfullObjects(failed, errors, geometries, count);
  EXPECT_EQ(Keys(errors), "");
  engine.GetWarnings(warned, warnings, count);
  EXPECT_EQ(Keys(warnings), "");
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

// A strip a tenth of the resolution high between two unit squares: the straight edge from
// (0, 0) to (1, 0) below it and the degree-2 arc back over it (pole (0.5, 2w), so the strip's
// area is 2w/3). Handed through its body, the strip is merged away and its two neighbours share
// one host edge: a sheet of two faces valid on its export, of area 2 less the strip's, and
// both neighbours in it.
TEST(KelM2TuvWholeTransfer, AThinStripBetweenTwoSquaresLeavesAValidSheetOfTheTwo) {
  constexpr double w = 1.0e-4;
  auto factory = KelRef<KelGeoFactory>::Adopt(new KelGeoFactory(1.0e-3));
  KelPlanarShellModel m(factory.Get());
  const int p0 = m.AddVertex(0, 0), p1 = m.AddVertex(1, 0), b1 = m.AddVertex(1, -1), b0 = m.AddVertex(0, -1);
  const int a1 = m.AddVertex(1, 1), a0 = m.AddVertex(0, 1);
  const int s = m.AddEdge(p0, p1);
  const int arc = m.AddArc(p1, p0, {0.5, 2 * w});
  const int br = m.AddEdge(b1, p1), bb = m.AddEdge(b0, b1), bl = m.AddEdge(p0, b0);
  const int ar = m.AddEdge(p1, a1), at = m.AddEdge(a1, a0), al = m.AddEdge(a0, p0);
  m.AddFace({{{s, -1}, {bl, 1}, {bb, 1}, {br, 1}}});
  m.AddFace({{{s, 1}, {arc, 1}}});
  m.AddFace({{{arc, -1}, {ar, 1}, {at, 1}, {al, 1}}});
  m.Build();
  ASSERT_TRUE(m.built);
  KelBody* body = nullptr;
  ASSERT_TRUE(m.engine->MakeTransfer(m.body.get(), body));
  KelMMMObjects failed;
  KelListPtrKelError errors;
  KelListPtrKelGeometry geometries;
  int count = 0;
  m.engine->GetUnsuccessfullObjects(failed, errors, geometries, count);
  Keys(errors);
  ASSERT_NE(body, nullptr);

  std::unique_ptr<KelTopExport> exported;
  KelError* error = GevTkCompatCtx([&] { exported = std::make_unique<KelTopExport>(body); });
  ASSERT_EQ(error, nullptr) << error->GetMsgId();
  EXPECT_TRUE(exported->IsValid()) << exported->GetFaults();
  EXPECT_EQ(exported->GetNbSolids(), 0);
  EXPECT_EQ(exported->GetNbFaces(), 2);
  EXPECT_EQ(exported->GetNbEdges(), 7);
  EXPECT_NEAR(exported->GetArea(), 2.0 - 2.0 * w / 3.0, 1e-6);
  for (int f : {0, 2}) {
    KelListPtrKelCell cells;
    ASSERT_TRUE(m.faces[static_cast<size_t>(f)]->GetResultingCells(cells));
    EXPECT_TRUE(cells.Size() > 0 && body->HasCell(cells[1])) << f;
  }
  m.engine->LeastTransferDone();
}

}  // namespace
