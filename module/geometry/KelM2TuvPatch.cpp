/*
 * Keeps one host surface with its place in the grid and two side masks. The degenerated sides are
 * settled during construction, while the seam sides arrive later through SetSideOnSeam. The corner
 * methods turn the surface's limits into patch parameters that point back to this patch. Storing
 * such a parameter reads the seam mask, so seams must be set before corners are asked for if their
 * positions are to carry seam bits.
 */
#include "KelM2TuvPatch.h"

#include "KelConfusionPtOnSur.h"
#include "KelGeoFactory.h"
#include "KelM2TuvOperatorHold.h"
#include "KelM2TuvPatchService.h"
#include "KelM2TuvPatchUtility.h"
#include "KelM2TuvSurfUtility.h"
#include "KelM2TuvSurface.h"
#include "KelM2TuvThrowError.h"
#include "KelM2TuvTraceLevel.h"
#include "KelM2TuvTracePrint.h"
#include "KelNullTrap.h"
#include "KelSurface.h"
#include "KelXlatorTextBuilders.h"

KEL_IMPLEMENT_CLASS(KelM2TuvPatch, KelM2TuvObject)

KelM2TuvPatch::KelM2TuvPatch(KelM2TuvEngine* engine, KelSurface* surface, int row, int column,
                             KelM2TuvPatchService* service)
    : KelM2TuvObject(engine, KelM2TuvTypePAT), _service(service), _surface(surface), _row(row), _column(column) {
  // This reference is balanced by the Release in the destructor. The service is the owner and is
  // not counted, which avoids a cycle.
  if (_surface) _surface->AddRef();
  // ComputeDegenSides fills the mask as well as answering, so it has to stand first: behind the
  // trace level test it would be skipped whenever tracing is off. It hands out this unfinished
  // object, which works because the initializers have already set the surface, row and column.
  if (!ComputeDegenSides() || GetTraceLevel() == 0) return;
  KelUnicodeString text;
  AddStrDegenSides(_degenSides, text);
  OutObjectLevel(" : %s\n", text.ConvertToChar());
}

KelM2TuvPatch::~KelM2TuvPatch() {
  if (_surface) _surface->Release();
  _surface = nullptr;
  _service = nullptr;
}

namespace {

bool AreConfused(KelGeoFactory* factory, KelSoftwareConfiguration* configuration, const KelSurParam& a,
                 const KelSurParam& b, KelSurface* surface) {
  KelM2TuvOperatorHold<KelConfusionPtOnSur> confusion(
      KelCreateConfusion(factory, configuration, a, b, surface, factory->GetResolution(0), 1));
  // Without an operator the two parameters count as different, so a side is never called
  // degenerated for lack of an answer.
  if (!confusion) return false;
  confusion->Run();
  return confusion->IsConfused();
}

}  // namespace

// A side is degenerated when it collapses to a point. Its two ends alone cannot tell: the side
// of a patch that runs once around a closed surface (a whole circle of a cylinder) also ends
// where it starts, so its middle must be that point too.
bool KelM2TuvPatch::ComputeDegenSides() {
  _degenSides = KelM2TuvSideMaskNotComputed;
  KelGeoFactory* factory = _surface ? _surface->GetContainer() : nullptr;
  const bool canTell = factory && GetGlobalKelM2TuvSurfaceUtility();
  for (int side = 0; side < 4; ++side) {
    bool degenerated = false;
    if (canTell) {
      KelM2TuvPatchParam first, second;
      KelM2TuvPatchUtility::GetSideEnds(this, side, first, second);
      const KelSurParam& a = first.GetSurParamRaw();
      const KelSurParam& b = second.GetSurParamRaw();
      // At a sphere's pole the ends (0, pi/2) and (2pi, pi/2) have the middle (pi, pi/2), the same
      // point, so both tests hold. On a cylinder of radius 10 the middle of the full circle lies
      // 20 away from the ends, so only the first test holds. The second test runs only after the
      // first succeeds.
      const KelSurParam middle(0.5 * (a.GetParamU() + b.GetParamU()), 0.5 * (a.GetParamV() + b.GetParamV()));
      degenerated = AreConfused(factory, GetSoftwareConfiguration(), a, b, _surface) &&
                    AreConfused(factory, GetSoftwareConfiguration(), a, middle, _surface);
    }
    SetDegenSide(_degenSides, side, degenerated);
  }
  return ::HasDegenSide(_degenSides);
}

void KelM2TuvPatch::TraceData(KelUnicodeString& text) const {
  text.AppendPrintf("%d,%d", _row, _column);
  text.Append("_");
  AddStrSideMaskDigits(_degenSides, text);
  // The service's surface is dropped together with its separator when absent, whereas the
  // separator of the host surface below is written in any case.
  if (_service && _service->GetSurface()) {
    text.Append("_");
    _service->GetSurface()->TraceThisNoData(text, nullptr, nullptr);
  }
  text.Append("_");
  if (_surface) {
    text.AppendPrintf("%x", _surface->GetTypeId());
    AddStrTag(_surface->GetPersistentTag(), text);
  }
}

int KelM2TuvPatch::CurrentLevel() const { return GetLevelOf(_service); }

int KelM2TuvPatch::Compare(const KelM2TuvPatchParam& pp1, const KelM2TuvPatchParam& pp2) {
  KelSurface* surface = pp1.GetSurface();
  // The host surface is what must match, not the patch, because parameters are only ordered within
  // one surface's own parameter space.
  if (!pp1.IsComputed() || !pp2.IsComputed() || !surface || surface != pp2.GetSurface()) {
    ErrPrintf("KelM2TuvPatch::Compare : error");
    KelM2TuvThrowError_InternalErrorMiscError("KelM2TuvPatch::Compare");
  }
  return surface->CompareParams(pp1.GetSurParamRaw(), pp2.GetSurParamRaw());
}

void KelM2TuvPatch::GetPPMin(KelM2TuvPatchParam& pp) {
  KEL_NULLTRAP(_surface);
  // Naming the sides D and L gives the position directly, so the corner does not depend on the
  // global surface utility.
  pp = KelM2TuvPatchParam(_surface->GetLimits().GetLow(), this, KelM2TuvSideD, KelM2TuvSideL);
}

void KelM2TuvPatch::GetPPMax(KelM2TuvPatchParam& pp) {
  KEL_NULLTRAP(_surface);
  pp = KelM2TuvPatchParam(_surface->GetLimits().GetHigh(), this, KelM2TuvSideU, KelM2TuvSideR);
}

void KelM2TuvPatch::GetPPMiddle(const KelM2TuvPatchParam& pp1, const KelM2TuvPatchParam& pp2, KelM2TuvPatchParam& pp) {
  if (!pp1.GetPatch() || pp1.GetPatch() != pp2.GetPatch()) {
    ErrPrintf("KelM2TuvPatch::GetPPMiddle : error");
    KelM2TuvThrowError_InternalErrorMiscError("KelM2TuvPatch::GetPPMiddle");
  }
  KelSurParam middle;
  // Each coordinate is averaged: (0,2) and (4,6) give (2,4). The raw parameters are read, so
  // positions that are not computed do not stop this.
  middle.SetParam(0.5, 0.5, pp1.GetSurParamRaw(), pp2.GetSurParamRaw());
  pp = KelM2TuvPatchParam(middle, pp1.GetPatch(), KelM2TuvSideI, KelM2TuvSideI);
}

void KelM2TuvPatch::GetBorderParam(KelM2TuvPatchPosition position, KelM2TuvPatchParam& pp) {
  KelM2TuvPatchParam low, high;
  GetPPMin(low);
  GetPPMax(high);
  int side1, side2;
  position.GetSides(side1, side2);
  // The sides are matched in ascending order only. For limits U 0 to 10 and V 0 to 5, sides 0 and
  // 3 give (0,0), 1 and 2 give (10,5), 0 and 1 give (10,0), and 2 and 3 give (0,5).
  if (side1 == 0 && side2 == 3) {
    pp = low;
  } else if (side1 == 1 && side2 == 2) {
    pp = high;
  } else if (side1 == 0 && side2 == 1) {
    pp = low;
    // SetParamU does nothing on a parameter whose position is not computed, so starting from the
    // finished low corner matters; it also supplies the V that is kept.
    pp.SetParamU(high.GetSurParamRaw().GetParamU(), KelM2TuvSideD, KelM2TuvSideR);
  } else if (side1 == 2 && side2 == 3) {
    pp = low;
    pp.SetParamV(high.GetSurParamRaw().GetParamV(), KelM2TuvSideU, KelM2TuvSideL);
  }
}

bool KelM2TuvPatch::IsSideOnSeam(int side) const {
  if (side == KelM2TuvSideI) return false;
  if (side < 0 || side > 3) KelFatalErrorSimple("KelM2TuvPatch::IsSideOnSeam", __FILE__, __LINE__);
  return (_sidesOnSeam & KelM2TuvSideBit(side)) != 0;
}

void KelM2TuvPatch::SetSideOnSeam(int side, bool on) {
  if (side < 0 || side > 3) KelFatalErrorSimple("KelM2TuvPatch::SetSideOnSeam", __FILE__, __LINE__);
  // The marker must go before the first side bit is stored, or it would stay mixed into the mask.
  // Even a first call with on false turns the mask from not computed into computed and empty.
  if (_sidesOnSeam == OnSeamNotComputed) _sidesOnSeam = 0;
  const unsigned char bit = static_cast<unsigned char>(KelM2TuvSideBit(side));
  _sidesOnSeam = static_cast<unsigned char>(on ? (_sidesOnSeam | bit) : (_sidesOnSeam & ~bit));
}

int KelM2TuvPatch::AddStrSideOnSeam(KelUnicodeString& text) const {
  // The count is taken from the growth of the text, so it covers the label and the digits
  // together.
  const int before = text.GetLengthInChar();
  KelUnicodeString digits;
  AddStrSideMaskDigits(_sidesOnSeam, digits);
  text.AppendPrintf("SideOnSeam=%s", digits.ConvertToChar());
  return text.GetLengthInChar() - before;
}
