/*
 * Turns a contour of v-edges and border couples into the cells of a body. The v-edges of the
 * couples are made side by side, then edges are made for the contour's own v-edges and the
 * border's. MakeFace next builds a face with its first loop, and MakeDomainIn adds a further loop
 * to the face of an outer contour, which must therefore be made before. Both fill their loop
 * through AddContourInLoop, which traps on a v-edge that has no edge yet. They share _kelFace as
 * the mark of work done, and VCSuppressVE reads it to know whether a removal must reach the face
 * too.
 */
#include <cstdint>

#include "GevTkCompatCtx.h"
#include "KelBody.h"
#include "KelEdge.h"
#include "KelEdgeCurve.h"
#include "KelFace.h"
#include "KelGevJournal.h"
#include "KelLoop.h"
#include "KelM2TuvBorder.h"
#include "KelM2TuvCellMerger.h"
#include "KelM2TuvEdge.h"
#include "KelM2TuvEngineServices.h"
#include "KelM2TuvFaceServices.h"
#include "KelM2TuvMerger.h"
#include "KelM2TuvModule.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvPatch.h"
#include "KelM2TuvPatchSideRecord.h"
#include "KelM2TuvThrowError.h"
#include "KelM2TuvTraceLevel.h"
#include "KelM2TuvTraceText.h"
#include "KelM2TuvVContour.h"
#include "KelM2TuvVEdge.h"
#include "KelM2TuvVFace.h"
#include "KelM2TuvVars.h"
#include "KelMathDebug.h"
#include "KelMathPoint.h"
#include "KelNullTrap.h"
#include "KelPCurve.h"
#include "KelShell.h"
#include "KelSoftwareConfiguration.h"
#include "KelSurface.h"
#include "KelTopBooleanOperator.h"
#include "KelVertex.h"
#include "KelXlatorTextBuilders.h"

namespace {

// The host's type of a generic fillet surface.
constexpr unsigned int GenericFilletTypeCode = 0x60f0004;

}  // namespace

void KelM2TuvVContour::MakeVEdge(int side, KelM2TuvVFace* adjacent) {
  if (GetTraceLevel() > 2) {
    KelUnicodeString letter;
    AddStrSideLetter(side, letter, nullptr, nullptr);
    OutObjectLevel("::MakeVEdge side %s\n", letter.ConvertToChar());
  }
  auto* border = static_cast<KelM2TuvBorder*>(_border);
  if (!border || !adjacent) return;
  // Slots count from 0 but the search answers from 1, so that 0 can mean that no couple is left. A
  // couple in slot 2 is answered as 3: the v-edge is made for slot 2 and the next search starts at
  // slot 3.
  KelError* error = GevTkCompatCtx([&] {
    // The search starts at a slot and answers the slot found plus one: the next search
    // starts at that answer.
    for (int index = border->FindNextCoupleOnSide(side, 0); index != 0;
         index = border->FindNextCoupleOnSide(side, index))
      border->MakeVEdge(this, index - 1, side, adjacent);
  });
  if (error) throw error;
}

// Works in two passes, the contour's own v-edges first and then those the border holds. A contour
// without a border ends after the first pass.
void KelM2TuvVContour::MakeEdges() {
  if (_vedges)
    for (int i = 1; i <= _vedges->Size(); ++i) static_cast<KelM2TuvVEdge*>((*_vedges)[i])->MakeEdge();
  auto* border = static_cast<KelM2TuvBorder*>(_border);
  if (!border) return;
  int slot = 0;
  do {
    KelM2TuvVEdge* own = nullptr;
    const int next = border->NextNonDegenerateEdge(slot, own);
    // A null v-edge is accepted only together with a next slot of 0, which ends the walk. With
    // slots still to come it means an incomplete border, and going on would leave a gap in the
    // loop.
    if (!own && next != 0) {
      ErrObjectLevel(" : KelM2TuvVContour::MakeEdges : error : uncomplete_border\n");
      KelM2TuvThrowError_InternalErrorMiscError("KelM2TuvVContour::MakeEdges : uncomplete_border");
    }
    // The last v-edge may come together with a next slot of 0, so it is handled before the loop
    // condition is tested.
    if (own) own->MakeEdge();
    slot = next;
  } while (slot != 0);
}

void KelM2TuvVContour::AddContourInLoop(KelFace* face, KelLoop* loop) {
  if (!face || !loop) return;
  const int location = loop->GetLocation();
  KelM2TuvObjects vedges(20);
  KelM2TuvVEdgeIterator iterator(this);
  while (KelM2TuvVEdge* vedge = iterator.Next()) vedges.Append(vedge);
  KEL_NULLTRAP(_vface);
  KelM2TuvFace* mface = _vface->GetMFace();
  KEL_NULLTRAP(mface);
  const int faceOri = KelM2TuvFaceServices::Get().GetFaceOri(mface);
  const bool forward = faceOri > 0;
  const bool traced = GetTraceLevel() != 0;
  if (traced) OutObjectLevel("::AddContourInLoop location %d nved %d\n", location, vedges.Size());
  const int hiddenSeam = KelM2TuvVars::KelM2TuvHIDDENSEAM;
  const int n = vedges.Size();
  for (int k = 0; k < n; ++k) {
    // The list counts from 1. With three v-edges a forward face takes 1, 2, 3 and a reversed one
    // 3, 2, 1, so that the loop is filled in the walking direction of the face.
    auto* vedge = static_cast<KelM2TuvVEdge*>(vedges[forward ? k + 1 : n - k]);
    KelEdge* edge = vedge->GetEdge();
    KelM2TuvPatchSideRecord* record = vedge->GetSideRecordInVContour(this);
    KelPCurve* pcurve = record ? record->GetPCurve() : nullptr;
    // The sense in the contour is combined with that of the M face below: a v-edge of orientation
    // 1 on a face of orientation -1 enters the loop with -1, which agrees with the reversed order
    // of the walk.
    const int orientation = GetVEdgeOrientation(vedge);
    // The product is taken as the host's 16-bit orientation.
    const int inFace = static_cast<int16_t>(orientation * faceOri) >= 1 ? 1 : -1;
    KEL_NULLTRAP(edge);
    face->AddBoundingCell(edge, inFace, loop);
    edge->AddPCurve(face, pcurve, inFace);
    if (traced) {
      KelVertex* v1 = edge->GetVertex(KelEdge::StartSide);
      KelVertex* v2 = edge->GetVertex(KelEdge::EndSide);
      KEL_NULLTRAP(v1);
      KEL_NULLTRAP(v2);
      bool closed = false;
      KelM2TuvEdge* medge = vedge->GetMEdge();
      // The closure serves the trace line alone. An M edge carried by a single v-edge answers for
      // itself; otherwise the two end points are compared within the resolution.
      if (medge && medge->GetVEdgesSize() == 1) {
        closed = medge->GetClosure() > 0;
      } else if (GetEngine()) {
        closed = vedge->GetStartMPt()->DistanceTo(*vedge->GetEndMPt()) < GetContext().resolution;
      }
      KelUnicodeString line("AddVEdgeInFace : ++ e ");
      KelUnicodeString name;
      vedge->TraceThis(name, nullptr, nullptr);
      line.AppendPrintf("%-40s", name.ConvertToChar());
      AddStrCell(v1, line, " v1 ", nullptr);
      AddStrCell(v2, line, " v2 ", nullptr);
      line.AppendPrintf(" Ove %d VEDCLO %d", inFace, closed ? 1 : 0);
      AddStrCell(pcurve, line, " pc ", "\n");
      OutObjectLevelNoData(line);
    }
    Report(KelGevJournal::Creation, face, edge, nullptr);
    // At 0 nothing is registered, at 1 just the v-edges on a seam of the M face, and from 2 on
    // every v-edge of the loop.
    if (hiddenSeam && (hiddenSeam >= 2 || vedge->IsOnSeamInMFace(mface))) {
      KelM2TuvEngine* engine = GetEngine();
      KEL_NULLTRAP(engine);
      KelM2TuvEngineServices& services = KelM2TuvEngineServices::Get();
      services.AddVEdgeInfo(services.GetOrMakeHiddenSeamManager(engine), vedge, this, face, edge, 2);
    }
  }
  loop->Done();
  if (traced) OutObjectLevel("->Done()\n");
  if (IsDumperTraceActive()) DumperGeomMTREE(face, "::AddContourInLoop APRES");
}

void KelM2TuvVContour::MakeFace() {
  if (_kelFace) return;
  if (!_vface) {
    OutObjectLevel("::MakeFace : NULL _vFace\n");
    return;
  }
  // With neither v-edges nor a border nothing can bound a face, so the status is recorded and
  // _kelFace stays null. A contour with a border but no v-edges of its own goes on, since its
  // couples supply the edges.
  if ((!_vedges || _vedges->Size() == 0) && !_border) {
    _degenStatus = M2TuvVCDegenStatus_DegenNOVE;
    if (GetTraceLevel())
      OutObjectLevel(" : VCSetDegenerated : degenerated_VCO_status : M2TuvVCDegenStatus_DegenNOVE\n");
    return;
  }
  KelM2TuvEngine* engine = GetEngine();
  KEL_NULLTRAP(engine);
  KelBody* body = KelM2TuvEngineServices::Get().GetWorkingBody(engine);
  KEL_NULLTRAP(body);
  KelFace* face = body->CreateFace();
  KEL_NULLTRAP(face);
  KelM2TuvPatch* patch = _vface->GetPatch();
  KEL_NULLTRAP(patch);
  KelSurface* surface = patch->GetSurface();
  const int orientation = _vface->GetOrientation();

  KelSoftwareConfiguration* configuration = GetSoftwareConfiguration();
  const bool resetFastBox =
      KelM2TuvModule::ResetFastBoxOnFilletBeforeFaceCreation ||
      (configuration && configuration->GetGevLevel("M2Tuv") >=
                            KelGevVersionLevel_GenericFillet_Box_GeoOptiForVExtentedSur_ClearedInM2Tuv);
  // The box is reset before the surface is given to the face, so the face never starts from the
  // old one.
  if (resetFastBox && surface && surface->IsATypeOf(GenericFilletTypeCode)) surface->ResetFastBox();

  face->SetSurface(surface, orientation);
  Report(KelGevJournal::Creation, surface, face, nullptr);
  KelLoop* loop = body->CreateLoop(1);
  face->AddDomain(loop, 10);
  AddContourInLoop(face, loop);
  // Set once the loop is filled: if the filling throws, the contour does not pass for one that has
  // its face.
  _kelFace = face;

  if (!KelMathDebug::IsActive()) return;
  StreamObject("MakeFace", M2TuvStream_save, 1);
  KelUnicodeString name("M2Tuv_");
  _vface->TraceData(name);
  name.AppendPrintf("__m2tuvid=%d", GetM2TuvObjectId());
  KelIGevObjectPutName(face, name.ConvertToChar());
}

void KelM2TuvVContour::MakeDomainIn(KelM2TuvVContour* outer) {
  if (_kelFace) return;
  KEL_NULLTRAP(_vface);
  KEL_NULLTRAP(outer);
  KelFace* face = outer->GetKelFace();
  // The outer contour must have gone through MakeFace with success; a degenerate one that made no
  // face ends here in an error.
  if (!face) {
    ErrObjectLevel(" : KelM2TuvVContour::MakeDomainIn : error : no_CFA_built_on_external_contour\n");
    // The text names MakeEdges, as it always has: it is kept for whoever reads it.
    KelM2TuvThrowError_InternalErrorMiscError("KelM2TuvVContour::MakeEdges : no_CFA_built_on_external_contour");
  }
  KelM2TuvEngine* engine = GetEngine();
  KEL_NULLTRAP(engine);
  KelBody* body = KelM2TuvEngineServices::Get().GetWorkingBody(engine);
  KEL_NULLTRAP(body);
  KelLoop* loop = body->CreateLoop(-1);
  face->AddDomain(loop, 10);
  AddContourInLoop(face, loop);
  // The inner contour shares the face of the outer one, so a later VCSuppressVE on either of them
  // changes the same face.
  _kelFace = face;
  if (KelM2TuvVars::KelM2TuvVCConfusedVertices) return;
  KelM2TuvFace* mface = _vface->GetMFace();
  KelShell* shell = mface ? KelM2TuvFaceServices::Get().GetTargetShell(mface) : nullptr;
  KelM2TuvMerger::SearchAndMergeConfusedVerticesSTATIC(this, 0, this, face, shell);
}

KelLoop* KelM2TuvVContour::RetrieveKelLoopOfKelEdgeInKelFace2(KelEdge* edge, KelFace* face) {
  if (!edge || !face) return nullptr;
  KelM2TuvEngine* engine = GetEngine();
  KEL_NULLTRAP(engine);
  KelBody* body = KelM2TuvEngineServices::Get().GetWorkingBody(engine);
  KEL_NULLTRAP(body);
  KelGeoFactory* factory = GetFactory();
  KEL_NULLTRAP(factory);
  KelLoop* loop = nullptr;
  KelError* error = GevTkCompatCtx([&] {
    KelTopBooleanOperator* boolean = KelCreateTopBooleanOperator(factory, GetTopData(), body);
    if (!boolean) return;
    loop = boolean->RetrieveLoop(edge, face);
    boolean->Remove();
  });
  // A failure of the operator is traced and flushed, not thrown. The caller gets null, as when no
  // loop is found, and can fall back on its own walk.
  if (!error) return loop;
  ErrObjectLevel("::RetrieveKelLoopOfKelEdgeInKelFace2 : catched error identifier = %d\n", error->GetId());
  ErrObjectLevel("::VCSuppressVE RetrieveLoop() : ERROR FLUSHED\n");
  error->Flush();
  return nullptr;
}

namespace {

// The loop of the face that uses the edge, by a walk of the face's loops.
KelLoop* FindLoopUsing(KelFace* face, const KelEdge* edge) {
  for (int i = 1; i <= face->GetNbDomains(); ++i) {
    KelDomain* domain = face->GetDomain(i);
    if (!domain->IsATypeOf(KelLoop::TypeCode)) continue;
    for (int k = 1; k <= domain->GetNbCells(); ++k) {
      KelCell* cell = domain->GetCell(k);
      if (cell == edge && cell->IsATypeOf(KelEdge::TypeCode)) return static_cast<KelLoop*>(domain);
    }
  }
  return nullptr;
}

}  // namespace

// Answers false just when the v-edge is not in this contour's list, in which case nothing has been
// changed. A null v-edge counts as already suppressed.
bool KelM2TuvVContour::VCSuppressVE(KelM2TuvVEdge* vedge, KelM2TuvVEdge* candidate1, KelM2TuvVEdge* candidate2) {
  if (!vedge) return true;
  KEL_NULLTRAP(_vedges);
  if (_vedges->Locate(vedge) == 0) return false;
  _vedges->RemoveValue(vedge);
  _closed = -1;
  if (auto* border = static_cast<KelM2TuvBorder*>(_border)) border->BRSuppressVE(vedge, candidate1, candidate2);
  // The status depends on the v-edge list, the closure and the border's couples, so it is
  // recomputed after all three have been brought up to date.
  if (KelM2TuvVars::KelM2TuvVCUpdate) {
    RecomputeDegenStatus();
  }
  KelEdge* edge = vedge->GetEdge();
  KelM2TuvCellMerger* cellMerger = GetCellMerger();
  // Without a face, without an edge, or with an edge the merger has already deleted, there is no
  // cell to remove and the suppression is complete.
  if (!_kelFace || !edge || (cellMerger && cellMerger->IsDeletedEdge(edge))) return true;
  const int mode = KelM2TuvVars::KelM2Tuvlprddn;
  KelError* error = GevTkCompatCtx([&] {
    KelLoop* loop = nullptr;
    // Mode 2 asks the boolean operator first and walks the face if that gives nothing; mode 1
    // walks at once; mode 0 looks for no loop.
    if (mode == 2) loop = RetrieveKelLoopOfKelEdgeInKelFace2(edge, _kelFace);
    if ((mode == 1 || mode == 2) && !loop) loop = FindLoopUsing(_kelFace, edge);
    // The loop has to be known by now: FindLoopUsing recognises it by the edge among its cells,
    // and the edge is about to leave them.
    _kelFace->RemoveCell(edge);
    if (mode != 0 && loop) loop->Done();
    if (IsDumperTraceActive()) {
      KelUnicodeString line;
      AddStrCell(edge, line, " : SUPPRESSION ", "\n");
      OutObjectLevelNoData(line);
      DumperGeomMTREE(_kelFace, "::VCSuppressVE");
    }
  });
  if (error) throw error;
  return true;
}
