/*
 * Checks that four kinds of M2Tuv geometry object put the MakeC2 question to their M object a
 * single time and answer a second conversion from what they kept. Counting subclasses of the M
 * objects tally the calls and pass them on to the base class. The case table builds one M object
 * per kind, binds an implementation object to it and hands a conversion lambda to a shared
 * template, which converts twice and damages the first list in between. What it measured comes
 * back as an Outcome, and the test at the end holds the four Outcomes to the same values.
 */
#include <functional>

#include "KelBasicCurve.h"
#include "KelGeoFactoryProtected.h"
#include "KelM2TuvCurve.h"
#include "KelM2TuvEdgeCurve.h"
#include "KelM2TuvGeometryTestSupport.h"
#include "KelM2TuvPCurve.h"
#include "KelM2TuvSurface.h"
#include "KelMMMCurve.h"
#include "KelMMMEdgeCurve.h"
#include "KelMMMPCurve.h"
#include "KelMMMSurface.h"
#include "KelPLine.h"
#include "KelSimCurve.h"
#include "KelSurface.h"

// Each implementation object asks its M object for its geometry once, keeps it, and hands out
// copies: a caller that changes its copy changes nothing kept.
namespace {

// Stands in for the M curve under the binder. The count goes up before the base class converts, so
// a conversion that throws is counted as well.
struct CountedCurve : KelMMMCurve {
  using KelMMMCurve::KelMMMCurve;
  int calls = 0;
  void MakeC2(KelListPtrKelCurve& curves, short& orientation) override {
    ++calls;
    KelMMMCurve::MakeC2(curves, orientation);
  }
};

struct CountedPCurve : KelMMMPCurve {
  using KelMMMPCurve::KelMMMPCurve;
  int calls = 0;
  // Orientation is an int here and a short in the other three kinds; the signature has to match
  // the base class or override does not compile.
  void MakeC2(KelListPtrKelPCurve& pcurves, int& orientation) override {
    ++calls;
    KelMMMPCurve::MakeC2(pcurves, orientation);
  }
};

struct CountedEdgeCurve : KelMMMEdgeCurve {
  using KelMMMEdgeCurve::KelMMMEdgeCurve;
  int calls = 0;
  void MakeC2(KelListPtrKelEdgeCurve& edgeCurves, short& orientation) override {
    ++calls;
    KelMMMEdgeCurve::MakeC2(edgeCurves, orientation);
  }
};

struct CountedSurface : KelMMMSurface {
  using KelMMMSurface::KelMMMSurface;
  int calls = 0;
  void MakeC2(KelListPtrKelSurface& surfaces, int& nu, int& nv, short& orientation) override {
    ++calls;
    KelMMMSurface::MakeC2(surfaces, nu, nv, orientation);
  }
};

// What two conversions gave, the second after the first's copy was spoilt.
struct Outcome {
  int calls = 0;
  // Sizes of the two answers; first is taken before the null entry is appended, so an untouched
  // list gives 1 and 1.
  int first = 0;
  int second = 0;
  bool sameOrientation = false;
  bool sameFirstEntry = false;
};

// Runs convert twice on the list type, spoiling the first answer in between.
template <class List, class Convert>
void TwiceSpoilt(Outcome& outcome, Convert convert) {
  List first, second;
  int o1 = 0, o2 = 0;
  convert(first, o1);
  outcome.first = first.Size();
  // Lists count from 1. An empty first answer leaves kept null instead of reading an entry that
  // does not exist.
  auto* kept = first.Size() > 0 ? first[1] : nullptr;
  // The spoiling step: if this append reached the kept list, the second answer would have size 2
  // instead of 1.
  first.Append(nullptr);
  convert(second, o2);
  outcome.second = second.Size();
  outcome.sameOrientation = o1 == o2;
  // Compares pointers: the list is copied, but its entries must still be the same geometry
  // objects.
  outcome.sameFirstEntry = second.Size() > 0 && second[1] == kept;
}

struct Case {
  const char* kind;
  std::function<Outcome(KelGeoFactory*)> run;
};

const Case kCases[] = {
    {"curve",
     [](KelGeoFactory* f) {
       Outcome outcome;
       CountedCurve mcurve(nullptr, 10);
       mcurve.AddCurve(f->CreateLine({0, 0, 0}, {1, 0, 0}));
       // A value other than the initial 0 of o1 and o2, so that a second conversion that left the
       // orientation unwritten would differ from the first.
       mcurve.SetOrientation(-1);
       KelTestBinder binder;
       auto* curve = binder.Bind<KelM2TuvCurve>(mcurve, 10);
       TwiceSpoilt<KelListPtrKelCurve>(outcome, [&](KelListPtrKelCurve& l, int& o) {
         // The template works with an int orientation while this MakeC2 fills a short, so the
         // value passes through s.
         short s = 0;
         curve->MakeC2(l, s);
         o = s;
       });
       outcome.calls = mcurve.calls;
       return outcome;
     }},
    {"p-curve",
     [](KelGeoFactory* f) {
       Outcome outcome;
       KelSurface* plane = f->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
       CountedPCurve mpcurve(nullptr, 11);
       mpcurve.AddPCurve(f->CreatePLine(plane, {0, 0}, {1, 0}));
       mpcurve.SetOrientation(-1);
       KelTestBinder binder;
       auto* pcurve = binder.Bind<KelM2TuvPCurve>(mpcurve, 11);
       TwiceSpoilt<KelListPtrKelPCurve>(outcome, [&](KelListPtrKelPCurve& l, int& o) { pcurve->MakeC2(l, o); });
       outcome.calls = mpcurve.calls;
       return outcome;
     }},
    {"edge curve",
     [](KelGeoFactory* f) {
       Outcome outcome;
       CountedEdgeCurve medgeCurve(nullptr, 12);
       medgeCurve.AddEdgeCurve(f->GetProtectedInterface()->CreateSimCurve(f->CreateLine({0, 0, 0}, {1, 0, 0})));
       medgeCurve.SetOrientation(-1);
       KelTestBinder binder;
       auto* edgeCurve = binder.Bind<KelM2TuvEdgeCurve>(medgeCurve, 12);
       TwiceSpoilt<KelListPtrKelEdgeCurve>(outcome, [&](KelListPtrKelEdgeCurve& l, int& o) {
         short s = 0;
         edgeCurve->MakeC2(l, s);
         o = s;
       });
       outcome.calls = medgeCurve.calls;
       return outcome;
     }},
    {"surface",
     [](KelGeoFactory* f) {
       Outcome outcome;
       CountedSurface msurface(nullptr, 13);
       msurface.SetSurface(f->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0}));
       msurface.SetOrientation(-1);
       KelTestBinder binder;
       auto* surface = binder.Bind<KelM2TuvSurface>(msurface, 13);
       TwiceSpoilt<KelListPtrKelSurface>(outcome, [&](KelListPtrKelSurface& l, int& o) {
         // The grid counts are needed for the call but are dropped here; the Outcome compares list
         // and orientation.
         int nu = 0, nv = 0;
         short s = 0;
         surface->MakeC2(l, nu, nv, s);
         o = s;
       });
       outcome.calls = msurface.calls;
       return outcome;
     }},
};

}  // namespace

TEST(KelM2TuvGeometryObjects, AskTheMObjectOnceAndHandOutCopies) {
  for (const Case& c : kCases) {
    KelTestFactory factory;
    const Outcome outcome = c.run(factory.factory);
    EXPECT_EQ(outcome.calls, 1) << c.kind;
    EXPECT_EQ(outcome.first, 1) << c.kind;
    EXPECT_EQ(outcome.second, 1) << c.kind;
    EXPECT_TRUE(outcome.sameOrientation) << c.kind;
    EXPECT_TRUE(outcome.sameFirstEntry) << c.kind;
  }
}
