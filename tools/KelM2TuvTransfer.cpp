// Builds a model through the M-model library as a translator does, a model of the catalogue
// or the shape of a STEP or BREP file, runs one transfer and prints what came out: the bodies
// (with the volume of their solids, or the area of their faces for a body without solid), the
// objects that failed with their errors, the warnings, and whether every M face given is
// accounted for. The exit status says whether the transfer ran, not whether every object came
// through.
//
// Usage: KelM2TuvTransfer [--model NAME | --file PATH [--seam-couples]] [--step FILE]
//        KelM2TuvTransfer --list
//        KelM2TuvTransfer --help
//   --model NAME    the catalogue model to transfer (default: cube). The name is only ever
//                   looked up in the catalogue.
//   --file PATH     the shape of a STEP or BREP file, described by the project's translator.
//   --seam-couples  a seam of the file as one M edge per use, declared a couple of its loop
//                   (by default one M edge used twice).
//   --list          print the catalogue's model names, one a line, and nothing else.
//   --step FILE     also write the transferred body as a STEP file at FILE.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <TopoDS_Shape.hxx>

#include "GevTkCompatCtx.h"
#include "KelCatalogueModel.h"
#include "KelError.h"
#include "KelGeoFactory.h"
#include "KelMMMEngine.h"
#include "KelMMMFace.h"
#include "KelMMMObject.h"
#include "KelModelCatalogue.h"
#include "KelRef.h"
#include "KelShapeTranslator.h"
#include "KelSoftwareConfiguration.h"
#include "KelTopData.h"
#include "KelTransferReport.h"

namespace {

struct Arguments {
  std::string model, file, step;
  bool hasModel = false, hasFile = false, hasStep = false, list = false, help = false, seamCouples = false;
};

std::string ProgramName(const char* path) {
  const char* slash = std::strrchr(path, '/');
  return slash ? slash + 1 : path;
}

void PrintUsage(std::FILE* out, const std::string& program) {
  std::fprintf(out,
               "usage: %s [--model NAME | --file PATH [--seam-couples]] [--step FILE]\n"
               "       %s --list\n"
               "       %s --help\n",
               program.c_str(), program.c_str(), program.c_str());
}

// False on a wrong command line: an unknown option, an option given twice, an option without
// its value (a value never starts with "--"), or options that do not go together.
bool Parse(int argc, char** argv, Arguments& a) {
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    // A model's name may be empty (it names no model); a path may not.
    auto value = [&](bool& given, std::string& into, bool mayBeEmpty = false) {
      if (given || i + 1 >= argc || (!mayBeEmpty && !*argv[i + 1]) || std::strncmp(argv[i + 1], "--", 2) == 0)
        return false;
      given = true;
      into = argv[++i];
      return true;
    };
    auto flag = [&](bool& given) { return !given && (given = true); };
    bool done = false;
    if (option == "--model")
      done = value(a.hasModel, a.model, true);
    else if (option == "--file")
      done = value(a.hasFile, a.file);
    else if (option == "--step")
      done = value(a.hasStep, a.step);
    else if (option == "--list")
      done = flag(a.list);
    else if (option == "--help")
      done = flag(a.help);
    else if (option == "--seam-couples")
      done = flag(a.seamCouples);
    if (!done) return false;
  }
  if (a.help) return argc == 2;
  if (a.list) return argc == 2;
  if (a.hasModel && a.hasFile) return false;
  if (a.seamCouples && !a.hasFile) return false;
  return true;
}

void PrintNames(std::FILE* out) {
  for (const KelCatalogueEntry& entry : KelModelCatalogue()) std::fprintf(out, "%s\n", entry.name);
}

void PrintAccount(const KelShapeTranslator& translator) {
  const KelShapeTranslator::Account& a = translator.GetAccount();
  std::printf("translation: %d solids, %d shells, %d faces, %d loops, %d edges, %d vertices, %d seams%s\n", a.solids,
              a.shells, a.faces, a.loops, a.edges, a.vertices, a.seams,
              translator.IsBuilt() ? "" : "; some links refused");
  std::printf("not translated: %d faces, %d edges outside any face, %d vertices outside any edge, %d internal edges\n",
              a.facesLeftOut, a.freeEdges, a.freeVertices, a.internalEdges);
  for (const std::string& note : a.notes) std::printf("  %s\n", note.c_str());
}

// Writes the STEP file when asked; false when it was asked and could not be written.
bool WriteStep(const Arguments& a, const KelTransferReport& report) {
  if (!a.hasStep) return true;
  if (!report.HasBody()) {
    std::printf("STEP: nothing to write to %s\n", a.step.c_str());
    return true;
  }
  std::string message;
  if (!report.WriteStep(a.step, message)) {
    std::printf("STEP: %s\n", message.c_str());
    std::fprintf(stderr, "STEP file %s\n", message.c_str());
    return false;
  }
  std::printf("STEP: written to %s\n", a.step.c_str());
  return true;
}

// The transfer of the model built and its report; 1 when it did not run or the STEP file asked
// for could not be written.
int TransferAndReport(const Arguments& a, KelMMMEngine& engine, KelMMMObject* root, const std::vector<KelMMMFace*>& faces) {
  KelTransferReport report;
  report.TakeBuildErrors(engine);
  report.PrintBuildErrors(stdout);
  report.Transfer(engine, root, faces);
  report.Print(stdout);
  const bool written = WriteStep(a, report);
  return !report.Ran() || !written ? 1 : 0;
}

// One engine's factory and top data, as a translator sets them up.
struct Host {
  KelRef<KelGeoFactory> factory = KelRef<KelGeoFactory>::Adopt(new KelGeoFactory(KelModelResolution));
  KelRef<KelSoftwareConfiguration> configuration =
      KelRef<KelSoftwareConfiguration>::Adopt(new KelSoftwareConfiguration());
  KelTopData topData{configuration.Get()};
};

int TransferFile(const Arguments& a, const std::string& program) {
  TopoDS_Shape shape;
  std::string message;
  if (!KelShapeTranslator::ReadShapeFile(a.file, shape, message)) {
    std::fprintf(stderr, "%s: %s\n", program.c_str(), message.c_str());
    return 1;
  }
  Host host;
  KelShapeTranslator::Options options;
  options.seamCouples = a.seamCouples;
  KelShapeTranslator translator(host.factory.Get(), KelModelResolution, KelModelConfusion, &host.topData, options);
  const bool described = translator.Translate(shape, message);
  std::printf("model: %s (%s), %zu faces\n", a.file.c_str(), a.seamCouples ? "seams as couples" : "seams used twice",
              translator.GetFaces().size());
  PrintAccount(translator);
  if (!described) {
    std::fprintf(stderr, "%s: %s: %s\n", program.c_str(), a.file.c_str(), message.c_str());
    return 1;
  }
  return TransferAndReport(a, translator.GetEngine(), translator.GetRoot(), translator.GetFaces());
}

int TransferModel(const Arguments& a, const std::string& program) {
  const std::string name = a.hasModel ? a.model : "cube";
  const KelCatalogueEntry* entry = KelFindCatalogueModel(name);
  if (!entry) {
    std::fprintf(stderr, "%s: no model named \"%s\" in the catalogue; its models are:\n", program.c_str(),
                 name.c_str());
    PrintNames(stderr);
    return 2;
  }
  Host host;
  KelCatalogueModel model(host.factory.Get(), KelModelResolution, KelModelConfusion, &host.topData);
  KelError* buildError = GevTkCompatCtx([&] { entry->build(model); });
  std::printf("model: %s (%s), %zu M objects, %zu faces%s\n", entry->name, entry->description,
              model.GetNbObjects() + 1, model.GetFaces().size(), model.IsBuilt() ? "" : "; some links refused");
  if (buildError) {
    std::printf("model geometry refused: %s\n", KelTransferReport::Describe(buildError).c_str());
    buildError->Flush();
  }
  return TransferAndReport(a, model.GetEngine(), model.GetRoot(), model.GetFaces());
}

}  // namespace

int main(int argc, char** argv) {
  const std::string program = ProgramName(argv[0]);
  Arguments arguments;
  if (!Parse(argc, argv, arguments)) {
    PrintUsage(stderr, program);
    return 2;
  }
  if (arguments.help) {
    PrintUsage(stdout, program);
    return 0;
  }
  if (arguments.list) {
    PrintNames(stdout);
    return 0;
  }
  return arguments.hasFile ? TransferFile(arguments, program) : TransferModel(arguments, program);
}
