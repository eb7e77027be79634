#pragma once
#include <memory>
#include <string>
#include <vector>

#include "KelCrvLimits.h"
#include "KelPositionLoop.h"
#include "KelSurParam.h"

class KelPCurve;
class KelSurface;

// One p-curve of a loop record.
struct KelPositionLoopCurve {
  KelPositionLoopCurve(KelPCurve* pcurve, int orientation, const KelCrvLimits& limits, unsigned char input)
      : pcurve(pcurve), orientation(orientation), limits(limits), input(input) {}
  KelPositionLoopCurve(const KelPositionLoopCurve&) = delete;
  KelPositionLoopCurve& operator=(const KelPositionLoopCurve&) = delete;
  // A p-curve the operator made leaves the factory with its curve, except while the position
  // debug is on, when it stays to be displayed.
  ~KelPositionLoopCurve();

  KelCrvParam GetStartParam() const { return orientation > 0 ? limits.GetStartParam() : limits.GetEndParam(); }
  KelCrvParam GetEndParam() const { return orientation > 0 ? limits.GetEndParam() : limits.GetStartParam(); }

  KelPCurve* pcurve;  // the factory's
  int orientation;    // +1 when the loop runs along increasing parameters
  KelCrvLimits limits;
  unsigned char input;  // 1 given to the operator, 0 made by it (plane images, gap lines)
  int column = -1, row = -1;  // of the p-curve's surface in the multi-surface
  double shiftU = 0, shiftV = 0;  // whole periods that unwrap the p-curve across the seams
};

// A crossing of a seam between curve `index` and the next one.
struct KelPositionLoopCrossing {
  enum { CrossU = 1, CrossV = 2 };
  long long index;
  int flags;
};

// One loop.
struct KelPositionLoopRecord {
  std::vector<std::unique_ptr<KelPositionLoopCurve>> curves;
  KelPositionLoop::LoopType type = KelPositionLoop::Unknown;
  std::vector<KelPositionLoopCrossing> crossings;
  int minColumn = -1, maxColumn = -1, minRow = -1, maxRow = -1;  // computed once
  bool rangesComputed = false;
  int minShiftU = 0, maxShiftU = 0, minShiftV = 0, maxShiftV = 0;  // in periods
  std::unique_ptr<KelPositionLoopRecord> planeLoop;  // this loop's image on the plane
};

class KelPositionLoopImp : public KelPositionLoop {
  KEL_DECLARE_CLASS(KelPositionLoopImp)
 public:
  KelPositionLoopImp(KelGeoFactory* factory, KelSoftwareConfiguration* configuration,
                     const KelMultiSurface* multiSurface, KelListValPCurveDataElement** lists, unsigned int nbLoops,
                     unsigned char degeneracy);
  // Removes the plane from the factory (the records remove their own p-curves first).
  ~KelPositionLoopImp() override;

  const char* GetOperatorId() const override;
  LoopType GetLoopType(int index) const override;

  // Traces, statistics and dumps (KelPositionLoopImpTraces.cpp).
  void Dump(KelGevOutput& output) const override;
  void DumpOutput(KelGevOutput& output) const override;

  // Record and replay (KelPositionLoopImpStreams.cpp).
  void WriteInput(KelGevStream& stream) override;
  void WriteOutput(KelGevStream& stream) override;
  int ValidateOutput(KelGevStream& recorded, KelGevOutput& output, int flags) override;
  KelIGevStreamFactory* IsRecordable(short& runtimeLevel, short& streamVersion) override;

  // Process-wide debug state, from the environment read when the library was loaded.
  static bool IsDebugActive();
  // The statistics (.csv) or trace (.txt) file: empty unless debug is on and its variable is
  // set. The variable's value is cleaned of path separators and ".." and placed in the debug
  // directory; "FROM_TSU" under the host's test environment is the test's output path
  // followed by "_KelPositionLoop".
  static std::string GetDebugFileName(bool statistics);
  // Where the traces go: the trace file, else the host's standard output; the null output
  // when debug is off. With prefix, the line's head (prefix "::" face "::") is written first.
  static KelGevOutput& GetDebugOutput(bool withPrefix = true);
  static void PrintLoopType(int type, KelGevOutput& output, bool withColor);
  static void GetLoopTypeColor(int type, int& red, int& green, int& blue);
  static void WriteLoopType(KelGevStream& stream, int type);
  static LoopType ReadLoopType(KelGevStream& stream);
  // One statistics line for the loop records (with the header once for a new file).
  static void WriteStatistics(const std::vector<std::unique_ptr<KelPositionLoopRecord>>& records);

  // For the tests: what the operator holds.
  int GetNbLoops() const { return static_cast<int>(_loops.size()); }
  const KelPositionLoopRecord* GetLoopRecord(int index) const;
  const KelMultiSurface* GetMultiSurface() const { return _multiSurface; }
  unsigned char GetDegeneracy() const { return _degeneracy; }
  const KelSurface* GetPlane() const { return _plane; }
  double GetScaleU() const { return _scaleU; }
  double GetScaleV() const { return _scaleV; }
  double GetRangeU() const { return _rangeU; }
  double GetRangeV() const { return _rangeV; }

  // The steps of the classification, open to the tests.
  int CheckLoopC0Closure(KelPositionLoopRecord& loop, bool close);
  int FindSeparationLoops();
  int ComputeScales();
  int ComputeSeamShifts();
  KelSurParam GetGlobalShift(int column, int row) const;
  int PutLoopOnPlane(KelPositionLoopRecord& loop);
  int CompareLoops(KelPositionLoopRecord& a, KelPositionLoopRecord& b, int& outer);
  int PositionPointInLoop(const KelPositionLoopRecord& loop, const KelSurParam& point) const;

 protected:
  // 0 on success, 1 without multi-surface or when a step of the preparation failed.
  int RunOperator() override;

 private:
  void ComputePatchRanges(KelPositionLoopRecord& loop) const;
  bool IsNoInside() const;
  void SetAll(LoopType type, bool onlyUnknown);

  const KelMultiSurface* _multiSurface;  // not owned
  KelSurface* _plane = nullptr;  // the factory's, removed at destruction
  std::vector<std::unique_ptr<KelPositionLoopRecord>> _loops;
  unsigned char _degeneracy;
  double _scaleU = 1.0, _scaleV = 1.0, _rangeU = 1.0, _rangeV = 1.0;
};
