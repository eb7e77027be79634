#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class KelGeoFactory;
class KelMMMEngine;
class KelMMMFace;
class KelMMMObject;
class KelTopData;
class TopoDS_Shape;

// A translator from the shapes of another CAD system (Open CASCADE's, read from a STEP or a
// BREP file) into M objects, made through the M-model library only, as a translator from
// another system makes them:
//   - one M body; per solid one lump and one volume, its outer shell first, then its inner
//     shells; a free shell that closes in a lump of its own, an open one as a sheet of the
//     body; loose faces in one open shell; a compound's parts one after another;
//   - per face one M face on one M surface, with the face's orientation; per wire one M loop,
//     the outer first, its edges in the order in which they connect on the face;
//   - one M edge per edge (an edge is its shape and its location together), with one M
//     p-curve per face that uses it, in the edge's sense, its 3D curve as its edge curve, and
//     its vertices with their points and, above the resolution, their tolerances;
//   - a seam, an edge used twice by one face, as one M edge used twice, or, with seamCouples,
//     as one M edge per use declared a couple of the loop.
// What the library cannot say (an edge outside any face, a vertex outside any edge) and what
// cannot be converted (a surface or a curve of no M form that no conversion reaches) is
// counted in the translation's account with its reason, never dropped silently.
class KelShapeTranslator {
 public:
  struct Options {
    bool seamCouples = false;
  };
  // What the translation made and what it could not say.
  struct Account {
    int solids = 0, shells = 0, faces = 0, loops = 0, edges = 0, vertices = 0, seams = 0;
    // Faces of the shape left out, each with its reason; edges and vertices outside any face.
    int facesLeftOut = 0, freeEdges = 0, freeVertices = 0, internalEdges = 0;
    std::vector<std::string> notes;
  };

  KelShapeTranslator(KelGeoFactory* factory, double resolution, double confusion, KelTopData* topData,
                     Options options);
  // Deletes the geometry holders, then the owners before what they own, then the engine.
  ~KelShapeTranslator();
  KelShapeTranslator(const KelShapeTranslator&) = delete;
  KelShapeTranslator& operator=(const KelShapeTranslator&) = delete;

  // Reads a STEP file (every root) or a BREP file, told apart by their contents. False, with
  // the reason in message, when the file cannot be read or holds no shape.
  static bool ReadShapeFile(const std::string& path, TopoDS_Shape& shape, std::string& message);

  // Describes the shape through the M-model library, once. False, with the reason, when the
  // shape has no face to transfer.
  bool Translate(const TopoDS_Shape& shape, std::string& message);

  KelMMMEngine& GetEngine() const { return *_engine; }
  // What the transfer is given: the body.
  KelMMMObject* GetRoot() const { return _body; }
  // Every M face made, in order.
  const std::vector<KelMMMFace*>& GetFaces() const { return _faces; }
  const Account& GetAccount() const { return _account; }
  // Whether every call to the M-model library went through.
  bool IsBuilt() const { return _built; }

 private:
  struct Maker;
  friend struct Maker;
  template <class T, class... Args>
  T* Make(int rank, Args&&... args);

  KelGeoFactory* _factory;
  double _resolution, _confusion;
  Options _options;
  std::unique_ptr<KelMMMEngine> _engine;
  // The M objects with the rank of their deletion.
  std::vector<std::pair<int, std::unique_ptr<KelMMMObject>>> _objects;
  std::uint64_t _key = 1;
  KelMMMObject* _body = nullptr;
  std::vector<KelMMMFace*> _faces;
  Account _account;
  bool _built = true;
  bool _translated = false;
};
