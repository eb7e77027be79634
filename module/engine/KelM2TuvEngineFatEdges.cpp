// The fat-edge diagnosis of a body: an edge whose edge curve gathers more leaf curves than the
// edge bounds faces carries curves that no face needs. Trace only.
#include "KelBody.h"
#include "KelCell.h"
#include "KelEdge.h"
#include "KelEdgeCurve.h"
#include "KelEdgeCurveIterator.h"
#include "KelM2TuvEngine.h"
#include "KelM2TuvMigrObject.h"
#include "KelM2TuvTraceLevel.h"
#include "KelM2TuvTracePrint.h"
#include "KelM2TuvTraceText.h"
#include "KelM2TuvTuvChecker.h"

namespace {

constexpr const char* Head = "KelM2TuvEngine::MakeTransfer :";

// The counts of one edge curve and of the curves below it.
struct FatEdgeRecord {
  int level = 1;
  int nbFaces = 0;        // NBRFAC
  int nbEdgeCurves = 1;   // NBRCEC, the record's own included
  int nbLeafCurves = 0;   // NBRPCV
};

bool IsGrouping(const KelCurve* curve) { return curve && curve->IsATypeOf(KelEdgeCurveTypeCode); }

void PrintCurveLine(const KelUnicodeString& edgeText, int level, const KelCurve* curve) {
  KelUnicodeString line(edgeText);
  // The host keeps no reference curve of an edge curve: no curve is marked as one.
  line.AppendPrintf(" : LEVCEC_%d  ", level);
  KelM2TuvTuvChecker::AddStrGeometry(curve, line);
  if (IsGrouping(curve)) line.Append("*");
  line.Append("\n");
  OutPrintUS(line);
}

// Walks the curves below the edge curve, adding their counts to the record.
void WalkEdgeCurve(const KelUnicodeString& edgeText, const KelEdgeCurve* edgeCurve, FatEdgeRecord& record) {
  KelEdgeCurveIterator curves(edgeCurve);
  while (KelCurve* curve = curves.Next()) {
    if (!IsGrouping(curve)) {
      ++record.nbLeafCurves;
      PrintCurveLine(edgeText, record.level, curve);
      continue;
    }
    FatEdgeRecord below;
    below.level = record.level + 1;
    PrintCurveLine(edgeText, below.level, curve);
    WalkEdgeCurve(edgeText, static_cast<const KelEdgeCurve*>(curve), below);
    record.nbEdgeCurves += below.nbEdgeCurves;
    record.nbLeafCurves += below.nbLeafCurves;
  }
}

// The number of leaf curves when the edge is fat, else 0.
int DiagnoseEdge(const KelBody* body, const KelEdge* edge, const KelUnicodeString& edgeText, FatEdgeRecord& record) {
  record = FatEdgeRecord();
  KelListPtrKelFace faces;
  // An edge the body cannot give the faces of counts as fat, with no counts.
  if (body->GetNeighbourFaces(edge, faces) < 0) return 1;
  record.nbFaces = faces.Size();
  OutPrintf("%s : NF_%d [\n", edgeText.c_str(), record.nbFaces);
  const KelEdgeCurve* edgeCurve = edge->GetCurve();
  PrintCurveLine(edgeText, record.level, edgeCurve);
  if (edgeCurve) WalkEdgeCurve(edgeText, edgeCurve, record);
  OutPrintf("%s : NBRCEC_%d : NBRPCV_%d : NBRFAC_%d\n", edgeText.c_str(), record.nbEdgeCurves, record.nbLeafCurves,
            record.nbFaces);
  OutPrintf("%s ]\n", edgeText.c_str());
  return record.nbLeafCurves > record.nbFaces ? record.nbLeafCurves : 0;
}

}  // namespace

int KelM2TuvEngine::DetectBodyFatGevCells(KelM2TuvMigrObject* object, KelBody* body) {
  if (GetTraceLevel() == 0 || !body) return 0;
  OutPrintf("%s DetectBodyFatGevCells [\n", Head);
  KelUnicodeString text;
  CStrObjectNoData(object, text, nullptr, " : ");
  KelM2TuvTuvChecker::AddStrGeometry(body, text);
  KelListPtrKelCell cells;
  body->GetCells(1, cells);
  const int n = cells.Size();
  OutPrintf("DetectBodyFatGevCells : %s : __FATEDGE__%s__%d : NEDGE %d [\n", text.c_str(), "???", 0, n);
  int fat = 0;
  for (int i = 1; i <= n; ++i) {
    if (!cells[i] || !cells[i]->IsATypeOf(KelEdge::TypeCode)) continue;
    const auto* edge = static_cast<const KelEdge*>(cells[i]);
    KelUnicodeString edgeText(text);
    edgeText.AppendPrintf(" : ie %2d", i);
    FatEdgeRecord record;
    if (DiagnoseEdge(body, edge, edgeText, record) == 0) continue;
    ++fat;
    KelUnicodeString line("__FATEDGE__ : ");
    line.Append(text);
    line.Append(" : ");
    KelM2TuvTuvChecker::AddStrGeometry(edge, line);
    line.AppendPrintf(" : NBRCEC_%d : NBRPCV_%d : NBRFAC_%d\n", record.nbEdgeCurves, record.nbLeafCurves,
                      record.nbFaces);
    OutPrintUS(line);
  }
  OutPrintf("DetectBodyFatGevCells : %s : __FATEDGE__%s__%d : NEDGE %d ]\n", text.c_str(), fat > 0 ? "OUI" : "NON",
            fat, n);
  OutPrintf("%s DetectBodyFatGevCells ]\n", Head);
  return fat;
}
