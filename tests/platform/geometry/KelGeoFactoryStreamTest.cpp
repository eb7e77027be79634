/*
 * Sends geometry objects through a byte stream and checks that a second factory rebuilds them with
 * the same kind, limits, mode and shape. Makers from Kinds build the originals in a writing
 * factory, WriteSection turns a list of them into bytes, and ReadSection rebuilds the list in the
 * factory it is given. Each section has to be opened, filled and closed in that order, and read in
 * the same form, list or block, in which it was written. ReadFailure turns a thrown error into
 * text, so that damaged bytes can be checked by message. The last two tests work as a pair: one
 * writes a block to disk and starts the test program again, the other reads that block and leaves
 * a word behind as proof.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "GevTkCompatCtx.h"
#include "KelBasicCurve.h"
#include "KelCartesianPoint.h"
#include "KelGeoFactory.h"
#include "KelGeoTestTools.h"
#include "KelGevStream.h"
#include "KelGevStreamError.h"
#include "KelListPtrs.h"
#include "KelMathConstants.h"
#include "KelNurbsSurface.h"
#include "KelPCircle.h"
#include "KelPLine.h"
#include "KelPNurbs.h"
#include "KelRef.h"
#include "KelSurLimits.h"
#include "KelSurface.h"
#include "KelTestWorkFolder.h"

namespace {

using Maker = std::function<KelGeometry*(KelGeoFactory*)>;

// Gives the p-curve makers a surface in the same factory as the curve. It counts as an object of
// that factory, so a p-curve case holds two objects where the others hold one.
KelSurface* Plane(KelGeoFactory* f) {
  KelSurLimits limits(-5, 5, -5, 5);
  return f->CreatePlane(KelMathPoint(0, 0, 1), KelMathVector(1, 0, 0), KelMathVector(0, 1, 0), &limits);
}

// One row of the round trip table. The code is checked both on the original and on the copy; the
// plain and the rational NURBS curve share one code, so only the name tells their traces apart.
struct Kind {
  const char* name;
  unsigned int code;
  Maker make;
};

// Sets limits on an object whose creation call is given none, and hands the object back so that a
// maker stays one expression. Being a template, it keeps the static type of the object, curve or
// p-curve.
template <class G, class L>
G* Limited(G* g, const L& limits) {
  g->SetLimits(limits);
  return g;
}

std::vector<Kind> Kinds() {
  // The cosine of 45 degrees, the middle weight that makes a quadratic arc of three poles an exact
  // quarter circle. The lambda captures it by value because the maker outlives this function.
  const double s2 = std::sqrt(0.5);
  return {
      {"line", KelLineTypeCode,
       [](KelGeoFactory* f) { return Limited(f->CreateLine(KelMathPoint(1, 2, 3), KelMathPoint(4, 6, 3)), KelCrvLimits(1, 4)); }},
      {"circle", KelCircleTypeCode,
       [](KelGeoFactory* f) {
         return f->CreateCircle(KelMathPoint(1, 1, 0), KelMathVector(0, 0, 1), KelMathVector(1, 0, 0), 2, 0.5, 2.5);
       }},
      {"ellipse", KelEllipseTypeCode,
       [](KelGeoFactory* f) {
         return f->CreateEllipse(KelMathPoint(0, 0, 2), KelMathVector(0, 1, 0), KelMathVector(1, 0, 0), 3, 1.5, 0, KelPI);
       }},
      {"NURBS curve", KelNurbsCurveTypeCode,
       [](KelGeoFactory* f) {
         // Nine knots counted with multiplicity (4 + 1 + 4) fit five poles of degree 3, since 5 +
         // 3 + 1 = 9. The limits 0.1 to 0.9 lie inside the knot range 0 to 1, so a copy that took
         // its limits from the knots would be noticed.
         return Limited(f->CreateNurbsCurve(3, {{0, 0, 0}, {1, 2, 0}, {2, -1, 1}, {4, 0, 0}, {5, 1, 2}}, {},
                                            {0, 0.5, 1}, {4, 1, 4}),
                        KelCrvLimits(0.1, 0.9));
       }},
      {"rational NURBS curve", KelNurbsCurveTypeCode,
       [s2](KelGeoFactory* f) {
         // A quarter of the unit circle. At the middle parameter it gives (0.707, 0.707); with the
         // weights lost it would give (0.75, 0.75), so the middle sample catches that.
         return f->CreateNurbsCurve(2, {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {1, s2, 1}, {0, 1}, {3, 3});
       }},
      {"p-line", KelPLineTypeCode,
       [](KelGeoFactory* f) {
         // The segment from (0, 0) to (3, 4) has length 5 and a p-line is measured by length, so
         // limits 1 to 4 cut one unit off each end.
         return Limited(f->CreatePLine(Plane(f), KelSurParam(0, 0), KelSurParam(3, 4)), KelCrvLimits(1, 4));
       }},
      {"p-NURBS", KelPNurbsTypeCode,
       [](KelGeoFactory* f) {
         return f->CreatePNurbs(Plane(f), 2, {{0, 0}, {1, 2}, {3, 1}}, {1, 0.5, 1}, {0, 1}, {3, 3});
       }},
      {"plane", KelPlaneTypeCode,
       [](KelGeoFactory* f) {
         KelSurLimits limits(-1, 2, -3, 4);
         return f->CreatePlane(KelMathPoint(1, 2, 3), KelMathVector(0, 1, 0), KelMathVector(0, 0, 1), &limits);
       }},
      {"cylinder", KelCylinderTypeCode,
       [](KelGeoFactory* f) {
         KelSurLimits limits(0, KelPI, 0, 3);
         return f->CreateCylinder(KelMathPoint(0, 0, 1), KelMathVector(0, 0, 1), KelMathVector(1, 0, 0), 2, &limits);
       }},
      {"cone", KelConeTypeCode,
       [](KelGeoFactory* f) {
         KelSurLimits limits(0, 2 * KelPI, -1, 2);
         // The axis direction (1, 1, 0) has length 1.414, so this case also covers a direction
         // that is not a unit vector.
         return f->CreateCone(KelMathPoint(1, 0, 0), KelMathVector(1, 1, 0), KelMathVector(0, 0, 1), 1, 0.3, &limits);
       }},
      {"sphere", KelSphereTypeCode,
       [](KelGeoFactory* f) {
         KelSurLimits limits(0, KelPI, -1, 1);
         return f->CreateSphere(KelMathPoint(0, 1, 0), KelMathVector(0, 0, 1), KelMathVector(1, 0, 0), 3, &limits);
       }},
      {"torus", KelTorusTypeCode,
       [](KelGeoFactory* f) {
         KelSurLimits limits(0, KelPI, 0, KelPI);
         return f->CreateTorus(KelMathPoint(0, 0, 0), KelMathVector(0, 0, 1), KelMathVector(0, 1, 0), 5, 1, &limits);
       }},
      {"surface of revolution", KelRevolutionSurfaceTypeCode,
       [](KelGeoFactory* f) {
         // The profile is a separate line of length 2.236, and the V limits 0.5 to 2 trim it.
         // After reading, the factory is expected to hold the surface alone, without this line.
         KelBasicCurve* profile = f->CreateLine(KelMathPoint(2, 0, 0), KelMathPoint(3, 0, 2));
         KelSurLimits limits(0, KelPI, 0.5, 2);
         return f->CreateRevolutionSurface(profile, KelMathPoint(0, 0, 0), KelMathVector(0, 0, 1), &limits);
       }},
      {"NURBS surface", KelNurbsSurfaceTypeCode,
       [](KelGeoFactory* f) {
         KelSurLimits limits(0.2, 0.8, 0, 1);
         // Degrees 2 and 1 over 3 by 2 poles: the multiplicities add up to 6 = 3 + 2 + 1 in U and
         // 4 = 2 + 1 + 1 in V. The single weight of 2 makes the surface rational, and the limits
         // trim U only.
         return f->CreateNurbsSurface(2, 1, 3, 2, {{0, 0, 0}, {0, 1, 0}, {1, 0, 1}, {1, 1, 2}, {2, 0, 0}, {2, 1, 1}},
                                      {1, 1, 2, 1, 1, 1}, {0, 1}, {3, 3}, {0, 1}, {2, 2}, &limits);
       }},
  };
}

// The points that tell two geometries apart: the ends and the middle of the limits.
std::vector<KelMathPoint> Samples(const KelGeometry* g) {
  // The middle is needed as well as the ends, since two different curves can share both end
  // points.
  if (auto c = dynamic_cast<const KelCurve*>(g)) {
    const double a = c->GetLimits().GetLow(), b = c->GetLimits().GetHigh();
    return {c->EvalPoint(KelCrvParam(a)), c->EvalPoint(KelCrvParam(0.5 * (a + b))), c->EvalPoint(KelCrvParam(b))};
  }
  // What is not a curve is taken as a surface, so g has to be one of the two. The samples are the
  // four corners and the centre of the limits.
  auto s = dynamic_cast<const KelSurface*>(g);
  const KelSurLimits& l = s->GetLimits();
  return {s->EvalPoint(KelSurParam(l.GetLowU(), l.GetLowV())), s->EvalPoint(KelSurParam(l.GetHighU(), l.GetLowV())),
          s->EvalPoint(KelSurParam(l.GetLowU(), l.GetHighV())), s->EvalPoint(KelSurParam(l.GetHighU(), l.GetHighV())),
          s->EvalPoint(KelSurParam(0.5 * (l.GetLowU() + l.GetHighU()), 0.5 * (l.GetLowV() + l.GetHighV())))};
}

// Compares the bounds to within a few last bits, for a curve or for a surface. The kind of a
// decides which casts are made, so b has to be of the same family.
void ExpectSameLimits(const KelGeometry* a, const KelGeometry* b) {
  if (auto ca = dynamic_cast<const KelCurve*>(a)) {
    auto cb = dynamic_cast<const KelCurve*>(b);
    EXPECT_DOUBLE_EQ(ca->GetLimits().GetLow(), cb->GetLimits().GetLow());
    EXPECT_DOUBLE_EQ(ca->GetLimits().GetHigh(), cb->GetLimits().GetHigh());
    return;
  }
  const KelSurLimits& la = dynamic_cast<const KelSurface*>(a)->GetLimits();
  const KelSurLimits& lb = dynamic_cast<const KelSurface*>(b)->GetLimits();
  EXPECT_DOUBLE_EQ(la.GetLowU(), lb.GetLowU());
  EXPECT_DOUBLE_EQ(la.GetHighU(), lb.GetHighU());
  EXPECT_DOUBLE_EQ(la.GetLowV(), lb.GetLowV());
  EXPECT_DOUBLE_EQ(la.GetHighV(), lb.GetHighV());
}

// Writes the objects as one section and returns its bytes. The factory has to be the one that
// holds the objects, as foreign ones are refused. An error thrown while writing leaves this
// function before the section is closed, and the caller gets no bytes.
std::vector<unsigned char> WriteSection(KelGeoFactory* factory, const KelListPtrKelGeometry& objects, bool block = false) {
  KelGevStream out;
  int section = 0, version = 0;
  out.OpenFactoryForWrite(factory, section, version);
  if (block)
    out.WriteGeometryTuv("InputGeometries", objects);
  else
    out.WriteListOfLinkedObjects("List of curves tag", objects);
  out.CloseFactoryForWrite(section, version);
  return out.GetBytes();
}

// Rebuilds the objects inside the given factory, which becomes their container, so the caller
// keeps that factory for as long as it uses the list. The block flag has to match the one used at
// writing.
KelListPtrKelGeometry ReadSection(KelGeoFactory* factory, const std::vector<unsigned char>& bytes, bool block = false) {
  KelGevStream in(bytes);
  int section = 0, version = 0;
  in.OpenFactoryForRead(factory, section, version);
  KelListPtrKelGeometry read;
  if (block)
    in.ReadGeometryTuv("InputGeometries", read);
  else
    in.ReadListOfLinkedObjects("List of curves tag", read);
  in.CloseFactoryForRead(section, version);
  return read;
}

// The error that reading throws, flushed; null when it reads.
std::string ReadFailure(const std::vector<unsigned char>& bytes) {
  // A new factory for each attempt, so that whatever a failed read leaves behind cannot influence
  // the next one.
  KelRef<KelGeoFactory> factory = KelRef<KelGeoFactory>::Adopt(new KelGeoFactory(0.001));
  KelError* error = GevTkCompatCtx([&] { ReadSection(factory.Get(), bytes); });
  // Success is reported as an empty string, not as a null.
  if (!error) return "";
  // The fallback for an error of neither class below; it is not empty, so it still counts as a
  // refusal. The text is copied before the error is flushed.
  std::string text = "error";
  if (auto s = dynamic_cast<KelGevStreamError*>(error)) text = std::string(s->GetMsgId()) + ": " + s->GetText();
  if (auto g = dynamic_cast<KelGeometricError*>(error)) text = g->GetText();
  error->Flush();
  return text;
}

// The offset of the value of the first field of the label.
size_t ValueOffset(const std::vector<unsigned char>& bytes, const std::string& label) {
  // Searches the raw bytes for the label as text; the value starts right behind its last
  // character. Only the first hit counts: "Number of poles" is also the start of "Number of poles
  // U", and finds whichever was written earlier.
  const std::string s(bytes.begin(), bytes.end());
  size_t at = s.find(label);
  EXPECT_NE(at, std::string::npos) << label;
  return at + label.size();
}

// Overwrites four bytes, lowest first: 99 becomes 63 00 00 00 and -1 becomes FF FF FF FF in
// hexadecimal. The cast to unsigned comes before the shift so that negative values shift in a
// defined way.
void SetLong(std::vector<unsigned char>& bytes, size_t at, int value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<unsigned char>(static_cast<unsigned int>(value) >> (8 * i));
}

}  // namespace

TEST(KelGeoFactoryStream, EveryKindComesBackAsTheSameKindInAnotherFactory) {
  std::vector<Kind> kinds = Kinds();
  for (size_t k = 0; k < kinds.size(); ++k) {
    SCOPED_TRACE(kinds[k].name);
    KelRef<KelGeoFactory> writer = KelRef<KelGeoFactory>::Adopt(new KelGeoFactory(0.001));
    KelRef<KelGeoFactory> reader = KelRef<KelGeoFactory>::Adopt(new KelGeoFactory(0.001));
    KelGeometry* original = kinds[k].make(writer.Get());
    ASSERT_EQ(original->GetTypeId(), kinds[k].code);
    // Kinds at odd positions, the circle first, are switched to explicit mode and the others keep
    // the mode they were created with. The comparison of modes further down then has a value that
    // was set on purpose.
    if (k % 2) original->SetGeometryMode(KelGeometry::ExplicitMode);
    KelListPtrKelGeometry list;
    list.Append(original);
    KelListPtrKelGeometry read = ReadSection(reader.Get(), WriteSection(writer.Get(), list));
    ASSERT_EQ(read.Size(), 1);
    // These lists count from 1, so the first object is read[1].
    KelGeometry* copy = read[1];
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetContainer(), reader.Get());
    EXPECT_EQ(copy->GetTypeId(), kinds[k].code);
    EXPECT_EQ(copy->GetGeometryMode(), original->GetGeometryMode());
    ExpectSameLimits(original, copy);
    std::vector<KelMathPoint> expected = Samples(original), found = Samples(copy);
    for (size_t i = 0; i < expected.size(); ++i) ExpectNearPoint(found[i], expected[i], "sample", 1e-12);
    // The surface of a p-curve comes along; the profile of a revolution does not stay.
    const bool onSurface = dynamic_cast<KelPCurve*>(copy) != nullptr;
    EXPECT_EQ(reader->GetObjectCount(), onSurface ? 2 : 1);
  }
}

// The exact rational circle of four quarter arcs, on a plane of indirect frame as a cap of a
// solid is: its nine poles, nine weights and five knots of multiplicities 3 2 2 2 3 come back
// as they were written, and so does every point, on the circle to the last bits.
TEST(KelGeoFactoryStream, ARationalPCircleComesBackEqual) {
  KelRef<KelGeoFactory> writer = KelRef<KelGeoFactory>::Adopt(new KelGeoFactory(0.001));
  KelRef<KelGeoFactory> reader = KelRef<KelGeoFactory>::Adopt(new KelGeoFactory(0.001));
  const KelSurLimits disc(-1, 1, -1, 1);
  // The first direction is Y and the second is X, and their cross product is (0, 0, -1), which is
  // what makes the frame indirect.
  KelSurface* plane = writer->CreatePlane(KelMathPoint(0, 0, 0), KelMathVector(0, 1, 0), KelMathVector(1, 0, 0), &disc);
  KelPCurve* circle = KelCreatePCircle(writer.Get(), plane, KelSurParam(0, 0), 1.0, {0, 1}, {1, 0});
  KelListPtrKelGeometry list;
  list.Append(circle);
  const std::vector<unsigned char> written = WriteSection(writer.Get(), list);
  // The reverse of SetLong: joins four bytes, lowest first. The list holds a single curve, so the
  // first hit of a label belongs to that curve.
  auto longAt = [&written](const std::string& label) {
    const size_t at = ValueOffset(written, label);
    unsigned int value = 0;
    for (int i = 0; i < 4; ++i) value |= static_cast<unsigned int>(written[at + i]) << (8 * i);
    return static_cast<int>(value);
  };
  // The counts agree with each other: multiplicities 3 + 2 + 2 + 2 + 3 = 12 = 9 poles + degree 2 +
  // 1.
  EXPECT_EQ(longAt("Degree"), 2);
  EXPECT_EQ(longAt("Number of poles"), 9);
  EXPECT_EQ(longAt("Number of weights"), 9);
  EXPECT_EQ(longAt("Number of knots"), 5);

  KelListPtrKelGeometry read = ReadSection(reader.Get(), written);
  ASSERT_EQ(read.Size(), 1);
  auto copy = dynamic_cast<KelPCurve*>(read[1]);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetTypeId(), KelPNurbsTypeCode);
  ExpectSameLimits(circle, copy);
  // Written again from the other factory, the definition is the same bytes: the same poles,
  // weights, knots and multiplicities, not only close ones.
  KelListPtrKelGeometry again;
  again.Append(copy);
  // Equal bytes also show that nothing peculiar to one factory enters the section.
  EXPECT_EQ(WriteSection(reader.Get(), again), written);
  // The parameter is the angle. The values cover the joints between arcs, the middles of two arcs,
  // both ends, and 1.0 and 4.0, which fall at no special place.
  for (double t : {0.0, KelPI / 4, KelPI / 2, 1.0, KelPI, 4.0, 7 * KelPI / 4, 2 * KelPI}) {
    SCOPED_TRACE(t);
    KelMathPoint2D a, b;
    circle->Eval2D(KelCrvParam(t), &a);
    copy->Eval2D(KelCrvParam(t), &b);
    // Exact equality is asked for here, not closeness: equal definitions go through the same
    // arithmetic.
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    EXPECT_NEAR(std::hypot(b.x, b.y), 1.0, 1e-15);
  }
  // The quarter points, where the arcs meet: (0, 1) of U = y, V = x is the circle's start.
  KelMathPoint2D start, quarter;
  copy->Eval2D(KelCrvParam(0.0), &start);
  copy->Eval2D(KelCrvParam(KelPI / 2), &quarter);
  EXPECT_NEAR(start.x, 0.0, 1e-15);
  EXPECT_NEAR(start.y, 1.0, 1e-15);
  EXPECT_NEAR(quarter.x, 1.0, 1e-15);
  EXPECT_NEAR(quarter.y, 0.0, 1e-15);
}

TEST(KelGeoFactoryStream, ASurfaceSharedByTwoPCurvesIsRebuiltOnce) {
  KelRef<KelGeoFactory> writer = KelRef<KelGeoFactory>::Adopt(new KelGeoFactory(0.001));
  KelRef<KelGeoFactory> reader = KelRef<KelGeoFactory>::Adopt(new KelGeoFactory(0.001));
  KelSurface* plane = Plane(writer.Get());
  KelListPtrKelGeometry list;
  list.Append(writer->CreatePLine(plane, KelSurParam(0, 0), KelSurParam(1, 0)));
  list.Append(writer->CreatePLine(plane, KelSurParam(1, 0), KelSurParam(1, 1)));
  // The plane is listed after the two p-lines that lie on it, so the reader needs it before it
  // reaches the plane's own entry. That entry then has to yield the object already made: three
  // objects in all, where a plane rebuilt for each mention would give five.
  list.Append(plane);
  KelListPtrKelGeometry read = ReadSection(reader.Get(), WriteSection(writer.Get(), list));
  ASSERT_EQ(read.Size(), 3);
  EXPECT_EQ(reader->GetObjectCount(), 3);
  EXPECT_EQ(dynamic_cast<KelPCurve*>(read[1])->GetSurface(), read[3]);
  EXPECT_EQ(dynamic_cast<KelPCurve*>(read[2])->GetSurface(), read[3]);
}

TEST(KelGeoFactoryStream, KindsWithoutDefinitionAndForeignObjectsAreRefusedAtWriting) {
  KelRef<KelGeoFactory> writer = KelRef<KelGeoFactory>::Adopt(new KelGeoFactory(0.001));
  KelRef<KelGeoFactory> other = KelRef<KelGeoFactory>::Adopt(new KelGeoFactory(0.001));
  // The last field is a piece of text that the error message has to contain, so a refusal for some
  // other reason does not pass.
  struct Case {
    const char* what;
    KelGeometry* object;
    const char* named;
  } cases[] = {
      {"a cartesian point", writer->CreateCartesianPoint(KelMathPoint(1, 2, 3)), "cartesian point"},
      {"a line of another factory", other->CreateLine(KelMathPoint(0, 0, 0), KelMathPoint(1, 0, 0)), "another factory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KelListPtrKelGeometry list;
    // A valid line goes first. If the writer checked objects one by one while writing, this line
    // would already be in the stream when the second object is refused.
    list.Append(writer->CreateLine(KelMathPoint(0, 0, 0), KelMathPoint(0, 1, 0)));
    list.Append(c.object);
    KelGevStream out;
    int section = 0, version = 0;
    out.OpenFactoryForWrite(writer.Get(), section, version);
    // The size after opening is the reference, because opening the section may itself write bytes.
    const size_t opened = out.GetBytes().size();
    KelError* error = GevTkCompatCtx([&] { out.WriteListOfLinkedObjects("List of curves tag", list); });
    ASSERT_NE(error, nullptr);
    auto geometric = dynamic_cast<KelGeometricError*>(error);
    ASSERT_NE(geometric, nullptr);
    EXPECT_NE(std::string(geometric->GetText()).find(c.named), std::string::npos) << geometric->GetText();
    error->Flush();
    EXPECT_EQ(out.GetBytes().size(), opened);  // nothing half written
    // The section can still be closed after the refusal, so the stream stays usable.
    out.CloseFactoryForWrite(section, version);
  }
}

TEST(KelGeoFactoryStream, CorruptedDefinitionsEndInAHostError) {
  KelRef<KelGeoFactory> writer = KelRef<KelGeoFactory>::Adopt(new KelGeoFactory(0.001));
  std::vector<Kind> kinds = Kinds();
  KelListPtrKelGeometry nurbs;
  for (const Kind& kind : kinds)
    if (kind.code == KelNurbsCurveTypeCode || kind.code == KelNurbsSurfaceTypeCode || kind.code == KelPNurbsTypeCode)
      nurbs.Append(kind.make(writer.Get()));
  const std::vector<unsigned char> whole = WriteSection(writer.Get(), nurbs);
  // The undamaged bytes have to read first; otherwise the refusals below would prove nothing.
  ASSERT_EQ(ReadFailure(whole), "");
  // Cut anywhere, field boundaries included: every prefix is refused.
  for (size_t size = 0; size < whole.size(); ++size) {
    std::vector<unsigned char> cut(whole.begin(), whole.begin() + static_cast<long>(size));
    ASSERT_NE(ReadFailure(cut), "") << "cut at " << size;
  }

  // Each case overwrites one number with a value that fails at a different stage. The largest int
  // as a count runs out of bytes, a negative count is a bad value, 99 names a surface that was not
  // defined, and a degree of -3 can be read but is refused as a NURBS definition.
  struct Case {
    const char* label;
    int value;
    const char* found;
  } cases[] = {
      {"Number of poles", 2147483647, "StreamTruncated"},
      {"Number of knots", -1, "StreamBadValue"},
      {"Number of poles U", 2147483647, "StreamTruncated"},
      {"PCurve surface", 99, "never defined"},
      {"Degree", -3, "NURBS"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // A fresh copy for each case, so that only one number is wrong at a time.
    std::vector<unsigned char> bytes = whole;
    SetLong(bytes, ValueOffset(bytes, c.label), c.value);
    const std::string failure = ReadFailure(bytes);
    EXPECT_NE(failure.find(c.found), std::string::npos) << failure;
  }
}

TEST(KelGeoFactoryStream, AGeometryBlockReadsInAnotherProcess) {
  KelRef<KelGeoFactory> writer = KelRef<KelGeoFactory>::Adopt(new KelGeoFactory(0.001));
  KelSurLimits limits(0, KelPI, 0, 3);
  KelSurface* cylinder =
      writer->CreateCylinder(KelMathPoint(0, 0, 0), KelMathVector(0, 0, 1), KelMathVector(1, 0, 0), 2, &limits);
  KelListPtrKelGeometry block;
  block.Append(cylinder);
  // The p-line shares the cylinder listed before it, and the reading side checks that this link
  // survives.
  block.Append(writer->CreatePLine(cylinder, KelSurParam(0, 1), KelSurParam(KelPI / 2, 1)));
  const std::vector<unsigned char> bytes = WriteSection(writer.Get(), block, true);
  const std::string path = KelTestWorkFolder() + "/KelGeoFactoryStreamBlock.bin";
  {
    // The inner scope closes the file, so its bytes are on disk before the other process starts.
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  std::remove((path + ".read").c_str());  // a word left by an earlier run proves nothing
  // Runs this same program with the path in its environment and a filter for the one reading test.
  // The single quotes keep a path with spaces in one piece.
  const std::string command = "KEL_TEST_GEOMETRY_BLOCK='" + path + "' '" + ::testing::internal::GetArgvs()[0] +
                              "' --gtest_filter=KelGeoFactoryStream.ReadsTheBlockOfAnotherProcess > /dev/null 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0);
  // The other process leaves its word only once it has checked everything.
  std::ifstream done(path + ".read");
  // An exit code of 0 is not enough, because a skipped test also ends with 0. If the file is
  // missing, the word stays empty and the comparison fails.
  std::string word;
  done >> word;
  EXPECT_EQ(word, "checked");
  // A block holds no null entry.
  block.Append(nullptr);
  // The error passes through WriteSection and is caught here.
  KelError* error = GevTkCompatCtx([&] { WriteSection(writer.Get(), block, true); });
  ASSERT_NE(error, nullptr);
  error->Flush();
}

// The other process of the case above: it knows the block only from its file, and checks
// the geometry in closed form.
TEST(KelGeoFactoryStream, ReadsTheBlockOfAnotherProcess) {
  // In an ordinary run the variable is not set and the test is skipped; only the command built
  // above sets it.
  const char* path = std::getenv("KEL_TEST_GEOMETRY_BLOCK");
  if (!path) GTEST_SKIP() << "run by AGeometryBlockReadsInAnotherProcess";
  std::ifstream file(path, std::ios::binary);
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  KelRef<KelGeoFactory> reader = KelRef<KelGeoFactory>::Adopt(new KelGeoFactory(0.001));
  KelListPtrKelGeometry read = ReadSection(reader.Get(), bytes, true);
  ASSERT_EQ(read.Size(), 2);
  ASSERT_EQ(read[1]->GetTypeId(), static_cast<unsigned int>(KelCylinderTypeCode));
  auto arc = dynamic_cast<KelPLine*>(read[2]);
  ASSERT_NE(arc, nullptr);
  // Compares pointers: the p-line has to lie on the very cylinder that was read, not on an equal
  // one.
  EXPECT_EQ(arc->GetSurface(), read[1]);
  // The p-line runs a quarter turn of radius 2 at height 1.
  ExpectNearPoint(arc->EvalPoint(arc->GetStartParam()), KelMathPoint(2, 0, 1), "start", 1e-12);
  // At angle pi / 2 a radius of 2 gives (2 cos, 2 sin) = (0, 2), with the height still 1.
  ExpectNearPoint(arc->EvalPoint(arc->GetEndParam()), KelMathPoint(0, 2, 1), "end", 1e-12);
  // The EXPECT checks do not stop the test, so a failure has to be looked for before the word is
  // written. The temporary stream below closes its file at the end of the statement.
  if (HasFailure()) return;
  std::ofstream(std::string(path) + ".read") << "checked";
}
