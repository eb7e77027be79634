/*
 * Runs one transfer through an engine and keeps what came of it as plain counts, texts and flags,
 * so that the printing methods need little from the engine afterwards. TakeBuildErrors comes
 * first, to keep the errors of building apart from those of the transfer call. Transfer then times
 * the call, exports the body if there is one, measures it, and sorts the given faces into four
 * classes. Error lists are turned into text and their references released at once. The engine, the
 * body and the M objects stay borrowed: the engine must outlive the report, and printing belongs
 * before Finish.
 */
#include "KelTransferReport.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <map>

#include "GevTkCompatCtx.h"
#include "KelBody.h"
#include "KelError.h"
#include "KelListPtrs.h"
#include "KelMMMEngine.h"
#include "KelMMMFace.h"
#include "KelMMMObject.h"
#include "KelMMMObjects.h"
#include "KelTopExport.h"

namespace {

// The texts of the errors with the number of times each came; the errors are released.
KelTransferReport::Counted CountAndRelease(KelListPtrKelError& errors) {
  // A linear search keeps the texts in the order of their first appearance: errors A, B, A give
  // (A, 2), (B, 1).
  KelTransferReport::Counted counted;
  for (int i = 1; i <= errors.Size(); ++i) {
    const std::string text = KelTransferReport::Describe(errors[i]);
    auto same = std::find_if(counted.begin(), counted.end(), [&](const auto& c) { return c.first == text; });
    if (same == counted.end())
      counted.emplace_back(text, 1);
    else
      ++same->second;
    // A null entry was counted as "(no error given)" and has no reference to release.
    if (errors[i]) errors[i]->Release();
  }
  return counted;
}

// The objects with their errors; the lists are handed over with one reference on each error.
std::vector<KelTransferReport::Entry> Entries(const KelMMMObjects& objects, KelListPtrKelError& errors) {
  std::vector<KelTransferReport::Entry> entries;
  // Object i goes with error i, both counted from 1; an object beyond the end of the errors still
  // gets an entry, with the text for a null error.
  for (int i = 1; i <= objects.Size(); ++i)
    entries.push_back({objects[i], KelTransferReport::Describe(i <= errors.Size() ? errors[i] : nullptr)});
  // The release has its own loop so that errors beyond the last object are released too.
  for (int i = 1; i <= errors.Size(); ++i)
    if (errors[i]) errors[i]->Release();
  return entries;
}

void PrintCounted(std::FILE* out, const char* title, const KelTransferReport::Counted& counted) {
  // The heading gives occurrences, not distinct texts: (A, 2), (B, 1) prints 3 above two lines.
  int total = 0;
  for (const auto& c : counted) total += c.second;
  std::fprintf(out, "%s: %d\n", title, total);
  for (const auto& [text, count] : counted) std::fprintf(out, "  %d x %s\n", count, text.c_str());
}

void PrintEntries(std::FILE* out, const char* title, const std::vector<KelTransferReport::Entry>& entries) {
  std::fprintf(out, "%s: %zu\n", title, entries.size());
  for (const auto& entry : entries)
    std::fprintf(out, "  %s : %s\n", KelTransferReport::Describe(entry.object).c_str(), entry.text.c_str());
}

// Objects are compared by address, so the entries serve only while the M objects are alive.
bool Lists(const std::vector<KelTransferReport::Entry>& entries, const KelMMMObject* object) {
  return std::any_of(entries.begin(), entries.end(), [&](const auto& e) { return e.object == object; });
}

}  // namespace

KelTransferReport::KelTransferReport() = default;

KelTransferReport::~KelTransferReport() { Finish(); }

std::string KelTransferReport::Describe(const KelError* error) {
  if (!error) return "(no error given)";
  // Parameters count from 0, unlike the lists: an error "E" with parameters a and b reads "E : a,
  // b".
  std::string text = *error->GetMsgId() ? error->GetMsgId() : "(unnamed error)";
  for (int i = 0; i < error->GetNLSDiagnosticParamCount(); ++i) {
    text += i == 0 ? " : " : ", ";
    text += error->GetNLSDiagnosticParam(i);
  }
  return text;
}

std::string KelTransferReport::Describe(const KelMMMObject* object) {
  static const std::map<KelMMMType, const char*> names = {
      {KelMMMBodyType, "body"}, {KelMMMLumpType, "lump"}, {KelMMMVolumeType, "volume"},
      {KelMMMShellType, "shell"}, {KelMMMFaceType, "face"}, {KelMMMLoopType, "loop"},
      {KelMMMEdgeType, "edge"}, {KelMMMVertexType, "vertex"}};
  if (!object) return "(no object)";
  const auto found = names.find(object->GetType());
  std::string text = found != names.end() ? found->second : "object";
  std::uint64_t key = 0;
  // The key is added only when the object has one: "face 12", else just "face".
  if (object->GetId(key)) text += " " + std::to_string(key);
  return text;
}

void KelTransferReport::TakeBuildErrors(KelMMMEngine& engine) {
  KelListPtrKelError errors;
  engine.TakeErrors(errors);
  _buildErrors = CountAndRelease(errors);
}

void KelTransferReport::Transfer(KelMMMEngine& engine, KelMMMObject* root, const std::vector<KelMMMFace*>& faces) {
  // Set before the call so that Finish also tells the engine after a failed transfer. The face
  // counters below are only incremented, never reset, so a report serves one Transfer.
  _engine = &engine;
  const auto start = std::chrono::steady_clock::now();
  _ran = engine.MakeTransfer(root, _body);
  _milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  KelListPtrKelError callErrors;
  engine.TakeErrors(callErrors);
  _callErrors = CountAndRelease(callErrors);

  if (_body) {
    // When the export fails, _exported stays null: HasBody() is then false although _body is set,
    // and Print gives the reason from _exportError.
    if (KelError* error = GevTkCompatCtx([&] { _exported = std::make_unique<KelTopExport>(_body); })) {
      _exportError = Describe(error);
      error->Flush();
    }
    if (_exported) {
      _domains = _body->GetNbDomains();
      _solids = _exported->GetNbSolids();
      _faces = _exported->GetNbFaces();
      _edges = _exported->GetNbEdges();
      _vertices = _exported->GetNbVertices();
      _valid = _exported->IsValid();
      // The measure of what the body is: its solids' volume, or its faces' area without solid.
      KelError* unmeasured = GevTkCompatCtx([&] {
        // Both measures share one guarded call, so a failure of either leaves _measured false; if
        // the volume fails, the area is not tried and stays 0.
        _volume = _exported->GetVolume();
        _area = _exported->GetArea();
      });
      _measured = !unmeasured;
      if (unmeasured) {
        _measureError = Describe(unmeasured);
        unmeasured->Flush();
      }
    }
  }

  KelMMMObjects objects, warned;
  KelListPtrKelError errors, warnings;
  KelListPtrKelGeometry geometries;
  int count = 0;
  engine.GetUnsuccessfullObjects(objects, errors, geometries, count);
  _unsuccessful = Entries(objects, errors);
  engine.GetWarnings(warned, warnings, count);
  _warnings = Entries(warned, warnings);

  // A face is in the result when it made cells of the body, else it must be reported: as
  // unsuccessful (or with its whole body), or at least warned.
  _wholeBodyReported = Lists(_unsuccessful, root);
  _facesGiven = static_cast<int>(faces.size());
  for (const KelMMMFace* face : faces) {
    // The first test that holds decides, so each face falls in one class and the four counters add
    // up to _facesGiven. A face that is both in the result and warned counts as in the result.
    KelListPtrKelCell cells;
    if (_body && face->GetResultingCells(cells) && cells.Size() > 0 && _body->HasCell(cells[1]))
      ++_inResult;
    else if (_wholeBodyReported || Lists(_unsuccessful, face))
      ++_unsuccessfulFaces;
    else if (Lists(_warnings, face))
      ++_warnedOnly;
    else
      ++_unaccounted;
  }
}

void KelTransferReport::Finish() {
  if (!_engine) return;
  // The export was built on the engine's body, so it goes before the engine releases that body.
  // Clearing _engine makes a second call, such as the destructor's, do nothing.
  _exported.reset();
  _engine->LeastTransferDone();
  _engine = nullptr;
}

void KelTransferReport::PrintBuildErrors(std::FILE* out) const {
  PrintCounted(out, "errors while building the model", _buildErrors);
}

void KelTransferReport::Print(std::FILE* out) const {
  std::fprintf(out, "transfer: %s\n", _ran ? "ran" : "failed");
  PrintCounted(out, "errors of the transfer call", _callErrors);
  std::fprintf(out, "bodies: %d\n", _body ? 1 : 0);
  if (_exported) {
    // The same test as in Measure(), so that the word matches the number printed.
    std::string measured = _solids > 0 ? "volume " : "area ";
    if (_measured) {
      char text[64];
      std::snprintf(text, sizeof text, "%.6f", Measure());
      measured += text;
    } else {
      measured += "not measured: " + _measureError;
    }
    std::fprintf(out, "  body %u: %d domains, %d solids, %d faces, %d edges, %d vertices, %s, %s\n",
                 _body->GetPersistentTag(), _domains, _solids, _faces, _edges, _vertices,
                 _valid ? "valid" : "not valid", measured.c_str());
  }
  if (_body && !_exportError.empty())
    std::fprintf(out, "  body %u cannot be exported: %s\n", _body->GetPersistentTag(), _exportError.c_str());
  PrintEntries(out, "unsuccessful objects", _unsuccessful);
  PrintEntries(out, "warnings", _warnings);
  // With 6 faces given, 4 in the result, 1 unsuccessful and 1 warned, this prints 2 reported and 0
  // not accounted for.
  std::fprintf(out, "faces: %d given, %d in the result, %d reported%s, %d not accounted for\n", _facesGiven, _inResult,
               _unsuccessfulFaces + _warnedOnly, _wholeBodyReported ? " (with their body)" : "", _unaccounted);
}

double KelTransferReport::MaxTolerance() const { return _exported ? _exported->GetMaxTolerance() : 0; }

bool KelTransferReport::WriteStep(const std::string& path, std::string& message) const {
  if (!_exported) {
    message = "nothing to write to " + path;
    return false;
  }
  if (KelError* error = GevTkCompatCtx([&] { _exported->WriteStep(path); })) {
    message = "not written to " + path + ": " + Describe(error);
    error->Flush();
    return false;
  }
  return true;
}
