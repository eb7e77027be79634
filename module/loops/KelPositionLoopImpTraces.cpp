// The loop position operator's debug output, statistics and dumps.
#include <memory>

#include "KelGeoFactory.h"
#include "KelGeoTypeCodes.h"
#include "KelGevDebug.h"
#include "KelGevIsUnderTSU.h"
#include "KelGevOutput.h"
#include "KelM2TuvModule.h"
#include "KelMultiSurface.h"
#include "KelPCurve.h"
#include "KelPositionLoopImp.h"
#include "KelSurface.h"
#include "KelUnicodeString.h"
#include "KelXlatorDebugDir.h"

namespace {
// The colour text is for printed reports, the three numbers, from 0 to 15, for the display.
struct TypeName {
  const char* name;
  const char* color;
  int red, green, blue;
};
// The index is the loop type itself, so the entries must keep the order of the type values. The
// size 8 is repeated in FindType and in the statistics, which also use the names as column titles.
constexpr TypeName TypeNames[8] = {
    {"Unknown", ", Color: Red", 15, 0, 0},          {"External", ", Color: Green", 0, 15, 0},
    {"Internal", ", Color: Blue", 0, 0, 15},        {"U_Separation", ", Color: Yellow", 15, 15, 0},
    {"V_Separation", ", Color: Black", 0, 0, 0},    {"UV_Separation", ", Color: White", 15, 15, 15},
    {"Invalid", ", Color: Cyan", 0, 15, 15},        {"Ambiguous", ", Color: Pink", 15, 0, 15}};

// Null marks a type outside the table. PrintLoopType then prints nothing, GetLoopTypeColor falls
// back to red and the statistics leave the type out of their counts.
const TypeName* FindType(int type) { return type >= 0 && type < 8 ? &TypeNames[type] : nullptr; }

// Opened on first use, closed at process exit.
std::unique_ptr<KelGevOutput>& TraceOutput() {
  // Starts as a null pointer; the reference returned lets GetDebugOutput see that and put the
  // opened file in place.
  static std::unique_ptr<KelGevOutput> output;
  return output;
}
std::unique_ptr<KelGevOutput>& StatisticsOutput() {
  static std::unique_ptr<KelGevOutput> output;
  return output;
}
bool& HeaderWritten() {
  static bool written = false;
  return written;
}

void ShowCurve(const KelPositionLoopCurve& curve, int red, int green, int blue) {
  if (curve.input) {
    KelGevDebug::PutColor(curve.pcurve, red, green, blue);
    KelGevDebug::Show(curve.pcurve);
    return;
  }
  // A curve that is not an input ignores the loop's colour: it turns red, and is visible only
  // while debugging is active.
  KelGevDebug::PutColor(curve.pcurve, 15, 0, 0);
  if (KelPositionLoopImp::IsDebugActive())
    KelGevDebug::Show(curve.pcurve);
  else
    KelGevDebug::NoShow(curve.pcurve);
}
}  // namespace

bool KelPositionLoopImp::IsDebugActive() { return KelM2TuvModule::PositionLoopDebug; }

std::string KelPositionLoopImp::GetDebugFileName(bool statistics) {
  const char* value = statistics ? KelM2TuvModule::PositionLoopStats : KelM2TuvModule::PositionLoopFile;
  // An empty name means that no file is wanted; WriteStatistics stops on it.
  if (!IsDebugActive() || !value) return "";
  const char* suffix = statistics ? ".csv" : ".txt";
  std::string name = value;
  // Under the host's test environment the file is named after the test's output path; like
  // any name from outside, that one is cleaned and placed in the debug directory.
  if (name == "FROM_TSU") {
    // If the environment gives no output path, the name stays as it is. With a path "run7" the
    // trace file is asked for as "run7_KelPositionLoop.txt".
    const std::string output = KelGevIsUnderTSU::GetOutput();
    if (!output.empty()) name = output + "_KelPositionLoop";
  }
  return KelXlatorDebugDir::PathOf((name + suffix).c_str());
}

KelGevOutput& KelPositionLoopImp::GetDebugOutput(bool withPrefix) {
  // Callers can write without testing whether debugging is on, since they get the null output
  // instead.
  if (!IsDebugActive()) return KelGevOutput::GetNull();
  KelGevOutput* output = &KelGevOutput::GetOut();
  if (KelM2TuvModule::PositionLoopFile) {
    // The name is worked out once, when the file is opened; a later change of PositionLoopFile to
    // another name does not move the trace.
    if (!TraceOutput()) {
      const std::string name = GetDebugFileName(false);
      // A directory that cannot be made leaves the output closed: nothing goes elsewhere.
      KelXlatorDebugDir::MakeReady(name);
      TraceOutput() = std::make_unique<KelGevOutput>(name);
    }
    output = TraceOutput().get();
  }
  if (withPrefix) *output << KelM2TuvModule::PositionLoopPrefix << "::" << GetFaceName() << "::";
  return *output;
}

void KelPositionLoopImp::PrintLoopType(int type, KelGevOutput& output, bool withColor) {
  const TypeName* found = FindType(type);
  if (!found) return;
  output << found->name;
  if (withColor) output << found->color;
}

// A type outside the table gets 15, 0, 0, the same red as Unknown.
void KelPositionLoopImp::GetLoopTypeColor(int type, int& red, int& green, int& blue) {
  const TypeName* found = FindType(type);
  red = found ? found->red : 15;
  green = found ? found->green : 0;
  blue = found ? found->blue : 0;
}

// Appends one row per call: framework, test, face, number of loops, eight counts by type, then the
// type of each loop in order. The file stays open between calls.
void KelPositionLoopImp::WriteStatistics(const std::vector<std::unique_ptr<KelPositionLoopRecord>>& records) {
  const std::string name = GetDebugFileName(true);
  if (name.empty()) return;
  if (!StatisticsOutput()) {
    // On failure no output is created, so the next call tries again.
    if (!KelXlatorDebugDir::MakeReady(name)) return;
    // A file another process began already has its header.
    HeaderWritten() = KelGevOutput::FileExists(name);
    StatisticsOutput() = std::make_unique<KelGevOutput>(name, KelGevOutput::Append);
  }
  KelGevOutput& output = *StatisticsOutput();
  if (!HeaderWritten()) {
    output << "Framework, TSU, Face Name,Number of loops";
    for (int type = 0; type < 8; ++type) output << "," << TypeNames[type].name;
    output << "\n";
    HeaderWritten() = true;
  }
  // Two External loops and one Internal give a total of 3 and the counts 0,2,1,0,0,0,0,0. A type
  // outside the table counts in the total but in no column, so the columns can add up to less.
  int counts[8] = {};
  for (const auto& record : records)
    if (FindType(record->type)) ++counts[record->type];
  output << KelGevIsUnderTSU::GetFwName() << "," << KelGevIsUnderTSU::GetTSUName() << "," << GetFaceName() << ","
         << static_cast<unsigned long>(records.size());
  for (int count : counts) output << "," << count;
  // These cells go beyond the header and vary in number with the loops. A type outside the table
  // leaves its cell empty, which keeps the others in place.
  for (const auto& record : records) {
    output << ",";
    PrintLoopType(record->type, output, false);
  }
  output << "\n";
  // The output lives until process exit, so each row is pushed out now.
  output.Flush();
}

void KelPositionLoopImp::Dump(KelGevOutput& output) const {
  if (_multiSurface) {
    output << "MultiSurface dimensions: " << _multiSurface->GetNbU() << " x " << _multiSurface->GetNbV() << "\n";
    int report = 0;
    if (_multiSurface->IsC0ClosedU(report)) output << "MultiSurface is Closed in U" << "\n";
    if (_multiSurface->IsC0ClosedV(report)) output << "MultiSurface is Closed in V" << "\n";
    if (_degeneracy) {
      // The sides are independent bits and several lines can appear: 0xA reports DOWN and UP.
      if (_degeneracy & 0x8) output << "DOWN Side is degenerated" << "\n";
      if (_degeneracy & 0x2) output << "UP Side is degenerated" << "\n";
      if (_degeneracy & 0x1) output << "LEFT Side is degenerated" << "\n";
      if (_degeneracy & 0x4) output << "RIGHT Side is degenerated" << "\n";
      if (_degeneracy & 0x80) output << "Degeneracies are unknown" << "\n";
    }
  }
  for (std::size_t i = 0; i < _loops.size(); ++i) {
    const KelPositionLoopRecord& loop = *_loops[i];
    output << "Loop nb: " << static_cast<unsigned long>(i) << "\n";
    int inputs = 0;
    // Only input curves are counted, while the number printed below is the place in the full list.
    // If the middle one of three curves is not an input, the count is 2 and the numbers are 0 and
    // 2.
    for (const auto& curve : loop.curves) inputs += curve->input;
    output << "\t Nb of curves: " << inputs << "\n";
    for (std::size_t k = 0; k < loop.curves.size(); ++k) {
      const KelPositionLoopCurve& curve = *loop.curves[k];
      if (!curve.input) continue;
      output << "\tCurve Nb: " << static_cast<unsigned long>(k)
             << " Tag: " << (curve.pcurve ? curve.pcurve->GetPersistentTag() : 0u)
             << " StartParam: " << curve.GetStartParam().GetParam() << " EndParam: " << curve.GetEndParam().GetParam()
             << "\n";
    }
  }
}

// Besides printing the loop types, this changes what the display shows: the plane, the surfaces
// and the curves are shown, hidden or coloured on the way.
void KelPositionLoopImp::DumpOutput(KelGevOutput& output) const {
  if (_plane) {
    if (IsDebugActive())
      KelGevDebug::Show(_plane);
    else
      KelGevDebug::NoShow(_plane);
  }
  if (_multiSurface) {
    for (int iu = 0; iu < _multiSurface->GetNbU(); ++iu)
      for (int iv = 0; iv < _multiSurface->GetNbV(); ++iv) {
        const KelSurface* surface = _multiSurface->GetSurface(iu, iv);
        if (!surface) continue;
        // Cylinders are hidden whether or not debugging is active; other surfaces are shown.
        if (surface->IsATypeOf(KelCylinderTypeCode))
          KelGevDebug::NoShow(surface);
        else
          KelGevDebug::Show(surface);
      }
  }
  for (std::size_t i = 0; i < _loops.size(); ++i) {
    const KelPositionLoopRecord& loop = *_loops[i];
    output << "Loop nb " << static_cast<unsigned long>(i) << " is ";
    PrintLoopType(loop.type, output, true);
    output << "\n";
    int red = 0, green = 0, blue = 0;
    GetLoopTypeColor(loop.type, red, green, blue);
    for (const auto& curve : loop.curves) ShowCurve(*curve, red, green, blue);
    // The matching loop on the plane is optional; its curves take the same colour, so that the two
    // can be recognised as a pair.
    if (loop.planeLoop)
      for (const auto& curve : loop.planeLoop->curves) ShowCurve(*curve, red, green, blue);
  }
}
