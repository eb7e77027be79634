#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GevTkCompatCtx.h"
#include "KelCubeGeometry.h"
#include "KelCubeModel.h"
#include "KelGeoFactory.h"
#include "KelGevStream.h"
#include "KelGevStreamError.h"
#include "KelM2TuvBody.h"
#include "KelM2TuvEngine.h"
#include "KelM2TuvMigrObject.h"

// What the tests of object records share: the fields of a written stream, the cube with its
// geometry converted, and the record of an object in a factory section.

// One field of a written stream, as the math stream lays it out: its kind, its label and,
// for the kinds the records use, its integer value.
// end is the offset just past the field.
struct Field {
  int kind;
  std::string label;
  long long value;
  size_t end;
};

inline std::vector<Field> Fields(const std::vector<unsigned char>& b) {
  std::vector<Field> fields;
  size_t at = 0;
  auto raw = [&](int width) {
    unsigned long long v = 0;
    for (int i = 0; i < width; ++i) v |= static_cast<unsigned long long>(b.at(at++)) << (8 * i);
    return v;
  };
  while (at < b.size()) {
    Field f;
    f.kind = b[at++];
    const size_t length = raw(4);
    f.label.assign(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at + length));
    at += length;
    switch (f.kind) {
      case KelMathStreamImpl::Boolean: f.value = static_cast<long long>(raw(1)); break;
      case KelMathStreamImpl::Short: f.value = static_cast<short>(raw(2)); break;
      case KelMathStreamImpl::Long: f.value = static_cast<int>(raw(4)); break;
      case KelMathStreamImpl::ULong64:
      case KelMathStreamImpl::Double: f.value = static_cast<long long>(raw(8)); break;
      case KelMathStreamImpl::Unicode: at += raw(4); f.value = 0; break;
      case KelMathStreamImpl::Tags: f.value = static_cast<long long>(raw(4)); at += 4 * static_cast<size_t>(f.value); break;
      default: ADD_FAILURE() << "unknown kind"; return fields;
    }
    f.end = at;
    fields.push_back(f);
  }
  return fields;
}

inline int Count(const std::vector<Field>& fields, const std::string& label, long long value) {
  int n = 0;
  for (const Field& f : fields) n += f.label == label && f.value == value;
  return n;
}

inline std::vector<std::string> Labels(const std::vector<Field>& fields, size_t from, size_t count) {
  std::vector<std::string> labels;
  for (size_t i = from; i < fields.size() && labels.size() < count; ++i) labels.push_back(fields[i].label);
  return labels;
}

// The cube with its geometry, converted as a transfer converts it first, so that every
// surface and p-curve holds its host geometry.
struct Cube {
  KelGeoFactory* factory = new KelGeoFactory();
  std::unique_ptr<KelCubeModel> model = std::make_unique<KelCubeModel>(factory);
  std::unique_ptr<KelCubeGeometry> geometry = std::make_unique<KelCubeGeometry>(*model, factory);

  Cube() {
    for (int f = 0; f < KelCubeModel::NbFaces; ++f) {
      KelListPtrKelSurface pieces;
      int nu = 0, nv = 0;
      short orientation = 0;
      EXPECT_TRUE(geometry->surfaces[f]->GetC2Surfaces(pieces, nu, nv, orientation));
      for (int k = 0; k < 4; ++k) {
        KelListPtrKelPCurve pcurves;
        EXPECT_TRUE(geometry->pcurves[f][k]->GetC2PCurves(pcurves, orientation));
      }
    }
  }
  ~Cube() {
    geometry.reset();
    model.reset();
    factory->Release();
  }
  template <class T, class M>
  static T* Impl(const std::unique_ptr<M>& m) { return dynamic_cast<T*>(m->GetM2Tuv()); }
  KelM2TuvBody* Body() const { return Impl<KelM2TuvBody>(model->body); }
  KelM2TuvEngine* Engine() const { return model->engine->GetImplEngine(); }
};

// Writes the object's record in a factory section of a new stream; the error of a write
// that fails is flushed and the bytes written are given all the same.
inline std::vector<unsigned char> Record(KelGeoFactory* factory, KelM2TuvMigrObject* object, bool* failed = nullptr) {
  KelGevStream stream;
  int section = 0, version = 0;
  stream.OpenFactoryForWrite(factory, section, version);
  KelError* error = GevTkCompatCtx([&] { object->Write(stream); });
  if (failed) *failed = error != nullptr;
  EXPECT_TRUE(error == nullptr || failed);
  if (error) error->Flush();
  stream.CloseFactoryForWrite(section, version);
  return stream.GetBytes();
}

inline std::string StreamErrorKey(const std::function<void()>& work) {
  KelError* error = GevTkCompatCtx(work);
  if (!error) return "";
  auto stream = dynamic_cast<KelGevStreamError*>(error);
  std::string key = stream ? stream->GetMsgId() : "another error";
  error->Flush();
  return key;
}

