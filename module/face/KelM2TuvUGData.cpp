#include "KelM2TuvUGData.h"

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
  // No p-line can be drawn between two parameters that the patch cannot join.
  _degenerated = KelM2TuvPatch::Compare(first, second) == 0 ? 1 : 0;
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

KelM2TuvUGData::~KelM2TuvUGData() {
  if (_ugEdge1 && _ugEdge2 && _ugLoop1) {
    _ugLoop1->Suppress_MED(_ugEdge1);
    _ugLoop1->Suppress_MED(_ugEdge2);
  }
  delete _ugEdge1;
  delete _ugEdge2;
  _ugEdge1 = _ugEdge2 = nullptr;
  delete _geomData1;
  delete _geomData2;
  _geomData1 = _geomData2 = nullptr;
  _ugLoop1 = _ugLoop2 = nullptr;
  _face = nullptr;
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

bool KelM2TuvUGData::Run() { KelM2TuvThrowNotBuilt("KelM2TuvUGData::Run"); }

bool KelM2TuvUGData::MergeUGEdgesOnSeam() { KelM2TuvThrowNotBuilt("KelM2TuvUGData::MergeUGEdgesOnSeam"); }
