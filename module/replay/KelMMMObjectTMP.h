#pragma once
#include <cstdint>

#include "KelMMMBody.h"
#include "KelMMMCurve.h"
#include "KelMMMCurveConverter.h"
#include "KelMMMEdge.h"
#include "KelMMMFace.h"
#include "KelMMMLoop.h"
#include "KelMMMLump.h"
#include "KelMMMPCurve.h"
#include "KelMMMPCurveConverter.h"
#include "KelMMMShell.h"
#include "KelMMMSurface.h"
#include "KelMMMVertex.h"
#include "KelMMMVolume.h"
#include "KelMMMWire.h"

// The temporary M objects into which a replay reads a recorded tree: one small subclass per
// M class. Each gives its implementation object the id its record carries (which raises the
// engine's shared counter), and the kinds that records share by id enter their object in the
// engine's table by id so that later references find it. They convert nothing: the recorded
// geometry already stands in their implementation objects.
//
// Nothing here throws: a failure leaves an object without usable implementation or unstored,
// with a line at the replay trace level, and the readers check what they get.
//
// Ownership is that of every M object: the temporary engine deletes what is still alive.
// Deleting a temporary edge alone deletes its M p-curves first; deleting a temporary loop
// alone deletes first its M edges without migration key. Each child goes once, however
// many parents share it: a deleted child leaves every parent that the record linked it
// with, and while the engine itself deletes its objects it reaches each of them once and
// the parents leave their children to it.

class KelMMMBodyTMP : public KelMMMBody {
 public:
  KelMMMBodyTMP(KelMMMEngine* engine, std::uint64_t key, int id);
  ~KelMMMBodyTMP() override = default;
  KelMMMType GetType() const override { return KelMMMBody::GetType(); }
};

class KelMMMLumpTMP : public KelMMMLump {
 public:
  KelMMMLumpTMP(KelMMMEngine* engine, std::uint64_t key, int id);
  ~KelMMMLumpTMP() override = default;
  KelMMMType GetType() const override { return KelMMMLump::GetType(); }
};

class KelMMMVolumeTMP : public KelMMMVolume {
 public:
  KelMMMVolumeTMP(KelMMMEngine* engine, std::uint64_t key, int id);
  ~KelMMMVolumeTMP() override = default;
  KelMMMType GetType() const override { return KelMMMVolume::GetType(); }
};

class KelMMMShellTMP : public KelMMMShell {
 public:
  KelMMMShellTMP(KelMMMEngine* engine, std::uint64_t key, int id);
  ~KelMMMShellTMP() override = default;
  KelMMMType GetType() const override { return KelMMMShell::GetType(); }
};

class KelMMMWireTMP : public KelMMMWire {
 public:
  KelMMMWireTMP(KelMMMEngine* engine, std::uint64_t key, int id);
  ~KelMMMWireTMP() override = default;
  KelMMMType GetType() const override { return KelMMMWire::GetType(); }
};

class KelMMMLoopTMP : public KelMMMLoop {
 public:
  KelMMMLoopTMP(KelMMMEngine* engine, KelMMMFace* face, std::uint64_t key, int id);
  // Deletes first the loop's M edges without migration key (the engine does not keep them).
  ~KelMMMLoopTMP() override;
  KelMMMType GetType() const override { return KelMMMLoop::GetType(); }
};

class KelMMMFaceTMP : public KelMMMFace {
 public:
  KelMMMFaceTMP(KelMMMEngine* engine, std::uint64_t key, int id);
  ~KelMMMFaceTMP() override = default;
  KelMMMType GetType() const override { return KelMMMFace::GetType(); }
};

class KelMMMSurfaceTMP : public KelMMMSurface {
 public:
  KelMMMSurfaceTMP(KelMMMEngine* engine, std::uint64_t key, int id);
  ~KelMMMSurfaceTMP() override = default;
  KelMMMType GetType() const override { return KelMMMSurface::GetType(); }
  void MakeC2(KelListPtrKelSurface&, int&, int&, short&) override {}
};

// A vertex comes inside its edges' records, shared by id like the p-curves.
class KelMMMVertexTMP : public KelMMMVertex {
 public:
  KelMMMVertexTMP(KelMMMEngine* engine, std::uint64_t key, int id);
  ~KelMMMVertexTMP() override = default;
  KelMMMType GetType() const override { return KelMMMVertex::GetType(); }
};

class KelMMMEdgeTMP : public KelMMMEdge {
 public:
  KelMMMEdgeTMP(KelMMMEngine* engine, std::uint64_t key, int id);
  // Deletes first the edge's M p-curves.
  ~KelMMMEdgeTMP() override;
  KelMMMType GetType() const override { return KelMMMEdge::GetType(); }
};

class KelMMMCurveTMP : public KelMMMCurve {
 public:
  KelMMMCurveTMP(KelMMMEngine* engine, std::uint64_t key, int id);
  ~KelMMMCurveTMP() override = default;
  KelMMMType GetType() const override { return KelMMMCurve::GetType(); }
  void MakeC2(KelListPtrKelCurve&, short&) override {}
};

class KelMMMCurveConverterTMP : public KelMMMCurveConverter {
 public:
  KelMMMCurveConverterTMP(KelMMMEngine* engine, std::uint64_t key, int id);
  ~KelMMMCurveConverterTMP() override = default;
  KelMMMType GetType() const override { return KelMMMCurveConverter::GetType(); }
  void BuildCurve(KelCurve*&, short&) override {}
};

class KelMMMPCurveTMP : public KelMMMPCurve {
 public:
  KelMMMPCurveTMP(KelMMMEngine* engine, std::uint64_t key, int id);
  ~KelMMMPCurveTMP() override = default;
  KelMMMType GetType() const override { return KelMMMPCurve::GetType(); }
  void MakeC2(KelListPtrKelPCurve&, int&) override {}
};

class KelMMMPCurveConverterTMP : public KelMMMPCurveConverter {
 public:
  KelMMMPCurveConverterTMP(KelMMMEngine* engine, std::uint64_t key, KelMMMSurfConverter* surfConverter, int id);
  ~KelMMMPCurveConverterTMP() override = default;
  KelMMMType GetType() const override { return KelMMMPCurveConverter::GetType(); }
  void MakeC2(KelListPtrKelPCurve&, int&) override {}
  void MakeC2(KelListPtrKelPCurve&, short&) override {}
  void BuildPCurve(KelPCurve*&, short&) override {}
};
