/*
 * Writes a v-edge through a follow stream made for a face and looks for the expected pieces in the
 * captured trace. Each test empties a stream directory and sets the trace variables before it
 * makes the capture and the bench. It then links a v-edge into a face, clears the capture and
 * calls WriteObject. The expected texts are mostly built with the same helpers from the same
 * objects, so addresses and tags need no fixed values.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "KelEdge.h"
#include "KelM2TuvObjectStreamCollector.h"
#include "KelM2TuvObjectStreamFollow.h"
#include "KelM2TuvTraceCapture.h"
#include "KelM2TuvVEdgePatchBench.h"
#include "KelM2TuvVertex.h"
#include "KelTopCubeFixture.h"
#include "KelVertex.h"
#include "KelXlatorTextBuilders.h"

namespace fs = std::filesystem;

namespace {

// The middle v-edge of an M edge run forwards by the followed face F and backwards by
// another: its host cells, then per face link which face it is, its face, loop and edge, its
// orientation and side there and its neighbours in that face's loop order.
TEST(KelM2TuvFollowVEdge, AVEdgeRecordNamesItsCellsAndEachFaceLink) {
  const fs::path dir = fs::current_path() / "streams" / "follow_vedge";
  fs::remove_all(dir);
  fs::create_directories(dir);
  setenv("KEL_DEBUG_DIR", dir.c_str(), 1);
  setenv("KelM2TuvTracesActive", "1", 1);
  KelM2TuvTraceCapture capture;
  KelM2TuvVEdgeBench b;
  KelM2TuvFace* face = b.Face();
  KelM2TuvFace* other = b.Face();
  KelM2TuvEdge* edge = b.Edge({{0, 0}, {1, 0}, {2, 0}, {3, 0}});
  // Both loops take the same edge, with opposite orientations: this is where the expected
  // veori/mface=1 and veori/mface=-1 come from.
  b.Loop(face)->AddEdge(edge, 1);
  b.Loop(other)->AddEdge(edge, -1);
  KelM2TuvVEdgeBench::LinkAlong(edge, face);
  KelM2TuvVEdgeBench::LinkAlong(edge, other);
  // Four points give three v-edges, counted from 1. Number 2 is the only one with a v-edge of this
  // edge on either side, so both neighbours are known.
  KelM2TuvVEdge* a = KelM2TuvVEdgeBench::VEdge(edge, 1);
  KelM2TuvVEdge* vedge = KelM2TuvVEdgeBench::VEdge(edge, 2);
  KelM2TuvVEdge* c = KelM2TuvVEdgeBench::VEdge(edge, 3);
  KelM2TuvVertex start(b.engine, nullptr, 0);
  start.CheckVertex(b.bench.cube.vertices[0]);
  // Only the start vertex is set, so cv0 must show the cube's vertex and cv1 the text of a null
  // address.
  vedge->SetStartVertexObject(&start);
  vedge->AssignEdge(b.bench.cube.edges[0]);

  std::unique_ptr<KelM2TuvObjectStream> stream(
      MakeObjectStreamOfType(nullptr, M2TuvStream_follow, face, {"p"}, {"M2TuvTRACE"}));
  auto* follow = static_cast<KelM2TuvObjectStreamFollow*>(stream.get());
  // Drops what the set-up traced, so the checks below see only what WriteObject puts out.
  capture.Clear();
  follow->WriteObject("L", vedge, face, 3);
  const std::string& out = capture.out;
  KelUnicodeString cells(" ced=");
  AddStrTypTag(b.bench.cube.edges[0], cells);
  AddStrAddress(b.bench.cube.vertices[0], cells, " cv0=");
  AddStrAddress(nullptr, cells, " cv1=");
  EXPECT_TRUE(Has(out, cells.ConvertToChar())) << out << "\n" << cells.ConvertToChar();
  auto id = [](const char* prefix, const KelM2TuvObject* object) {
    KelUnicodeString text(prefix);
    object->TraceThisNoData(text, nullptr, nullptr);
    return std::string(text.ConvertToChar());
  };
  // The face passed to WriteObject, for which the stream was also made, is marked as _MFace; the
  // second face sharing the edge is marked as autre.
  EXPECT_TRUE(Has(out, " 1/2=====_MFace mface=MFA")) << out;
  EXPECT_TRUE(Has(out, " 2/2-----autre mface=MFA")) << out;
  EXPECT_TRUE(Has(out, " veori/mface=1 meside/mloop=")) << out;
  EXPECT_TRUE(Has(out, " veori/mface=-1 meside/mloop=")) << out;
  EXPECT_TRUE(Has(out, id(" prevo=", a) + id(" nexto=", c))) << out;
  // Seen from the other face the edge runs backwards, so the neighbours swap: c comes before the
  // v-edge and a after it.
  EXPECT_TRUE(Has(out, id(" prevo=", c) + id(" nexto=", a))) << out;
  EXPECT_TRUE(Has(out, " mloop=MLO")) << out;
  EXPECT_TRUE(Has(out, " medge=MED")) << out;
  EXPECT_TRUE(Has(out, "List 0 PC\n")) << out;  // no side record yet
}

// The records of F's link that hold a p-curve follow the v-edge line, each with its patch's
// index in F's patch service (-1 for a face without one).
TEST(KelM2TuvFollowVEdge, AVEdgeRecordListsItsSideRecordsInTheFace) {
  const fs::path dir = fs::current_path() / "streams" / "follow_vedge_records";
  fs::remove_all(dir);
  fs::create_directories(dir);
  setenv("KEL_DEBUG_DIR", dir.c_str(), 1);
  setenv("KelM2TuvTracesActive", "1", 1);
  KelM2TuvTraceCapture capture;
  KelM2TuvVEdgePatchBench b;
  KelM2TuvFace* face = b.Face();
  KelM2TuvEdge* edge = b.Edge({{0, 0}, {1, 0}});
  b.Loop(face)->AddEdge(edge, 1);
  KelM2TuvVEdge* vedge = KelM2TuvVEdgeBench::VEdge(edge, 1);
  const KelM2TuvPatchSideRecord r0 = b.Record(b.first.get(), {0, 0}, {1, 0}, 0);
  const KelM2TuvPatchSideRecord r1 = b.Record(b.second.get(), {0, 0}, {1, 0}, 2);
  const KelM2TuvPatchSideRecord* given[2] = {&r0, &r1};
  const unsigned char off = 0;
  vedge->SetUVData(face, given, &off);

  std::unique_ptr<KelM2TuvObjectStream> stream(
      MakeObjectStreamOfType(nullptr, M2TuvStream_follow, face, {"p"}, {"M2TuvTRACE"}));
  auto* follow = static_cast<KelM2TuvObjectStreamFollow*>(stream.get());
  capture.Clear();
  follow->WriteObject("L", vedge, face, 3);
  const std::string& out = capture.out;
  // L and 3 are the label and number given to WriteObject.
  KelUnicodeString first("#L 3 -1_");
  r0.AddStrRecord(first, nullptr, "\n");
  KelUnicodeString second("#L 3 -1_");
  r1.AddStrRecord(second, nullptr, "\n");
  // Searching for one joined string also checks that the two records follow their header directly
  // and in the order given.
  EXPECT_TRUE(Has(out, std::string("#L 3 List 2 PC\n") + first.ConvertToChar() + second.ConvertToChar())) << out;
}

}  // namespace
