/*
 * Transfers lone curves through a KelMMMEngine and compares the body that comes out with the cells
 * the curve converter answers afterwards. A test gives a circle to a converter, asks for closure,
 * and lets a KelMMMTransferAccount hold what the transfer answered: the body, the unsuccessful
 * objects and whether it answered. GetResultingCells is asked after that, since its list reflects
 * the finished transfer. The other two tests take the failing conversion and a healing done on the
 * finished body.
 */
#include <cmath>
#include <memory>
#include <vector>

#include "KelBasicCurve.h"
#include "KelBody.h"
#include "KelCrvLimits.h"
#include "KelCrvParam.h"
#include "KelEdge.h"
#include "KelEdgeCurve.h"
#include "KelError.h"
#include "KelM2TuvEngine.h"
#include "KelM2TuvGeometryTestSupport.h"
#include "KelM2TuvVars.h"
#include "KelMMMCurveConverter.h"
#include "KelMMMEngine.h"
#include "KelMMMError.h"
#include "KelMMMTransferAccount.h"
#include "KelMathConstants.h"
#include "KelTopExport.h"
#include "KelWire.h"
#include "KelXlatorLengthGeomTool.h"

namespace {

// The unit circle about the origin as a rational quadratic NURBS of four quarter arcs: the
// inner knots are double, so it is C0 there and has four C2 pieces.
KelCurve* UnitCircle(KelGeoFactory* f) {
  // Cosine of 45 degrees, the weight of the corner pole of a 90 degree arc; with another weight
  // the arcs would no longer be circular and the length check against 2 pi would fail.
  const double w = std::sqrt(0.5);
  // The multiplicities 3+2+2+2+3 add up to 12, which is the 9 poles plus degree 2 plus 1. First
  // and last pole are the same point, so the curve closes.
  return f->CreateNurbsCurve(2,
                             {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {-1, 1, 0}, {-1, 0, 0}, {-1, -1, 0}, {0, -1, 0},
                              {1, -1, 0}, {1, 0, 0}},
                             {1, w, 1, w, 1, w, 1, w, 1}, {0, 1, 2, 3, 4}, {3, 2, 2, 2, 3});
}

// Fails in the build step itself, so the transfer meets an error thrown from inside a converter
// and has to turn it into an entry of its unsuccessful list.
struct FailingConverter : KelMMMCurveConverter {
  explicit FailingConverter(KelMMMEngine* engine) : KelMMMCurveConverter(engine, 8) {}
  void BuildCurve(KelCurve*&, short&) override { throw new KelMMMError(KelMMMError::NoImplementation, "no curve"); }
};

}  // namespace

// A lone closed curve becomes a body of one closed wire, one edge per C2 piece, which the
// curve answers as its cells.
TEST(KelM2TuvCurveWire, ALoneClosedCurveBecomesAClosedWireBody) {
  KelTestFactory factory;
  auto engine = std::make_unique<KelMMMEngine>(factory.factory, 1e-3, 1e-2);
  {
    KelMMMCurveConverter circle(engine.get(), 5);
    circle.SetCurve(UnitCircle(factory.factory));
    ASSERT_TRUE(circle.SetClosureOn());
    const KelMMMTransferAccount result(*engine, &circle, {});
    EXPECT_TRUE(result.answered);
    EXPECT_EQ(result.unsuccessful.size(), 0u);
    ASSERT_NE(result.body, nullptr);
    ASSERT_EQ(result.body->GetNbDomains(), 1);
    auto* wire = dynamic_cast<KelWire*>(result.body->GetDomain(1));
    ASSERT_NE(wire, nullptr);
    ASSERT_EQ(wire->GetNbEdges(), 4);
    EXPECT_TRUE(wire->IsClosed());
    double length = 0;
    for (int i = 1; i <= 4; ++i) {
      KelEdge* edge = wire->GetEdge(i);
      KelCrvParam start, end;
      ASSERT_TRUE(edge->GetSpan(start, end));
      // Ordered by min and max because an edge may run against the parameter of its curve, which
      // would give a start above its end.
      const KelCrvLimits span(std::min(start.GetParam(), end.GetParam()), std::max(start.GetParam(), end.GetParam()));
      length += KelXlatorLengthGeomTool::GetCurveLength(edge->GetCurve(), &span);
    }
    // The four spans together must measure one full turn: an overlap or a gap between the pieces
    // would show here even with the right number of edges.
    EXPECT_NEAR(length, 2 * KelPI, 1e-6);
    KelTopExport exported(result.body);
    EXPECT_TRUE(exported.IsValid()) << exported.GetFaults();
    KelListPtrKelCell cells;
    ASSERT_TRUE(circle.GetResultingCells(cells));
    ASSERT_EQ(cells.Size(), 4);
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(cells[i], wire->GetEdge(i)) << i;
  }
  // The inner block has already destroyed the account and the converter, which work on the engine;
  // the engine goes next and the factory last.
  engine.reset();
}

TEST(KelM2TuvCurveWire, ACurveThatCannotBeConvertedIsReportedAndLeavesNoBody) {
  KelTestFactory factory;
  auto engine = std::make_unique<KelMMMEngine>(factory.factory, 1e-3, 1e-2);
  {
    FailingConverter converter(engine.get());
    const KelMMMTransferAccount result(*engine, &converter, {});
    // A failed conversion still counts as answered: the error stays with its object instead of
    // leaving the transfer.
    EXPECT_TRUE(result.answered);
    EXPECT_EQ(result.body, nullptr);
    ASSERT_EQ(result.unsuccessful.size(), 1u);
    EXPECT_EQ(result.unsuccessful[0], &converter);
    KelListPtrKelCell cells;
    // The call succeeds with an empty list, so a caller has to look at the size to see that
    // nothing was made.
    ASSERT_TRUE(converter.GetResultingCells(cells));
    EXPECT_EQ(cells.Size(), 0);
  }
  engine.reset();
}

// After a healing of the result, the curve answers the last images of its edges; a healing
// that changed nothing leaves the edges themselves.
TEST(KelM2TuvCurveWire, AfterHealingTheCellsAreTheLastImages) {
  KelTestFactory factory;
  auto engine = std::make_unique<KelMMMEngine>(factory.factory, 1e-3, 1e-2);
  {
    KelMMMCurveConverter circle(engine.get(), 5);
    circle.SetCurve(UnitCircle(factory.factory));
    ASSERT_TRUE(circle.SetClosureOn());
    const KelMMMTransferAccount result(*engine, &circle, {});
    EXPECT_TRUE(result.answered);
    ASSERT_NE(result.body, nullptr);
    KelListPtrKelCell before;
    ASSERT_TRUE(circle.GetResultingCells(before));
    // Switched on after the transfer, so that the cells in "before" are those of the unhealed
    // result.
    KelM2TuvVars::KelM2TuvHeal = 1;
    KelBody* healed = result.body;
    engine->GetImplEngine()->HealBody(healed);
    // The report shows that the healing did run; without this check, equal cells could also mean
    // that it had been skipped.
    ASSERT_NE(engine->GetImplEngine()->GetHealingReport(), nullptr);
    KelListPtrKelCell after;
    ASSERT_TRUE(circle.GetResultingCells(after));
    ASSERT_EQ(after.Size(), before.Size());
    for (int i = 1; i <= after.Size(); ++i) EXPECT_EQ(after[i], before[i]) << i;
  }
  engine.reset();
}
