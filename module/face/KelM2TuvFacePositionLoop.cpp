// The loop positions of a face at level 4: the loop position operator classifies all the
// face's loops at once on the grid of its surface's patches, and each loop keeps its type.
#include <memory>
#include <unordered_set>
#include <string>
#include <vector>

#include "GevTkCompatCtx.h"
#include "KelError.h"
#include "KelGevReplayRecord.h"
#include "KelListValPCurveDataElement.h"
#include "KelM2TuvEdge.h"
#include "KelM2TuvFace.h"
#include "KelM2TuvLoop.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvPatch.h"
#include "KelM2TuvPatchService.h"
#include "KelM2TuvPatchSideRecord.h"
#include "KelM2TuvSurface.h"
#include "KelM2TuvThrowError.h"
#include "KelM2TuvVEdge.h"
#include "KelM2TuvVars.h"
#include "KelMultiSurface.h"
#include "KelNullTrap.h"
#include "KelPositionLoop.h"
#include "KelSurface.h"
#include "KelUnicodeString.h"

namespace {

// The replay records made while it lives carry the face's name; whatever way the step ends,
// the records that follow carry none.
struct ReplayPrefixScope {
  explicit ReplayPrefixScope(const std::string& prefix) { KelGevReplayRecord::SetPrefixeName(prefix.c_str()); }
  ~ReplayPrefixScope() { KelGevReplayRecord::SetPrefixeName(""); }
  ReplayPrefixScope(const ReplayPrefixScope&) = delete;
  ReplayPrefixScope& operator=(const ReplayPrefixScope&) = delete;
};

}  // namespace

std::string KelM2TuvFace::PositionLoopFaceName() const {
  return "MFAk" + std::to_string(static_cast<int>(static_cast<uint32_t>(GetId())));
}

bool KelM2TuvFace::AreVEdgeRecordsOnOwnGrid() {
  std::unordered_set<const KelM2TuvPatch*> own;
  const KelM2TuvPatchService* patches = _surface ? _surface->GetPatchService() : nullptr;
  for (int k = 0; patches && k < patches->GetNu() * patches->GetNv(); ++k) own.insert(patches->GetPatchFromIndex(k));
  // Only the patch pointers are compared: a patch of another grid may be gone.
  auto onOwnGrid = [&own](const KelM2TuvPatchParam& pp) { return !pp.GetPatch() || own.count(pp.GetPatch()) > 0; };
  for (int l = 1; l <= GetNbLoop(); ++l) {
    KelM2TuvLoop* loop = GetLoop(l);
    for (int e = 1; loop && e <= loop->GetNbEdges(); ++e) {
      const KelM2TuvEdge* edge = loop->GetMED_ind(e);
      const KelM2TuvObjects* vedges = edge ? edge->GetLVE() : nullptr;
      for (int v = 1; vedges && v <= vedges->Size(); ++v) {
        auto* vedge = static_cast<KelM2TuvVEdge*>((*vedges)[v]);
        for (int r = 0; vedge && r < 2; ++r) {
          const KelM2TuvPatchSideRecord* record = vedge->GetSideRecord(this, r);
          if (record && (!onOwnGrid(record->GetPP0()) || !onOwnGrid(record->GetPP1()))) return false;
        }
      }
    }
  }
  return true;
}

KelPositionLoop* KelM2TuvFace::CreatePositionLoopOperator(
    std::unique_ptr<KelMultiSurface>& grid, std::vector<std::unique_ptr<KelListValPCurveDataElement>>& lists) {
  KEL_NULLTRAP(_surface);
  // The grid of the surface's pieces, each with the limits in use; without patch service it
  // stays empty, and the operator knows nothing of the degenerated sides.
  const int nu = _surface->GetNu(), nv = _surface->GetNv();
  grid = std::make_unique<KelMultiSurface>(nu, nv);
  const KelM2TuvPatchService* patches = _surface->GetPatchService();
  for (int i = 0; patches && i < nu; ++i)
    for (int j = 0; j < nv; ++j) {
      const KelM2TuvPatch* patch = patches->GetPatchFromCoord(i, j);
      KelSurface* piece = patch ? patch->GetSurface() : nullptr;
      if (piece) grid->SetSurface(i, j, piece, piece->GetLimits());
    }
  // The closure is known from the patch grid's seams: without grid, none is known.
  if (patches) grid->SetClosure(_surface->IsPeriodicAlong(1), _surface->IsPeriodicAlong(2));
  const unsigned char degeneracy = patches ? patches->GetDegenBounds() : 0x80;

  const int n = GetNbLoop();
  lists.clear();
  lists.resize(static_cast<size_t>(n));
  std::vector<KelListValPCurveDataElement*> raw(static_cast<size_t>(n), nullptr);
  for (int i = 0; i < n; ++i) {
    KelM2TuvLoop* loop = GetLoop(i + 1);
    lists[static_cast<size_t>(i)].reset(loop ? loop->GetPositionLoopData() : nullptr);
    raw[static_cast<size_t>(i)] = lists[static_cast<size_t>(i)].get();
  }
  return KelCreatePositionLoop(GetFactory(), GetSoftwareConfiguration(), grid.get(), raw.data(),
                               static_cast<unsigned int>(n), degeneracy);
}

void KelM2TuvFace::RunPositionLoop() {
  const int n = GetNbLoop();
  if (!_loops || n == 0 || !_surface) return;
  const std::string name = PositionLoopFaceName();
  // Edges made for this face on a surface it no longer has (the caller deleted or replaced
  // it after an earlier transfer) keep their v-edges' records on that surface's patches:
  // walking them would read what is gone. The face cannot go on.
  if (!AreVEdgeRecordsOnOwnGrid()) {
    ErrObjectLevel("::RunPositionLoop : VED_records_not_on_the_MSU_patches\n");
    KelM2TuvThrowError_InternalErrorMiscError("KelM2TuvFace::RunPositionLoop : VED_records_not_on_the_MSU_patches");
  }

  ReplayPrefixScope prefix("_" + name);
  std::unique_ptr<KelMultiSurface> grid;
  std::vector<std::unique_ptr<KelListValPCurveDataElement>> lists;
  std::unique_ptr<KelPositionLoop> op(CreatePositionLoopOperator(grid, lists));
  if (!op) return;
  KelPositionLoop::SetFaceName(KelUnicodeString(name.c_str()));
  // A classification that failed leaves the loops as they were: the migration goes on
  // without it, and the error trace says why.
  if (KelError* error = GevTkCompatCtx([&] { op->Run(); })) {
    ErrObjectLevel("::RunPositionLoop : catched error identifier = %d : error flushed\n", error->GetId());
    error->Flush();
    return;
  }

  std::vector<unsigned char> wasInternal(static_cast<size_t>(n), 0);
  int internal = 0;
  for (int i = 0; i < n; ++i) {
    KelM2TuvLoop* loop = GetLoop(i + 1);
    if (!loop) continue;
    const int type = op->GetLoopType(i);
    loop->SetLoopType(type);
    if (type != KelPositionLoop::Internal) continue;
    ++internal;
    wasInternal[static_cast<size_t>(i)] = loop->IsInternal() ? 1 : 0;
    loop->SetIsInternal(1);
  }
  if (internal != n) return;
  // No outer loop: the face is all holes. The loops keep the flags they came with.
  const bool useInternalStatus = KelM2TuvVars::KelM2TuvUsePositionLoopInternalStatus > 0;
  if (useInternalStatus) _hasOnlyInternalLoops = 1;
  for (int i = 0; i < n; ++i) {
    KelM2TuvLoop* loop = GetLoop(i + 1);
    loop->SetIsInternal(wasInternal[static_cast<size_t>(i)]);
    if (!useInternalStatus) loop->SetLoopType(KelPositionLoop::Unknown);
  }
}
