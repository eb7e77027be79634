// One row of the models table: reads a STEP or BREP file, describes it through the M-model
// library with the project's translator, transfers it, and prints on one line what came of
// its faces, the body made and its validity, the volume (of the input's solids) or the area
// (of its faces, when it has no solid) of the input and of the result measured the same way,
// the transfer's time, and the time Open CASCADE takes to heal the same shape as read and to
// check it (ShapeFix_Shape, then BRepCheck_Analyzer).
//
// Usage: KelM2TuvMeasure --file PATH [--seam-couples]
// Prints "key=value" pairs separated by spaces; exits 1 when the file cannot be read.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRep_Builder.hxx>
#include <GProp_GProps.hxx>
#include <ShapeFix_Shape.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Shape.hxx>

#include "KelGeoFactory.h"
#include "KelModelCatalogue.h"
#include "KelRef.h"
#include "KelShapeTranslator.h"
#include "KelSoftwareConfiguration.h"
#include "KelTopExport.h"
#include "KelTopData.h"
#include "KelTransferReport.h"

namespace {

// The input's measure as the result's is measured: the volume of its solids, or the area of
// its faces when it has no solid.
bool MeasureInput(const TopoDS_Shape& shape, bool& solid, double& measure) {
  try {
    TopoDS_Compound solids;
    BRep_Builder builder;
    builder.MakeCompound(solids);
    int count = 0;
    for (TopExp_Explorer it(shape, TopAbs_SOLID); it.More(); it.Next(), ++count) builder.Add(solids, it.Current());
    GProp_GProps props;
    solid = count > 0;
    if (solid)
      KelMeasureVolume(solids, props);
    else
      KelMeasureArea(shape, props);
    measure = props.Mass();
    return true;
  } catch (const Standard_Failure&) {
    return false;
  }
}

// Open CASCADE's healing of the shape and its check, in milliseconds; negative when it fails.
double HealingMilliseconds(const TopoDS_Shape& shape, bool& valid) {
  const auto start = std::chrono::steady_clock::now();
  try {
    ShapeFix_Shape fixer(shape);
    fixer.Perform();
    valid = BRepCheck_Analyzer(fixer.Shape()).IsValid();
  } catch (const Standard_Failure&) {
    return -1;
  }
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  std::string path;
  bool seamCouples = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--file") == 0 && i + 1 < argc && path.empty())
      path = argv[++i];
    else if (std::strcmp(argv[i], "--seam-couples") == 0)
      seamCouples = true;
    else
      path.clear(), i = argc;
  }
  if (path.empty()) {
    std::fprintf(stderr, "usage: KelM2TuvMeasure --file PATH [--seam-couples]\n");
    return 2;
  }
  TopoDS_Shape shape;
  std::string message;
  if (!KelShapeTranslator::ReadShapeFile(path, shape, message)) {
    std::fprintf(stderr, "KelM2TuvMeasure: %s\n", message.c_str());
    return 1;
  }
  bool solid = false;
  double input = 0;
  const bool inputMeasured = MeasureInput(shape, solid, input);

  auto factory = KelRef<KelGeoFactory>::Adopt(new KelGeoFactory(KelModelResolution));
  auto configuration = KelRef<KelSoftwareConfiguration>::Adopt(new KelSoftwareConfiguration());
  KelTopData topData(configuration.Get());
  KelShapeTranslator::Options options;
  options.seamCouples = seamCouples;
  KelShapeTranslator translator(factory.Get(), KelModelResolution, KelModelConfusion, &topData, options);
  const bool described = translator.Translate(shape, message);
  const KelShapeTranslator::Account& account = translator.GetAccount();
  KelTransferReport report;
  if (described) {
    report.TakeBuildErrors(translator.GetEngine());
    report.Transfer(translator.GetEngine(), translator.GetRoot(), translator.GetFaces());
  }
  const double result = solid ? report.Volume() : report.Area();
  bool healedValid = false;
  const double healing = HealingMilliseconds(shape, healedValid);
  std::printf(
      "faces=%d left_out=%d in_body=%d unsuccessful=%d warned=%d unaccounted=%d bodies=%d valid=%d solids=%d "
      "kind=%s input=%.9g result=%.9g measured=%d transfer_ms=%.1f heal_ms=%.1f healed_valid=%d\n",
      account.faces + account.facesLeftOut, account.facesLeftOut, report.FacesInResult(), report.FacesUnsuccessful(),
      report.FacesWarnedOnly(), report.FacesUnaccounted(), report.HasBody() ? 1 : 0, report.IsValid() ? 1 : 0,
      report.GetNbSolids(), solid ? "volume" : "area", input, result,
      inputMeasured && (!report.HasBody() || report.Measured()) ? 1 : 0, report.TransferMilliseconds(), healing,
      healedValid ? 1 : 0);
  return 0;
}
