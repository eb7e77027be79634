#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>
#include <string>

#include "GevTkCompatCtx.h"
#include "KelBody.h"
#include "KelBrepShapes.h"
#include "KelDomain.h"
#include "KelEdge.h"
#include "KelEdgeCurve.h"
#include "KelFace.h"
#include "KelGeoFactory.h"
#include "KelLoop.h"
#include "KelLump.h"
#include "KelShell.h"
#include "KelSurface.h"
#include "KelTopCubeFixture.h"
#include "KelTopError.h"
#include "KelTopExport.h"
#include "KelTopImport.h"
#include "KelVertex.h"
#include "KelVolume.h"

namespace {

double Relative(double value, double expected) {
  return std::fabs(value - expected) / std::max(1.0, std::fabs(expected));
}

// Every analytic shape of the kernel comes back valid through our topology, with its counts
// and its measures.
TEST(KelTopImport, KernelShapesComeBackValidWithTheirCountsAndMeasures) {
  for (const KelBrepShape& shape : kKelBrepShapes) {
    SCOPED_TRACE(shape.name);
    KelGeoFactory* factory = new KelGeoFactory(1e-3);
    std::istringstream brep(shape.brep);
    KelError* error = GevTkCompatCtx([&] {
      KelTopImport imported(factory, brep);
      KelBody* body = imported.GetBody();
      ASSERT_NE(body, nullptr);
      EXPECT_EQ(body->GetContainer(), factory);
      EXPECT_EQ(body->Check(), 0);
      KelTopExport exported(body);
      EXPECT_TRUE(exported.IsValid()) << exported.GetFaults();
      EXPECT_EQ(exported.GetNbFaces(), shape.faces);
      EXPECT_EQ(exported.GetNbEdges(), shape.edges);
      EXPECT_EQ(exported.GetNbVertices(), shape.vertices);
      if (shape.volume > 0) {
        EXPECT_LT(Relative(exported.GetVolume(), shape.volume), 1e-9);
      }
      EXPECT_LT(Relative(exported.GetArea(), shape.area), 1e-9);
    });
    if (error) {
      ADD_FAILURE() << error->GetText();
      error->Flush();
    }
    factory->Release();
  }
}

// The cells of two bodies, matched one to one as they are met: every use has the same
// orientation, every face the same orientation on its surface, every vertex the same place.
class SameBodies {
 public:
  void Compare(const KelBody* a, const KelBody* b) {
    ASSERT_EQ(a->GetNbDomains(), b->GetNbDomains());
    for (int i = 1; i <= a->GetNbDomains(); ++i) Domain(a->GetDomain(i), b->GetDomain(i));
  }

 private:
  void Domain(const KelDomain* a, const KelDomain* b) {
    ASSERT_EQ(a->GetTypeId(), b->GetTypeId());
    EXPECT_EQ(a->GetLocation(), b->GetLocation());
    ASSERT_EQ(a->GetNbCells(), b->GetNbCells());
    for (int i = 1; i <= a->GetNbCells(); ++i) {
      EXPECT_EQ(a->GetOrientation(i), b->GetOrientation(i));
      Cell(a->GetCell(i), b->GetCell(i));
    }
  }
  void Cell(const KelCell* a, const KelCell* b) {
    auto [it, added] = _matched.emplace(a, b);
    if (!added) {
      EXPECT_EQ(it->second, b) << "a shared cell became two";
      return;
    }
    ASSERT_EQ(a->GetTypeId(), b->GetTypeId());
    if (a->GetDimension() == 2) {
      const auto* fa = static_cast<const KelFace*>(a);
      const auto* fb = static_cast<const KelFace*>(b);
      EXPECT_EQ(fa->GetSurfaceOrientation(), fb->GetSurfaceOrientation());
      KelMathPoint pa, pb;
      fa->GetSurface()->Eval(KelSurParam(0.25, 0.5), &pa);
      fb->GetSurface()->Eval(KelSurParam(0.25, 0.5), &pb);
      EXPECT_LT(pa.DistanceTo(pb), 1e-12);
    }
    if (a->GetDimension() == 1) {
      const auto* ea = static_cast<const KelEdge*>(a);
      const auto* eb = static_cast<const KelEdge*>(b);
      for (int side : {KelEdge::StartSide, KelEdge::EndSide}) {
        KelMathPoint pa, pb;
        ASSERT_TRUE(ea->GetVertex(side)->GetCoord(pa));
        ASSERT_TRUE(eb->GetVertex(side)->GetCoord(pb));
        EXPECT_LT(pa.DistanceTo(pb), 1e-12);
        Cell(ea->GetVertex(side), eb->GetVertex(side));
      }
    }
    for (int i = 1; i <= a->GetNbDomains() && i <= b->GetNbDomains(); ++i) Domain(a->GetDomain(i), b->GetDomain(i));
    EXPECT_EQ(a->GetNbDomains(), b->GetNbDomains());
  }
  std::map<const KelCell*, const KelCell*> _matched;
};

// What our export makes comes back as it was: the host cube, and the cube with its shell
// turned over, whose faces are -1 in the shell.
TEST(KelTopImport, ExportedBodyComesBackWithTheSameCellsSensesAndGeometry) {
  for (bool inverted : {false, true}) {
    SCOPED_TRACE(inverted ? "inverted" : "cube");
    KelTopCube cube;
    if (inverted) cube.shell->Invert();
    KelTopExport exported(cube.body);
    KelTopImport imported(cube.factory, exported);
    SameBodies().Compare(cube.body, imported.GetBody());
    EXPECT_EQ(imported.GetBody()->GetDomain(1)->GetTypeId(), static_cast<unsigned int>(KelLump::TypeCode));
    KelTopExport again(imported.GetBody());
    EXPECT_NEAR(again.GetVolume(), inverted ? -1.0 : 1.0, 1e-9);
  }
}

TEST(KelTopImport, RefusedShapeLeavesNothingInTheFactory) {
  struct Case {
    const char* name;
    std::string brep;
    int id;
  };
  // The box's first face use made internal, which a loop cannot hold; and a text that is no model.
  std::string internal = kKelBrepShapes[0].brep;
  const size_t wire = internal.find("\nWi\n");
  ASSERT_NE(wire, std::string::npos);
  const size_t use = internal.find_first_of("+-", internal.find("\n", internal.find("\n", wire + 4) + 1) + 1);
  internal[use] = 'i';
  const Case cases[] = {{"InternalEdge", internal, KelTopError::InvalidBodyId},
                        {"NotAModel", "no model here", KelTopError::FileId}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A factory that holds a body already, which stays as it was.
    KelTopCube cube;
    const int objects = cube.factory->GetObjectCount();
    std::istringstream brep(c.brep);
    KelError* error = GevTkCompatCtx([&] { KelTopImport imported(cube.factory, brep); });
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->GetId(), c.id) << error->GetText();
    error->Flush();
    EXPECT_EQ(cube.factory->GetObjectCount(), objects);
    EXPECT_EQ(cube.body->Check(), 0);
  }
}

}  // namespace
