/*
 * Writes a followed object and what lies below it as lines of text, each starting with "#", a
 * label and a level. The constructor writes a heading for each name; Output then starts at
 * WriteObject, which picks a writer by the object's type. A writer prints the object's own line,
 * then a List line with the number and code of its children, and hands each child back to
 * WriteObject. The level chosen in Output stays the same all the way down, while the face is
 * passed along as the context in which edges, patches and p-curves are described.
 */
#include "KelM2TuvObjectStreamFollow.h"

#include "KelIsoParameter.h"
#include "KelM2TuvBorder.h"
#include "KelM2TuvCouple.h"
#include "KelM2TuvEdge.h"
#include "KelM2TuvEngine.h"
#include "KelM2TuvFace.h"
#include "KelM2TuvLoop.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvPCurve.h"
#include "KelM2TuvPatch.h"
#include "KelM2TuvPatchService.h"
#include "KelM2TuvShell.h"
#include "KelM2TuvSurface.h"
#include "KelFace.h"
#include "KelM2TuvThrowError.h"
#include "KelM2TuvVContour.h"
#include "KelM2TuvVFace.h"
#include "KelM2TuvVEdge.h"
#include "KelM2TuvCellMerger.h"
#include "KelEdge.h"
#include "KelVertex.h"
#include "KelM2TuvTraceMode.h"
#include "KelM2TuvTraceText.h"
#include "KelPCurve.h"
#include "KelXlatorTextBuilders.h"

KEL_IMPLEMENT_CLASS(KelM2TuvObjectStreamFollow, KelM2TuvObjectStream)

namespace {

// Switches trace modes for the time of a record and puts them back.
class ScopedTraceMode {
 public:
  // Setting a mode answers its earlier value, which the destructor puts back; a mode that was
  // already as wanted is thus left that way.
  ScopedTraceMode(int bit, bool on) : _bit(bit), _was(KelM2TuvTraceModeSet(bit, on)) {}
  ~ScopedTraceMode() { KelM2TuvTraceModeSet(_bit, _was); }
  ScopedTraceMode(const ScopedTraceMode&) = delete;
  ScopedTraceMode& operator=(const ScopedTraceMode&) = delete;

 private:
  int _bit;
  bool _was;
};

// A missing list counts as empty, so the loops over children need no null test of their own.
int CountOf(const KelM2TuvObjects* objects) { return objects ? objects->Size() : 0; }

}  // namespace

KelM2TuvObjectStreamFollow::KelM2TuvObjectStreamFollow(KelM2TuvEngine* engine, KelM2TuvObject* object,
                                                       const std::vector<std::string>& names,
                                                       const std::vector<std::string>& destinations, int number)
    : KelM2TuvObjectStream(M2TuvStream_follow, engine, object, names, destinations, "M2Tuv", "flw", number) {
  // Each name gets its own heading of two lines, the engine's settings and the object's identity,
  // printed on that label alone. Without an object the second line holds just the name.
  for (const std::string& name : names) {
    PrintEngineLine(name.c_str());
    KelUnicodeString line("#FLW ");
    line.Append(name.c_str());
    line.Append(" ");
    if (object) object->TraceThisNoData(line, nullptr, nullptr);
    line.Append("\n");
    PrintOnLabel(name.c_str(), line.ConvertToChar());
  }
}

void KelM2TuvObjectStreamFollow::PrintEngineLine(const char* name) {
  KelUnicodeString line("#FLW Engine HasNGev=1");
  // Without an engine the line ends after its fixed first part.
  if (const KelM2TuvEngine* engine = GetEngine()) {
    line.AppendPrintf(" resolution=%f confusion=%f", engine->GetTolPTIN(), engine->GetTolCVIN());
    line.AppendPrintf(" deformation=%f segm=%d maxgap=%f exotic=%d", engine->GetDeformation(),
                      engine->GetSegmentation(), engine->GetMaxGapRemoval(), engine->GetExoticTopologyManagement());
    line.Append(" mode=");
    KelListValKelUnicodeString modes;
    engine->GetModes(modes);
    for (int i = 1; i <= modes.Size(); ++i) {
      // The comma goes before each mode but the first, giving "mode=a,b" for two modes and an
      // empty value for none.
      if (i > 1) line.Append(",");
      line.Append(modes[i]);
    }
  }
  line.Append("\n");
  PrintOnLabel(name, line.ConvertToChar());
}

void KelM2TuvObjectStreamFollow::Output(const char* label, unsigned char) {
  KelM2TuvObject* followed = GetFollowedObject();
  if (!followed) return;
  // The three switches last until the end of this method and are undone in reverse order, also
  // when a writer throws, so other traces keep their modes.
  ScopedTraceMode noFaces(KelM2TuvTraceModeBitMEGIF, false);
  ScopedTraceMode noJournal(KelM2TuvTraceModeBitMEJNL, false);
  ScopedTraceMode ids(KelM2TuvTraceModeBitMOBID, true);
  // The descent starts without a face. When the followed object is itself an edge or a patch, what
  // depends on the face therefore falls back to its default, such as side 2 or index -1.
  WriteObject(label, followed, nullptr, followed->CurrentLevel());
}

KelUnicodeString KelM2TuvObjectStreamFollow::Prefix(const char* label, int level) const {
  KelUnicodeString prefix("#");
  prefix.Append(label);
  prefix.Append(" ");
  // Level -1 stands for no level: label X gives "#X 3 " at level 3 and "#X " at level -1.
  if (level != -1) prefix.AppendPrintf("%d ", level);
  return prefix;
}

// Announces the records that follow, as in "#X 3 List 2 MFA". The count has to match what the
// caller writes next, which is why missing children are written as NULL records and not skipped.
void KelM2TuvObjectStreamFollow::WriteList(const char* label, int level, int count, const char* code) {
  KelUnicodeString line = Prefix(label, level);
  line.AppendPrintf("List %d %s\n", count, code);
  PrintOnAll(line.ConvertToChar());
}

void KelM2TuvObjectStreamFollow::WriteObjects(const char* label, const KelM2TuvObjects* objects, int type,
                                              KelM2TuvFace* face, int level) {
  // The type only names the list; how each child is written depends on the child's own type. A
  // null list is still announced, with count 0.
  WriteList(label, level, CountOf(objects), TraceNameChar(type));
  for (int i = 1; i <= CountOf(objects); ++i) WriteObject(label, (*objects)[i], face, level);
}

void KelM2TuvObjectStreamFollow::WriteObject(const char* label, KelM2TuvObject* object, KelM2TuvFace* face,
                                             int level) {
  // Keeps the place of a missing child, so that the records still agree with the count announced
  // before them.
  if (!object) {
    KelUnicodeString line = Prefix(label, level);
    line.Append("NULL \n");
    PrintOnAll(line.ConvertToChar());
    return;
  }
  // The followed object has no parent in the output to announce it, so it gets a List line of 1
  // here.
  if (object == GetFollowedObject()) WriteList(label, level, 1, object->TraceNameChar());
  // The writers cast the object again and still print its line when the cast fails, with no
  // children or default values.
  switch (object->GetM2TuvObjectTp()) {
    case KelM2TuvTypeMSH:
      WriteShell(label, object, level);
      break;
    case KelM2TuvTypeMFA:
      WriteFace(label, object, level);
      break;
    case KelM2TuvTypeMSU:
      WriteSurface(label, object, face, level);
      break;
    case KelM2TuvTypeMLO:
      WriteLoop(label, object, face, level);
      break;
    case KelM2TuvTypeMED:
      WriteEdge(label, object, face, level);
      break;
    case KelM2TuvTypeMPC:
      WritePCurve(label, object, face, level);
      break;
    // Their records come with their classes.
    case KelM2TuvTypePAT:
      WritePatch(label, object, face, level);
      break;
    case KelM2TuvTypeVFA:
      WriteVFace(label, object, face, level);
      break;
    case KelM2TuvTypeVCO:
      WriteContour(label, object, face, level);
      break;
    case KelM2TuvTypeVED:
      WriteVEdge(label, object, face, level);
      break;
    case KelM2TuvTypeBOR:
      WriteBorder(label, object, face, level);
      break;
    case KelM2TuvTypeCOU:
      WriteCouple(label, object, face, level);
      break;
    default: {
      PrintOnAll(Prefix(label, level).ConvertToChar());
      break;
    }
  }
}

void KelM2TuvObjectStreamFollow::WriteShell(const char* label, KelM2TuvObject* object, int level) {
  auto* shell = dynamic_cast<KelM2TuvShell*>(object);
  KelUnicodeString line = Prefix(label, level);
  object->TraceThis(line, nullptr, " ");
  line.Append("\n");
  PrintOnAll(line.ConvertToChar());
  const KelM2TuvObjects* faces = shell ? shell->GetFaces() : nullptr;
  WriteList(label, level, CountOf(faces), "MFA");
  // From here on each face is the context of its own records, replacing the null that came from
  // Output.
  for (int i = 1; i <= CountOf(faces); ++i)
    WriteObject(label, (*faces)[i], dynamic_cast<KelM2TuvFace*>((*faces)[i]), level);
}

void KelM2TuvObjectStreamFollow::WriteFace(const char* label, KelM2TuvObject* object, int level) {
  auto* face = dynamic_cast<KelM2TuvFace*>(object);
  KelUnicodeString line = Prefix(label, level);
  object->TraceThis(line, nullptr, " ");
  const KelM2TuvShell* shell = face ? face->GetFatherShell() : nullptr;
  // The orientation is 0 when the face has no father shell.
  line.AppendPrintf("oriInShell=%d ", shell ? shell->GetFaceOrientation(face) : 0);
  // The patch counts, the closures and the exotic flag are asked for only from the patch level on;
  // below it the record ends with an empty surface list.
  const bool patched = face && level >= KelM2TuvEngine::PatchLevel();
  if (patched) {
    AddStrIJ(face->NBU(), face->NBV(), line, "NUxNV=", " ");
    line.AppendPrintf("closedU=%d closedV=%d isexotic=%d ", face->IsSurfaceClosedOn(KelIsoParamU) ? 1 : 0,
                      face->IsSurfaceClosedOn(KelIsoParamV) ? 1 : 0, face->IsExotic() ? 1 : 0);
  }
  line.Append("\n");
  PrintOnAll(line.ConvertToChar());
  if (!patched) {
    WriteList(label, level, 0, "MSU");
    return;
  }
  // The surface with its patches is written at the patch level only. Later levels leave it out and
  // go straight on to the virtual faces or the loops.
  if (level == KelM2TuvEngine::PatchLevel()) {
    WriteList(label, level, 1, "MSU");
    WriteObject(label, face->GetM2TuvSurface(), face, level);
  }
  int nu = 0, nv = 0;
  KelM2TuvVFace*** grid = face->GetTVFaces(nu, nv);
  // Without a grid of virtual faces the loops are written in their place, so a face shows one of
  // the two and not both.
  if (!grid) {
    WriteObjects(label, face->GetLoops(), KelM2TuvTypeMLO, face, level);
    return;
  }
  // Row by row, the empty slots written as missing virtual faces.
  WriteList(label, level, nu * nv, "VFA");
  // The second index runs fastest: a grid of 2 by 3 is announced as 6 and written [0][0], [0][1],
  // [0][2], [1][0] and so on.
  for (int i = 0; i < nu; ++i)
    for (int j = 0; j < nv; ++j) WriteObject(label, grid[i][j], face, level);
}

void KelM2TuvObjectStreamFollow::WriteSurface(const char* label, KelM2TuvObject* object, KelM2TuvFace* face,
                                              int level) {
  auto* surface = dynamic_cast<KelM2TuvSurface*>(object);
  KelUnicodeString line = Prefix(label, level);
  object->TraceThis(line, nullptr, " ");
  if (surface) {
    line.AppendPrintf("oriInFace=%d closureOnU=%d closureOnV=%d NU=%d NV=%d ori=%d ", face ? face->GetFaceOri() : 0,
                      surface->GetClosureOnU(), surface->GetClosureOnV(), surface->GetNu(), surface->GetNv(),
                      surface->GetOrientation());
  }
  line.Append("\n");
  PrintOnAll(line.ConvertToChar());
  const int patches = surface ? surface->GetNu() * surface->GetNv() : 0;
  WriteList(label, level, patches, "PAT");
  // Also protects the lines below from a null surface, for which the count is 0.
  if (patches == 0) return;
  // Row by row; a surface without service writes its slots as missing patches.
  const KelM2TuvPatchService* service = surface->GetPatchService();
  for (int i = 0; i < surface->GetNu(); ++i)
    for (int j = 0; j < surface->GetNv(); ++j)
      WriteObject(label, service ? service->GetPatchFromCoord(i, j) : nullptr, face, level);
}

void KelM2TuvObjectStreamFollow::WriteVFace(const char* label, KelM2TuvObject* object, KelM2TuvFace* face,
                                            int level) {
  auto* vface = dynamic_cast<KelM2TuvVFace*>(object);
  KelUnicodeString line = Prefix(label, level);
  object->TraceThis(line, nullptr, " ");
  // The test of the cast is part of the loop condition, so an object that is no virtual face gets
  // no side entries. A side without a neighbour is written as NULL, which keeps four entries in
  // the line.
  for (int side = 0; vface && side < 4; ++side) {
    AddStrSideLetter(side, line, "VFside_", "=");
    const KelM2TuvVFace* adjacent = vface->GetAdjVFace(side);
    if (adjacent)
      adjacent->TraceThisNoData(line, nullptr, " ");
    else
      line.Append("NULL ");
  }
  line.Append(vface && vface->IsFull() ? "isFull=1 " : "isFull=0 ");
  line.Append("\n");
  PrintOnAll(line.ConvertToChar());
  const KelM2TuvObjects* contours = vface ? vface->GetContours() : nullptr;
  WriteList(label, level, CountOf(contours), "VCO");
  for (int i = 1; i <= CountOf(contours); ++i) WriteObject(label, (*contours)[i], face, level);
}

void KelM2TuvObjectStreamFollow::WriteContour(const char* label, KelM2TuvObject* object, KelM2TuvFace* face,
                                              int level) {
  auto* contour = dynamic_cast<KelM2TuvVContour*>(object);
  KelUnicodeString line = Prefix(label, level);
  object->TraceThisNoData(line, nullptr, " ");
  if (contour) {
    line.Append(" degen=");
    contour->AddStrDegenStatus(line);
    line.Append(" ");
    line.Append(" face=");
    // Three cases exclude each other: the split faces when there are some, else the contour's
    // single face, else NULL.
    KelListPtrKelFace split;
    contour->GetSplitFaces(split);
    for (int i = 1; i <= split.Size(); ++i) AddStrTypTag(split[i], line, i > 1 ? " " : nullptr);
    if (split.Size() == 0 && contour->GetKelFace()) AddStrTypTag(contour->GetKelFace(), line);
    if (split.Size() == 0 && !contour->GetKelFace()) line.Append("NULL");
  }
  line.Append("\n");
  PrintOnAll(line.ConvertToChar());
  const KelM2TuvObjects* vedges = contour ? contour->GetVEdges() : nullptr;
  WriteList(label, level, CountOf(vedges), "VED");
  for (int i = 1; i <= CountOf(vedges); ++i) WriteObject(label, (*vedges)[i], face, level);
  KelM2TuvObject* border = contour ? contour->GetBorderObject() : nullptr;
  // A missing border is not announced at all, unlike the v-edges above, whose list appears with
  // count 0.
  if (!border) return;
  WriteList(label, level, 1, "BOR");
  WriteObject(label, border, face, level);
}

void KelM2TuvObjectStreamFollow::WriteBorder(const char* label, KelM2TuvObject* object, KelM2TuvFace* face,
                                             int level) {
  auto* border = dynamic_cast<KelM2TuvBorder*>(object);
  KelUnicodeString line = Prefix(label, level);
  object->TraceThis(line, nullptr, " ");
  line.Append("\n");
  PrintOnAll(line.ConvertToChar());
  const int count = border ? border->GetCount() : 0;
  WriteList(label, level, count, "COU");
  // Couples are counted from 0, whereas the object lists in the other writers start at 1.
  for (int i = 0; i < count; ++i) WriteObject(label, border->GetCouple(i), face, level);
}

void KelM2TuvObjectStreamFollow::WriteCouple(const char* label, KelM2TuvObject* object, KelM2TuvFace* face,
                                             int level) {
  auto* couple = dynamic_cast<KelM2TuvCouple*>(object);
  KelUnicodeString line = Prefix(label, level);
  object->TraceThis(line, nullptr, nullptr);
  // The cast is tested before the rest because everything below reads the couple; the line is
  // still ended and printed.
  if (!couple) {
    line.Append("\n");
    PrintOnAll(line.ConvertToChar());
    return;
  }
  AddStrSideLetter(couple->GetSide(), line, " side=", nullptr);
  line.AppendPrintf(" degen=%d wild1=%d wild2=%d fullSide=%d\n", couple->IsDegenerate() ? 1 : 0,
                    couple->IsW1() ? 1 : 0, couple->IsW2() ? 1 : 0, couple->IsFullOnSide(nullptr) ? 1 : 0);
  PrintOnAll(line.ConvertToChar());
  WriteList(label, level, 1, "PC");
  KelUnicodeString record = Prefix(label, level);
  // The record gets its line end from AddStrRecord, so none is appended here.
  couple->GetSideRecord().AddStrRecord(record, nullptr, "\n");
  PrintOnAll(record.ConvertToChar());
  // The count is fixed at 3, with the edge between the two others; one that is missing shows up as
  // a NULL record and the order stays readable.
  WriteList(label, level, 3, "VED");
  WriteObject(label, couple->GetW1(), face, level);
  WriteObject(label, couple->GetEdge(), face, level);
  WriteObject(label, couple->GetW2(), face, level);
}

void KelM2TuvObjectStreamFollow::WritePatch(const char* label, KelM2TuvObject* object, KelM2TuvFace* face,
                                            int level) {
  auto* patch = dynamic_cast<KelM2TuvPatch*>(object);
  KelUnicodeString line = Prefix(label, level);
  object->TraceThis(line, nullptr, nullptr);
  if (patch) {
    const KelM2TuvPatchService* service = face ? face->GetPatchService() : nullptr;
    // The index is asked for only when the patch belongs to the service of the current face; for a
    // patch of another service, or without a face, -1 is written.
    const int index = service && patch->GetPatchService() == service ? service->GetPatchIndex(patch) : -1;
    line.AppendPrintf(" %d_2", index);
    // The two ends of the patch's parameter range, each written as a pair with six decimals.
    KelM2TuvPatchParam low, high;
    patch->GetPPMin(low);
    patch->GetPPMax(high);
    AddStrPatchParamPoint(low, line, "_", nullptr, "(%.6f,%.6f)", 1);
    AddStrPatchParamPoint(high, line, "_", nullptr, "(%.6f,%.6f)", 1);
    patch->AddStrSideOnSeam(line);
  }
  line.Append("\n");
  PrintOnAll(line.ConvertToChar());
}

void KelM2TuvObjectStreamFollow::WriteLoop(const char* label, KelM2TuvObject* object, KelM2TuvFace* face,
                                           int level) {
  auto* loop = dynamic_cast<KelM2TuvLoop*>(object);
  KelUnicodeString line = Prefix(label, level);
  object->TraceThisNoData(line, nullptr, " ");
  line.Append("\n");
  PrintOnAll(line.ConvertToChar());
  // When the cast fails the null list still gives a List line with count 0.
  WriteObjects(label, loop ? loop->GetEdges() : nullptr, KelM2TuvTypeMED, face, level);
}

void KelM2TuvObjectStreamFollow::WriteEdge(const char* label, KelM2TuvObject* object, KelM2TuvFace* face,
                                           int level) {
  auto* edge = dynamic_cast<KelM2TuvEdge*>(object);
  KelUnicodeString line = Prefix(label, level);
  object->TraceThisNoData(line, nullptr, " ");
  // The side depends on the loop that uses the edge, so it is looked up through the current face.
  // Without a face, or when none of its loops owns the edge, 2 is written.
  const KelM2TuvLoop* loop = face && edge ? face->GetLoopOwning(edge) : nullptr;
  AddStrKelSide(loop ? loop->GetMEDside_med(edge) : 2, line, "side=", " ");
  // Both stay 0 in the line when there is no edge to fill them.
  short sharpness = 0, concavity = 0;
  if (edge) edge->GetSharpness(sharpness, concavity);
  line.AppendPrintf("sharp=%d conca=%d \n", sharpness, concavity);
  PrintOnAll(line.ConvertToChar());
  if (!edge) return;
  // The test is on the list, not on its size: an edge whose v-edge list exists but is empty writes
  // an empty list, and its p-curves are not written.
  if (edge->GetVEdges())
    WriteObjects(label, edge->GetVEdges(), KelM2TuvTypeVED, face, level);
  else
    WriteObjects(label, edge->GetPCurves(), KelM2TuvTypeMPC, face, level);
}

void KelM2TuvObjectStreamFollow::WritePCurve(const char* label, KelM2TuvObject* object, KelM2TuvFace* face,
                                             int level) {
  auto* pcurve = dynamic_cast<KelM2TuvPCurve*>(object);
  KelUnicodeString line = Prefix(label, level);
  object->TraceThis(line, nullptr, nullptr);
  const KelM2TuvEngine* engine = GetEngine();
  line.AppendPrintf(" oriInME=%d isonspec=%d\n", pcurve ? pcurve->GetOrientationInMED() : 0,
                    engine && engine->IsOnSpecMPC() ? 1 : 0);
  PrintOnAll(line.ConvertToChar());
  KelListPtrKelPCurve hostPCurves;
  KelRawCollint orientations;
  // Fills both lists in parallel: orientations[i] belongs to hostPCurves[i]. Without a p-curve
  // both stay empty and the list is announced with 0.
  if (pcurve) pcurve->GetTuvPCurves(hostPCurves, orientations);
  WriteList(label, level, hostPCurves.Size(), "PC");
  const KelM2TuvPatchService* service = face ? face->GetPatchService() : nullptr;
  for (int i = 1; i <= hostPCurves.Size(); ++i) {
    const KelPCurve* host = hostPCurves[i];
    KelUnicodeString pline = Prefix(label, level);
    // The host p-curve lies on the surface of its patch: its own parameter plane is the patch's.
    const KelM2TuvPatch* patch = service && host ? service->FindPatchByKey(host->GetSurface()) : nullptr;
    // A null host p-curve, or one whose surface belongs to no patch of the face's service, takes
    // the NULL branch, so the number of lines still matches the list.
    if (patch) {
      pline.AppendPrintf("%d_", service->GetPatchIndex(patch));
      XlatorStrPCurve3Points2D(host, pline, "_", "(%.6f,%.6f)");
      AddStrSideLetter(5, pline, "_", nullptr);
      AddStrTypTag(host, pline, "_", nullptr);
      pline.AppendPrintf(" ori=%d", orientations[i]);
    } else {
      pline.Append("NULL");
    }
    pline.Append("\n");
    PrintOnAll(pline.ConvertToChar());
  }
}

namespace {

// The address of a host vertex, marked when the cell merger deleted it or merged it away.
void AddStrFollowVertex(KelUnicodeString& text, const KelVertex* vertex, const KelM2TuvCellMerger* merger,
                        const char* prefix) {
  AddStrAddress(vertex, text, prefix);
  if (!merger || !vertex) return;
  // The merge is asked about first, so a vertex that answers both questions is marked as merged.
  // The vertex is named by its address, not by a tag that would have to be read from a deleted
  // cell.
  if (merger->IsMergeDeletedVertex(vertex))
    text.Append(" IS DELETED-MERGE");
  else if (merger->IsDeletedVertex(vertex))
    text.Append(" IS DELETED");
}

void AddStrUpperIdOf(const KelM2TuvObject* object, KelUnicodeString& text, const char* prefix) {
  // The prefix is written even for a null object, so the field stays in the line with an empty
  // value.
  text.Append(prefix);
  if (object) AddStrUpperId(object->TraceNameChar(), object->GetM2TuvObjectId(), text);
}

}  // namespace

// Its side records come with the patches of the v-edges.
void KelM2TuvObjectStreamFollow::WriteVEdge(const char* label, KelM2TuvObject* object, KelM2TuvFace* face,
                                            int level) {
  auto* vedge = dynamic_cast<KelM2TuvVEdge*>(object);
  KelUnicodeString line = Prefix(label, level);
  object->TraceThis(line, nullptr, nullptr);
  if (vedge) {
    const KelM2TuvEngine* engine = GetEngine();
    const KelM2TuvCellMerger* merger = engine ? engine->GetCellMerger() : nullptr;
    line.Append(" ced=");
    KelListPtrKelEdge split;
    vedge->GetSplitEdges(split);
    const KelEdge* edge = vedge->GetEdge();
    // Split edges take precedence over the v-edge's own edge, and the merger is asked only when
    // there are none. A deleted edge is shown by its address, since its tag would have to be read
    // from the cell that is gone.
    if (split.Size() > 0) {
      for (int i = 1; i <= split.Size(); ++i) AddStrTypTag(split[i], line, i > 1 ? " " : nullptr);
    } else if (edge && merger && merger->IsDeletedEdge(edge)) {
      AddStrAddress(edge, line);
      line.Append(" IS DELETED");
    } else {
      AddStrTypTag(edge, line);
    }
    AddStrFollowVertex(line, vedge->PeekStartKelVertex(), merger, " cv0=");
    AddStrFollowVertex(line, vedge->PeekEndKelVertex(), merger, " cv1=");
    const int n = vedge->GetNbFaces();
    // Each face linked to the v-edge gets a numbered group, counted from 1 in the text and from 0
    // in the calls. With two faces of which the second is the current one, the groups start "
    // 1/2-----autre" and " 2/2=====_MFace".
    for (int i = 0; i < n; ++i) {
      KelM2TuvFace* linked = vedge->GetMFace(i);
      KelM2TuvEdge* medge = vedge->GetMEdge();
      // Looked up in the linked face and not in the current one, so that loop and side describe
      // that face's own use of the edge.
      const KelM2TuvLoop* loop = linked && medge ? linked->GetLoopOwning(medge) : nullptr;
      line.AppendPrintf(" %d/%d", i + 1, n);
      line.Append(linked == face ? "=====_MFace" : "-----autre");
      AddStrUpperIdOf(linked, line, " mface=");
      AddStrUpperIdOf(loop, line, " mloop=");
      AddStrUpperIdOf(medge, line, " medge=");
      line.AppendPrintf(" veori/mface=%d", linked ? vedge->GetOrientationInMFace(linked) : 0);
      AddStrKelSide(loop ? loop->GetMEDside_med(medge) : 2, line, " meside/mloop=");
      const KelM2TuvObject* previous = linked ? vedge->GetPrevInMFace(linked) : nullptr;
      const KelM2TuvObject* next = linked ? vedge->GetNextInMFace(linked) : nullptr;
      // The field name is written in any case; without a neighbour in that face its value stays
      // empty.
      line.Append(" prevo=");
      if (previous) previous->TraceThisNoData(line, nullptr, nullptr);
      line.Append(" nexto=");
      if (next) next->TraceThisNoData(line, nullptr, nullptr);
    }
  }
  line.Append("\n");
  PrintOnAll(line.ConvertToChar());
  // Follows the v-edge's own line, so that the list of records stands below the object it belongs
  // to.
  if (vedge) WriteVEdgeRecords(label, vedge, face, level);
}

// The records of F's link that hold a p-curve, each with its patch's index in F's service.
void KelM2TuvObjectStreamFollow::WriteVEdgeRecords(const char* label, KelM2TuvVEdge* vedge, KelM2TuvFace* face,
                                                   int level) {
  // There is room for two records, and the count answered below is used as the loop bound: it must
  // not go above 2.
  KelM2TuvPatchSideRecord* records[2] = {nullptr, nullptr};
  const int count = vedge->GetSideRecordsOnPatch(face, nullptr, records);
  WriteList(label, level, count, "PC");
  const KelM2TuvPatchService* service = face ? face->GetPatchService() : nullptr;
  for (int k = 0; k < count; ++k) {
    KelUnicodeString text = Prefix(label, level);
    // The patch is taken from the record itself, and its index is asked of the current face's
    // service; without a service the index is -1.
    const KelM2TuvPatch* patch = records[k] ? records[k]->GetPP0().GetPatch() : nullptr;
    text.AppendPrintf("%d_", service ? service->GetPatchIndex(patch) : -1);
    if (records[k])
      records[k]->AddStrRecord(text, nullptr, nullptr);
    else
      text.Append("NULL");
    text.Append("\n");
    PrintOnAll(text.ConvertToChar());
  }
}
