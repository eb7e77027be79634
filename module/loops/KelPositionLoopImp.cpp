/*
 * Classifies the loops of a face by elimination: gaps first, then loops that wind round a closed
 * surface, then the single loop, and last a point-in-loop test between pairs. Each loop is a
 * record of curves that the steps fill in turn: patch ranges and seam crossings, then shifts in
 * whole periods, then an image on a common plane. The order matters, because the shifts are
 * derived from the crossings and the plane images use both the shifts and the scales. Once a pair
 * of loops gives an answer, the remaining loops get their types from it.
 */
#include "KelPositionLoopImp.h"

#include <algorithm>
#include <cmath>

#include "KelError.h"
#include "KelGeoFactory.h"
#include "KelGevOutput.h"
#include "KelListValPCurveDataElement.h"
#include "KelM2TuvModule.h"
#include "KelMultiSurface.h"
#include "KelPCurveAffineImage.h"
#include "KelPLine.h"
#include "KelPositionPtLoop.h"
#include "KelSurface.h"

KEL_IMPLEMENT_CLASS(KelPositionLoopImp, KelPositionLoop)

namespace {
double SquareDistance(const KelMathPoint& a, const KelMathPoint& b) {
  const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return dx * dx + dy * dy + dz * dz;
}

// The curve after k, cyclically.
std::size_t Next(std::size_t k, std::size_t count) { return (k + 1) % count; }
}  // namespace

KelPositionLoopCurve::~KelPositionLoopCurve() {
  // Input p-curves belong to the caller and are left alone. Plane images and gap lines were made
  // here, so dropping a record, even a half-built one after a failure, also takes its p-curves out
  // of the factory.
  if (input || !pcurve || KelPositionLoopImp::IsDebugActive()) return;
  if (KelGeoFactory* factory = pcurve->GetContainer()) factory->Remove(pcurve);
}

KelPositionLoopImp::KelPositionLoopImp(KelGeoFactory* factory, KelSoftwareConfiguration* configuration,
                                       const KelMultiSurface* multiSurface, KelListValPCurveDataElement** lists,
                                       unsigned int nbLoops, unsigned char degeneracy)
    : KelPositionLoop(factory, configuration), _multiSurface(multiSurface), _degeneracy(degeneracy) {
  _loops.reserve(nbLoops);
  for (unsigned int i = 0; i < nbLoops; ++i) {
    auto record = std::make_unique<KelPositionLoopRecord>();
    // A null list still produces a record, with no curves, so that the index given to GetLoopType
    // keeps matching the input order.
    const KelListValPCurveDataElement* list = lists ? lists[i] : nullptr;
    // The list is indexed from 1, the record's curves from 0.
    for (int k = 1; list && k <= list->Size(); ++k) {
      const PCurveDataElement& element = (*list)[k];
      record->curves.push_back(std::make_unique<KelPositionLoopCurve>(
          element._pcurve, element._sameDirection ? 1 : -1, element._limits, static_cast<unsigned char>(1)));
    }
    _loops.push_back(std::move(record));
  }
}

KelPositionLoopImp::~KelPositionLoopImp() {
  // The plane loops' p-curves stand on the plane: they go first.
  _loops.clear();
  if (_plane && _plane->GetContainer()) _plane->GetContainer()->Remove(_plane);
}

const char* KelPositionLoopImp::GetOperatorId() const { return KelM2TuvModule::PositionLoopId.c_str(); }

KelPositionLoop::LoopType KelPositionLoopImp::GetLoopType(int index) const {
  const KelPositionLoopRecord* record = GetLoopRecord(index);
  return record ? record->type : Unknown;
}

const KelPositionLoopRecord* KelPositionLoopImp::GetLoopRecord(int index) const {
  if (index < 0 || index >= GetNbLoops()) return nullptr;
  return _loops[static_cast<std::size_t>(index)].get();
}

// With onlyUnknown, types already given survive: after the separation search this turns the other
// loops into Internal without touching the separating ones.
void KelPositionLoopImp::SetAll(LoopType type, bool onlyUnknown) {
  for (auto& loop : _loops)
    if (!onlyUnknown || loop->type == Unknown) loop->type = type;
}

// True for a surface closed both ways, like a torus, or closed one way with both sides across the
// other way shrunk to points, like a sphere. For example, closed in U with degeneracy 0x0A (sides
// 0 and 2) answers true; with 0x08 alone one side remains open and the answer is false.
bool KelPositionLoopImp::IsNoInside() const {
  int report = 0;
  const bool closedU = _multiSurface->IsC0ClosedU(report);
  const bool closedV = _multiSurface->IsC0ClosedV(report);
  if (closedU && closedV) return true;
  if (closedU && (_degeneracy & 0x8) && (_degeneracy & 0x2)) return true;
  return closedV && (_degeneracy & 0x4) && (_degeneracy & 0x1);
}

// The result reports failures of the preparation, not of the comparison: when CompareLoops fails,
// the types go back to Unknown and the result stays 0. When the scales or shifts fail, no type is
// assigned here.
int KelPositionLoopImp::RunOperator() {
  GetDebugOutput() << "Run Start" << "\n";
  if (!_multiSurface) return 1;
  const bool noInside = IsNoInside();
  int result = 0;
  bool decided = false;
  // A lone loop is not checked for gaps; it goes straight to the separation search and then to the
  // single-loop rule.
  if (_loops.size() >= 2) {
    for (auto& loop : _loops) {
      if (CheckLoopC0Closure(*loop, false) == 0) continue;
      SetAll(Invalid, false);
      GetDebugOutput() << "Gaps in Loop of the faces, setting status to Invalid" << "\n";
      decided = true;
      break;
    }
  }
  // This must come before the pair comparison: a loop that winds round the surface does not bound
  // a region on the unrolled plane, so testing a point against it there would mean nothing.
  if (!decided && FindSeparationLoops() > 0) {
    SetAll(Internal, true);
    decided = true;
  }
  if (!decided && _loops.size() == 1) {
    _loops.front()->type = noInside ? Ambiguous : External;
    decided = true;
  }
  if (!decided && _loops.size() >= 2) {
    result = ComputeScales() + ComputeSeamShifts();
    if (result == 0) {
      bool paired = false;
      for (std::size_t i = 0; i < _loops.size() && !paired; ++i) {
        KelPositionLoopRecord& a = *_loops[i];
        // Loops without curves cannot be compared and are passed over, but they still become
        // Internal below once another pair has given an answer.
        if (a.curves.empty() || a.type != Unknown) continue;
        for (std::size_t j = i + 1; j < _loops.size() && !paired; ++j) {
          KelPositionLoopRecord& b = *_loops[j];
          if (b.curves.empty() || b.type != Unknown) continue;
          int outer = 0;
          const int r = CompareLoops(a, b, outer);
          // A negative answer says only that neither loop of this pair contains the other, so the
          // search goes on. Zero or a positive answer ends it.
          if (r < 0) continue;
          paired = true;
          if (r > 0) {
            GetDebugOutput() << "Error occured in CompareLoops" << "\n";
            SetAll(Unknown, false);
            break;
          }
          // The first containment decides every loop still unclassified.
          const KelPositionLoopRecord* outerLoop = outer ? &b : &a;
          for (auto& loop : _loops)
            if (loop->type == Unknown) loop->type = loop.get() == outerLoop ? External : Internal;
        }
      }
      if (!paired) SetAll(noInside ? Internal : Invalid, false);
    }
  }
  if (IsDebugActive()) WriteStatistics(_loops);
  GetDebugOutput() << "Run End" << "\n";
  return result;
}

// Counts the places where a curve's end misses the next curve's start, the last curve being
// followed by the first. Without close it stops at the first gap and answers 1. With close it
// bridges the gaps with lines where it can, and the count includes those it bridged.
int KelPositionLoopImp::CheckLoopC0Closure(KelPositionLoopRecord& loop, bool close) {
  const KelGeoFactory* factory = GetFactory();
  const double resolution = factory->GetResolution();
  // The gaps are measured as squared distances, so both thresholds are squares. Closing uses the
  // finer resolution, the same one PositionPointInLoop hands to the point-in-loop operator.
  const double tolerance = close ? resolution * resolution : factory->GetTolerance().GetSquareNormThreshold();
  int gaps = 0;
  for (std::size_t k = 0; k < loop.curves.size(); ++k) {
    const std::size_t next = Next(k, loop.curves.size());
    const KelPositionLoopCurve& a = *loop.curves[k];
    const KelPositionLoopCurve& b = *loop.curves[next];
    if (!a.pcurve || !b.pcurve) {
      // A missing p-curve joins nothing: a gap that no line can close.
      ++gaps;
      if (!close) return gaps;
      continue;
    }
    const KelMathPoint end = a.pcurve->EvalPoint(a.GetEndParam());
    const KelMathPoint start = b.pcurve->EvalPoint(b.GetStartParam());
    const double gap = SquareDistance(end, start);
    if (gap <= tolerance) continue;
    ++gaps;
    if (!close) {
      GetDebugOutput() << "Gap of " << std::sqrt(gap) << " between curves " << a.pcurve->GetPersistentTag()
                       << " and " << b.pcurve->GetPersistentTag() << "\n";
      return gaps;
    }
    // A line needs both ends in one parameter space. Plane images share the plane; between two
    // patches the gap is counted but stays open.
    if (a.pcurve->GetSurface() != b.pcurve->GetSurface()) continue;
    GetDebugOutput() << "Need to add extra curves in the loop " << std::sqrt(gap) << "\n";
    KelPLine* line = GetFactory()->CreatePLine(a.pcurve->GetSurface(), a.pcurve->EvalSurParam(a.GetEndParam()),
                                               b.pcurve->EvalSurParam(b.GetStartParam()));
    if (!line) continue;
    GetDebugOutput() << "Adding curve:" << line->GetPersistentTag() << "\n";
    auto added = std::make_unique<KelPositionLoopCurve>(line, 1, line->GetLimits(), static_cast<unsigned char>(0));
    if (next == 0) {
      // After the last curve comes the first one: the line closes the loop at its front.
      loop.curves.insert(loop.curves.begin(), std::move(added));
      break;
    }
    loop.curves.insert(loop.curves.begin() + static_cast<long>(k) + 1, std::move(added));
    // Steps over the line just added. With a gap between curves 0 and 1, the line takes index 1
    // and the old curve 1 moves to 2, which is where the next round starts.
    ++k;
  }
  return gaps;
}

// Finds the block of patches the loop touches. A curve whose surface is not in the multi-surface
// keeps -1 for column and row and does not widen the block. The minima need the test for -1, which
// would otherwise win over each real index.
void KelPositionLoopImp::ComputePatchRanges(KelPositionLoopRecord& loop) const {
  if (loop.rangesComputed) return;
  loop.rangesComputed = true;
  for (auto& curve : loop.curves) {
    int column = -1, row = -1;
    if (!curve->pcurve || !_multiSurface->GetIndexesSurface(curve->pcurve->GetSurface(), column, row)) continue;
    curve->column = column;
    curve->row = row;
    loop.minColumn = loop.minColumn < 0 ? column : std::min(loop.minColumn, column);
    loop.maxColumn = std::max(loop.maxColumn, column);
    loop.minRow = loop.minRow < 0 ? row : std::min(loop.minRow, row);
    loop.maxRow = std::max(loop.maxRow, row);
  }
}

// Counts, for each loop, the passes over the seam between the last and the first patch. An odd
// count means the loop winds round the surface. With four columns, a loop through 0, 1, 2, 3 and
// back to 0 crosses U once and becomes V_Separation; a hole lying across the seam goes 3 to 0 and
// later 0 to 3, so its count is even and it stays unclassified.
int KelPositionLoopImp::FindSeparationLoops() {
  int reportU = 0, reportV = 0;
  const bool closedU = _multiSurface->IsC0ClosedU(reportU);
  const bool closedV = _multiSurface->IsC0ClosedV(reportV);
  if (!closedU && !closedV) return 0;
  const int nU = _multiSurface->GetNbU(), nV = _multiSurface->GetNbV();
  int found = 0;
  for (auto& loopPtr : _loops) {
    KelPositionLoopRecord& loop = *loopPtr;
    ComputePatchRanges(loop);
    // A loop that does not reach both the first and the last column cannot step across the seam.
    // With one column the step would not show in the indexes, hence the minimum of two.
    const bool checkU = nU >= 2 && closedU && loop.minColumn == 0 && loop.maxColumn == nU - 1;
    const bool checkV = nV >= 2 && closedV && loop.minRow == 0 && loop.maxRow == nV - 1;
    if (!checkU && !checkV) continue;
    int crossingsU = 0, crossingsV = 0;
    loop.crossings.clear();
    const std::size_t count = loop.curves.size();
    for (std::size_t k = 0; k < count; ++k) {
      const KelPositionLoopCurve& a = *loop.curves[k];
      const KelPositionLoopCurve& b = *loop.curves[Next(k, count)];
      bool crossU = false, crossV = false;
      if (checkU && ((a.column == 0 && b.column == nU - 1) || (a.column == nU - 1 && b.column == 0))) {
        if (nU > 2) {
          crossU = true;
        } else {
          // Two columns meet at the seam and in the middle: the end point tells which side.
          const double u = a.pcurve->EvalSurParam(a.GetEndParam()).GetParamU();
          const KelSurLimits& limits = _multiSurface->GetSurfaceLimits(a.column, a.row);
          const double toMin = std::fabs(u - limits.GetLowU()), toMax = std::fabs(u - limits.GetHighU());
          // With column 0 limited to [0, 1], an end at u = 0 is nearer the low side and lies on
          // the seam, while u = 1 is the middle junction. In column 1 it is the high side that
          // lies on the seam.
          crossU = a.column == 0 ? toMax > toMin : toMin > toMax;
        }
      }
      if (checkV && ((a.row == 0 && b.row == nV - 1) || (a.row == nV - 1 && b.row == 0))) {
        if (nV > 2) {
          crossV = true;
        } else {
          const double v = a.pcurve->EvalSurParam(a.GetEndParam()).GetParamV();
          const KelSurLimits& limits = _multiSurface->GetSurfaceLimits(a.column, a.row);
          const double toMin = std::fabs(v - limits.GetLowV()), toMax = std::fabs(v - limits.GetHighV());
          crossV = a.row == 0 ? toMax > toMin : toMin > toMax;
        }
      }
      crossingsU += crossU;
      crossingsV += crossV;
      // Even counts are recorded too: ComputeSeamShifts needs them to unroll a hole that lies
      // across the seam. One entry can carry both flags when a curve ends at the corner of the two
      // seams.
      if (crossU || crossV)
        loop.crossings.push_back({static_cast<long long>(k), (crossU ? KelPositionLoopCrossing::CrossU : 0) |
                                                                 (crossV ? KelPositionLoopCrossing::CrossV : 0)});
    }
    const bool oddU = crossingsU % 2 == 1, oddV = crossingsV % 2 == 1;
    if (!oddU && !oddV) continue;
    loop.type = oddU && oddV ? UV_Separation : oddU ? V_Separation : U_Separation;
    ++found;
  }
  return found;
}

// Sets the factors that bring parameters to lengths on the plane, and the full parameter widths
// that serve as periods. On a cylinder of radius 5 with its angle as U, the U scale is 5, so a
// full turn becomes about 31.4 wide.
int KelPositionLoopImp::ComputeScales() {
  if (!_multiSurface) return 1;
  const KelSurLimits all = _multiSurface->GetGlobalLimits();
  const KelSurParam centre = _multiSurface->GetGlobalCenter();
  KelMathPoint p0;
  KelMathVector du, dv;
  if (!_multiSurface->EvalGlobal(centre, &p0, &du, &dv)) return 1;
  // The 3D length per unit of parameter at the centre. The chord from a side to the centre
  // would measure a closed surface's diameter, not its length: on a whole cylinder it gives
  // 2r/pi in place of r, a plane image distorted against the surface.
  const double su = du.Norm(), sv = dv.Norm();
  const double widthU = centre.GetParamU() - all.GetLowU(), widthV = centre.GetParamV() - all.GetLowV();
  KelMathPoint p1, p2;
  // A zero derivative at the centre gives no scale; the chord from the low side, divided by its
  // parameter width, then takes its place.
  if (su > 0) {
    _scaleU = su;
  } else if (widthU > 0 && _multiSurface->EvalGlobal({all.GetLowU(), centre.GetParamV()}, &p1)) {
    _scaleU = std::sqrt(SquareDistance(p1, p0)) / widthU;
  }
  if (sv > 0) {
    _scaleV = sv;
  } else if (widthV > 0 && _multiSurface->EvalGlobal({centre.GetParamU(), all.GetLowV()}, &p2)) {
    _scaleV = std::sqrt(SquareDistance(p2, p0)) / widthV;
  }
  // Written as a negated comparison so that a NaN also falls back to 1.
  if (!(_scaleU > 0)) _scaleU = 1.0;
  if (!(_scaleV > 0)) _scaleV = 1.0;
  _rangeU = all.GetHighU() - all.GetLowU();
  _rangeV = all.GetHighV() - all.GetLowV();
  return 0;
}

// Walks the crossings in loop order and keeps a running number of periods, which each stretch of
// curves up to the next crossing receives. For columns 3, 0, 0, 3 of four, the crossings follow
// curves 0 and 2: curves 1 and 2 get one period, curves 3 and 0 get none, and the unrolled loop is
// continuous.
int KelPositionLoopImp::ComputeSeamShifts() {
  for (auto& loopPtr : _loops) {
    KelPositionLoopRecord& loop = *loopPtr;
    if (loop.crossings.empty()) continue;
    const std::size_t count = loop.curves.size();
    int nuShift = 0, nvShift = 0;
    loop.minShiftU = loop.maxShiftU = loop.minShiftV = loop.maxShiftV = 0;
    for (std::size_t e = 0; e < loop.crossings.size(); ++e) {
      const KelPositionLoopCrossing& entry = loop.crossings[e];
      const long long a = entry.index;
      const long long b = loop.crossings[(e + 1) % loop.crossings.size()].index;
      if (a < 0 || b < 0 || static_cast<std::size_t>(a) >= count || static_cast<std::size_t>(b) >= count) return 1;
      const KelPositionLoopCurve& before = *loop.curves[static_cast<std::size_t>(a)];
      // Leaving the last column through the seam continues at higher U, one period up; leaving
      // column 0 goes one period down.
      if (entry.flags & KelPositionLoopCrossing::CrossU) nuShift += before.column != 0 ? 1 : -1;
      if (entry.flags & KelPositionLoopCrossing::CrossV) nvShift += before.row != 0 ? 1 : -1;
      loop.minShiftU = std::min(loop.minShiftU, nuShift);
      loop.maxShiftU = std::max(loop.maxShiftU, nuShift);
      loop.minShiftV = std::min(loop.minShiftV, nvShift);
      loop.maxShiftV = std::max(loop.maxShiftV, nvShift);
      // From the curve after a round to b, itself included.
      std::size_t k = static_cast<std::size_t>(a);
      do {
        k = Next(k, count);
        loop.curves[k]->shiftU = nuShift * _rangeU;
        loop.curves[k]->shiftV = nvShift * _rangeV;
      } while (k != static_cast<std::size_t>(b));
    }
  }
  return 0;
}

// The offset from a cell's own parameters to the grid's. If a second column is itself parametrised
// on [0, 1] but starts at 1 in the grid, its U shift is 1. A curve without a cell, with index -1,
// gets no shift.
KelSurParam KelPositionLoopImp::GetGlobalShift(int column, int row) const {
  if (column < 0 || row < 0) return {};
  // The grid's global parameters start at the low corner of its first cell, so a grid of
  // cells parametrised end to end has no shift.
  const KelSurLimits& limits = _multiSurface->GetSurfaceLimits(column, row);
  const KelSurParam global = _multiSurface->ToGlobalParam(column, row, limits.GetLow());
  const KelSurParam shift(global.GetParamU() - limits.GetLowU(), global.GetParamV() - limits.GetLowV());
  if (shift.GetParamU() != 0 || shift.GetParamV() != 0)
    GetDebugOutput() << "Non null Global Shift: non consecutive parametrization in multisurface" << " UShift="
                     << shift.GetParamU() << " and Vshift=" << shift.GetParamV() << "\n";
  return shift;
}

// Builds the loop's unrolled image once and keeps it for later pairs. It is stored only when
// complete, so a failure leaves nothing half-made behind. The scales and seam shifts must be
// computed beforehand.
int KelPositionLoopImp::PutLoopOnPlane(KelPositionLoopRecord& loop) {
  if (loop.planeLoop) return 0;
  if (!_plane) _plane = GetFactory()->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  auto image = std::make_unique<KelPositionLoopRecord>();
  for (const auto& curve : loop.curves) {
    if (!curve->pcurve) return 1;
    const double tU = curve->shiftU * _scaleU, tV = curve->shiftV * _scaleV;
    if (tU != 0 || tV != 0) GetDebugOutput() << "Shifted Loop in KelPositionLoopImp::PutLoopOnPlane" << "\n";
    const KelSurParam shift = GetGlobalShift(curve->column, curve->row);
    KelMathAffineMap2D map;
    map.m[0][0] = _scaleU;
    map.m[1][1] = _scaleV;
    // A point lands at its parameter times the scale, plus this translation. CompareLoops places
    // its test point by the same formula, so the two must change together.
    map.tu = shift.GetParamU() + tU;
    map.tv = shift.GetParamV() + tV;
    KelMathTransformation1D paramMap;
    KelPCurve* mapped = KelMakePCurveAffineImage(GetFactory(), curve->pcurve, _plane, map, paramMap);
    if (!mapped) return 1;
    const double low = paramMap * curve->limits.GetLow(), high = paramMap * curve->limits.GetHigh();
    // If the mapping reverses the curve's parameter, the limits are sorted again and the
    // orientation flips, so the loop is still travelled the same way. With t mapped to -t, [2, 5]
    // becomes [-5, -2], and the reversed curve still starts at -2, the image of 2.
    const bool reversed = paramMap.GetA() < 0;
    image->curves.push_back(std::make_unique<KelPositionLoopCurve>(
        mapped, reversed ? -curve->orientation : curve->orientation,
        KelCrvLimits(std::min(low, high), std::max(low, high)), static_cast<unsigned char>(0)));
  }
  // Separately mapped curves may no longer meet exactly, and the point-in-loop test is run on a
  // chain of curves, so remaining gaps are bridged here.
  CheckLoopC0Closure(*image, true);
  loop.planeLoop = std::move(image);
  return 0;
}

// Answers 0 when one loop contains the other, with outer 1 for b and 0 for a; -1 when neither
// does; 1 when a step failed; 2 when a point's position stayed undecided. The outer argument is
// set only with 0.
int KelPositionLoopImp::CompareLoops(KelPositionLoopRecord& a, KelPositionLoopRecord& b, int& outer) {
  ComputePatchRanges(a);
  ComputePatchRanges(b);
  // Whether the first range strictly contains the second.
  auto encloses = [](int min1, int max1, int min2, int max2) {
    return min1 <= min2 && max1 >= max2 && (min1 < min2 || max1 > max2);
  };
  auto within = [](int value, int min, int max) { return value >= min && value <= max; };
  const bool bEnclosesA = encloses(b.minColumn, b.maxColumn, a.minColumn, a.maxColumn) ||
                          encloses(b.minRow, b.maxRow, a.minRow, a.maxRow);
  const bool aEnclosesB = encloses(a.minColumn, a.maxColumn, b.minColumn, b.maxColumn) ||
                          encloses(a.minRow, a.maxRow, b.minRow, b.maxRow);
  const bool overlap = bEnclosesA || aEnclosesB ||
                       ((within(a.minColumn, b.minColumn, b.maxColumn) || within(a.maxColumn, b.minColumn, b.maxColumn)) &&
                        (within(a.minRow, b.minRow, b.maxRow) || within(a.maxRow, b.minRow, b.maxRow)));
  // When both loops lie in the same single patch, its own parameter space is enough and no plane
  // image is made. Such loops have no seam crossing, so the period loops below run once.
  const bool onePatch = a.minColumn == a.maxColumn && a.minRow == a.maxRow && b.minColumn == b.maxColumn &&
                        b.minRow == b.maxRow && a.minColumn == b.minColumn && a.minRow == b.minRow;
  if (!overlap) return -1;
  // A loop whose patch block strictly encloses the other's is taken as the container. Without that
  // hint, the loop with fewer curves is the first container, and on equal counts a is tested in b.
  bool testAInB = !(!bEnclosesA && (a.curves.size() < b.curves.size() || aEnclosesB));
  int result = -1;
  for (int pass = 0; pass < 2; ++pass, testAInB = !testAInB) {
    KelPositionLoopRecord& test = testAInB ? a : b;
    KelPositionLoopRecord& container = testAInB ? b : a;
    if (test.curves.empty() || !test.curves.front()->pcurve) return 1;
    const KelPositionLoopCurve& first = *test.curves.front();
    // One point stands for the whole tested loop, which relies on the loops not crossing each
    // other.
    const KelSurParam uv = first.pcurve->EvalSurParam(first.GetEndParam());
    if (!onePatch && PutLoopOnPlane(container) != 0) return 1;
    const KelSurParam shift = onePatch ? KelSurParam() : GetGlobalShift(first.column, first.row);
    // The container's image may reach over several periods, while the point is known in one. For
    // shifts 0 to 1 and a period of 6.28, a point at u = 0.1 is tried at 0.1 and at 6.38, and a
    // hole across the seam may hold only the second.
    for (int s = container.minShiftU; s <= container.maxShiftU && result == -1; ++s) {
      for (int t = container.minShiftV; t <= container.maxShiftV && result == -1; ++t) {
        int position = 0;
        if (onePatch) {
          position = PositionPointInLoop(container, uv);
        } else {
          const KelSurParam onPlane((s * _rangeU + uv.GetParamU()) * _scaleU + shift.GetParamU(),
                                    (t * _rangeV + uv.GetParamV()) * _scaleV + shift.GetParamV());
          position = PositionPointInLoop(*container.planeLoop, onPlane);
        }
        if (position == 1) {
          outer = testAInB ? 1 : 0;
          return 0;
        }
        if (position != -1) result = 2;
      }
    }
    if (result != -1) return result;
    // When the patch blocks already settled which loop could be the outer one, the opposite test
    // is not tried. Otherwise the roles are swapped for a second pass.
    if (pass == 1 || bEnclosesA || aEnclosesB) return -1;
  }
  return result;
}

// Answers 1 for inside and -1 for outside. It answers 0 when the operator cannot be made, fails or
// throws a KelError, and CompareLoops turns that into its undecided result.
int KelPositionLoopImp::PositionPointInLoop(const KelPositionLoopRecord& loop, const KelSurParam& point) const {
  const std::size_t count = loop.curves.size();
  std::vector<KelPCurve*> pcurves(count);
  std::vector<KelCrvParam> starts(count), ends(count);
  for (std::size_t k = 0; k < count; ++k) {
    pcurves[k] = loop.curves[k]->pcurve;
    // The ends follow the loop's direction, so a reversed curve passes a start parameter greater
    // than its end parameter.
    starts[k] = loop.curves[k]->GetStartParam();
    ends[k] = loop.curves[k]->GetEndParam();
  }
  KelPositionPtLoop* op = nullptr;
  int position = 0;
  try {
    op = KelPGMCreatePositionPtLoop(GetFactory(), GetSoftwareConfiguration(), point, static_cast<int>(count),
                                    pcurves.data(), starts.data(), ends.data(), GetFactory()->GetResolution(), 0);
    if (op && op->Run() == 0) position = op->GetPosition();
  } catch (KelError* error) {
    // The point-in-loop operator's failure is an undecided position, not the face's.
    error->Flush();
    position = 0;
  }
  delete op;
  return position;
}
