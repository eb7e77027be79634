// The record of a two-loop ("UG") face and the driver of its conversion into one loop closed
// in UV; the steps on the loops are in KelM2TuvUGDataLoops.cpp, those on the new edges in
// KelM2TuvUGDataEdges.cpp.
#include "KelM2TuvUGData.h"

#include <string>

#include "GevTkCompatCtx.h"
#include "KelError.h"
#include "KelM2TuvEdge.h"
#include "KelM2TuvExtremityPair.h"
#include "KelM2TuvFace.h"
#include "KelM2TuvLoop.h"
#include "KelM2TuvPatch.h"
#include "KelM2TuvPatchParam.h"
#include "KelM2TuvThrowError.h"
#include "KelM2TuvTraceLevel.h"
#include "KelMathDebug.h"
#include "KelUnicodeString.h"

KelM2TuvUGGeomData::KelM2TuvUGGeomData(KelM2TuvFace* face, const KelM2TuvExtremityPair& pair, unsigned char traceFlag)
    : _face(face), _pair(new KelM2TuvExtremityPair(pair)), _traceFlag(traceFlag) {
  KelM2TuvPatchParam first, second;
  _pair->GetPatchParams(first, second);
  // No p-line can be drawn between two parameters that the patch cannot join. Two parameters
  // on different patches are no degenerated pair: the p-line refuses them by itself.
  const bool samePatch = first.GetPatch() && first.GetPatch() == second.GetPatch() && first.IsComputed() &&
                         second.IsComputed();
  _degenerated = samePatch && KelM2TuvPatch::Compare(first, second) == 0 ? 1 : 0;
}

KelM2TuvUGGeomData::~KelM2TuvUGGeomData() {
  delete _pair;
  _pair = nullptr;
  _face = nullptr;
}

KelM2TuvUGData::KelM2TuvUGData(KelM2TuvFace* face) : _face(face), _traceFlag(GetTraceLevel() >= 100 ? 1 : 0) {}

KelM2TuvUGData::KelM2TuvUGData(const KelM2TuvUGData& other)
    : _nbLoops(other._nbLoops),
      _nbLoopsNotClosedInUV(other._nbLoopsNotClosedInUV),
      _closure(other._closure),
      _face(other._face),
      _ugLoop1(other._ugLoop1),
      _ugLoop2(other._ugLoop2),
      _traceFlag(other._traceFlag) {}

// Suppress_MED deletes an edge it leaves without loop and clears the pointer given: that
// pointer is the member itself, so that an edge it deleted is not deleted again below. Its
// refusal of a loop left too short is no reason to end the process from a destructor.
KelM2TuvUGData::~KelM2TuvUGData() {
  if (_ugEdge1 && _ugEdge2 && _ugLoop1) {
    if (KelError* error = GevTkCompatCtx([&] {
          _ugLoop1->Suppress_MED(_ugEdge1);
          _ugLoop1->Suppress_MED(_ugEdge2);
        }))
      error->Flush();
  }
  delete _ugEdge1;
  delete _ugEdge2;
  _ugEdge1 = _ugEdge2 = nullptr;
  DeleteGeomData();
  _ugLoop1 = _ugLoop2 = nullptr;
  _face = nullptr;
}

void KelM2TuvUGData::DeleteGeomData() {
  delete _geomData1;
  delete _geomData2;
  _geomData1 = _geomData2 = nullptr;
}

void KelM2TuvUGData::ForgetLoop(const KelM2TuvLoop* loop) {
  if (!loop) return;
  if (_ugLoop1 == loop) _ugLoop1 = nullptr;
  if (_ugLoop2 == loop) _ugLoop2 = nullptr;
}

KelM2TuvEdge* KelM2TuvUGData::FirstEdge(const KelM2TuvLoop* loop) {
  const int n = loop ? loop->GetNbEdges() : 0;
  if (n == 0) return nullptr;
  return loop->GetMED_ind(loop->GetOriLoop() < 1 ? n : 1);
}

void KelM2TuvUGData::TraceOpen(const char* name) const {
  if (!_traceFlag || !_face) return;
  _face->OutObjectLevelNoDataFMT("%s {\n", name);
}

bool KelM2TuvUGData::TraceClose(const char* name, const KelM2TuvObject* object, bool ok) const {
  if (!_traceFlag || !_face) return ok;
  KelUnicodeString text(name);
  text.Append(" } ");
  if (object) object->TraceThis(text, nullptr, " ");
  text.Append(ok ? "__OK\n" : "__KO\n");
  _face->OutObjectLevelNoData(text);
  return ok;
}

bool KelM2TuvUGData::IsUGConfig() const {
  return _nbLoops >= 2 && _nbLoopsNotClosedInUV == 2 && _ugLoop1 && _ugLoop2 && _ugLoop1->GetNbEdges() >= 1 &&
         _ugLoop2->GetNbEdges() >= 1;
}

bool KelM2TuvUGData::IsStandard() const {
  KEL_NULLTRAP(_face);
  const int edges1 = _ugLoop1 ? _ugLoop1->GetNbEdges() : 0;
  const int edges2 = _ugLoop2 ? _ugLoop2->GetNbEdges() : 0;
  if (_traceFlag) {
    KelUnicodeString text(" UG config : ");
    text.AppendPrintf("nbLoops=%d,", _nbLoops);
    text.AppendPrintf("nbLoopsNotClosedInUV=%d,", _nbLoopsNotClosedInUV);
    text.AppendPrintf("nbEdgesLoop1=%d,", edges1);
    text.AppendPrintf("nbEdgesLoop2=%d,", edges2);
    text.AppendPrintf("surfaces nbU=%d nbV=%d ", _face->NBU(), _face->NBV());
    text.Append("\n");
    _face->OutObjectLevelNoData(text);
  }
  return _nbLoops == 2 && _nbLoopsNotClosedInUV == 2 && _ugLoop1 && _ugLoop2 && edges1 == 1 && edges2 == 1;
}

bool KelM2TuvUGData::StepFailed(const char* line, const char* step) {
  KEL_NULLTRAP(_face);
  _face->ErrObjectLevel("%s", line);
  if (!_loopsMerging) return false;
  // Loop 1 already holds new edges and loop 2's: the face cannot go on as an exotic one.
  const std::string text = std::string("KelM2TuvUGData::Run : ") + step + " failed after the loops began to merge";
  KelM2TuvThrowError_InputErrorInvalidDomain_MFA(_face, text.c_str());
}

bool KelM2TuvUGData::Run() {
  if (_traceFlag) DumpUGConfig();
  _loopsMerging = false;
  if (!ConvertUGLoopsOnSpec())
    return StepFailed("KelM2TuvUGData::ConvertUGLoopsOnSpec_failed : error\n", "ConvertUGLoopsOnSpec");
  if (!CreateUGPLinesBetweenUGLoops())
    return StepFailed("KelM2TuvUGData::CreateUGPLinesBetweenUGLoops_failed : error\n", "CreateUGPLinesBetweenUGLoops");
  if (!CreateUGEdgesFromUGPlines())
    return StepFailed("KelM2TuvUGData::CreateUGEdgesFromUGPlines_failed : error\n", "CreateUGEdgesFromUGPlines");
  if (!InsertUGEdgesInFace())
    return StepFailed("KelM2TuvUGData::InsertUGEdgesInFace_failed : error\n", "InsertUGEdgesInFace");
  if (!RelinkUG_all_VED()) return StepFailed("KelM2TuvUGData::RelinkUG_all_VED_failed : error\n", "RelinkUG_all_VED");
  if (!UGData_CheckLOO()) return StepFailed("KelM2TuvUGData::UGData_CheckLOO failed : error\n", "UGData_CheckLOO");
  return true;
}

