#pragma once
#include "KelListPtrs.h"

class KelExtGevReplay;
class KelGeoFactory;
class KelGeometry;
class KelGevStream;
class KelSoftwareConfiguration;

// A pack of host geometries written and read as one field of a stream. Geometries go with the
// geometry rules of the streams; an edge curve is written as its kind and its member curves
// (members first), for a reader that only looks at what a run made: reading one back is refused.
// The geometries belong to their factory; the pack only lists them.
class KelGeometryPack {
 public:
  // The configuration and the factory are not owned; without a factory, a written pack uses
  // the factory of its first geometry.
  explicit KelGeometryPack(KelSoftwareConfiguration* softConf, KelGeoFactory* factory = nullptr);
  ~KelGeometryPack();
  KelGeometryPack(const KelGeometryPack&) = delete;
  KelGeometryPack& operator=(const KelGeometryPack&) = delete;

  void Append(KelGeometry* geometry);
  int GetSize() const { return _geometries.Size(); }
  // 1-based, in the order of the pack.
  KelGeometry* Get(int rank) const { return _geometries[rank]; }

  void Stream(KelGevStream& stream) const;
  // Rebuilds the geometries in the pack's factory or, without one, in a factory made with the
  // recorded resolution and kept with the replay of the stream (refused without a replay).
  void UnStream(KelGevStream& stream);

 private:
  KelSoftwareConfiguration* _softConf;  // not owned
  KelGeoFactory* _factory;              // not owned
  KelListPtrKelGeometry _geometries;    // not owned
};
