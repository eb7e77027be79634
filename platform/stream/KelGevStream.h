#pragma once
#include <memory>
#include <unordered_map>
#include <vector>

#include "KelBaseUnknown.h"
#include "KelGevStreamLinks.h"
#include "KelListPtr.h"
#include "KelMathStreamImpl.h"

// The host's geometric stream, in which operators are recorded and replayed. Its fields go
// through its math stream implementation (GetMathStreamImpl).
//
// Between the opening and the closing of a factory section, the factory's objects can be
// linked (lists of linked objects, geometry blocks). The stream carries them in itself: the
// first time an object is linked in the section its definition is written, and the objects
// it stands on before it (a p-curve's surface); afterwards it goes as the number of its
// definition. Reading rebuilds each definition once, in the factory the section is open on,
// and gives that object to every later reference. The section's first definition carries
// the writing factory's resolution.
class KelGevStream {
 public:
  // An empty stream, to write.
  KelGevStream();
  // A recorded stream, to read from its start.
  explicit KelGevStream(std::vector<unsigned char> bytes);
  KelGevStream(const KelGevStream&) = delete;
  KelGevStream& operator=(const KelGevStream&) = delete;
  ~KelGevStream();

  KelMathStreamImpl* GetMathStreamImpl() const { return _impl.get(); }
  const std::vector<unsigned char>& GetBytes() const { return _impl->GetBytes(); }

  // A section holds one factory, which is not owned. The opening answers the section's
  // number in the stream and the version of its definitions, which the closing takes back.
  // The last argument is the host's flag that the section holds its own definitions: every
  // section of this stream does, and asking otherwise, opening a section while one is open,
  // or closing another than the open one are broken invariants. Reading a section opening
  // of another version is a stream error.
  void OpenFactoryForWrite(KelGevStreamLinks* factory, int& section, int& version, unsigned char ownDefinitions = 1);
  void CloseFactoryForWrite(int section, int version, unsigned char ownDefinitions = 1);
  void OpenFactoryForRead(KelGevStreamLinks* factory, int& section, int& version, unsigned char ownDefinitions = 1);
  void CloseFactoryForRead(int section, int version, unsigned char ownDefinitions = 1);
  // The resolution that the open section's first definition carried; 0 before it.
  double GetRecordedResolution() const;

  // Writes the objects in order, a null entry as none. An object that the factory cannot
  // write throws before anything is written.
  template <class T>
  void WriteListOfLinkedObjects(const char* label, const KelListPtr<T>& objects) {
    WriteLinks(label, Collect(objects), false);
  }
  // Appends the objects read, in order. A reference to an object never defined, or to one
  // that is not a T, throws a KelGevStreamError before anything is appended.
  template <class T>
  void ReadListOfLinkedObjects(const char* label, KelListPtr<T>& objects) {
    Append(label, ReadLinks(label, false), objects);
  }
  // A block of geometries: the same as a list of linked objects, without null entries.
  template <class T>
  void WriteGeometryTuv(const char* label, const KelListPtr<T>& objects) {
    WriteLinks(label, Collect(objects), true);
  }
  template <class T>
  void ReadGeometryTuv(const char* label, KelListPtr<T>& objects) {
    Append(label, ReadLinks(label, true), objects);
  }

  // For the factory's definitions: a reference to an object defined before in the section.
  void WriteLinkReference(const char* label, const KelBaseUnknown* object);
  KelBaseUnknown* ReadLinkReference(const char* label);

  // Where a writer stands, and the way back to it: what was written since, definitions
  // included, is taken back.
  struct WriteMark {
    std::size_t bytes = 0;
    std::size_t definitions = 0;
  };
  WriteMark GetWriteMark() const;
  void RollBack(const WriteMark& mark);

 private:
  struct Section {
    KelGevStreamLinks* links = nullptr;
    int number = 0;
    bool writing = false;
    double resolution = 0;
    std::vector<const KelBaseUnknown*> written;                  // by definition number - 1
    std::unordered_map<const KelBaseUnknown*, int> numbers;      // of the written ones
    std::vector<KelBaseUnknown*> rebuilt;                        // borrowed from the factory
  };

  template <class T>
  static std::vector<const KelBaseUnknown*> Collect(const KelListPtr<T>& objects) {
    std::vector<const KelBaseUnknown*> collected;
    collected.reserve(static_cast<std::size_t>(objects.Size()));
    for (int i = 1; i <= objects.Size(); ++i) collected.push_back(objects[i]);
    return collected;
  }
  template <class T>
  static void Append(const char* label, const std::vector<KelBaseUnknown*>& read, KelListPtr<T>& objects) {
    KelListPtr<T> typed(static_cast<int>(read.size()));
    for (KelBaseUnknown* object : read) {
      T* cast = object ? dynamic_cast<T*>(object) : nullptr;
      if (object && !cast) FailKind(label);
      typed.Append(cast);
    }
    objects.Append(typed);
  }

  void Open(KelGevStreamLinks* links, bool writing, int& section, int& version, unsigned char ownDefinitions);
  void Close(bool writing, int section, int version, unsigned char ownDefinitions);
  Section& Current(const char* label, bool writing);
  void WriteLinks(const char* label, const std::vector<const KelBaseUnknown*>& objects, bool block);
  std::vector<KelBaseUnknown*> ReadLinks(const char* label, bool block);
  [[noreturn]] static void FailKind(const char* label);

  std::unique_ptr<KelMathStreamImpl> _impl;
  std::unique_ptr<Section> _section;  // the open one; null without one
  int _sections = 0;                  // opened so far
};
