#include <gtest/gtest.h>

#include "KelM2TuvVEdgePatchBench.h"
#include "KelM2TuvVars.h"

namespace {

struct OneVEdge {
  KelM2TuvVEdgePatchBench b;
  KelM2TuvFace* face = b.Face();
  KelM2TuvEdge* edge = b.Edge({{0, 0}, {1, 0}});
  KelM2TuvVEdge* v = KelM2TuvVEdgeBench::VEdge(edge, 1);
  KelM2TuvPatch* p0 = b.first.get();
  KelM2TuvPatch* p1 = b.second.get();

  KelM2TuvPatchSideRecord Along(KelM2TuvPatch* patch, int side) { return b.Record(patch, {0, 0}, {1, 0}, side); }
  // Links the v-edge to the face with the given records and seam status (none: computed).
  void Link(const KelM2TuvPatchSideRecord* r0, const KelM2TuvPatchSideRecord* r1, const unsigned char* seam) {
    const KelM2TuvPatchSideRecord* given[2] = {r0, r1};
    v->SetUVData(face, given, seam);
  }
};

int SideOf(KelM2TuvVEdge* v, KelM2TuvFace* face, int index) {
  KelM2TuvPatchSideRecord* record = v->GetSideRecord(face, index);
  return record && record->GetPP0().GetPatch() ? record->GetSide() : -1;  // -1: empty
}

}  // namespace

// Record 0 takes a computed side; record 1 a side other than record 0's; the rest is dropped.
TEST(KelM2TuvVEdgePatch, FreeRecordRule) {
  struct Case {
    int before;  // side already in record 0, -1 for none
    int given;
    int record0, record1;
  };
  const Case cases[] = {
      {-1, 0, 0, -1},  // record 0 empty, side computed: record 0
      {-1, 4, 4, -1},
      {-1, 5, -1, -1},  // side 5 is not stored
      {0, 2, 0, 2},     // a different side: record 1
      {0, 0, 0, -1},    // the same side is dropped
      {3, 4, 3, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.before << " + " << c.given);
    OneVEdge t;
    t.v->AllocateAChain(t.face);
    if (c.before >= 0) t.v->AddSideRecord(t.face, t.Along(t.p0, c.before));
    t.v->AddSideRecord(t.face, t.Along(t.p0, c.given));
    EXPECT_EQ(SideOf(t.v, t.face, 0), c.record0);
    EXPECT_EQ(SideOf(t.v, t.face, 1), c.record1);
  }
  // Without a link to the face nothing is stored and nothing is read.
  OneVEdge t;
  t.v->AddSideRecord(t.face, t.Along(t.p0, 0));
  EXPECT_EQ(t.v->GetNbFaces(), 0);
  EXPECT_EQ(t.v->GetSideRecord(t.face, 0), nullptr);
  EXPECT_EQ(t.v->GetUVPatches(t.face), 0);
}

TEST(KelM2TuvVEdgePatch, GivenRecordsAndTheLookupsOnPatches) {
  OneVEdge t;
  const KelM2TuvPatchSideRecord r0 = t.Along(t.p0, 2);
  const KelM2TuvPatchSideRecord r1 = t.Along(t.p1, 0);
  const unsigned char off = 0;
  t.Link(&r0, &r1, &off);
  ASSERT_EQ(t.v->GetNbFaces(), 1);
  KelM2TuvPatch* patches[2] = {nullptr, nullptr};
  int indexes[2] = {-1, -1};
  EXPECT_EQ(t.v->GetUVPatches(t.face, patches), 2);
  EXPECT_EQ(patches[0], t.p0);
  EXPECT_EQ(patches[1], t.p1);
  EXPECT_TRUE(t.v->IsOnUVPatch(t.p1, t.face));
  EXPECT_FALSE(t.v->IsOnUVPatch(nullptr, t.face));
  EXPECT_EQ(t.v->GetUVSide(t.face, t.p1), 0);
  EXPECT_EQ(t.v->GetSideRecordOnPatch(t.face, t.p1), t.v->GetSideRecord(t.face, 1));
  EXPECT_EQ(t.v->GetNextSideRecordOnPatch(t.face, nullptr, t.p0), t.v->GetSideRecord(t.face, 0));
  EXPECT_EQ(t.v->GetNextSideRecordOnPatch(t.face, t.v->GetSideRecord(t.face, 0), t.p0), nullptr);
  KelM2TuvPatchSideRecord* records[2] = {nullptr, nullptr};
  EXPECT_EQ(t.v->GetSideRecordsOnPatch(t.face, nullptr, records), 2);  // the records holding a p-curve
  EXPECT_EQ(t.v->GetUVSeamStatus(t.face), 0);

  // The end patch parameters are copies of the record's.
  KelM2TuvPatchParam start, end;
  EXPECT_EQ(t.v->GetEndPatchParams(t.face, t.p1, start, end), t.v->GetSideRecord(t.face, 1));
  EXPECT_EQ(start.GetPatch(), t.p1);
  EXPECT_NEAR(end.GetSurParam().GetParamU(), 1.0, 1e-12);

  // EXC on the second patch leaves it out of every lookup.
  EXPECT_TRUE(t.v->SetEXCOnPatch(t.p1, t.face));
  EXPECT_TRUE(t.v->IsEXCOnPatch(t.p1, t.face));
  EXPECT_EQ(t.v->GetUVPatchesWithoutEXC(t.face, patches, indexes), 1);
  EXPECT_EQ(patches[0], t.p0);
  EXPECT_EQ(indexes[0], 0);
  EXPECT_FALSE(t.v->IsOnUVPatch(t.p1, t.face));
  EXPECT_EQ(t.v->GetSideRecordOnPatch(t.face, t.p1), nullptr);
  EXPECT_EQ(t.v->GetUVPatches(t.face), 2);  // the plain lookup still sees both
  EXPECT_FALSE(t.v->SetEXCOnPatch(t.p1, nullptr));
}

// A missing record or a side still to compute is a broken invariant: the face fails with a
// host error, the process goes on.
TEST(KelM2TuvVEdgePatch, MissingRecordsFailTheFace) {
  OneVEdge t;
  const KelM2TuvPatchSideRecord r0 = t.Along(t.p0, 2);
  const unsigned char off = 0;
  t.Link(&r0, nullptr, &off);
  KelM2TuvPatchParam start, end;
  EXPECT_NE(ThrownKey([&] { t.v->GetUVSide(t.face, t.p1); }), "");
  EXPECT_NE(ThrownKey([&] { t.v->GetEndPatchParams(t.face, t.p1, start, end); }), "");
  EXPECT_NE(ThrownKey([&] { t.v->GetEndPatchParams(t.face, nullptr, start, end); }), "");
  EXPECT_NE(ThrownKey([&] { t.v->SetUVSeamStatusAt(1, 1); }), "");
  EXPECT_NE(ThrownKey([&] { t.v->UpdateUVSeamStatus(-1); }), "");
  EXPECT_EQ(t.v->GetSideRecordOnPatch(t.face, nullptr), nullptr);
}

// Both records carry the status, and every link of the face gets it.
TEST(KelM2TuvVEdgePatch, SeamStatusIsWrittenOnEveryLinkOfTheFace) {
  OneVEdge t;
  const KelM2TuvPatchSideRecord r0 = t.Along(t.p0, 2);
  const KelM2TuvPatchSideRecord r1 = t.Along(t.p1, 0);
  const unsigned char off = 0;
  t.Link(&r0, &r1, &off);
  t.v->AllocateAChain(t.face);
  ASSERT_EQ(t.v->GetNbFaces(), 2);
  const unsigned char on = 1;
  t.v->SetUVSeamStatus(t.face, &on);
  for (int i = 0; i < 2; ++i)
    for (const KelM2TuvPatchSideRecord& record : t.v->GetLink(i)->records) EXPECT_TRUE(record.IsSEA());
  EXPECT_EQ(t.v->GetUVSeamStatus(t.face), 1);
  t.v->SetUVSeamStatusAt(1, 0);
  EXPECT_FALSE(t.v->GetLink(1)->records[1].IsSEA());
  EXPECT_TRUE(t.v->GetLink(0)->records[1].IsSEA());
}

// Two records on patches of one host surface (not a cylinder) make a seam, unless they lie
// on one patch and the first runs along no side; patches of two surfaces never do.
TEST(KelM2TuvVEdgePatch, ComputedSeamStatusOfTwoRecords) {
  struct Case {
    bool samePatch;
    int side0, side1;
    unsigned char status;
  };
  const Case cases[] = {{false, 2, 0, 1}, {true, 1, 3, 1}, {true, 4, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.samePatch << " " << c.side0 << " " << c.side1);
    OneVEdge t;
    const KelM2TuvPatchSideRecord r0 = t.Along(t.p0, c.side0);
    const KelM2TuvPatchSideRecord r1 = t.Along(c.samePatch ? t.p0 : t.p1, c.side1);
    t.Link(&r0, &r1, nullptr);
    EXPECT_EQ(t.v->GetUVSeamStatus(t.face), c.status);
    EXPECT_EQ(t.v->GetLink(0)->records[1].IsSEA(), c.status == 1);
  }
  OneVEdge t;
  KelSurface* other = t.b.factory->CreatePlane({0, 0, 1}, {1, 0, 0}, {0, 1, 0});
  KelM2TuvPatch apart(nullptr, other, 0, 0, nullptr);
  KelM2TuvPatchSideRecord r1;
  r1.SetPP0(KelM2TuvPatchParam(&apart, {0, 0}, KelM2TuvPatchPosition::Inside), 0);
  r1.SetPP1(KelM2TuvPatchParam(&apart, {1, 0}, KelM2TuvPatchPosition::Inside), 0);
  const KelM2TuvPatchSideRecord r0 = t.Along(t.p0, 2);
  t.Link(&r0, &r1, nullptr);
  EXPECT_EQ(t.v->GetUVPatches(t.face), 2);
  EXPECT_EQ(t.v->GetUVSeamStatus(t.face), 0);
}

// EXC on the seam patch leaves the patch out although only record 0 carries it, and the
// status follows.
TEST(KelM2TuvVEdgePatch, ExcludingTheSeamPatchClearsTheStatus) {
  OneVEdge t;
  const KelM2TuvPatchSideRecord r0 = t.Along(t.p0, 1);
  const KelM2TuvPatchSideRecord r1 = t.Along(t.p0, 3);
  t.Link(&r0, &r1, nullptr);
  ASSERT_EQ(t.v->GetUVSeamStatus(t.face), 1);
  KelM2TuvPatchSideRecord* records[2] = {nullptr, nullptr};
  EXPECT_EQ(t.v->GetSideRecordsOnPatch(t.face, t.p0, records), 2);
  EXPECT_TRUE(t.v->SetEXCOnPatch(t.p0, t.face));
  EXPECT_TRUE(t.v->GetLink(0)->records[0].IsEXC());
  EXPECT_FALSE(t.v->GetLink(0)->records[1].IsEXC());
  KelM2TuvPatch* patches[2] = {nullptr, nullptr};
  EXPECT_EQ(t.v->GetUVPatchesWithoutEXC(t.face, patches), 0);
  EXPECT_EQ(t.v->GetUVSeamStatus(t.face), 0);
}

// Two patches across which the first record's side does not lead (this face has no grid yet)
// are no seam when the status is recomputed.
TEST(KelM2TuvVEdgePatch, RecomputedStatusReadsTheGrid) {
  OneVEdge t;
  const KelM2TuvPatchSideRecord r0 = t.Along(t.p0, 1);
  const KelM2TuvPatchSideRecord r1 = t.Along(t.p1, 3);
  const unsigned char on = 1;
  t.Link(&r0, &r1, &on);
  t.v->UpdateUVSeamStatus(0);
  EXPECT_EQ(t.v->GetUVSeamStatus(t.face), 0);
}

TEST(KelM2TuvVEdgePatch, NearestSideRecord) {
  OneVEdge t;
  KelM2TuvPatchSideRecord forwards = t.b.Record(t.p0, {0, 0}, {1, 0}, 0);
  KelM2TuvPatchSideRecord backwards = t.b.Record(t.p0, {1, 0}, {0, 0}, 0);
  KelM2TuvPatchSideRecord bare;
  const KelM2TuvPatchParam start(t.p0, {0, 0}, KelM2TuvPatchPosition::Inside);
  const KelM2TuvPatchParam end(t.p0, {1, 0}, KelM2TuvPatchPosition::Inside);
  KelM2TuvPatchSideRecord* both[2] = {&forwards, &backwards};
  int ambiguous = -1;
  struct Case {
    int orientation;
    const KelM2TuvPatchParam* start;
    const KelM2TuvPatchParam* end;
    KelM2TuvPatchSideRecord* best;
    int ambiguous;
  };
  const Case cases[] = {
      {1, &start, &end, &forwards, 0},  {-1, &start, &end, &backwards, 0},  // ends crossed below 1
      {1, nullptr, &end, &forwards, 0}, {1, nullptr, nullptr, &forwards, 1},  // a tie keeps the first
  };
  for (const Case& c : cases) {
    EXPECT_EQ(t.v->SelectNearestSideRecord(both, 2, c.orientation, c.start, c.end, ambiguous), c.best);
    EXPECT_EQ(ambiguous, c.ambiguous);
  }
  KelM2TuvPatchSideRecord* none[1] = {&bare};
  EXPECT_EQ(t.v->SelectNearestSideRecord(none, 1, 1, &start, &end, ambiguous), nullptr);
  EXPECT_EQ(ambiguous, 1);
  EXPECT_NE(ThrownKey([&] { t.v->SelectNearestSideRecord(nullptr, 0, 1, &start, &end, ambiguous); }), "");
}
