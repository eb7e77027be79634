// Builds a model through the M-model library as a translator does, runs one transfer and
// prints what came out: the bodies (with the volume of their solids, or the area of their
// faces for a body without solid), the objects that failed with their errors, the warnings,
// and whether every M face given is accounted for. The model is the unit cube, with one plane
// per face and one p-line per edge and face.
//
// Usage: KelM2TuvTransfer [--step FILE]
//   --step FILE  also write the transferred body as a STEP file at FILE.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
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

namespace {

// The unit cube [0, 1]^3. Corners 0 to 3 go round the bottom (z = 0), 4 to 7 the same at
// z = 1. Each face lies on the plane (origin, u, v) with u x v pointing out of the cube and
// runs its loop through four corners counterclockwise seen from outside.
struct CubeFace {
  const char* name;
  double origin[3], u[3], v[3];
  int corners[4];
};
constexpr double CubeCorners[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                      {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
constexpr CubeFace CubeFaces[6] = {
    {"bottom", {0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 3, 2, 1}}, {"top", {0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {4, 5, 6, 7}},
    {"front", {0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, 1, 5, 4}},  {"back", {0, 1, 0}, {0, 0, 1}, {1, 0, 0}, {3, 7, 6, 2}},
    {"left", {0, 0, 0}, {0, 0, 1}, {0, 1, 0}, {0, 4, 7, 3}},   {"right", {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 2, 6, 5}}};

KelMathPoint Point(const double p[3]) { return {p[0], p[1], p[2]}; }
KelMathVector Vector(const double v[3]) { return {v[0], v[1], v[2]}; }

// The M objects of the model; the engine goes last, after every object it holds.
struct Model {
  std::unique_ptr<KelMMMEngine> engine;
  std::vector<std::unique_ptr<KelMMMObject>> objects;  // owners first
  std::vector<const KelMMMFace*> faces;
  int calls = 0, failedCalls = 0;

  template <class T, class... Args>
  T* Make(Args&&... args) {
    objects.push_back(std::make_unique<T>(engine.get(), std::forward<Args>(args)...));
    return static_cast<T*>(objects.back().get());
  }
  void Check(bool done) {
    ++calls;
    if (!done) ++failedCalls;
  }
  ~Model() {
    objects.clear();
    engine.reset();
  }
};

void BuildCube(Model& model, KelGeoFactory* factory) {
  std::uint64_t key = 1;
  KelMMMBody* body = model.Make<KelMMMBody>(key++);
  KelMMMLump* lump = model.Make<KelMMMLump>(key++);
  KelMMMVolume* volume = model.Make<KelMMMVolume>(key++);
  KelMMMShell* shell = model.Make<KelMMMShell>(key++);
  model.Check(body->AddLump(lump));
  model.Check(lump->AddVolume(volume));
  model.Check(volume->AddShell(shell));

  std::array<KelMMMVertex*, 8> vertices{};
  for (int c = 0; c < 8; ++c) {
    vertices[c] = model.Make<KelMMMVertex>(key++);
    model.Check(vertices[c]->SetPoint(Point(CubeCorners[c])));
  }
  // One M edge per pair of corners, made by the first face that meets it; the second face
  // runs it backwards.
  std::map<std::pair<int, int>, KelMMMEdge*> edges;
  for (const CubeFace& f : CubeFaces) {
    KelMMMFace* face = model.Make<KelMMMFace>(key++);
    model.faces.push_back(face);
    KelMMMLoop* loop = model.Make<KelMMMLoop>(face, key++);
    KelSurface* plane = factory->CreatePlane(Point(f.origin), Vector(f.u), Vector(f.v));
    plane->SetLimits(KelSurLimits(KelSurParam(0, 0), KelSurParam(1, 1)));
    KelMMMSurface* surface = model.Make<KelMMMSurface>(key++);
    surface->SetSurface(plane);
    model.Check(face->SetSurface(surface, 1));
    auto onPlane = [&f](int corner) {
      const KelMathVector d = Point(CubeCorners[corner]) - Point(f.origin);
      return KelSurParam(d * Vector(f.u), d * Vector(f.v));
    };
    for (int k = 0; k < 4; ++k) {
      const int from = f.corners[k], to = f.corners[(k + 1) % 4];
      short orientation = 1;
      KelMMMEdge*& edge = edges[{std::min(from, to), std::max(from, to)}];
      if (!edge) {
        edge = model.Make<KelMMMEdge>(key++);
        model.Check(edge->SetVertices(vertices[from], vertices[to]));
      } else {
        orientation = -1;
      }
      // The p-line runs along the edge, from its start vertex to its end vertex.
      const int start = orientation == 1 ? from : to, end = orientation == 1 ? to : from;
      KelMMMPCurve* pcurve = model.Make<KelMMMPCurve>(key++);
      pcurve->AddPCurve(factory->CreatePLine(plane, onPlane(start), onPlane(end)));
      model.Check(edge->AddPCurve(pcurve, 1));
      model.Check(loop->AddEdge(edge, orientation));
    }
    model.Check(face->AddLoop(loop));
    model.Check(shell->AddFace(face, 1));
  }
}

std::string Describe(const KelError* error) {
  if (!error) return "(no error given)";
  std::string text = *error->GetMsgId() ? error->GetMsgId() : "(unnamed error)";
  for (int i = 0; i < error->GetNLSDiagnosticParamCount(); ++i) {
    text += i == 0 ? " : " : ", ";
    text += error->GetNLSDiagnosticParam(i);
  }
  return text;
}

std::string Describe(const KelMMMObject* object) {
  static const std::map<KelMMMType, const char*> names = {
      {KelMMMBodyType, "body"}, {KelMMMLumpType, "lump"}, {KelMMMVolumeType, "volume"},
      {KelMMMShellType, "shell"}, {KelMMMFaceType, "face"}, {KelMMMLoopType, "loop"},
      {KelMMMEdgeType, "edge"}, {KelMMMVertexType, "vertex"}};
  if (!object) return "(no object)";
  const auto found = names.find(object->GetType());
  std::string text = found != names.end() ? found->second : "object";
  std::uint64_t key = 0;
  if (object->GetId(key)) text += " " + std::to_string(key);
  return text;
}

// Prints the errors with the number of times each text came.
void PrintErrors(const char* title, KelListPtrKelError& errors) {
  std::printf("%s: %d\n", title, errors.Size());
  std::vector<std::pair<std::string, int>> counted;
  for (int i = 1; i <= errors.Size(); ++i) {
    const std::string text = Describe(errors[i]);
    auto same = std::find_if(counted.begin(), counted.end(), [&](const auto& c) { return c.first == text; });
    if (same == counted.end())
      counted.emplace_back(text, 1);
    else
      ++same->second;
    if (errors[i]) errors[i]->Release();
  }
  for (const auto& [text, count] : counted) std::printf("  %d x %s\n", count, text.c_str());
}

// Prints the objects with their errors; marks the faces met in reported.
void PrintObjects(const char* title, const KelMMMObjects& objects, const KelListPtrKelError& errors,
                  std::vector<const KelMMMObject*>& reported) {
  std::printf("%s: %d\n", title, objects.Size());
  for (int i = 1; i <= objects.Size(); ++i) {
    std::printf("  %s : %s\n", Describe(objects[i]).c_str(), Describe(i <= errors.Size() ? errors[i] : nullptr).c_str());
    reported.push_back(objects[i]);
  }
  // The lists are handed over with one reference on each error, matched to an object or not.
  for (int i = 1; i <= errors.Size(); ++i)
    if (errors[i]) errors[i]->Release();
}

int Usage(const char* program) {
  std::fprintf(stderr, "usage: %s [--step FILE]\n", program);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const char* stepPath = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--step") == 0 && i + 1 < argc && *argv[i + 1])
      stepPath = argv[++i];
    else
      return Usage(argv[0]);
  }

  auto factory = KelRef<KelGeoFactory>::Adopt(new KelGeoFactory(1.0e-3));
  auto configuration = KelRef<KelSoftwareConfiguration>::Adopt(new KelSoftwareConfiguration());
  KelTopData topData(configuration.Get());
  Model model;
  model.engine = std::make_unique<KelMMMEngine>(factory.Get(), 1.0e-3, 1.0e-2, -1.0, &topData);
  KelError* buildError = GevTkCompatCtx([&] { BuildCube(model, factory.Get()); });
  std::printf("model: unit cube, %zu M objects, %zu faces; %d of %d links refused\n", model.objects.size() + 1,
              model.faces.size(), model.failedCalls, model.calls);
  if (buildError) {
    std::printf("model geometry refused: %s\n", Describe(buildError).c_str());
    buildError->Flush();
  }
  KelListPtrKelError buildErrors;
  model.engine->TakeErrors(buildErrors);
  PrintErrors("errors while building the model", buildErrors);

  KelBody* body = nullptr;
  const bool transferred = model.engine->MakeTransfer(model.objects.front().get(), body);
  std::printf("transfer: %s\n", transferred ? "ran" : "failed");
  KelListPtrKelError transferErrors;
  model.engine->TakeErrors(transferErrors);
  PrintErrors("errors of the transfer call", transferErrors);

  std::printf("bodies: %d\n", body ? 1 : 0);
  std::unique_ptr<KelTopExport> exported;
  if (body) {
    KelError* error = GevTkCompatCtx([&] { exported = std::make_unique<KelTopExport>(body); });
    if (exported) {
      // The measure of what the body is: its solids' volume, or its faces' area without solid.
      const bool solid = exported->GetNbSolids() > 0;
      double measure = 0.0;
      KelError* unmeasured = GevTkCompatCtx([&] { measure = solid ? exported->GetVolume() : exported->GetArea(); });
      std::string measured = solid ? "volume " : "area ";
      if (unmeasured) {
        measured += "not measured: " + Describe(unmeasured);
        unmeasured->Flush();
      } else {
        char text[64];
        std::snprintf(text, sizeof text, "%.6f", measure);
        measured += text;
      }
      std::printf("  body %u: %d domains, %d solids, %d faces, %d edges, %d vertices, %s, %s\n",
                  body->GetPersistentTag(), body->GetNbDomains(), exported->GetNbSolids(), exported->GetNbFaces(),
                  exported->GetNbEdges(), exported->GetNbVertices(), exported->IsValid() ? "valid" : "not valid",
                  measured.c_str());
    }
    if (error) {
      std::printf("  body %u cannot be exported: %s\n", body->GetPersistentTag(), Describe(error).c_str());
      error->Flush();
    }
  }

  std::vector<const KelMMMObject*> reported;
  KelMMMObjects objects;
  KelListPtrKelError errors;
  KelListPtrKelGeometry geometries;
  int count = 0;
  model.engine->GetUnsuccessfullObjects(objects, errors, geometries, count);
  PrintObjects("unsuccessful objects", objects, errors, reported);
  KelMMMObjects warned;
  KelListPtrKelError warnings;
  model.engine->GetWarnings(warned, warnings, count);
  PrintObjects("warnings", warned, warnings, reported);

  // A face is in the result when it made cells of the body, else it must be reported.
  int inResult = 0, unaccounted = 0;
  const bool wholeBodyReported = std::find(reported.begin(), reported.end(), model.objects.front().get()) != reported.end();
  for (const KelMMMFace* face : model.faces) {
    KelListPtrKelCell cells;
    if (body && face->GetResultingCells(cells) && cells.Size() > 0 && body->HasCell(cells[1]))
      ++inResult;
    else if (!wholeBodyReported && std::find(reported.begin(), reported.end(), face) == reported.end())
      ++unaccounted;
  }
  std::printf("faces: %zu given, %d in the result, %zu reported%s, %d not accounted for\n", model.faces.size(), inResult,
              model.faces.size() - static_cast<size_t>(inResult) - static_cast<size_t>(unaccounted),
              wholeBodyReported ? " (with their body)" : "", unaccounted);

  if (stepPath) {
    if (!exported) {
      std::printf("STEP: nothing to write to %s\n", stepPath);
    } else if (KelError* error = GevTkCompatCtx([&] { exported->WriteStep(stepPath); })) {
      std::printf("STEP: not written to %s: %s\n", stepPath, Describe(error).c_str());
      error->Flush();
    } else {
      std::printf("STEP: written to %s\n", stepPath);
    }
  }
  model.engine->LeastTransferDone();
  return 0;
}
