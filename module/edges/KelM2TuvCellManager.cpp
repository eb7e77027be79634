/*
 * Makes host vertices, edges and their carrying curves for one cell manager, and holds the
 * manager's set-up, tear-down and trace texts. A new cell comes from its body and goes through a
 * registration step, which updates the cell merger before the cell is named in a trace.
 * CreateKelEdge joins these parts: it settles the edge curve, then the two end points, then the
 * vertices and the edge, and finally links them in both directions. The other curve functions are
 * thin layers over the factories, adding argument checks, end matching or traces. The trace level
 * and the error trace flag, both read at construction, decide what is written.
 */
#include "KelM2TuvCellManager.h"

#include "KelBody.h"
#include "KelEdge.h"
#include "KelEdgeCurve.h"
#include "KelEdgeCurveComputation.h"
#include "KelGeoFactory.h"
#include "KelGeoFactoryProtected.h"
#include "KelM2TuvCMCCICStatistics.h"
#include "KelM2TuvCellManagerCIC.h"
#include "KelM2TuvCellMerger.h"
#include "KelM2TuvEngineServices.h"
#include "KelM2TuvLengthGeomTool.h"
#include "KelM2TuvOperatorHold.h"
#include "KelM2TuvPCurveTexts.h"
#include "KelM2TuvThrowError.h"
#include "KelM2TuvTracePrint.h"
#include "KelM2TuvTraceText.h"
#include "KelM2TuvVars.h"
#include "KelMacroPoint.h"
#include "KelMathSetOfPointsND.h"
#include "KelMergedCurve.h"
#include "KelNullTrap.h"
#include "KelPCurve.h"
#include "KelPointOnEdgeCurve.h"
#include "KelRef.h"
#include "KelSimCurve.h"
#include "KelTolerance.h"
#include "KelVertex.h"
#include "KelXlatorTextBuilders.h"

// Tolerances are settled in two stages: the factory's values first, or the default ones when there
// is no factory, then the context's values over them when an engine is given. With a resolution of
// 0.001 the first stage gives 0.001 for points and 0.01 for curves.
KelM2TuvCellManager::KelM2TuvCellManager(KelM2TuvEngine* engine) : KelM2TuvObject(engine, KelM2TuvTypeCMG) {
  const KelTolerance& tolerance =
      GetFactory() ? GetFactory()->GetTolerance() : KelGetDefaultTolerance();
  if (tolerance.HasError()) KelToleranceError(tolerance);
  _tolpt = tolerance.GetResolution();
  _tolcv = 10.0 * tolerance.GetResolution();
  _traceLevel = GetTraceLevelAtCreation();
  _errTrace = IsErrTraceActiveAtCreation();
  // SetModeCIC also makes the statistics when the engine's mode asks for them, so it has to run
  // before the mode is traced below.
  if (engine) {
    SetModeCIC(KelM2TuvEngineServices::Get().Get_Transfo_CMCCIC_ENG(engine));
    _tolpt = GetContext().resolution;
    _tolcv = GetContext().confusion;
  }
  // _modeTraced goes from 0 to 1 here and from 1 to 2 in the first M3_CreateKelEdgeCurve that gets
  // past its argument checks. Without the error trace it stays 0 and neither place writes the
  // mode.
  if (_errTrace && _modeTraced == 0) {
    _modeTraced = 1;
    TraceModeCIC("KelM2TuvCellManager::CTOR : _modeCIC_");
  }
}

// The recap reads the records, so it comes before they are destroyed. _CMCCICCount points into
// those records and is cleared before their owner lets them go.
KelM2TuvCellManager::~KelM2TuvCellManager() {
  if (_CMCCICStats && _errTrace) _CMCCICStats->DumpCMCCICRecap("_destructor_");
  _CMCCICCount = nullptr;
  _CMCCICStats.reset();
}

// Shows the mode at its three levels, global variable, engine and manager, so that a difference
// between them is visible. The engine's part is left out when there is no engine.
void KelM2TuvCellManager::TraceModeCIC(const char* head) const {
  KelUnicodeString line;
  line.Append(head);
  line.AppendPrintf(" : KelM2TuvCMCCIC %d", KelM2TuvVars::KelM2TuvCMCCIC);
  if (GetEngine())
    line.AppendPrintf(" : Transfo_CMCCIC_ENG %d", KelM2TuvEngineServices::Get().Get_Transfo_CMCCIC_ENG(GetEngine()));
  line.AppendPrintf(" : Transfo_CMCCIC_CMG %d", _modeCIC);
  line.Append("\n");
  ErrPrintUS(line);
}

void KelM2TuvCellManager::SetModeCIC(int mode) {
  _modeCIC = mode;
  // Going back to mode 0 keeps existing statistics, and a second call with a mode of 1 or more
  // does not replace them, so counts already gathered survive a change of mode.
  if (mode >= 1 && !_CMCCICStats) _CMCCICStats = std::make_unique<KelM2TuvCMCCICStatistics>(this);
}

void KelM2TuvCellManager::SetTolerances(double tolpt, double tolcv) {
  _tolpt = tolpt;
  _tolcv = tolcv;
}

void KelM2TuvCellManager::SetCurrentMEdge(KelM2TuvEdge* edge) {
  // The comparison needs the old edge, so it comes before the assignment. Setting the same edge
  // again leaves the count running, which keeps the numbers in replay names and history titles
  // distinct within one edge.
  if (edge != _currentMEdge) _nSSWI = 0;
  _currentMEdge = edge;
}

void KelM2TuvCellManager::TraceIdent(KelUnicodeString& text) const {
  // The inherited identification is used only with a non-zero engine id; otherwise the text is
  // just the name character and the object's id.
  if (KelM2TuvVars::KelM2TuvEngineId != 0) {
    KelM2TuvObject::TraceIdent(text);
    return;
  }
  AddStrIdentNamed(TraceNameChar(), GetM2TuvObjectId(), text, nullptr, nullptr);
}

// ---- Cells

void KelM2TuvCellManager::AddStrEdge(KelUnicodeString& text, const KelEdge* edge, const char* prefix,
                                     const char* suffix) const {
  // The merger is asked for only when there is an engine. A manager without engine, or an engine
  // without merger, falls back on the plain cell text, so the function can be used in both states.
  KelM2TuvCellMerger* merger = GetEngine() ? GetCellMerger() : nullptr;
  if (merger)
    merger->AddStrEdge(text, edge, prefix, suffix);
  else
    AddStrCell(edge, text, prefix, suffix);
}

void KelM2TuvCellManager::AddStrVertex(KelUnicodeString& text, const KelVertex* vertex, const char* prefix,
                                       const char* suffix) const {
  KelM2TuvCellMerger* merger = GetEngine() ? GetCellMerger() : nullptr;
  if (merger)
    merger->AddStrVertexStatus(text, vertex, prefix, suffix);
  else
    AddStrCell(vertex, text, prefix, suffix);
}

// The merger must forget a dead edge at this address before AddStrEdge runs, since that text
// carries the merger's marks and would otherwise describe the old edge.
void KelM2TuvCellManager::RegisterNewEdge(KelEdge* edge) {
  KEL_NULLTRAP(edge);
  KelM2TuvCellMerger* merger = nullptr;
  if (KelM2TuvVars::KelM2Tuvidicead >= 1) {
    merger = GetOrMakeCellMerger();
    merger->DropReincarnatedEdge(edge);
  }
  // The line needs a merger as well as a trace level: with KelM2Tuvidicead below 1 no merger is
  // fetched and the edge is created without a trace. RegisterNewVertex asks for the trace level
  // alone.
  if (!_traceLevel || !merger) return;
  KelUnicodeString line;
  AddStrEdge(line, edge, " : creation_de_Gev ", nullptr);
  AddStrTypTag(edge, line, " : ");
  OutObjectLevel("%s\n", line.ConvertToChar());
}

void KelM2TuvCellManager::RegisterNewVertex(KelVertex* vertex) {
  KEL_NULLTRAP(vertex);
  if (KelM2TuvVars::KelM2Tuvidicead >= 1) GetOrMakeCellMerger()->DropReincarnatedVertex(vertex);
  if (!_traceLevel) return;
  KelUnicodeString line;
  AddStrVertex(line, vertex, " : creation_de_Gev ", nullptr);
  AddStrTypTag(vertex, line, " : ");
  OutObjectLevel("%s\n", line.ConvertToChar());
}

// The null body is answered before the engine is checked, so a null body gives null even on a
// manager without engine. The edge is registered before the caller sees it.
KelEdge* KelM2TuvCellManager::BodyCreateKelEdge(KelBody* body) {
  if (!body) return nullptr;
  KEL_NULLTRAP(GetEngine());
  KelEdge* edge = body->CreateEdge();
  RegisterNewEdge(edge);
  return edge;
}

KelVertex* KelM2TuvCellManager::BodyCreateKelVertex(KelBody* body, int) {
  if (!body) return nullptr;
  KEL_NULLTRAP(GetEngine());
  KelVertex* vertex = body->CreateVertex();
  RegisterNewVertex(vertex);
  return vertex;
}

KelEdge* KelM2TuvCellManager::CreateKelEdge(KelBody* body, KelCurve* curve, KelFace* face,
                                            KelPointOnEdgeCurve* poec1, KelPointOnEdgeCurve* poec2,
                                            const char* from) {
  KEL_NULLTRAP(body);
  KEL_NULLTRAP(curve);
  KelGeoFactory* factory = body->GetContainer();
  KEL_NULLTRAP(factory);
  KEL_NULLTRAP(GetEngine());
  // Checked before anything is made, so that a refusal leaves no cell behind in the body.
  if (face && !curve->IsATypeOf(KelPCurveTypeCode))
    KelM2TuvThrowError_InternalErrorMiscError("KelM2TuvCellManager::CreateKelEdge : curve on a face is no KelPCurve");

  // Keeps the caller's curve referenced until the function returns, while cells and other curves
  // are built on it.
  KelRef<KelCurve> heldCurve(curve);
  KelEdgeCurve* ec = nullptr;
  KelRef<KelEdgeCurve> heldEc;
  // An edge curve is used as it stands. Testing here also keeps S1_CreateKelSimCurve from
  // answering null, which it does for a curve that already is an edge curve and which would stop
  // on the trap below.
  if (curve->IsATypeOf(KelEdgeCurveTypeCode)) {
    ec = static_cast<KelEdgeCurve*>(curve);
  } else {
    KelGeoFactoryProtected* protectedFactory = factory->GetProtectedInterface();
    KEL_NULLTRAP(protectedFactory);
    KelUnicodeString caller;
    if (_traceLevel) {
      TraceThis(caller, nullptr, "::BodyCreateKelSimCurve");
      if (from) caller.AppendPrintf(" from %s", from);
    }
    ec = S1_CreateKelSimCurve(protectedFactory, curve, _traceLevel ? caller.ConvertToChar() : nullptr);
    KEL_NULLTRAP(ec);
    heldEc = KelRef<KelEdgeCurve>(ec);
  }

  // Missing points are placed at the limits of the edge curve, not of the curve passed in, because
  // they are points on ec. They must exist before the macro points that take them.
  if (!poec1) poec1 = factory->CreatePointOnEdgeCurve(ec, ec->GetStartParam());
  if (!poec2) poec2 = factory->CreatePointOnEdgeCurve(ec, ec->GetEndParam());
  KelMacroPoint* point1 = factory->CreateMacroPoint();
  point1->AddPoint(poec1);
  KelMacroPoint* point2 = factory->CreateMacroPoint();
  point2->AddPoint(poec2);

  KelVertex* vertex1 = BodyCreateKelVertex(body);
  KEL_NULLTRAP(vertex1);
  vertex1->SetPoint(point1, 1);
  KelVertex* vertex2 = BodyCreateKelVertex(body);
  KEL_NULLTRAP(vertex2);
  vertex2->SetPoint(point2, 1);
  KelEdge* edge = BodyCreateKelEdge(body);
  KEL_NULLTRAP(edge);
  edge->SetCurve(ec, 1);
  // The cast relies on the type check at the top of the function, which refuses a curve of another
  // kind when a face is given.
  if (face) edge->AddPCurve(face, static_cast<KelPCurve*>(curve), 1, poec1, poec2);
  // The link is made from both sides: the edge learns its vertex for each side, then the vertex
  // learns its point on the edge's curve for the same side. The side and the point must agree,
  // poec1 with the start and poec2 with the end.
  edge->SetVertex(vertex1, KelEdge::StartSide);
  edge->SetVertex(vertex2, KelEdge::EndSide);
  vertex1->SetPointOnEdgeCurve(edge, poec1, KelEdge::StartSide);
  vertex2->SetPointOnEdgeCurve(edge, poec2, KelEdge::EndSide);

  if (_traceLevel) {
    KelUnicodeString head("CreateKelEdge");
    if (from) head.AppendPrintf(" from %s", from);
    KelUnicodeString line(head);
    AddStrEdge(line, edge, " : create ", nullptr);
    AddStrTypTag(ec, line, " with ");
    AddStrTypTag(curve, line, " from ");
    line.Append("\n");
    OutPrintUS(line);
    KelVertex* vertices[2] = {vertex1, vertex2};
    KelPointOnEdgeCurve* points[2] = {poec1, poec2};
    for (int i = 0; i < 2; ++i) {
      KelUnicodeString vertexLine(head);
      AddStrVertex(vertexLine, vertices[i], " : create ", nullptr);
      AddStrTypTag(points[i], vertexLine, " on poec");
      AddStrPoint(points[i]->GetCoord(), vertexLine, " ", "\n");
      OutPrintUS(vertexLine);
    }
  }
  return edge;
}

// ---- Curves

KelEdgeCurve* KelM2TuvCellManager::S1_CreateKelSimCurve(KelGeoFactoryProtected* factory, KelCurve* curve,
                                                        const char* from) {
  KEL_NULLTRAP(factory);
  KEL_NULLTRAP(curve);
  // The reference covers the factory call and the trace, and ends with the function; the sim curve
  // is returned as a bare pointer.
  KelRef<KelCurve> held(curve);
  if (curve->IsATypeOf(KelEdgeCurveTypeCode)) return nullptr;
  KelSimCurve* sim = factory->CreateSimCurve(curve);
  if (_traceLevel) {
    KelUnicodeString line("::S1_CreateKelSimCurve");
    if (from) line.AppendPrintf(" appele_par %s", from);
    AddStrTypTag(sim, line, " : creation_de_Gev ");
    AddStrTypTag(curve, line, " on ");
    OutObjectLevel("%s\n", line.ConvertToChar());
  }
  return sim;
}

KelSimCurve* KelM2TuvCellManager::S2_CreateKelSimCurve(KelGeoFactoryProtected* factory, KelListPtrKelCurve& curves,
                                                       KelRawCollint& orientations, double tolerance,
                                                       const char* from) {
  KEL_NULLTRAP(factory);
  KelSimCurve* sim = factory->CreateSimCurve(curves, orientations, tolerance);
  if (_traceLevel) {
    KelUnicodeString line("::S2_CreateKelSimCurve");
    if (from) line.AppendPrintf(" appele_par %s", from);
    AddStrTypTag(sim, line, " : creation_de_Gev ");
    line.AppendPrintf(" on %d curves", curves.Size());
    OutObjectLevel("%s\n", line.ConvertToChar());
  }
  return sim;
}

// Builds two matching points, each pairing a parameter of c1 with one of c2. With c1 on [0,1] and
// c2 on [2,5], equal orientations give (0,2) and (1,5), different ones (0,5) and (1,2). Only
// equality counts, so two reversed curves are matched like two forward ones.
KelEdgeCurve* KelM2TuvCellManager::M1_CreateKelEdgeCurve(KelCurve* c1, int ori1, KelCurve* c2, int ori2) {
  if (!c1 || !c2) return nullptr;
  const KelCrvLimits limits1 = c1->GetLimits();
  const KelCrvLimits limits2 = c2->GetLimits();
  const double low1 = limits1.GetLow(), high1 = limits1.GetHigh();
  const double low2 = limits2.GetLow(), high2 = limits2.GetHigh();
  if (_traceLevel)
    OutPrintf("KelM2TuvCellManager::M1_CreateKelEdgeCurve(iCurve1,iOri1 = %d,iCurve2,iOri2 = %d)\n", ori1, ori2);
  double pts1[2], pts2[2];
  if (ori1 == ori2) {
    pts1[0] = low1, pts1[1] = low2;
    pts2[0] = high1, pts2[1] = high2;
    if (_traceLevel)
      OutPrintf("KelM2TuvCellManager::M1_CreateKelEdgeCurve : iOri1 == iOri2 : pts1 = [low1,low2] pts2 = [high1,high2]\n");
  } else {
    pts1[0] = low1, pts1[1] = high2;
    pts2[0] = high1, pts2[1] = low2;
    if (_traceLevel)
      OutPrintf("KelM2TuvCellManager::M1_CreateKelEdgeCurve : iOri1 != iOri2 : pts1 = [low1,high2] pts2 = [high1,low2]\n");
  }
  if (_traceLevel)
    OutPrintf("KelM2TuvCellManager::M1_CreateKelEdgeCurve : pts1 = [%f,%f] pts2 = [%f,%f]\n", pts1[0], pts1[1], pts2[0],
              pts2[1]);
  // The set has dimension two: first the parameter on c1, then the one on c2, in the order of the
  // limits passed to the merge.
  KelMathSetOfPointsND points(2);
  points.AddPoint(pts1);
  points.AddPoint(pts2);
  KelGeoFactory* factory = c1->GetContainer();
  if (!factory) KelM2TuvThrowError_InternalErrorMiscError("KelM2TuvCellManager::M1_CreateKelEdgeCurve : no factory");
  KelGeoFactoryProtected* protectedFactory = factory->GetProtectedInterface();
  if (!protectedFactory) KelFatalErrorSimple("pFactoryProtected != NULL", __FILE__, __LINE__);
  return protectedFactory->CreateMergedCurve(c1, limits1, c2, limits2, points, -1.0);
}

KelMergedCurve* KelM2TuvCellManager::M2_CreateKelMergedCurve(KelGeoFactoryProtected* factory, KelCurve* c1,
                                                             KelCurve* c2, int) {
  if (!factory) return nullptr;
  return factory->CreateMergedCurve(c1, c2);
}

KelEdgeCurve* KelM2TuvCellManager::M4_CreateKelEdgeCurve(KelGeoFactory* factory, KelSoftwareConfiguration* config,
                                                         KelCurve* c1, KelCurve* c2) {
  if (!factory || !config || !c1 || !c2) return nullptr;
  KelUnicodeString title;
  if (_traceLevel) {
    AddStrCurvesLengths(title, c1, c2, "::M4_CreateKelEdgeCurve : ");
    OutMethod1("%s", title.ConvertToChar());
  }
  KelEdgeCurve* result = nullptr;
  {
    // The result is taken while the operator is still held, and the inner block releases the
    // operator before the result is traced. When no operator could be made, the result stays null.
    KelM2TuvOperatorHold<KelEdgeCurveComputation> op(KelCreateEdgeCurveComputation(factory, config, c1, c2));
    if (op) {
      op->Run();
      result = op->GetResult();
    }
  }
  if (_traceLevel) {
    KelUnicodeString line(title);
    AddStrTypTag(result, line, " : (created) returned KelEdgeCurve ");
    OutMethod2("%s", line.ConvertToChar());
  }
  return result;
}

// ---- Texts

KelUnicodeString& KelM2TuvCellManager::AddStrCurvesLengths(KelUnicodeString& text, KelCurve* c1, KelCurve* c2,
                                                           const char* prefix) const {
  // The text is emptied first, so whatever the caller had put in it is lost. A caller with a
  // heading of its own must pass it as prefix or join the texts afterwards.
  text.Clear();
  if (prefix) text.AppendPrintf("%s", prefix);
  AddStrGeometryOrPCurve(text, c1);
  text.Append(" + ");
  AddStrGeometryOrPCurve(text, c2);
  // A curve missing from a trace has no length to show.
  text.AppendPrintf(" : len_1 %f len_2 %f", c1 ? KelM2TuvLengthGeomTool::GetCurveLengthForTraces(c1) : 0.0,
                    c2 ? KelM2TuvLengthGeomTool::GetCurveLengthForTraces(c2) : 0.0);
  return text;
}

KelUnicodeString& KelM2TuvCellManager::AddStrCurvesLengthsO1O2(KelUnicodeString& text, KelCurve* c1, int ori1,
                                                               KelCurve* c2, int ori2, const char* prefix) const {
  // The orientations come second because the call above clears the text.
  AddStrCurvesLengths(text, c1, c2, prefix);
  AddStrO1O2(text, ori1, ori2, " : ");
  return text;
}

void KelM2TuvCellManager::AddStrO1O2(KelUnicodeString& text, int ori1, int ori2, const char* prefix) {
  if (prefix) text.AppendPrintf("%s", prefix);
  // Only a value above zero gives P: orientations 1 and -1 give "o1o2_PN", and 0 reads as N.
  text.AppendPrintf("o1o2_%s%s", ori1 > 0 ? "P" : "N", ori2 > 0 ? "P" : "N");
}
