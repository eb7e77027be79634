#pragma once
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class KelBody;
class KelError;
class KelMMMEngine;
class KelMMMFace;
class KelMMMObject;
class KelTopExport;

// One transfer of a model described through the M-model library, and what came of it: the
// body with its export (counts, validity, volume or area), the objects that failed with their
// errors, the warnings, and what became of each M face given: in the result, reported
// unsuccessful (or with its whole body), warned only, or not accounted for.
class KelTransferReport {
 public:
  struct Entry {
    const KelMMMObject* object = nullptr;
    std::string text;
  };
  // Error texts with the number of times each came.
  using Counted = std::vector<std::pair<std::string, int>>;

  KelTransferReport();
  ~KelTransferReport();
  KelTransferReport(const KelTransferReport&) = delete;
  KelTransferReport& operator=(const KelTransferReport&) = delete;

  // Takes the errors the engine kept while the model was built.
  void TakeBuildErrors(KelMMMEngine& engine);
  // Runs the transfer of the root and reads its results; the engine's transferred bodies are
  // released once the report is done with them (Finish).
  void Transfer(KelMMMEngine& engine, KelMMMObject* root, const std::vector<KelMMMFace*>& faces);
  // Releases the engine's transferred bodies.
  void Finish();

  void PrintBuildErrors(std::FILE* out) const;
  // The transfer's lines: whether it ran, its call's errors, the body, the unsuccessful
  // objects, the warnings and the faces' account.
  void Print(std::FILE* out) const;
  // Writes the body as a STEP file: false, with the reason, when there is none or it fails.
  bool WriteStep(const std::string& path, std::string& message) const;

  bool Ran() const { return _ran; }
  double TransferMilliseconds() const { return _milliseconds; }
  bool HasBody() const { return _exported != nullptr; }
  bool IsValid() const { return _valid; }
  int GetNbSolids() const { return _solids; }
  // The result's volume where it has solids, else the area of its faces; Measured() false
  // where the kernel could not measure it.
  double Measure() const { return _solids > 0 ? _volume : _area; }
  double Volume() const { return _volume; }
  double Area() const { return _area; }
  // The largest tolerance of an edge or vertex of the body on export; 0 without body.
  double MaxTolerance() const;
  bool Measured() const { return _measured; }
  int FacesGiven() const { return _facesGiven; }
  int FacesInResult() const { return _inResult; }
  int FacesUnsuccessful() const { return _unsuccessfulFaces; }
  int FacesWarnedOnly() const { return _warnedOnly; }
  int FacesUnaccounted() const { return _unaccounted; }

  static std::string Describe(const KelError* error);
  static std::string Describe(const KelMMMObject* object);

 private:
  KelMMMEngine* _engine = nullptr;
  Counted _buildErrors, _callErrors;
  bool _ran = false;
  double _milliseconds = 0;
  KelBody* _body = nullptr;
  std::unique_ptr<KelTopExport> _exported;
  std::string _exportError, _measureError;
  bool _valid = false, _measured = false;
  int _domains = 0, _solids = 0, _faces = 0, _edges = 0, _vertices = 0;
  double _volume = 0, _area = 0;
  std::vector<Entry> _unsuccessful, _warnings;
  bool _wholeBodyReported = false;
  int _facesGiven = 0, _inResult = 0, _unsuccessfulFaces = 0, _warnedOnly = 0, _unaccounted = 0;
};
