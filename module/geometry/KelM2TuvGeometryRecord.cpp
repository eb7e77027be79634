// The object records of curves, p-curves and surfaces (their converters share them): the
// host geometry goes as a list of linked objects of the factory section open on the stream.
#include <climits>
#include <string>

#include "KelCurve.h"
#include "KelGevStream.h"
#include "KelGevStreamError.h"
#include "KelM2TuvCurve.h"
#include "KelM2TuvCurveConverter.h"
#include "KelM2TuvPCurve.h"
#include "KelM2TuvPCurveConverter.h"
#include "KelM2TuvRecordIO.h"
#include "KelM2TuvReplayCheck.h"
#include "KelM2TuvSurfConverter.h"
#include "KelM2TuvSurface.h"
#include "KelPCurve.h"
#include "KelSurface.h"

namespace {

// The entries that are not null, in order.
template <class T>
KelListPtr<T> NotNull(const KelListPtr<T>& list) {
  KelListPtr<T> kept(list.Size());
  for (int i = 1; i <= list.Size(); ++i)
    if (list[i]) kept.Append(list[i]);
  return kept;
}

// Writes an empty-list flag, then for a list with entries its count, orientation and objects. The
// order is the format: ReadGeometry takes the values in the same sequence, so a change here needs
// the same change there.
template <class T>
void WriteGeometry(KelGevStream& stream, const char* nullLabel, const char* countLabel, const char* orientationLabel,
                   short orientation, const char* listLabel, const KelListPtr<T>& list) {
  KelMathStreamImpl* m = stream.GetMathStreamImpl();
  m->WriteBoolean(nullLabel, list.Size() == 0 ? 1 : 0);
  if (list.Size() == 0) return;
  // Null entries are counted but not written. A list of three with one null gives count 3 and two
  // objects; the reader stops at the shorter of the two.
  m->WriteLong(countLabel, list.Size());
  m->WriteShort(orientationLabel, orientation);
  stream.WriteListOfLinkedObjects(listLabel, NotNull(list));
}

// The entries of rank 1 to count of the list read are appended.
template <class T>
void AppendFirst(const KelListPtr<T>& read, int count, KelListPtr<T>& list) {
  // Both bounds matter: a list shorter than the count ends the loop early, and a longer one is cut
  // at the count.
  for (int i = 1; i <= read.Size() && i <= count; ++i) list.Append(read[i]);
}

// Reads a count and refuses a negative one, naming the value and the label in the error.
int ReadNonNegative(KelGevStream& stream, const char* label) {
  int value = 0;
  stream.GetMathStreamImpl()->ReadLong(label, value);
  if (value < 0)
    KEL_THROW(new KelGevStreamError(KelGevStreamError::BadValue,
                                    "a negative count " + std::to_string(value) + " reading \"" + label + "\""));
  return value;
}

// The reader of WriteGeometry's record: the orientation and the first count entries of the
// list read, left as they were when the record holds no list.
template <class T>
void ReadGeometry(KelGevStream& stream, const char* nullLabel, const char* countLabel, const char* orientationLabel,
                  short& orientation, const char* listLabel, KelListPtr<T>& list) {
  if (KelM2TuvRecordIO::ReadBool(stream, nullLabel)) return;
  const int count = ReadNonNegative(stream, countLabel);
  // Values are read into locals and taken over at the end, so an exception in the middle leaves
  // orientation and list untouched.
  short read = 0;
  stream.GetMathStreamImpl()->ReadShort(orientationLabel, read);
  KelListPtr<T> objects;
  stream.ReadListOfLinkedObjects(listLabel, objects);
  orientation = read;
  // Entries are added behind those already in the list, which is not emptied first.
  AppendFirst(objects, count, list);
}

}  // namespace

void KelM2TuvCurve::Stream(KelGevStream& stream) {
  const KelM2TuvRecordTrace trace("Stream", "Curve");
  WriteGeometry(stream, "Null curves", "Number of curves", "Curve orientation", _ori, "List of curves tag", _LCurves);
}

void KelM2TuvCurve::Unstream(KelGevStream& stream, KelMMMEngine*) {
  const KelM2TuvRecordTrace trace("Unstream", "Curve");
  ReadGeometry(stream, "Null curves", "Number of curves", "Curve orientation", _ori, "List of curves tag", _LCurves);
}

void KelM2TuvPCurve::Stream(KelGevStream& stream) {
  const KelM2TuvRecordTrace trace("Stream", "PCurve");
  WriteGeometry(stream, "Null pCurves", "Number of pCurves", "PCurve orientation", _ori, "List of pCurves tag",
                _LPCurves);
}

void KelM2TuvPCurve::Unstream(KelGevStream& stream, KelMMMEngine*) {
  const KelM2TuvRecordTrace trace("Unstream", "PCurve");
  ReadGeometry(stream, "Null pCurves", "Number of pCurves", "pCurve orientation", _ori, "List of pCurves tag",
               _LPCurves);
}

// A surface record carries the grid size nu by nv in place of a single count. An empty list writes
// the flag alone, so grid and orientation are not stored in that case.
void KelM2TuvSurface::Stream(KelGevStream& stream) {
  const KelM2TuvRecordTrace trace("Stream", "Surface");
  KelMathStreamImpl* m = stream.GetMathStreamImpl();
  m->WriteBoolean("Null surfaces", _surfaces.Size() == 0 ? 1 : 0);
  if (_surfaces.Size() == 0) return;
  m->WriteLong("Surface nu", _nu);
  m->WriteLong("Surface nv", _nv);
  m->WriteShort("Surface orientation", _orientation);
  // The product is formed in 64 bits: 50000 by 50000 gives 2500000000, past the range of a 32-bit
  // int. Below one piece no list is written, and the reader makes the same test before looking for
  // one.
  if (static_cast<long long>(_nu) * _nv >= 1) stream.WriteListOfLinkedObjects("List of surfaces tag", NotNull(_surfaces));
}

// The reader mirrors the writer: no list below one piece. A grid whose size overflows, or
// that holds more pieces than the list read, cannot be this surface's.
void KelM2TuvSurface::Unstream(KelGevStream& stream, KelMMMEngine*) {
  const KelM2TuvRecordTrace trace("Unstream", "Surface");
  if (KelM2TuvRecordIO::ReadBool(stream, "Null surfaces")) return;
  const int nu = ReadNonNegative(stream, "Surface nu");
  const int nv = ReadNonNegative(stream, "Surface nv");
  short orientation = 0;
  stream.GetMathStreamImpl()->ReadShort("Surface orientation", orientation);
  const long long pieces = static_cast<long long>(nu) * nv;
  KelListPtrKelSurface read;
  if (pieces >= 1) {
    // Keeps the cast to int at the end exact.
    if (pieces > INT_MAX)
      KEL_THROW(new KelGevStreamError(KelGevStreamError::BadValue, "a surface grid of more pieces than a list holds"));
    stream.ReadListOfLinkedObjects("List of surfaces tag", read);
    if (pieces > read.Size())
      KEL_THROW(new KelGevStreamError(KelGevStreamError::BadValue,
                                      "a surface grid of " + std::to_string(pieces) + " pieces over a list of " +
                                          std::to_string(read.Size()) + " reading \"List of surfaces tag\""));
  }
  // Members change only after the checks have passed, so a refused record leaves the surface as it
  // was.
  _nu = nu;
  _nv = nv;
  _orientation = orientation;
  // A 2 by 3 grid takes the first six surfaces read, even if the list holds more. With an empty
  // grid no list was read and nothing is added.
  AppendFirst(read, static_cast<int>(pieces), _surfaces);
}

// Replay checks and geometry of the curves, p-curves and surfaces, and of their converters.

int KelM2TuvCurve::CheckCurves(const char* what, const char* words) {
  const KelM2TuvRecordTrace trace("CheckMObject", what);
  const int valid = _LCurves.Size() > 0;
  KelM2TuvReplayCheck::Verdict(*this, "isValidCurve", valid, words);
  return valid;
}

// MakeC2 is virtual, so a curve converter calling this runs its own conversion. That one throws
// when no curve results, and then nothing is appended.
void KelM2TuvCurve::AppendC2Curves(const char* what, KelListPtrKelGeometry& geometries) {
  const KelM2TuvRecordTrace trace("GetGevGeometry", what);
  KelListPtrKelCurve curves;
  short orientation = 0;
  MakeC2(curves, orientation);
  for (int i = 1; i <= curves.Size(); ++i)
    if (curves[i]) geometries.Append(curves[i]);
}

int KelM2TuvCurve::CheckMObject() { return CheckCurves("Curve", "MCurveEmpty_curves"); }

void KelM2TuvCurve::GetGevGeometry(KelListPtrKelGeometry& geometries) { AppendC2Curves("Curve", geometries); }

// The converter shares the test on the list but reports it without words.
int KelM2TuvCurveConverter::CheckMObject() { return CheckCurves("CurveConverter", ""); }

void KelM2TuvCurveConverter::GetGevGeometry(KelListPtrKelGeometry& geometries) {
  AppendC2Curves("CurveConverter", geometries);
}

// Same test as for curves, on the p-curve list; p-curves and their converters report the same
// words.
int KelM2TuvPCurve::CheckPCurves(const char* what) {
  const KelM2TuvRecordTrace trace("CheckMObject", what);
  const int valid = _LPCurves.Size() > 0;
  KelM2TuvReplayCheck::Verdict(*this, "isValidPCurve", valid, "MPCurve.Empty_LPCurves");
  return valid;
}

// The p-curve MakeC2 gives its orientation as an int, not a short. The call requires it, but only
// the geometry is passed on.
void KelM2TuvPCurve::AppendC2PCurves(const char* what, KelListPtrKelGeometry& geometries) {
  const KelM2TuvRecordTrace trace("GetGevGeometry", what);
  KelListPtrKelPCurve pcurves;
  int orientation = 0;
  MakeC2(pcurves, orientation);
  for (int i = 1; i <= pcurves.Size(); ++i)
    if (pcurves[i]) geometries.Append(pcurves[i]);
}

int KelM2TuvPCurve::CheckMObject() { return CheckPCurves("PCurve"); }

void KelM2TuvPCurve::GetGevGeometry(KelListPtrKelGeometry& geometries) { AppendC2PCurves("PCurve", geometries); }

int KelM2TuvPCurveConverter::CheckMObject() { return CheckPCurves("PCurveConverter"); }

void KelM2TuvPCurveConverter::GetGevGeometry(KelListPtrKelGeometry& geometries) {
  AppendC2PCurves("PCurveConverter", geometries);
}

// A valid surface needs both a grid and pieces. Both reasons can be given together: nu 0, nv 3 and
// no surfaces make "MSurface.Empty_surfaces.NullNuOrNv, _nu :0, _nv : 3".
int KelM2TuvSurface::CheckSurfaces(const char* what) {
  const KelM2TuvRecordTrace trace("CheckMObject", what);
  const bool noGrid = static_cast<long long>(_nu) * _nv == 0;
  const int valid = !noGrid && _surfaces.Size() > 0;
  std::string words = "MSurface";
  if (_surfaces.Size() == 0) words += ".Empty_surfaces";
  if (noGrid) words += ".NullNuOrNv, _nu :" + std::to_string(_nu) + ", _nv : " + std::to_string(_nv);
  KelM2TuvReplayCheck::Verdict(*this, "isValidSurface", valid, words);
  return valid;
}

int KelM2TuvSurface::CheckMObject() { return CheckSurfaces("Surface"); }

// Takes its pieces from GetAvailableGeometry, where the converter below calls MakeC2.
void KelM2TuvSurface::GetGevGeometry(KelListPtrKelGeometry& geometries) {
  const KelM2TuvRecordTrace trace("GetGevGeometry", "Surface");
  KelListPtrKelSurface surfaces;
  GetAvailableGeometry(surfaces);
  for (int i = 1; i <= surfaces.Size(); ++i)
    if (surfaces[i]) geometries.Append(surfaces[i]);
}

int KelM2TuvSurfConverter::CheckMObject() { return CheckSurfaces("SurfConverter"); }

// Goes through MakeC2 for its pieces; grid size and orientation are received only because the call
// returns them, and null pieces are left out.
void KelM2TuvSurfConverter::GetGevGeometry(KelListPtrKelGeometry& geometries) {
  const KelM2TuvRecordTrace trace("GetGevGeometry", "SurfConverter");
  KelListPtrKelSurface surfaces;
  int nu = 0, nv = 0;
  short orientation = 0;
  MakeC2(surfaces, nu, nv, orientation);
  for (int i = 1; i <= surfaces.Size(); ++i)
    if (surfaces[i]) geometries.Append(surfaces[i]);
}
