#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "KelCubeGeometry.h"
#include "KelCubeModel.h"
#include "KelError.h"
#include "KelFixtureFaces.h"
#include "KelGeoFactory.h"
#include "KelMMMCurve.h"
#include "KelMMMEdgeCurve.h"
#include "KelMMMError.h"
#include "KelMMMObjects.h"
#include "KelMMMTransferAccount.h"
#include "KelMMMWire.h"
#include "KelTopExport.h"

namespace {

struct Factory {
  KelGeoFactory* factory = new KelGeoFactory();
  ~Factory() { factory->Release(); }
};

// The sizes of every list of the cube's M objects: what a refused link must leave as it was.
std::vector<int> Counts(const KelCubeModel& cube) {
  std::vector<int> counts;
  auto add = [&](bool done, const KelMMMObjects& list) { counts.push_back(done ? list.Size() : -1); };
  KelMMMObjects lumps, shells, wires, volumes, volumeShells, faces;
  add(cube.body->GetLumps(lumps), lumps);
  add(cube.body->GetShells(shells), shells);
  add(cube.body->GetWires(wires), wires);
  add(cube.lump->GetVolumes(volumes), volumes);
  add(cube.volume->GetShells(volumeShells), volumeShells);
  add(cube.shell->GetFaces(faces), faces);
  for (const auto& face : cube.faces) {
    KelMMMObjects loops;
    add(face->GetLoops(loops), loops);
  }
  for (const auto& loop : cube.loops) {
    KelMMMObjects edges;
    add(loop->GetEdges(edges), edges);
  }
  for (const auto& edge : cube.edges) {
    KelMMMObjects pcurves;
    add(edge->GetPCurves(pcurves), pcurves);
  }
  KelMMMObjects bodyWires;
  cube.body->GetWires(bodyWires);
  for (int w = 1; w <= bodyWires.Size(); ++w) {
    KelMMMObjects curves;
    add(static_cast<KelMMMWire*>(bodyWires[w])->GetCurves(curves), curves);
  }
  return counts;
}

std::vector<KelMMMFace*> FacesOf(const KelCubeModel& cube) {
  return KelFacesOf(cube.faces);
}

// One object of every kind that can be linked, made on an engine.
struct Objects {
  std::unique_ptr<KelMMMLump> lump;
  std::unique_ptr<KelMMMVolume> volume;
  std::unique_ptr<KelMMMShell> shell;
  std::unique_ptr<KelMMMWire> wire;
  std::unique_ptr<KelMMMFace> face;
  std::unique_ptr<KelMMMLoop> loop;
  std::unique_ptr<KelMMMEdge> edge;
  std::unique_ptr<KelMMMVertex> vertex;
  std::unique_ptr<KelMMMSurface> surface;
  std::unique_ptr<KelMMMPCurve> pcurve;
  std::unique_ptr<KelMMMEdgeCurve> edgeCurve;
  std::unique_ptr<KelMMMCurve> curve;

  explicit Objects(KelMMMEngine* engine, std::uint64_t key) {
    lump = std::make_unique<KelMMMLump>(engine, key++);
    volume = std::make_unique<KelMMMVolume>(engine, key++);
    shell = std::make_unique<KelMMMShell>(engine, key++);
    wire = std::make_unique<KelMMMWire>(engine, key++);
    face = std::make_unique<KelMMMFace>(engine, key++);
    loop = std::make_unique<KelMMMLoop>(engine, face.get(), key++);
    edge = std::make_unique<KelMMMEdge>(engine, key++);
    vertex = std::make_unique<KelMMMVertex>(engine, key++);
    surface = std::make_unique<KelMMMSurface>(engine, key++);
    pcurve = std::make_unique<KelMMMPCurve>(engine, key++);
    edgeCurve = std::make_unique<KelMMMEdgeCurve>(engine, key++);
    curve = std::make_unique<KelMMMCurve>(engine, key++);
  }
  // Deletes them all; the pointers kept stand for deleted objects.
  struct Dangling {
    KelMMMLump* lump;
    KelMMMVolume* volume;
    KelMMMShell* shell;
    KelMMMWire* wire;
    KelMMMFace* face;
    KelMMMLoop* loop;
    KelMMMEdge* edge;
    KelMMMVertex* vertex;
    KelMMMSurface* surface;
    KelMMMPCurve* pcurve;
    KelMMMEdgeCurve* edgeCurve;
    KelMMMCurve* curve;
  };
  Dangling Pointers() const {
    return {lump.get(),   volume.get(), shell.get(),   wire.get(),    face.get(),     loop.get(),
            edge.get(),   vertex.get(), surface.get(), pcurve.get(), edgeCurve.get(), curve.get()};
  }
};

// Each link given null, an object of another engine, an object deleted before and one of
// another kind: the call answers false with the library's error, changes nothing, and the
// rest of the cube still transfers with every face accounted for.
TEST(KelMMMLinkRefusal, NullForeignAndDeletedObjectsAreRefusedAndChangeNothing) {
  Factory factory;
  KelCubeModel cube(factory.factory);
  KelCubeGeometry geometry(cube, factory.factory);
  ASSERT_TRUE(cube.built && geometry.linked);
  KelCubeModel other(factory.factory);
  Objects foreign(other.engine.get(), 5000);
  auto doomed = std::make_unique<Objects>(cube.engine.get(), 6000);
  const Objects::Dangling deleted = doomed->Pointers();
  const Objects::Dangling foreignPointers = foreign.Pointers();
  doomed.reset();
  const Objects::Dangling none{};
  // Live objects of the cube given as objects of another kind, as a pointer to a deleted
  // object whose storage a new object of another kind took would give them.
  KelMMMObject* vertexObject = cube.vertices[1].get();
  KelMMMObject* faceObject = cube.faces[1].get();
  auto as = [](KelMMMObject* object, auto* kind) { return reinterpret_cast<decltype(kind)>(object); };
  const Objects::Dangling otherKind{as(vertexObject, Objects::Dangling{}.lump),
                                    as(vertexObject, Objects::Dangling{}.volume),
                                    as(vertexObject, Objects::Dangling{}.shell),
                                    as(vertexObject, Objects::Dangling{}.wire),
                                    as(vertexObject, Objects::Dangling{}.face),
                                    as(vertexObject, Objects::Dangling{}.loop),
                                    as(vertexObject, Objects::Dangling{}.edge),
                                    as(faceObject, Objects::Dangling{}.vertex),
                                    as(vertexObject, Objects::Dangling{}.surface),
                                    as(vertexObject, Objects::Dangling{}.pcurve),
                                    as(vertexObject, Objects::Dangling{}.edgeCurve),
                                    as(vertexObject, Objects::Dangling{}.curve)};

  struct Given {
    const char* name;
    const Objects::Dangling* objects;
    const char* key;
  };
  const Given givens[] = {{"null", &none, KelMMMError::NullObject},
                          {"foreign", &foreignPointers, KelMMMError::ForeignObject},
                          {"deleted", &deleted, KelMMMError::DeletedObject},
                          {"of another kind", &otherKind, KelMMMError::OtherKindOfObject}};
  using Link = std::function<bool(const Objects::Dangling&)>;
  KelMMMVertex* vertex = cube.vertices[0].get();
  KelMMMWire wire(cube.engine.get(), 8000);
  ASSERT_TRUE(cube.body->AddWire(&wire));
  const std::pair<const char*, Link> links[] = {
      {"Body::AddLump", [&](const auto& o) { return cube.body->AddLump(o.lump); }},
      {"Body::AddShell", [&](const auto& o) { return cube.body->AddShell(o.shell); }},
      {"Body::AddWire", [&](const auto& o) { return cube.body->AddWire(o.wire); }},
      {"Lump::AddVolume", [&](const auto& o) { return cube.lump->AddVolume(o.volume); }},
      {"Volume::AddShell", [&](const auto& o) { return cube.volume->AddShell(o.shell); }},
      {"Shell::AddFace", [&](const auto& o) { return cube.shell->AddFace(o.face, 1); }},
      {"Face::AddLoop", [&](const auto& o) { return cube.faces[0]->AddLoop(o.loop); }},
      {"Face::SetSurface", [&](const auto& o) { return cube.faces[0]->SetSurface(o.surface, 1); }},
      {"Loop::AddEdge", [&](const auto& o) { return cube.loops[0]->AddEdge(o.edge, 1); }},
      {"Edge::SetVertices start", [&](const auto& o) { return cube.edges[0]->SetVertices(o.vertex, vertex); }},
      {"Edge::SetVertices end", [&](const auto& o) { return cube.edges[0]->SetVertices(vertex, o.vertex); }},
      {"Edge::SetTolerancedVertex", [&](const auto& o) { return cube.edges[0]->SetTolerancedVertex(o.vertex, 1); }},
      {"Edge::AddPCurve", [&](const auto& o) { return cube.edges[0]->AddPCurve(o.pcurve, 1); }},
      {"Edge::AddEdgeCurve", [&](const auto& o) { return cube.edges[0]->AddEdgeCurve(o.edgeCurve, 1); }},
      {"Wire::AddCurve", [&](const auto& o) { return wire.AddCurve(o.curve, 1); }},
  };
  const std::vector<int> before = Counts(cube);
  for (const Given& given : givens) {
    for (const auto& [name, link] : links) {
      SCOPED_TRACE(std::string(name) + " given " + given.name);
      const int errors = cube.engine->GetNbErrors();
      EXPECT_FALSE(link(*given.objects));
      ASSERT_EQ(cube.engine->GetNbErrors(), errors + 1);
      EXPECT_STREQ(cube.engine->GetLastError()->GetMsgId(), given.key);
      EXPECT_EQ(Counts(cube), before);
    }
  }
  // A loop of a face that is not alive, of another engine or not a face is not made.
  for (const Given& given : {givens[1], givens[2], givens[3]}) {
    KelMMMLoop loop(cube.engine.get(), given.objects->face, 7000);
    EXPECT_EQ(loop.GetM2Tuv(), nullptr) << given.name;
    EXPECT_STREQ(cube.engine->GetLastError()->GetMsgId(), given.key);
  }

  KelMMMTransferAccount account(*cube.engine, cube.body.get(), FacesOf(cube));
  EXPECT_TRUE(account.answered);
  EXPECT_EQ(account.inResult + account.reported, KelCubeModel::NbFaces);
  EXPECT_EQ(account.unaccounted, 0);
}

// A link that would put a lump, a volume or a shell twice under the body is refused, whatever
// the order of the links: the call answers false with the library's error, changes nothing,
// and the cube still comes out as one solid of its volume.
TEST(KelMMMLinkRefusal, ALinkThatWouldHoldAnObjectTwiceIsRefused) {
  Factory factory;
  KelCubeModel cube(factory.factory);
  KelCubeGeometry geometry(cube, factory.factory);
  ASSERT_TRUE(cube.built && geometry.linked);
  // The same shell in a second volume of the lump, given that volume before the lump takes it.
  KelMMMVolume second(cube.engine.get(), 9000);
  ASSERT_TRUE(second.AddShell(cube.shell.get()));
  const std::vector<int> before = Counts(cube);
  const std::pair<const char*, std::function<bool()>> links[] = {
      {"the lump again to the body", [&] { return cube.body->AddLump(cube.lump.get()); }},
      {"the volume again to the lump", [&] { return cube.lump->AddVolume(cube.volume.get()); }},
      {"the volume's shell to the body", [&] { return cube.body->AddShell(cube.shell.get()); }},
      {"the shell again to its volume", [&] { return cube.volume->AddShell(cube.shell.get()); }},
      {"a second volume of the same shell to the lump", [&] { return cube.lump->AddVolume(&second); }},
  };
  for (const auto& [name, link] : links) {
    SCOPED_TRACE(name);
    const int errors = cube.engine->GetNbErrors();
    EXPECT_FALSE(link());
    ASSERT_EQ(cube.engine->GetNbErrors(), errors + 1);
    EXPECT_STREQ(cube.engine->GetLastError()->GetMsgId(), KelMMMError::LinkedTwice);
    EXPECT_EQ(Counts(cube), before);
  }
  KelMMMTransferAccount account(*cube.engine, cube.body.get(), FacesOf(cube));
  EXPECT_TRUE(account.answered);
  EXPECT_EQ(account.inResult, KelCubeModel::NbFaces);
  ASSERT_NE(account.body, nullptr);
  KelTopExport exported(account.body);
  EXPECT_TRUE(exported.IsValid()) << exported.GetFaults();
  EXPECT_EQ(exported.GetNbSolids(), 1);
  EXPECT_NEAR(exported.GetVolume(), 1.0, 1.0e-6);
  cube.engine->LeastTransferDone();
}

// The other way round: a shell of the body given to a volume of the body's lump afterwards.
TEST(KelMMMLinkRefusal, ABodyShellGivenToOneOfItsVolumesIsRefused) {
  KelCubeModel cube;
  KelMMMShell loose(cube.engine.get(), 9100);
  ASSERT_TRUE(cube.body->AddShell(&loose));
  EXPECT_FALSE(cube.volume->AddShell(&loose));
  EXPECT_STREQ(cube.engine->GetLastError()->GetMsgId(), KelMMMError::LinkedTwice);
  // A shell of another body, or of no body, is free to go into the volume.
  KelMMMBody other(cube.engine.get(), 9101);
  KelMMMShell elsewhere(cube.engine.get(), 9102);
  ASSERT_TRUE(other.AddShell(&elsewhere));
  EXPECT_TRUE(cube.volume->AddShell(&elsewhere));
}

// Called directly, the bridge stores nothing for a null second object either.
TEST(KelMMMLinkRefusal, TheBridgeStoresNothingForANullSecondObject) {
  Factory factory;
  KelCubeModel cube(factory.factory);
  KelBridgeM2Tuv* bridge = KelBridgeM2Tuv::GetM2TuvImplement();
  ASSERT_NE(bridge, nullptr);
  auto impl = [](const auto& object) { return object->GetM2Tuv(); };
  KelM2TuvMigrObject* vertex = impl(cube.vertices[0]);
  const std::vector<int> before = Counts(cube);
  bridge->_BodyAddLump(impl(cube.body), nullptr);
  bridge->_BodyAddShell(impl(cube.body), nullptr);
  bridge->_BodyAddWire(impl(cube.body), nullptr);
  bridge->_LumpAddVolume(impl(cube.lump), nullptr);
  bridge->_VolumeAddShell(impl(cube.volume), nullptr);
  bridge->_ShellAddFace(impl(cube.shell), nullptr, 1);
  bridge->_FaceAddLoop(impl(cube.faces[0]), nullptr);
  bridge->_LoopAddEdge(impl(cube.loops[0]), nullptr, 1);
  bridge->_EdgeAddPCurve(impl(cube.edges[0]), nullptr, 1);
  bridge->_EdgeAddEdgeCurve(impl(cube.edges[0]), nullptr, 1);
  bridge->_EdgeSetVertices(impl(cube.edges[0]), vertex, nullptr);
  bridge->_EdgeSetTolerancedVertex(impl(cube.edges[0]), nullptr, 1);
  bridge->_FaceSetSurface(impl(cube.faces[0]), nullptr, 1);
  EXPECT_EQ(Counts(cube), before);
  // The edge keeps its two vertices, and the transfer still finds every face.
  KelMMMTransferAccount account(*cube.engine, cube.body.get(), FacesOf(cube));
  EXPECT_TRUE(account.answered) << (cube.engine->GetLastError() ? cube.engine->GetLastError()->GetMsgId() : "");
  EXPECT_EQ(account.reported + account.inResult, KelCubeModel::NbFaces);
}

// The transfer refuses what it cannot use before it reads it.
TEST(KelMMMLinkRefusal, TransferOfANullDeletedOrForeignObjectIsRefused) {
  KelCubeModel cube;
  KelCubeModel other;
  auto face = std::make_unique<KelMMMFace>(cube.engine.get(), 900);
  KelMMMFace* deleted = face.get();
  face.reset();
  const std::pair<KelMMMObject*, const char*> cases[] = {
      {nullptr, KelMMMError::NullObject}, {deleted, KelMMMError::DeletedObject}, {other.body.get(), KelMMMError::ForeignObject}};
  for (const auto& [object, key] : cases) {
    KelBody* body = reinterpret_cast<KelBody*>(1);
    EXPECT_FALSE(cube.engine->MakeTransfer(object, body)) << key;
    EXPECT_EQ(body, nullptr) << key;
    EXPECT_STREQ(cube.engine->GetLastError()->GetMsgId(), key);
  }
}

// M objects the module does not keep (a wire, an object without key) go with their engine.
TEST(KelMMMLinkRefusal, TheEngineDeletesTheObjectsTheModuleDoesNotKeep) {
  auto engine = std::make_unique<KelMMMEngine>(nullptr, 1e-3, 1e-2);
  new KelMMMWire(engine.get(), 1);
  new KelMMMFace(engine.get(), 0);
  auto* face = new KelMMMFace(engine.get(), 2);
  auto* shell = new KelMMMShell(engine.get(), 0);
  EXPECT_TRUE(shell->AddFace(face, 1));
  // Under the leak check, nothing is left behind.
  engine.reset();
}

}  // namespace
