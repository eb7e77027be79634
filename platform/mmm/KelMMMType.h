#pragma once
// The M-model types: what kind of M object an object of the M-model library is. The engine
// collects and deletes M objects by these values; a value not listed stands for no kind.
enum KelMMMType {
  KelMMMUnknownType = 0,
  KelMMMSurfaceType = 1,
  KelMMMCurveType = 2,
  KelMMMPCurveType = 3,
  KelMMMVertexType = 4,
  KelMMMEdgeType = 5,
  KelMMMLoopType = 6,
  KelMMMFaceType = 7,
  KelMMMVolumeType = 8,
  KelMMMWireType = 9,
  KelMMMShellType = 10,
  KelMMMLumpType = 11,
  KelMMMBodyType = 12,
  KelMMMEdgeCurveType = 16
};
