#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <functional>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "KelCubeGeometry.h"
#include "KelCubeModel.h"
#include "KelGeoFactory.h"
#include "KelMMMObjects.h"
#include "KelMMMTransferAccount.h"

// Models built through the M-model library by a careless translator: the unit cube with its
// geometry, then random links between random objects (alive, null, of another engine or
// deleted), new objects (among them surfaces whose own conversion answers grids that are no
// grids), hostile values and deletions, then the transfer of every body left.
// Each seed runs in its own process; the sanitizers watch every call.
namespace {

struct Factory {
  KelGeoFactory* factory = new KelGeoFactory();
  ~Factory() { factory->Release(); }
};

// The M objects of one kind that the test made: alive, or deleted (their pointers kept).
template <class T>
struct Pool {
  std::vector<T*> alive;
  std::vector<T*> deleted;
};

// A translator's own conversion of a surface that answers a grid of its choosing, right or not.
class CarelessSurface : public KelMMMSurface {
 public:
  CarelessSurface(KelMMMEngine* engine, std::uint64_t key, KelSurface* piece, int nu, int nv, int count)
      : KelMMMSurface(engine, key), _piece(piece), _nu(nu), _nv(nv), _count(count) {}
  void MakeC2(KelListPtrKelSurface& surfaces, int& nu, int& nv, short& orientation) override {
    for (int k = 0; k < _count; ++k) surfaces.Append(k == 1 ? nullptr : _piece);
    nu = _nu;
    nv = _nv;
    orientation = 1;
  }

 private:
  KelSurface* _piece;
  int _nu, _nv, _count;
};

class RandomModel {
  // The kinds of which the other engine holds no object.
  struct NoForeign {};

 public:
  explicit RandomModel(unsigned seed)
      : _random(seed), _cube(_factory.factory), _geometry(_cube, _factory.factory), _other(_factory.factory) {
    Take(_cube.body, _bodies);
    Take(_cube.lump, _lumps);
    Take(_cube.volume, _volumes);
    Take(_cube.shell, _shells);
    for (auto& face : _cube.faces) Take(face, _faces);
    for (auto& loop : _cube.loops) Take(loop, _loops);
    for (auto& edge : _cube.edges) Take(edge, _edges);
    for (auto& vertex : _cube.vertices) Take(vertex, _vertices);
    for (auto& surface : _geometry.surfaces) Take(surface, _surfaces);
    for (auto& row : _geometry.pcurves)
      for (auto& pcurve : row) Take(pcurve, _pcurves);
  }

  KelMMMEngine& Engine() { return *_cube.engine; }
  const Pool<KelMMMBody>& Bodies() const { return _bodies; }
  const Pool<KelMMMShell>& Shells() const { return _shells; }
  int refused = 0;

  // One random step; a call given a null, foreign or deleted object must answer false.
  void Step() {
    const int what = Pick(16);
    switch (what) {
      case 0: Link(_bodies, _lumps, &KelCubeModel::lump, [](auto* b, auto* l) { return b->AddLump(l); }); break;
      case 1: Link(_bodies, _shells, &KelCubeModel::shell, [](auto* b, auto* s) { return b->AddShell(s); }); break;
      case 2: Link(_lumps, _volumes, &KelCubeModel::volume, [](auto* l, auto* v) { return l->AddVolume(v); }); break;
      case 3: Link(_volumes, _shells, &KelCubeModel::shell, [](auto* v, auto* s) { return v->AddShell(s); }); break;
      case 4:
        Link(_shells, _faces, &KelCubeModel::faces, [this](auto* s, auto* f) { return s->AddFace(f, Sign()); });
        break;
      case 5: Link(_faces, _loops, &KelCubeModel::loops, [](auto* f, auto* l) { return f->AddLoop(l); }); break;
      case 6:
        Link(_loops, _edges, &KelCubeModel::edges, [this](auto* l, auto* e) { return l->AddEdge(e, static_cast<short>(Sign())); });
        break;
      case 7:
        Link(_edges, _vertices, &KelCubeModel::vertices, [this](auto* e, auto* v) {
          return Pick(2) ? e->SetVertices(v, Any(_vertices)) : e->SetVertices(Any(_vertices), v);
        });
        break;
      case 8: LinkSurface(); break;
      case 9: LinkPCurve(); break;
      case 10: HostileValue(); break;
      case 11: Make(); break;
      case 12:
      case 13:
      case 14: Delete(); break;
      default: {
        // A loop made on a face that may be of another engine or deleted.
        KelMMMFace* face = nullptr;
        const int kind = Choose(_faces, _other.faces, face);
        auto* loop = new KelMMMLoop(&Engine(), face, NextKey());
        if (kind >= 2) {
          EXPECT_EQ(loop->GetM2Tuv(), nullptr);
        }
        Register(loop, _loops);
        break;
      }
    }
  }

  // Every face reached from the object is in the result or reported, whatever the object.
  void Transfer(KelMMMObject* object) {
    std::vector<KelMMMFace*> faces;
    Reach(object, faces);
    KelMMMTransferAccount account(Engine(), object, faces);
    if (!account.answered) {
      // A refused transfer says why; a lone face it could not make is reported.
      EXPECT_NE(Engine().GetLastError(), nullptr);
      return;
    }
    EXPECT_EQ(account.unaccounted, 0);
  }

 private:
  template <class T, class U>
  void Take(std::unique_ptr<T>& owned, Pool<U>& pool) {
    if (owned) pool.alive.push_back(owned.release());
  }

  int Pick(int n) { return static_cast<int>(_random() % static_cast<unsigned>(n)); }
  int Sign() { return Pick(2) ? 1 : -1; }
  std::uint64_t NextKey() { return _key++; }

  template <class T>
  T* Any(const Pool<T>& pool) {
    return pool.alive.empty() ? nullptr : pool.alive[static_cast<size_t>(Pick(static_cast<int>(pool.alive.size())))];
  }

  // An argument of the kind: 0 alive, 1 null, 2 of the other engine, 3 deleted. A deleted
  // object's storage may hold a new M object since, of any kind: the library cannot tell such
  // a pointer from one to the new object, and its promise is to refuse a pointer whose storage
  // holds no live M object. So a deleted pointer is given as deleted only while no M object
  // made since lives at its address; every M object the test makes is registered for that
  // (and no other code of the process makes M objects).
  template <class T, class Others>
  int Choose(const Pool<T>& pool, const Others& others, T*& chosen) {
    const int kind = Pick(5);
    chosen = nullptr;
    if (kind <= 1 && !pool.alive.empty()) {
      chosen = Any(pool);
      return 0;
    }
    if (kind == 2) {
      chosen = Foreign(others);
      if (chosen) return 2;
    }
    if (kind == 3 && !pool.deleted.empty()) {
      T* candidate = pool.deleted[static_cast<size_t>(Pick(static_cast<int>(pool.deleted.size())))];
      if (!_alive.count(candidate)) {
        chosen = candidate;
        return 3;
      }
    }
    return 1;
  }

  static std::nullptr_t Foreign(const NoForeign&) { return nullptr; }
  template <class T>
  static T* Foreign(const std::unique_ptr<T>& owned) {
    return owned.get();
  }
  template <class T, size_t N>
  T* Foreign(const std::array<std::unique_ptr<T>, N>& owned) {
    return owned[static_cast<size_t>(Pick(static_cast<int>(N)))].get();
  }

  template <class H, class T, class Member, class Call>
  void Link(Pool<H>& holders, Pool<T>& pool, Member member, Call call) {
    H* holder = Any(holders);
    if (!holder) return;
    T* argument = nullptr;
    const int kind = Choose(pool, _other.*member, argument);
    const bool done = call(holder, argument);
    if (kind == 0) return;
    ++refused;
    EXPECT_FALSE(done) << "kind " << kind;
  }

  void LinkSurface() {
    KelMMMFace* face = Any(_faces);
    if (!face) return;
    KelMMMSurface* surface = nullptr;
    const int kind = Choose(_surfaces, _noForeign, surface);
    const bool done = face->SetSurface(surface, Sign());
    if (kind != 0) {
      EXPECT_FALSE(done);
    }
  }

  void LinkPCurve() {
    KelMMMEdge* edge = Any(_edges);
    if (!edge) return;
    KelMMMPCurve* pcurve = nullptr;
    const int kind = Choose(_pcurves, _noForeign, pcurve);
    const bool done = edge->AddPCurve(pcurve, Sign());
    if (kind != 0) {
      EXPECT_FALSE(done);
    }
  }

  void HostileValue() {
    const double bad[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()};
    const double value = bad[Pick(2)];
    if (KelMMMVertex* vertex = Any(_vertices)) {
      EXPECT_FALSE(vertex->SetPoint({value, 0, 0}));
      EXPECT_FALSE(vertex->SetTolerance(value));
    }
    EXPECT_FALSE(Engine().SetMaxGapRemoval(value));
  }

  void Make() {
    switch (Pick(5)) {
      case 4: {
        // A surface whose own conversion answers a grid that may not be one, on a face.
        static const int sizes[][3] = {{1, 1, 1}, {65536, 65536, 1}, {-1, -1, 1}, {3, 3, 1}, {1, 2, 2}, {2, 1, 1}};
        const int* size = sizes[Pick(6)];
        auto* surface =
            new CarelessSurface(&Engine(), NextKey(), _geometry.planes[static_cast<size_t>(Pick(6))], size[0], size[1], size[2]);
        Register(static_cast<KelMMMSurface*>(surface), _surfaces);
        if (KelMMMFace* face = Any(_faces)) {
          EXPECT_TRUE(face->SetSurface(surface, 1));
        }
        break;
      }
      case 0: Add(new KelMMMFace(&Engine(), NextKey())); break;
      case 1: Add(new KelMMMShell(&Engine(), NextKey())); break;
      case 2: {
        auto* edge = new KelMMMEdge(&Engine(), NextKey());
        edge->SetVertices(Any(_vertices), Any(_vertices));
        Add(edge);
        break;
      }
      default: {
        // A body of its own, with a shell of some faces.
        auto* body = new KelMMMBody(&Engine(), NextKey());
        auto* shell = new KelMMMShell(&Engine(), NextKey());
        for (int k = Pick(3); k > 0; --k) shell->AddFace(Any(_faces), 1);
        body->AddShell(shell);
        Add(body);
        Add(shell);
        break;
      }
    }
  }

  void Add(KelMMMFace* face) { Register(face, _faces); }
  void Add(KelMMMShell* shell) { Register(shell, _shells); }
  void Add(KelMMMEdge* edge) { Register(edge, _edges); }
  void Add(KelMMMBody* body) { Register(body, _bodies); }
  template <class T>
  void Register(T* object, Pool<T>& pool) {
    pool.alive.push_back(object);
    _alive.insert(object);
  }

  template <class T>
  void DeleteFrom(Pool<T>& pool) {
    if (pool.alive.empty()) return;
    const size_t at = static_cast<size_t>(Pick(static_cast<int>(pool.alive.size())));
    T* object = pool.alive[at];
    pool.alive.erase(pool.alive.begin() + static_cast<long>(at));
    _alive.erase(object);
    delete object;
    pool.deleted.push_back(object);
  }

  void Delete() {
    switch (Pick(9)) {
      case 0: DeleteFrom(_faces); break;
      case 1: DeleteFrom(_loops); break;
      case 2: DeleteFrom(_edges); break;
      case 3: DeleteFrom(_vertices); break;
      case 4: DeleteFrom(_shells); break;
      case 5: DeleteFrom(_surfaces); break;
      case 6: DeleteFrom(_pcurves); break;
      case 7: DeleteFrom(_volumes); break;
      default: DeleteFrom(_lumps); break;
    }
  }

  // The faces below the object through the library's own lists.
  static void Reach(KelMMMObject* object, std::vector<KelMMMFace*>& faces) {
    if (!object) return;
    KelMMMObjects below;
    switch (object->GetType()) {
      case KelMMMFaceType: faces.push_back(static_cast<KelMMMFace*>(object)); return;
      case KelMMMShellType: static_cast<KelMMMShell*>(object)->GetFaces(below); break;
      case KelMMMVolumeType: static_cast<KelMMMVolume*>(object)->GetShells(below); break;
      case KelMMMLumpType: static_cast<KelMMMLump*>(object)->GetVolumes(below); break;
      case KelMMMBodyType:
        static_cast<KelMMMBody*>(object)->GetLumps(below);
        static_cast<KelMMMBody*>(object)->GetShells(below);
        break;
      default: return;
    }
    for (int i = 1; i <= below.Size(); ++i) Reach(below[i], faces);
  }

  std::mt19937 _random;
  Factory _factory;
  KelCubeModel _cube;
  KelCubeGeometry _geometry;
  KelCubeModel _other;  // an engine of its own, whose objects are foreign here
  NoForeign _noForeign;
  std::set<const void*> _alive;  // what the test made itself since, to tell reused storage
  std::uint64_t _key = 10000;
  Pool<KelMMMBody> _bodies;
  Pool<KelMMMLump> _lumps;
  Pool<KelMMMVolume> _volumes;
  Pool<KelMMMShell> _shells;
  Pool<KelMMMFace> _faces;
  Pool<KelMMMLoop> _loops;
  Pool<KelMMMEdge> _edges;
  Pool<KelMMMVertex> _vertices;
  Pool<KelMMMSurface> _surfaces;
  Pool<KelMMMPCurve> _pcurves;
};

class KelMMMRandomGraph : public testing::TestWithParam<unsigned> {};

TEST_P(KelMMMRandomGraph, EveryCallIsAnsweredAndEveryFaceAccountedFor) {
  RandomModel model(GetParam());
  // Twice: a careless model, its transfer, then more of the same on what the transfer left.
  for (int round = 0; round < 2; ++round) {
    for (int step = 0; step < 60; ++step) model.Step();
    const std::vector<KelMMMBody*> bodies = model.Bodies().alive;
    for (KelMMMBody* body : bodies) model.Transfer(body);
  }
  const std::vector<KelMMMShell*> shells = model.Shells().alive;
  for (KelMMMShell* shell : shells) model.Transfer(shell);
  // The seeds make careless calls enough: the test would see a refusal that answers true.
  EXPECT_GT(model.refused, 0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, KelMMMRandomGraph, testing::Range(1u, 17u));

}  // namespace
