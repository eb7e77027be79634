/*
 * Writes a list of borrowed geometries as one stream field and reads it back. Stream puts the
 * count first, then the kinds, then all the geometries in one block between opening and closing
 * the factory. UnStream follows the same order and refuses edge curves and unknown kinds before it
 * reaches the block.
 */
#include "KelGeometryPack.h"

#include <string>

#include "KelEdgeCurve.h"
#include "KelExtGevReplay.h"
#include "KelGeoFactory.h"
#include "KelGevStream.h"
#include "KelGevStreamError.h"
#include "KelGevStreamLinks.h"
#include "KelNullTrap.h"
#include "KelRecordedFactoryLinks.h"

namespace {
// These numbers are written to the stream, so changing one makes existing recordings misread.
enum Kind { PlainKind = 0, EdgeCurveKind = 1 };

[[noreturn]] void Refuse(const std::string& what) {
  KEL_THROW(new KelGevStreamError(KelGevStreamError::BadValue, "geometry pack: " + what));
}

// An edge curve goes as its members, members first, each member as it is itself written.
void Collect(KelMathStreamImpl& impl, KelGeometry* geometry, KelListPtrKelGeometry& block) {
  auto* edgeCurve = dynamic_cast<KelEdgeCurve*>(geometry);
  if (!edgeCurve) {
    impl.WriteLong("Kind", PlainKind);
    block.Append(geometry);
    return;
  }
  // An edge curve adds its members to the block, not itself: with two plain members it writes kind
  // 1, the number 2, then kind 0 twice, and the block grows by two while the pack counts one.
  impl.WriteLong("Kind", EdgeCurveKind);
  impl.WriteLong("NbMembers", edgeCurve->GetNumberOfCurves());
  for (int i = 1; i <= edgeCurve->GetNumberOfCurves(); ++i) Collect(impl, edgeCurve->GetCurve(i), block);
}

}  // namespace

KelGeometryPack::KelGeometryPack(KelSoftwareConfiguration* softConf, KelGeoFactory* factory)
    : _softConf(softConf), _factory(factory) {}

KelGeometryPack::~KelGeometryPack() = default;

void KelGeometryPack::Append(KelGeometry* geometry) {
  KEL_NULLTRAP(geometry);
  _geometries.Append(geometry);
}

void KelGeometryPack::Stream(KelGevStream& stream) const {
  KelMathStreamImpl& impl = *stream.GetMathStreamImpl();
  impl.WriteLong("NbGeometries", _geometries.Size());
  // An empty pack is its count alone, as there is no first geometry to take a factory from;
  // UnStream stops at the same point.
  if (_geometries.Size() == 0) return;
  KelListPtrKelGeometry block;
  for (int i = 1; i <= _geometries.Size(); ++i) Collect(impl, _geometries[i], block);
  KelGeoFactory* factory = _factory ? _factory : _geometries[1]->GetContainer();
  KEL_NULLTRAP(factory);
  int section = 0, version = 0;
  stream.OpenFactoryForWrite(factory, section, version);
  stream.WriteGeometryTuv("Geometries", block);
  stream.CloseFactoryForWrite(section, version);
}

void KelGeometryPack::UnStream(KelGevStream& stream) {
  KelMathStreamImpl& impl = *stream.GetMathStreamImpl();
  int count = 0;
  impl.ReadLong("NbGeometries", count);
  impl.CheckCount("NbGeometries", count, 1);
  if (count < 0) Refuse("a negative number of geometries");
  for (int i = 0; i < count; ++i) {
    int kind = 0;
    impl.ReadLong("Kind", kind);
    if (kind == EdgeCurveKind) Refuse("an edge curve, which no reader rebuilds");
    if (kind != PlainKind) Refuse("a geometry of unknown kind " + std::to_string(kind));
  }
  if (count == 0) return;
  // Without a factory of its own, the pack's geometries go into a factory made with the
  // resolution of the first recorded definition, which the replay keeps until it ends.
  KelExtGevReplay* replay = _factory ? nullptr : impl.GetReplay();
  // Checked before the block is read, because a factory made during the read needs the replay to
  // delete it.
  if (!_factory) KEL_NULLTRAP(replay);
  KelRecordedFactoryLinks links(stream, _factory);
  int section = 0, version = 0;
  stream.OpenFactoryForRead(&links, section, version);
  KelListPtrKelGeometry block;
  stream.ReadGeometryTuv("Geometries", block);
  stream.CloseFactoryForRead(section, version);
  // The new factory is remembered, so a later UnStream of this pack reuses it and the replay is
  // not given it twice.
  if (!_factory) {
    _factory = links.Take();
    replay->AddToolsToDelete(_factory);
  }
  // Only plain kinds get this far, one block entry each, so the sizes must agree; checking before
  // the appends leaves the pack's list unchanged on a mismatch.
  if (block.Size() != count) Refuse("a block of another size");
  for (int i = 1; i <= block.Size(); ++i) _geometries.Append(block[i]);
}
