#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "KelBasicCurve.h"
#include "KelBody.h"
#include "KelDomain.h"
#include "KelError.h"
#include "KelFace.h"
#include "KelGeoOpFaultInjection.h"
#include "KelGeoFactory.h"
#include "KelM2TuvTraceCapture.h"
#include "KelM2TuvVars.h"
#include "KelMMMEngine.h"
#include "KelMMMError.h"
#include "KelMMMObjects.h"
#include "KelMMMSurface.h"
#include "KelNurbsGridFixture.h"
#include "KelShell.h"
#include "KelSurLimits.h"
#include "KelSurface.h"
#include "KelTopExport.h"

namespace {

// An M surface whose conversion fails.
struct FailingMSurface : KelMMMSurface {
  explicit FailingMSurface(KelMMMEngine* engine) : KelMMMSurface(engine, 31) {}
  void MakeC2(KelListPtrKelSurface&, int&, int&, short&) override {
    throw new KelMMMError(KelMMMError::NoImplementation, "cannot convert");
  }
};

// A lone M surface made through the M-model library as a translator makes it, and what its
// transfer gave.
struct LoneSurface {
  KelGeoFactory* factory = new KelGeoFactory();
  std::unique_ptr<KelMMMEngine> engine{new KelMMMEngine(factory, 1e-3, 1e-2)};
  std::unique_ptr<KelMMMSurface> msurface;
  KelBody* body = nullptr;
  KelMMMObjects failed;
  KelListPtrKelError errors;

  ~LoneSurface() {
    for (int i = 1; i <= errors.Size(); ++i)
      if (errors[i]) errors[i]->Flush();
    msurface.reset();
    engine.reset();
    factory->Release();
  }
  void Transfer() {
    ASSERT_TRUE(engine->MakeTransfer(msurface.get(), body));
    KelListPtrKelGeometry geometries;
    int count = 0;
    engine->GetUnsuccessfullObjects(failed, errors, geometries, count);
  }
  // The body's shells; with one, it is also given.
  int Shells(KelShell** only = nullptr) const {
    int shells = 0;
    for (int i = 1; body && i <= body->GetNbDomains(); ++i)
      if (auto* shell = dynamic_cast<KelShell*>(body->GetDomain(i))) {
        ++shells;
        if (only) *only = shell;
      }
    return shells;
  }
};

}  // namespace

// A single piece, closed or not when its type knows its seams and poles, and any piece when
// the switch asks for it, is the skin operator's one face; the export passes the validity
// check, with a degenerated edge of its own at each pole our face passes through a vertex
// alone. Asked for, the confused vertices of the lone face are searched (the plane's corners
// are not).
TEST(KelM2TuvSurfShell, ASinglePieceIsTheSkinOperatorsFace) {
  enum Kind { Plane, Cylinder, Sphere, Cone };
  const KelSurLimits square(0, 2, 0, 3), band(0, 2 * M_PI, 0, 1);
  const double r = 2.0, h = 3.0, slant = std::hypot(r, h);
  const KelSurLimits whole(0, 2 * M_PI, -M_PI / 2, M_PI / 2), lateral(0, 2 * M_PI, 0, slant);
  const struct {
    const char* name;
    int oneSurf;
    Kind kind;
    bool declaredClosed;
    int edges, vertices;
    double area;
    int confusedVertices = 0;
    int poles = 0;  // degenerated edges the export adds
  } cases[] = {
      {"plane", 1, Plane, false, 4, 4, 6.0},
      {"plane, switch 0", 0, Plane, false, 4, 4, 6.0},
      {"plane, confused vertices searched", 1, Plane, false, 4, 4, 6.0, 1},
      {"cylinder band closed in U", 1, Cylinder, true, 3, 2, 2 * M_PI},
      {"cylinder band closed in U, switch 0", 0, Cylinder, true, 3, 2, 2 * M_PI},
      {"cylinder band closed in U, confused vertices searched", 1, Cylinder, true, 3, 2, 2 * M_PI, 1},
      {"whole sphere: a seam used twice and two poles", 1, Sphere, true, 3, 2, 4 * M_PI * r * r, 0, 2},
      {"cone with its apex", 1, Cone, true, 3, 2, M_PI * r * slant, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    KelM2TuvVars::KelM2TuvSurfShellOneSurf = c.oneSurf;
    KelM2TuvVars::KelM2TuvSSConfusedVertices = c.confusedVertices;
    LoneSurface model;
    KelGeoFactory* f = model.factory;
    KelSurface* surface = c.kind == Plane      ? f->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, &square)
                          : c.kind == Cylinder ? f->CreateCylinder({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1.0, &band)
                          : c.kind == Sphere   ? f->CreateSphere({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, r, &whole)
                                               : f->CreateCone({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 0.0, std::atan2(r, h), &lateral);
    model.msurface = std::make_unique<KelMMMSurface>(model.engine.get(), 30);
    model.msurface->SetSurface(surface);
    if (c.declaredClosed) {
      ASSERT_TRUE(model.msurface->SetClosureOnU());
    }
    model.Transfer();
    EXPECT_EQ(model.failed.Size(), 0);
    ASSERT_NE(model.body, nullptr);
    KelShell* shell = nullptr;
    ASSERT_EQ(model.Shells(&shell), 1);
    EXPECT_EQ(shell->GetNbFaces(), 1);
    KelListPtrKelCell edges;
    model.body->GetCells(1, edges);
    KelTopExport exported(model.body);
    EXPECT_TRUE(exported.IsValid()) << exported.GetFaults();
    EXPECT_EQ(exported.GetNbFaces(), 1);
    EXPECT_EQ(exported.GetNbEdges(), c.edges);
    EXPECT_EQ(edges.Size(), c.edges - c.poles);
    EXPECT_EQ(exported.GetNbVertices(), c.vertices);
    EXPECT_NEAR(exported.GetArea(), c.area, 1e-6);
  }
}

// A grid gets one face per piece, sharing its edges and vertices with the neighbours and
// across a closure; a single piece of no elementary type closed on itself is split in two.
// A side shrunk to a point (the pole of a hemisphere of revolution) gets no edge: the pole
// nodes share one vertex, each face passes it through that vertex alone, and the export
// draws a degenerated edge there for each face.
TEST(KelM2TuvSurfShell, AGridGetsOneFacePerPieceWithSharedCells) {
  // Three flat strips closing a triangular prism around the axis z, u along the axis.
  const KelNurbsGrid::Map prism = [](double u, double v) {
    const double a = 2 * M_PI * v / 3;
    return KelMathPoint(std::cos(a), std::sin(a), u);
  };
  enum Profile { None, Segment, QuarterCircle };
  const double r = 2.0;
  const struct {
    const char* name;
    Profile revolution;
    KelNurbsGrid::Map map;
    bool closedU, closedV;
    int faces, edges, vertices;
    double area;
    int poles = 0;  // degenerated edges the export adds
  } cases[] = {
      {"flat 2 x 3 grid", None, KelNurbsGrid::Flat, false, false, 6, 17, 12, 6.0},
      {"2 x 3 prism closed in V", None, prism, false, true, 6, 15, 9, 6 * std::sqrt(3.0)},
      {"band of revolution closed in U", Segment, nullptr, true, false, 2, 6, 4, 2 * M_PI},
      {"hemisphere of revolution closed in U, pole at its top", QuarterCircle, nullptr, true, false, 2, 6, 3,
       2 * M_PI * r * r, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LoneSurface model;
    model.msurface = std::make_unique<KelMMMSurface>(model.engine.get(), 30);
    if (c.revolution != None) {
      // The quarter runs from the equator up to the pole on the axis.
      KelBasicCurve* profile = c.revolution == Segment
                                   ? model.factory->CreateLine({1, 0, 0}, {1, 0, 1})
                                   : model.factory->CreateCircle({0, 0, 0}, {0, -1, 0}, {1, 0, 0}, r, 0, M_PI / 2);
      const KelSurLimits turn(0, 2 * M_PI, 0, c.revolution == Segment ? 1 : M_PI / 2);
      model.msurface->SetSurface(model.factory->CreateRevolutionSurface(profile, {0, 0, 0}, {0, 0, 1}, &turn));
    } else {
      KelNurbsGrid grid(model.factory, 2, 3, c.map);
      model.msurface->SetSurfaces(grid.pieces, 2, 3);
    }
    if (c.closedU) {
      ASSERT_TRUE(model.msurface->SetClosureOnU());
    }
    if (c.closedV) {
      ASSERT_TRUE(model.msurface->SetClosureOnV());
    }
    model.Transfer();
    EXPECT_EQ(model.failed.Size(), 0);
    ASSERT_NE(model.body, nullptr);
    KelShell* shell = nullptr;
    ASSERT_EQ(model.Shells(&shell), 1);
    EXPECT_EQ(shell->GetNbFaces(), c.faces);
    KelListPtrKelCell edges, vertices;
    model.body->GetCells(1, edges);
    model.body->GetCells(0, vertices);
    EXPECT_EQ(edges.Size(), c.edges - c.poles);
    EXPECT_EQ(vertices.Size(), c.vertices);
    KelTopExport exported(model.body);
    EXPECT_TRUE(exported.IsValid()) << exported.GetFaults();
    EXPECT_EQ(exported.GetNbFaces(), c.faces);
    EXPECT_EQ(exported.GetNbEdges(), c.edges);
    EXPECT_EQ(exported.GetNbVertices(), c.vertices);
    EXPECT_NEAR(exported.GetArea(), c.area, 1e-6);
  }
}

// The M error makes the surface unsuccessful; it is listed once, with that first error, and
// the transfer gives no shell.
TEST(KelM2TuvSurfShell, ASurfaceThatCannotBeConvertedIsReportedOnce) {
  LoneSurface model;
  model.msurface = std::make_unique<FailingMSurface>(model.engine.get());
  model.Transfer();
  ASSERT_EQ(model.failed.Size(), 1);
  EXPECT_EQ(model.failed[1], model.msurface.get());
  ASSERT_EQ(model.errors.Size(), 1);
  ASSERT_NE(model.errors[1], nullptr);
  EXPECT_STREQ(model.errors[1]->GetMsgId(), "NoImplementation");
  EXPECT_EQ(model.body, nullptr);
}

// A skin operator that fails leaves no shell or face behind in the factory; the
// surface is reported with the operator's error.
TEST(KelM2TuvSurfShell, AFailingSkinOperatorLeavesNothingAndReportsTheSurface) {
  KelM2TuvTraceCapture capture;
  LoneSurface model;
  const KelSurLimits square(0, 2, 0, 3);
  model.msurface = std::make_unique<KelMMMSurface>(model.engine.get(), 30);
  model.msurface->SetSurface(model.factory->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, &square));
  KelGeoOpInjectFault("KelTopSkinOperator", KelGeoOpFault::ThrowOnRun);
  model.Transfer();
  KelGeoOpClearFaults();
  ASSERT_EQ(model.failed.Size(), 1);
  EXPECT_EQ(model.failed[1], model.msurface.get());
  ASSERT_NE(model.errors[1], nullptr);
  EXPECT_EQ(model.errors[1]->GetId(), KelGeoOpInjectedFaultId);
  EXPECT_EQ(model.body, nullptr);
  for (int i = 0; i < model.factory->GetObjectCount(); ++i) {
    const KelGeometry* object = model.factory->GetObject(i);
    EXPECT_FALSE(object->IsATypeOf(KelShell::TypeCode) || object->IsATypeOf(KelFace::TypeCode)) << i;
  }
  EXPECT_NE(capture.err.find("KelM2TuvSurfShell::ManageOneSurface bug KelSkinOperator\n"), std::string::npos)
      << capture.err;
}
