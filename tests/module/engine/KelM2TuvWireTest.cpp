#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "KelBasicCurve.h"
#include "KelBody.h"
#include "KelCrvParam.h"
#include "KelEdge.h"
#include "KelEdgeCurve.h"
#include "KelError.h"
#include "KelGeoFactory.h"
#include "KelGevDiagnosis.h"
#include "KelM2TuvCurve.h"
#include "KelM2TuvTraceCapture.h"
#include "KelM2TuvVars.h"
#include "KelM2TuvWire.h"
#include "KelMMMBody.h"
#include "KelMMMCurve.h"
#include "KelMMMEngine.h"
#include "KelMMMError.h"
#include "KelMMMObjects.h"
#include "KelMMMWire.h"
#include "KelMathPoint.h"
#include "KelTopExport.h"
#include "KelWire.h"

namespace {

const KelMathPoint A{0, 0, 0}, B{10, 0, 0}, C{10, 10, 0}, D{0, 10, 0};

bool Near(const KelMathPoint& p, const KelMathPoint& q) { return p.DistanceTo(q) < 1e-9; }

// An M curve whose conversion fails.
struct FailingMCurve : KelMMMCurve {
  explicit FailingMCurve(KelMMMEngine* engine) : KelMMMCurve(engine, 99) {}
  void MakeC2(KelListPtrKelCurve&, short&) override {
    throw new KelMMMError(KelMMMError::NoImplementation, "cannot convert");
  }
};

// A model of M curves of segments and one M wire of them, built through the M-model library
// as a translator builds it, and what its transfer gave.
struct WireModel {
  KelGeoFactory* factory = new KelGeoFactory();
  std::unique_ptr<KelMMMEngine> engine{new KelMMMEngine(factory, 1e-3, 1e-2)};
  std::vector<std::unique_ptr<KelMMMCurve>> curves;
  std::unique_ptr<KelMMMWire> wire{new KelMMMWire(engine.get(), 50)};
  std::unique_ptr<KelMMMBody> mbody;
  KelBody* body = nullptr;
  KelMMMObjects failed;
  KelListPtrKelError errors;

  ~WireModel() {
    for (int i = 1; i <= errors.Size(); ++i)
      if (errors[i]) errors[i]->Flush();
    mbody.reset();
    wire.reset();
    curves.clear();
    engine.reset();
    factory->Release();
  }

  KelMMMCurve* Add(const KelMathPoint& p, const KelMathPoint& q, int wireOrientation = 1) {
    auto curve = std::make_unique<KelMMMCurve>(engine.get(), 60 + curves.size());
    curve->AddCurve(factory->CreateLine(p, q));
    return Add(std::move(curve), wireOrientation);
  }
  KelMMMCurve* Add(std::unique_ptr<KelMMMCurve> curve, int wireOrientation = 1) {
    EXPECT_TRUE(wire->AddCurve(curve.get(), wireOrientation));
    curves.push_back(std::move(curve));
    return curves.back().get();
  }

  void Transfer(KelMMMObject* object) {
    ASSERT_TRUE(engine->MakeTransfer(object, body));
    KelListPtrKelGeometry geometries;
    int count = 0;
    engine->GetUnsuccessfullObjects(failed, errors, geometries, count);
  }
  void TransferInBody() {
    mbody.reset(new KelMMMBody(engine.get(), 40));
    ASSERT_TRUE(mbody->AddWire(wire.get()));
    Transfer(mbody.get());
  }

  KelWire* HostWire() const {
    if (!body) return nullptr;
    for (int i = 1; i <= body->GetNbDomains(); ++i)
      if (auto* made = dynamic_cast<KelWire*>(body->GetDomain(i))) return made;
    return nullptr;
  }

  std::string KeyOf(const KelMMMObject* object) const {
    for (int i = 1; i <= failed.Size(); ++i)
      if (failed[i] == object) return i <= errors.Size() && errors[i] ? errors[i]->GetMsgId() : "no error";
    return "";
  }
};

// The walk of the wire: each edge's start and end in the wire's direction.
std::vector<std::pair<KelMathPoint, KelMathPoint>> Walk(const KelWire* wire) {
  std::vector<std::pair<KelMathPoint, KelMathPoint>> walk;
  for (int i = 1; wire && i <= wire->GetNbEdges(); ++i) {
    int orientation = 0;
    KelEdge* edge = wire->GetEdge(i, &orientation);
    KelCrvParam start, end;
    edge->GetSpan(start, end);
    KelMathPoint p = edge->GetCurve()->EvalPoint(start), q = edge->GetCurve()->EvalPoint(end);
    walk.push_back(orientation > 0 ? std::pair{p, q} : std::pair{q, p});
  }
  return walk;
}

void ExpectWalk(const KelWire* wire, const std::vector<KelMathPoint>& corners) {
  const auto walk = Walk(wire);
  ASSERT_EQ(walk.size() + 1, corners.size());
  for (size_t i = 0; i < walk.size(); ++i) {
    EXPECT_TRUE(Near(walk[i].first, corners[i])) << "edge " << i + 1 << " start";
    EXPECT_TRUE(Near(walk[i].second, corners[i + 1])) << "edge " << i + 1 << " end";
  }
}

}  // namespace

// Version 2: the wire checker turns a curve given the wrong way round, and with data of the
// older edition also moves a curve given out of place; the host wire walks the square.
TEST(KelM2TuvWire, TheSquareIsWalkedInOrderWhateverItsCurvesSay) {
  struct Case {
    const char* name;
    bool pim;
    std::vector<std::pair<KelMathPoint, KelMathPoint>> segments;
    std::vector<int> orientations;
    std::vector<KelMathPoint> walk;
  };
  const Case cases[] = {
      {"second curve reversed", false, {{A, B}, {C, B}, {C, D}, {D, A}}, {1, 1, 1, 1}, {A, B, C, D, A}},
      {"every orientation -1, curves head to tail", false, {{A, B}, {B, C}, {C, D}, {D, A}}, {-1, -1, -1, -1},
       {A, B, C, D, A}},
      {"one out of place, one reversed", true, {{A, B}, {C, D}, {B, C}, {A, D}}, {1, 1, 1, 1}, {A, B, C, D, A}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WireModel model;
    if (c.pim) {
      ASSERT_TRUE(model.engine->SetMode("KelM2TuvModeImportPim"));
    }
    for (size_t i = 0; i < c.segments.size(); ++i) model.Add(c.segments[i].first, c.segments[i].second, c.orientations[i]);
    ASSERT_TRUE(model.wire->SetClosureOn());
    model.Transfer(model.wire.get());
    EXPECT_EQ(model.failed.Size(), 0);
    KelWire* wire = model.HostWire();
    ASSERT_NE(wire, nullptr);
    EXPECT_EQ(wire->GetNbEdges(), 4);
    EXPECT_TRUE(wire->IsClosed());
    ExpectWalk(wire, c.walk);
    KelTopExport exported(model.body);
    EXPECT_TRUE(exported.IsValid()) << exported.GetFaults();
    // Each curve answers the edge made of it.
    for (const auto& curve : model.curves) {
      KelListPtrKelCell cells;
      ASSERT_TRUE(curve->GetResultingCells(cells));
      ASSERT_EQ(cells.Size(), 1);
      const KelCurve* host = static_cast<KelM2TuvCurve*>(curve->GetM2Tuv())->GetKelCurve(1);
      EXPECT_GT(static_cast<KelEdge*>(cells[1])->GetCurve()->Locate(host), 0);
    }
  }
}

// With the internal-gap check on, a hole larger than the curve tolerance refuses the wire;
// its diagnosis shows the two curves at the hole, then the whole wire.
TEST(KelM2TuvWire, AnInternalGapRefusesTheWireWithItsDiagnosis) {
  WireModel model;
  ASSERT_TRUE(model.engine->SetMode("CheckWiresInternalGap"));
  KelMMMCurve* first = model.Add(A, B);
  KelMMMCurve* second = model.Add({0, 50, 0}, {10, 50, 0});
  model.Transfer(model.wire.get());
  EXPECT_EQ(model.body, nullptr);
  ASSERT_EQ(model.KeyOf(model.wire.get()), "InvalidWireGapERR_420");
  KelError* error = model.errors[1];
  auto* diagnosis = dynamic_cast<KelGevDiagnosis*>(error->GetDiagnosis());
  ASSERT_NE(diagnosis, nullptr);
  EXPECT_STREQ(diagnosis->GetMsgId(), "InvalidWireGapERR_420");
  const KelListPtrKelBody& atHole = diagnosis->GetLocationBodies1();
  const KelListPtrKelBody& whole = diagnosis->GetLocationBodies2();
  ASSERT_EQ(atHole.Size(), 2);
  ASSERT_EQ(whole.Size(), 1);
  EXPECT_EQ(whole[1]->GetNbDomains(), 2);
  // Gap positions 2 and 1: the second curve's body comes first.
  const KelMMMCurve* expected[] = {second, first};
  for (int i = 1; i <= 2; ++i) {
    ASSERT_EQ(atHole[i]->GetNbDomains(), 1) << i;
    auto* shown = dynamic_cast<KelWire*>(atHole[i]->GetDomain(1));
    ASSERT_NE(shown, nullptr);
    const KelCurve* host = static_cast<KelM2TuvCurve*>(expected[i - 1]->GetM2Tuv())->GetKelCurve(1);
    EXPECT_GT(shown->GetEdge(1)->GetCurve()->Locate(host), 0) << i;
  }
}

// A curve whose conversion fails is left out of its wire and reported with its own error; the
// wire is made of the others.
TEST(KelM2TuvWire, ACurveThatCannotBeConvertedIsLeftOutAndReported) {
  WireModel model;
  model.Add(A, B);
  model.Add(B, C);
  KelMMMCurve* failing = model.Add(std::make_unique<FailingMCurve>(model.engine.get()));
  model.Add(C, D);
  model.Transfer(model.wire.get());
  EXPECT_EQ(model.failed.Size(), 1);
  EXPECT_EQ(model.KeyOf(failing), "NoImplementation");
  EXPECT_EQ(model.KeyOf(model.wire.get()), "");
  ExpectWalk(model.HostWire(), {A, B, C, D});
}

// A wire of a body goes into the target body, and its curves answer their edges.
TEST(KelM2TuvWire, AWireOfABodyGivesItsCurvesTheirCells) {
  WireModel model;
  model.Add(A, B);
  model.Add(C, B);
  model.Add(C, D);
  model.TransferInBody();
  EXPECT_EQ(model.failed.Size(), 0);
  KelWire* wire = model.HostWire();
  ASSERT_NE(wire, nullptr);
  ExpectWalk(wire, {A, B, C, D});
  for (int i = 0; i < 3; ++i) {
    KelListPtrKelCell cells;
    ASSERT_TRUE(model.curves[static_cast<size_t>(i)]->GetResultingCells(cells));
    ASSERT_EQ(cells.Size(), 1) << i;
    EXPECT_EQ(cells[1], wire->GetEdge(i + 1)) << i;
  }
  EXPECT_TRUE(KelTopExport(model.body).IsValid());
}

// A body's wire that cannot be made (no curve converts) is reported and the next wire still
// runs.
TEST(KelM2TuvWire, AFailedWireOfABodyLeavesTheNextOneToRun) {
  WireModel model;
  KelMMMCurve* failing = model.Add(std::make_unique<FailingMCurve>(model.engine.get()));
  KelMMMWire second(model.engine.get(), 51);
  KelMMMCurve ab(model.engine.get(), 70);
  ab.AddCurve(model.factory->CreateLine(A, B));
  ASSERT_TRUE(second.AddCurve(&ab, 1));
  model.mbody.reset(new KelMMMBody(model.engine.get(), 40));
  ASSERT_TRUE(model.mbody->AddWire(model.wire.get()));
  ASSERT_TRUE(model.mbody->AddWire(&second));
  model.Transfer(model.mbody.get());
  EXPECT_EQ(model.KeyOf(failing), "NoImplementation");
  EXPECT_EQ(model.KeyOf(model.wire.get()), "MiscErrorERR_300");
  ExpectWalk(model.HostWire(), {A, B});
  model.mbody.reset();
}

// The former method turns a curve that joins only reversed, and reports a pair that joins
// neither way without refusing the wire.
TEST(KelM2TuvWire, TheFormerMethodJoinsPairByPair) {
  struct Case {
    const char* name;
    std::vector<std::pair<KelMathPoint, KelMathPoint>> segments;
    std::vector<KelMathPoint> walk;
    bool noConnexity;
  };
  const KelMathPoint far1{0, 50, 0}, far2{10, 50, 0}, far3{0, 90, 0}, far4{0, 99, 0};
  const Case cases[] = {
      {"second reversed", {{A, B}, {C, B}, {C, D}}, {A, B, C, D}, false},
      // Nothing joins: the wire keeps the curves as given.
      {"apart", {{A, B}, {far1, far2}, {far3, far4}}, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WireModel model;
    KelM2TuvVars::KelM2TuvWireV2 = 0;
    for (const auto& [p, q] : c.segments) model.Add(p, q);
    KelM2TuvTraceCapture capture;
    model.Transfer(model.wire.get());
    EXPECT_EQ(model.failed.Size(), 0);
    ASSERT_NE(model.HostWire(), nullptr);
    EXPECT_EQ(model.HostWire()->GetNbEdges(), 3);
    if (!c.walk.empty()) ExpectWalk(model.HostWire(), c.walk);
    EXPECT_EQ(capture.err.find(" No 3D connexity between KelBasicCurve #") != std::string::npos, c.noConnexity)
        << capture.err;
    EXPECT_EQ(capture.out.find("[KO #1]") != std::string::npos, c.noConnexity);
    // Curves that do not chain keep their given order, and the error channel says so.
    EXPECT_EQ(capture.err.find("the curves do not chain") != std::string::npos, c.noConnexity);
  }
}
