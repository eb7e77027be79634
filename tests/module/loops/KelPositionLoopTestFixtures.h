#pragma once
// Multi-surfaces and p-line loops of the loop position operator's tests, built in a host
// factory: a plane patch of parameter the length, a 2 x 2 grid of plane patches, a cylinder
// split into columns periodic in U, a sphere closed in U with its poles degenerated.
#include <cmath>
#include <memory>
#include <vector>

#include "KelGeoFactory.h"
#include "KelListValPCurveDataElement.h"
#include "KelMultiSurface.h"
#include "KelPLine.h"
#include "KelPositionLoop.h"
#include "KelSurface.h"

constexpr double KelTestPi = 3.14159265358979323846;

// One side of a loop: a p-line on a surface of the grid, from a to b.
struct KelTestSide {
  KelSurface* surface;
  KelSurParam a, b;
};

class KelPositionLoopBench {
 public:
  KelPositionLoopBench() : factory(new KelGeoFactory()) {}
  ~KelPositionLoopBench() {
    op.reset();
    grid.reset();
    factory->Release();
  }
  KelPositionLoopBench(const KelPositionLoopBench&) = delete;
  KelPositionLoopBench& operator=(const KelPositionLoopBench&) = delete;

  KelSurface* Plane(double lowU, double highU, double lowV, double highV) {
    const KelSurLimits limits(lowU, highU, lowV, highV);
    return factory->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, &limits);
  }
  // One plane patch [0, sizeU] x [0, sizeV].
  void MakePlane(double sizeU = 10, double sizeV = 10) {
    grid = std::make_unique<KelMultiSurface>(1, 1);
    grid->SetSurface(0, 0, Plane(0, sizeU, 0, sizeV), KelSurLimits(0, sizeU, 0, sizeV));
  }
  // Four plane patches of 5 x 5 covering [0, 10]^2, cell (iu, iv) at [5 iu, 5 iu + 5] x [5 iv, 5 iv + 5].
  void MakeGrid() {
    grid = std::make_unique<KelMultiSurface>(2, 2);
    for (int iu = 0; iu < 2; ++iu)
      for (int iv = 0; iv < 2; ++iv)
        grid->SetSurface(iu, iv, Plane(5 * iu, 5 * iu + 5, 5 * iv, 5 * iv + 5),
                         KelSurLimits(5 * iu, 5 * iu + 5, 5 * iv, 5 * iv + 5));
  }
  // A cylinder of the radius about Z, V in [0, 1], in nU columns of equal angle, periodic in U.
  void MakeCylinder(int nU, double radius = 1) {
    KelSurface* cylinder = nullptr;
    grid = std::make_unique<KelMultiSurface>(nU, 1);
    for (int iu = 0; iu < nU; ++iu) {
      const KelSurLimits limits(2 * KelTestPi * iu / nU, 2 * KelTestPi * (iu + 1) / nU, 0, 1);
      cylinder = factory->CreateCylinder({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, radius, &limits);
      grid->SetSurface(iu, 0, cylinder, limits);
    }
    grid->SetClosure(true, false);
  }
  // A sphere of radius 1, U the longitude over the whole turn, V the latitude: closed in U,
  // sides 0 and 2 (the poles) degenerated.
  void MakeSphere() {
    const KelSurLimits limits(0, 2 * KelTestPi, -KelTestPi / 2, KelTestPi / 2);
    grid = std::make_unique<KelMultiSurface>(1, 1);
    grid->SetSurface(0, 0, factory->CreateSphere({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1, &limits), limits);
    grid->SetClosure(true, false);
    degeneracy = 0x8 | 0x2;
  }
  KelSurface* Cell(int iu, int iv = 0) const { return grid->GetSurface(iu, iv); }

  // A loop of sides.
  void AddLoop(const std::vector<KelTestSide>& sides) {
    auto list = std::make_unique<KelListValPCurveDataElement>();
    for (const KelTestSide& side : sides) {
      PCurveDataElement element;
      element._pcurve = factory->CreatePLine(side.surface, side.a, side.b);
      element._limits = element._pcurve->GetLimits();
      element._sameDirection = true;
      list->Append(element);
    }
    lists.push_back(std::move(list));
  }
  // The closed polygon of the corners on one surface.
  void AddPolygon(KelSurface* surface, const std::vector<KelSurParam>& corners) {
    std::vector<KelTestSide> sides;
    for (std::size_t i = 0; i < corners.size(); ++i) sides.push_back({surface, corners[i], corners[(i + 1) % corners.size()]});
    AddLoop(sides);
  }
  // The square [low, high]^2 counter-clockwise.
  void AddSquare(KelSurface* surface, double low, double high) {
    AddPolygon(surface, {{low, low}, {high, low}, {high, high}, {low, high}});
  }
  // The rectangle [u0, u1] x [v0, v1] counter-clockwise.
  void AddRectangle(KelSurface* surface, double u0, double u1, double v0, double v1) {
    AddPolygon(surface, {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}});
  }

  KelPositionLoop* Create() {
    std::vector<KelListValPCurveDataElement*> raw;
    for (auto& list : lists) raw.push_back(list.get());
    op.reset(KelCreatePositionLoop(factory, nullptr, grid.get(), raw.data(), static_cast<unsigned int>(raw.size()),
                                   degeneracy));
    return op.get();
  }
  // Creates, runs and answers the types.
  std::vector<int> Classify() {
    Create();
    runResult = op->Run();
    std::vector<int> types;
    for (std::size_t i = 0; i < lists.size(); ++i) types.push_back(op->GetLoopType(static_cast<int>(i)));
    return types;
  }

  KelGeoFactory* factory;
  std::unique_ptr<KelMultiSurface> grid;
  std::vector<std::unique_ptr<KelListValPCurveDataElement>> lists;
  unsigned char degeneracy = 0;
  std::unique_ptr<KelPositionLoop> op;
  int runResult = -1;
};
