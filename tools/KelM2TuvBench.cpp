// Measures how the cost of a transfer grows with the model. Builds through the M-model
// library, as a translator does, one of the models below, times the building of the model and
// the transfer (the median of several runs, as elapsed and as processor time), checks that
// every face is in the transferred body and that the body is valid on export, and prints one
// line of figures. With --occt it builds the same faces straight as Open CASCADE faces
// instead (edges not shared) and times what a translator built on the kernel alone does with
// them: its sewing (BRepBuilderAPI_Sewing), then its shape healing (ShapeFix_Shape), then its
// validity check (BRepCheck_Analyzer). scripts/bench.sh runs it over the sizes and reads the
// lines.
//
// Usage: KelM2TuvBench --model box|band|polygon --n N [--runs R] [--occt]
//   box      the unit cube whose six faces are each split into n x n planar patches (6 n^2 faces)
//   band     the band 0 <= z <= 1 of the cylinder of radius 1, split into n x n patches around
//            and along it (n^2 faces, n >= 3; the patches at angle 0 and 2 pi share the seam)
//   polygon  one planar face bounded by a regular polygon of n edges of length 0.1 (n >= 3)
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "GevTkCompatCtx.h"
#include "KelBody.h"
#include "KelError.h"
#include "KelGeoFactory.h"
#include "KelListPtrs.h"
#include "KelMMMBody.h"
#include "KelMMMEdge.h"
#include "KelMMMEngine.h"
#include "KelMMMFace.h"
#include "KelMMMLoop.h"
#include "KelMMMLump.h"
#include "KelMMMObjects.h"
#include "KelMMMPCurve.h"
#include "KelMMMShell.h"
#include "KelMMMSurface.h"
#include "KelMMMVertex.h"
#include "KelMMMVolume.h"
#include "KelMathConstants.h"
#include "KelMathPoint.h"
#include "KelMathVector.h"
#include "KelPLine.h"
#include "KelRef.h"
#include "KelSoftwareConfiguration.h"
#include "KelSurLimits.h"
#include "KelSurParam.h"
#include "KelSurface.h"
#include "KelTopData.h"
#include "KelTopExport.h"
#include "KelTopLooseFaces.h"

namespace {

constexpr double Resolution = 1.0e-3, Confusion = 1.0e-2;

// A patch: its surface's place, the box of its parameters, and its four corners counterclockwise
// in its parameters (so that its normal points out of the model), as vertex numbers.
struct Patch {
  int kind;  // 0 plane, 1 cylinder
  KelMathPoint origin;
  KelMathVector u, v;
  double u0, u1, v0, v1;
  int corners[4];
};

struct Layout {
  std::vector<KelMathPoint> vertices;
  std::vector<Patch> patches;
};

// The cube's faces: origin and two directions whose cross product points out of the cube.
constexpr double CubeFaces[6][3][3] = {{{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
                                       {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
                                       {{0, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};

Layout BoxLayout(int n) {
  Layout layout;
  // A vertex per lattice point of the cube's surface, found by its integer coordinates.
  std::map<std::tuple<int, int, int>, int> lattice;
  auto vertex = [&](const double o[3], const double u[3], const double v[3], int i, int j) {
    int c[3];
    for (int k = 0; k < 3; ++k) c[k] = static_cast<int>(o[k]) * n + static_cast<int>(u[k]) * i + static_cast<int>(v[k]) * j;
    auto [it, added] = lattice.emplace(std::make_tuple(c[0], c[1], c[2]), static_cast<int>(layout.vertices.size()));
    if (added) layout.vertices.push_back({double(c[0]) / n, double(c[1]) / n, double(c[2]) / n});
    return it->second;
  };
  for (const auto& f : CubeFaces)
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) {
        Patch p{0, {f[0][0], f[0][1], f[0][2]}, {f[1][0], f[1][1], f[1][2]}, {f[2][0], f[2][1], f[2][2]},
                double(i) / n, double(i + 1) / n, double(j) / n, double(j + 1) / n,
                {vertex(f[0], f[1], f[2], i, j), vertex(f[0], f[1], f[2], i + 1, j),
                 vertex(f[0], f[1], f[2], i + 1, j + 1), vertex(f[0], f[1], f[2], i, j + 1)}};
        layout.patches.push_back(p);
      }
  return layout;
}

Layout BandLayout(int n) {
  Layout layout;
  for (int j = 0; j <= n; ++j)
    for (int i = 0; i < n; ++i) {
      const double a = 2 * KelPI * i / n;
      layout.vertices.push_back({std::cos(a), std::sin(a), double(j) / n});
    }
  auto vertex = [n](int i, int j) { return j * n + i % n; };
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      Patch p{1, {0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 2 * KelPI * i / n, 2 * KelPI * (i + 1) / n, double(j) / n,
              double(j + 1) / n, {vertex(i, j), vertex(i + 1, j), vertex(i + 1, j + 1), vertex(i, j + 1)}};
      layout.patches.push_back(p);
    }
  return layout;
}

// The polygon's corners, counterclockwise round the origin of the plane z = 0.
std::vector<KelSurParam> PolygonCorners(int n) {
  const double radius = 0.1 / (2 * std::sin(KelPI / n));
  std::vector<KelSurParam> corners;
  for (int i = 0; i < n; ++i)
    corners.push_back({radius * std::cos(2 * KelPI * i / n), radius * std::sin(2 * KelPI * i / n)});
  return corners;
}

KelSurface* MakeSurface(KelGeoFactory* factory, const Patch& p) {
  const KelSurLimits limits(p.u0, p.u1, p.v0, p.v1);
  if (p.kind == 0) return factory->CreatePlane(p.origin, p.u, p.v, &limits);
  return factory->CreateCylinder(p.origin, p.u, p.v, 1.0, &limits);
}

// The parameters of a patch's corner k.
KelSurParam CornerParam(const Patch& p, int k) {
  return {k == 0 || k == 3 ? p.u0 : p.u1, k < 2 ? p.v0 : p.v1};
}

// The M objects of a model; the engine goes last, after every object it holds.
struct Model {
  std::unique_ptr<KelMMMEngine> engine;
  std::vector<std::unique_ptr<KelMMMObject>> objects;  // owners first
  std::vector<const KelMMMFace*> faces;
  bool built = true;

  template <class T, class... Args>
  T* Make(Args&&... args) {
    objects.push_back(std::make_unique<T>(engine.get(), std::forward<Args>(args)...));
    return static_cast<T*>(objects.back().get());
  }
  void Check(bool done) { built = built && done; }
  ~Model() {
    objects.clear();
    engine.reset();
  }
};

// A closed model's shell bounds the volume of a lump; an open one (the band) stands alone in
// the body, a sheet.
void BuildModel(Model& model, KelGeoFactory* factory, const Layout& layout, bool closed) {
  std::uint64_t key = 1;
  KelMMMBody* body = model.Make<KelMMMBody>(key++);
  KelMMMShell* shell = model.Make<KelMMMShell>(key++);
  if (closed) {
    KelMMMLump* lump = model.Make<KelMMMLump>(key++);
    KelMMMVolume* volume = model.Make<KelMMMVolume>(key++);
    model.Check(body->AddLump(lump));
    model.Check(lump->AddVolume(volume));
    model.Check(volume->AddShell(shell));
  } else {
    model.Check(body->AddShell(shell));
  }

  std::vector<KelMMMVertex*> vertices;
  vertices.reserve(layout.vertices.size());
  for (const KelMathPoint& point : layout.vertices) {
    vertices.push_back(model.Make<KelMMMVertex>(key++));
    model.Check(vertices.back()->SetPoint(point));
  }
  // One M edge per pair of vertices, made by the first patch that meets it; the second runs
  // it backwards.
  std::map<std::pair<int, int>, KelMMMEdge*> edges;
  for (const Patch& p : layout.patches) {
    KelMMMFace* face = model.Make<KelMMMFace>(key++);
    model.faces.push_back(face);
    KelMMMLoop* loop = model.Make<KelMMMLoop>(face, key++);
    KelSurface* surface = MakeSurface(factory, p);
    KelMMMSurface* mSurface = model.Make<KelMMMSurface>(key++);
    mSurface->SetSurface(surface);
    model.Check(face->SetSurface(mSurface, 1));
    for (int k = 0; k < 4; ++k) {
      const int from = p.corners[k], to = p.corners[(k + 1) % 4];
      short orientation = 1;
      KelMMMEdge*& edge = edges[{std::min(from, to), std::max(from, to)}];
      if (!edge) {
        edge = model.Make<KelMMMEdge>(key++);
        model.Check(edge->SetVertices(vertices[from], vertices[to]));
      } else {
        orientation = -1;
      }
      // The p-line runs along the edge, from its start vertex to its end vertex.
      const int start = orientation == 1 ? k : (k + 1) % 4, end = orientation == 1 ? (k + 1) % 4 : k;
      KelMMMPCurve* pcurve = model.Make<KelMMMPCurve>(key++);
      pcurve->AddPCurve(factory->CreatePLine(surface, CornerParam(p, start), CornerParam(p, end)));
      model.Check(edge->AddPCurve(pcurve, 1));
      model.Check(loop->AddEdge(edge, orientation));
    }
    model.Check(face->AddLoop(loop));
    model.Check(shell->AddFace(face, 1));
  }
}

// The polygon: a sheet of one face whose loop runs round its corners.
void BuildPolygon(Model& model, KelGeoFactory* factory, int n) {
  std::uint64_t key = 1;
  KelMMMBody* body = model.Make<KelMMMBody>(key++);
  KelMMMShell* shell = model.Make<KelMMMShell>(key++);
  model.Check(body->AddShell(shell));
  const std::vector<KelSurParam> corners = PolygonCorners(n);
  KelSurface* plane = factory->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  KelMMMFace* face = model.Make<KelMMMFace>(key++);
  model.faces.push_back(face);
  KelMMMLoop* loop = model.Make<KelMMMLoop>(face, key++);
  KelMMMSurface* mSurface = model.Make<KelMMMSurface>(key++);
  mSurface->SetSurface(plane);
  model.Check(face->SetSurface(mSurface, 1));
  std::vector<KelMMMVertex*> vertices;
  for (const KelSurParam& c : corners) {
    vertices.push_back(model.Make<KelMMMVertex>(key++));
    model.Check(vertices.back()->SetPoint({c.GetParamU(), c.GetParamV(), 0}));
  }
  for (int k = 0; k < n; ++k) {
    KelMMMEdge* edge = model.Make<KelMMMEdge>(key++);
    model.Check(edge->SetVertices(vertices[k], vertices[(k + 1) % n]));
    KelMMMPCurve* pcurve = model.Make<KelMMMPCurve>(key++);
    pcurve->AddPCurve(factory->CreatePLine(plane, corners[k], corners[(k + 1) % n]));
    model.Check(edge->AddPCurve(pcurve, 1));
    model.Check(loop->AddEdge(edge, 1));
  }
  model.Check(face->AddLoop(loop));
  model.Check(shell->AddFace(face, 1));
}

struct Figures {
  double buildMs = 0, transferMs = 0;
  // The processor time of the same, which waiting for a processor on a loaded machine does
  // not stretch.
  double buildCpuMs = 0, transferCpuMs = 0;
  int inResult = 0, unaccounted = 0, exportedFaces = 0;
  bool valid = false, built = false;
  std::string firstError;  // the error of the first object reported, with its parameters
};

double Since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The processor time the program has taken so far, in milliseconds.
double CpuMs() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return 1e3 * static_cast<double>(now.tv_sec) + 1e-6 * static_cast<double>(now.tv_nsec);
}

// One transfer of the model (the layout's, else the polygon of n edges) on fresh factory and
// engine.
Figures RunTransfer(const Layout& layout, bool closed, int polygon) {
  Figures figures;
  auto factory = KelRef<KelGeoFactory>::Adopt(new KelGeoFactory(Resolution));
  auto configuration = KelRef<KelSoftwareConfiguration>::Adopt(new KelSoftwareConfiguration());
  KelTopData topData(configuration.Get());
  Model model;
  auto start = std::chrono::steady_clock::now();
  const double buildCpu = CpuMs();
  model.engine = std::make_unique<KelMMMEngine>(factory.Get(), Resolution, Confusion, -1.0, &topData);
  if (KelError* error = GevTkCompatCtx([&] {
        if (polygon > 0)
          BuildPolygon(model, factory.Get(), polygon);
        else
          BuildModel(model, factory.Get(), layout, closed);
      })) {
    error->Flush();
    model.built = false;
  }
  figures.buildMs = Since(start);
  figures.buildCpuMs = CpuMs() - buildCpu;
  figures.built = model.built;
  KelListPtrKelError buildErrors;
  model.engine->TakeErrors(buildErrors);
  for (int i = 1; i <= buildErrors.Size(); ++i)
    if (buildErrors[i]) buildErrors[i]->Release();

  KelBody* body = nullptr;
  start = std::chrono::steady_clock::now();
  const double cpu = CpuMs();
  model.engine->MakeTransfer(model.objects.front().get(), body);
  figures.transferMs = Since(start);
  figures.transferCpuMs = CpuMs() - cpu;
  KelListPtrKelError transferErrors;
  model.engine->TakeErrors(transferErrors);
  for (int i = 1; i <= transferErrors.Size(); ++i)
    if (transferErrors[i]) transferErrors[i]->Release();

  if (body) {
    std::unique_ptr<KelTopExport> exported;
    if (KelError* error = GevTkCompatCtx([&] { exported = std::make_unique<KelTopExport>(body); })) error->Flush();
    if (exported) {
      figures.valid = exported->IsValid();
      figures.exportedFaces = exported->GetNbFaces();
    }
  }
  // A face is in the result when it made cells of the body, else it must be reported.
  KelMMMObjects objects;
  KelListPtrKelError reasons;
  KelListPtrKelGeometry geometries;
  int count = 0;
  model.engine->GetUnsuccessfullObjects(objects, reasons, geometries, count);
  std::vector<const KelMMMObject*> reported;
  for (int i = 1; i <= objects.Size(); ++i) reported.push_back(objects[i]);
  for (int i = 1; i <= reasons.Size(); ++i) {
    if (!reasons[i]) continue;
    if (figures.firstError.empty()) {
      figures.firstError = *reasons[i]->GetMsgId() ? reasons[i]->GetMsgId() : "(unnamed error)";
      for (int k = 0; k < reasons[i]->GetNLSDiagnosticParamCount(); ++k)
        figures.firstError += std::string(k == 0 ? " : " : ", ") + reasons[i]->GetNLSDiagnosticParam(k);
    }
    reasons[i]->Release();
  }
  std::sort(reported.begin(), reported.end());
  const bool wholeBody = std::binary_search(reported.begin(), reported.end(), model.objects.front().get());
  for (const KelMMMFace* face : model.faces) {
    KelListPtrKelCell cells;
    if (body && face->GetResultingCells(cells) && cells.Size() > 0 && body->HasCell(cells[1]))
      ++figures.inResult;
    else if (!wholeBody && !std::binary_search(reported.begin(), reported.end(), face))
      ++figures.unaccounted;
  }
  model.engine->LeastTransferDone();
  return figures;
}

// The same faces straight into the kernel, sewn, healed and checked there; answers the time
// of the three.
Figures RunKernelSewing(const Layout& layout, int polygon) {
  Figures figures;
  auto factory = KelRef<KelGeoFactory>::Adopt(new KelGeoFactory(Resolution));
  auto start = std::chrono::steady_clock::now();
  const double buildCpu = CpuMs();
  KelTopLooseFaces loose(Resolution);
  KelError* error = GevTkCompatCtx([&] {
    if (polygon > 0) {
      const std::vector<KelSurParam> corners = PolygonCorners(polygon);
      KelSurface* plane = factory->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
      std::vector<const KelPCurve*> loop;
      for (int k = 0; k < polygon; ++k)
        loop.push_back(factory->CreatePLine(plane, corners[k], corners[(k + 1) % polygon]));
      loose.AddFace(plane, {loop});
    }
    for (const Patch& p : layout.patches) {
      KelSurface* surface = MakeSurface(factory.Get(), p);
      std::vector<const KelPCurve*> loop;
      for (int k = 0; k < 4; ++k)
        loop.push_back(factory->CreatePLine(surface, CornerParam(p, k), CornerParam(p, (k + 1) % 4)));
      loose.AddFace(surface, {loop});
    }
    figures.exportedFaces = loose.Build();
  });
  figures.built = !error;
  if (error) error->Flush();
  figures.buildMs = Since(start);
  figures.buildCpuMs = CpuMs() - buildCpu;
  start = std::chrono::steady_clock::now();
  const double cpu = CpuMs();
  figures.valid = figures.built && loose.SewHealAndCheck();
  figures.transferMs = Since(start);
  figures.transferCpuMs = CpuMs() - cpu;
  figures.inResult = figures.valid ? figures.exportedFaces : 0;
  return figures;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t m = values.size() / 2;
  return values.size() % 2 ? values[m] : (values[m - 1] + values[m]) / 2;
}

int Usage(const char* program) {
  std::fprintf(stderr, "usage: %s --model box|band|polygon --n N [--runs R] [--occt]\n", program);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string name;
  int n = 0, runs = 3;
  bool kernel = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--model") == 0 && i + 1 < argc)
      name = argv[++i];
    else if (std::strcmp(argv[i], "--n") == 0 && i + 1 < argc)
      n = std::atoi(argv[++i]);
    else if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc)
      runs = std::atoi(argv[++i]);
    else if (std::strcmp(argv[i], "--occt") == 0)
      kernel = true;
    else
      return Usage(argv[0]);
  }
  const bool polygon = name == "polygon";
  if ((name != "box" && name != "band" && !polygon) || n < (name == "box" ? 1 : 3) || n > (polygon ? 100000 : 1000) ||
      runs < 1 || runs > 99)
    return Usage(argv[0]);

  // The memory the program holds before any model, so that what is printed per face is what
  // the models took.
  struct rusage usage {};
  getrusage(RUSAGE_SELF, &usage);
  const long baseKb = usage.ru_maxrss;
  const Layout layout = polygon ? Layout() : name == "box" ? BoxLayout(n) : BandLayout(n);
  std::vector<double> build, transfer, buildCpu, transferCpu;
  Figures last;
  bool allValid = true;
  for (int r = 0; r < runs; ++r) {
    last = kernel ? RunKernelSewing(layout, polygon ? n : 0) : RunTransfer(layout, name == "box", polygon ? n : 0);
    build.push_back(last.buildMs);
    transfer.push_back(last.transferMs);
    buildCpu.push_back(last.buildCpuMs);
    transferCpu.push_back(last.transferCpuMs);
    allValid = allValid && last.valid;
  }
  getrusage(RUSAGE_SELF, &usage);
  const long modelKb = usage.ru_maxrss - baseKb;
  const size_t faces = polygon ? 1 : layout.patches.size();
  // One line of key=value figures; times in milliseconds, as elapsed and as the processor time
  // of the program (the two differ by the time spent waiting for a processor), the growth of
  // the peak resident memory over the program's own in kB.
  std::printf("model=%s n=%d side=%s faces=%zu runs=%d build_ms=%.3f run_ms=%.3f us_per_face=%.2f "
              "build_cpu_ms=%.3f run_cpu_ms=%.3f cpu_us_per_face=%.2f peak_kb=%ld kb_per_face=%.2f valid=%d built=%d "
              "in_result=%d unaccounted=%d exported_faces=%d first_error=\"%s\"\n",
              name.c_str(), n, kernel ? "occt" : "transfer", faces, runs, Median(build), Median(transfer),
              1000.0 * Median(transfer) / static_cast<double>(faces), Median(buildCpu), Median(transferCpu),
              1000.0 * Median(transferCpu) / static_cast<double>(faces), modelKb,
              static_cast<double>(modelKb) / static_cast<double>(faces), allValid ? 1 : 0, last.built ? 1 : 0,
              last.inResult, last.unaccounted, last.exportedFaces, last.firstError.c_str());
  return 0;
}
