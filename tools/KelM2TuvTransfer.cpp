// Builds a model of the catalogue through the M-model library as a translator does, runs one
// transfer and prints what came out: the bodies (with the volume of their solids, or the area
// of their faces for a body without solid), the objects that failed with their errors, the
// warnings, and whether every M face given is accounted for. The exit status says whether the
// transfer ran, not whether every object came through.
//
// Usage: KelM2TuvTransfer [--model NAME] [--step FILE]
//        KelM2TuvTransfer --list
//   --model NAME  the catalogue model to transfer (default: cube). The name is only ever
//                 looked up in the catalogue.
//   --list        print the catalogue's model names, one a line, and nothing else.
//   --step FILE   also write the transferred body as a STEP file at FILE.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "GevTkCompatCtx.h"
#include "KelBody.h"
#include "KelCatalogueModel.h"
#include "KelError.h"
#include "KelGeoFactory.h"
#include "KelListPtrs.h"
#include "KelMMMEngine.h"
#include "KelMMMFace.h"
#include "KelMMMObject.h"
#include "KelMMMObjects.h"
#include "KelModelCatalogue.h"
#include "KelRef.h"
#include "KelSoftwareConfiguration.h"
#include "KelTopData.h"
#include "KelTopExport.h"

namespace {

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
  std::fprintf(stderr, "usage: %s [--model NAME] [--step FILE]\n       %s --list\n", program, program);
  return 2;
}

void PrintNames(std::FILE* out) {
  for (const KelCatalogueEntry& entry : KelModelCatalogue()) std::fprintf(out, "%s\n", entry.name);
}

}  // namespace

int main(int argc, char** argv) {
  const char* stepPath = nullptr;
  std::string name = "cube";
  bool list = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--step") == 0 && i + 1 < argc && *argv[i + 1])
      stepPath = argv[++i];
    else if (std::strcmp(argv[i], "--model") == 0 && i + 1 < argc)
      name = argv[++i];
    else if (std::strcmp(argv[i], "--list") == 0)
      list = true;
    else
      return Usage(argv[0]);
  }
  if (list) {
    if (stepPath || argc > 2) return Usage(argv[0]);
    PrintNames(stdout);
    return 0;
  }
  const KelCatalogueEntry* entry = KelFindCatalogueModel(name);
  if (!entry) {
    std::fprintf(stderr, "%s: no model named \"%s\" in the catalogue; its models are:\n", argv[0], name.c_str());
    PrintNames(stderr);
    return 2;
  }

  auto factory = KelRef<KelGeoFactory>::Adopt(new KelGeoFactory(KelModelResolution));
  auto configuration = KelRef<KelSoftwareConfiguration>::Adopt(new KelSoftwareConfiguration());
  KelTopData topData(configuration.Get());
  KelCatalogueModel model(factory.Get(), KelModelResolution, KelModelConfusion, &topData);
  KelError* buildError = GevTkCompatCtx([&] { entry->build(model); });
  std::printf("model: %s (%s), %zu M objects, %zu faces%s\n", entry->name, entry->description,
              model.GetNbObjects() + 1, model.GetFaces().size(), model.IsBuilt() ? "" : "; some links refused");
  if (buildError) {
    std::printf("model geometry refused: %s\n", Describe(buildError).c_str());
    buildError->Flush();
  }
  KelListPtrKelError buildErrors;
  model.GetEngine().TakeErrors(buildErrors);
  PrintErrors("errors while building the model", buildErrors);

  KelBody* body = nullptr;
  const bool transferred = model.GetEngine().MakeTransfer(model.GetRoot(), body);
  std::printf("transfer: %s\n", transferred ? "ran" : "failed");
  KelListPtrKelError transferErrors;
  model.GetEngine().TakeErrors(transferErrors);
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
  model.GetEngine().GetUnsuccessfullObjects(objects, errors, geometries, count);
  PrintObjects("unsuccessful objects", objects, errors, reported);
  KelMMMObjects warned;
  KelListPtrKelError warnings;
  model.GetEngine().GetWarnings(warned, warnings, count);
  PrintObjects("warnings", warned, warnings, reported);

  // A face is in the result when it made cells of the body, else it must be reported.
  int inResult = 0, unaccounted = 0;
  const bool wholeBodyReported = std::find(reported.begin(), reported.end(), model.GetRoot()) != reported.end();
  for (const KelMMMFace* face : model.GetFaces()) {
    KelListPtrKelCell cells;
    if (body && face->GetResultingCells(cells) && cells.Size() > 0 && body->HasCell(cells[1]))
      ++inResult;
    else if (!wholeBodyReported && std::find(reported.begin(), reported.end(), face) == reported.end())
      ++unaccounted;
  }
  std::printf("faces: %zu given, %d in the result, %zu reported%s, %d not accounted for\n", model.GetFaces().size(), inResult,
              model.GetFaces().size() - static_cast<size_t>(inResult) - static_cast<size_t>(unaccounted),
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
  model.GetEngine().LeastTransferDone();
  return transferred ? 0 : 1;
}
