#pragma once
#include <memory>
#include <vector>

#include "KelBaseUnknown.h"
#include "KelGevStreamLinks.h"
#include "KelListPtr.h"
#include "KelMathStreamImpl.h"

// The host's geometric stream, in which operators are recorded and replayed. Its fields go
// through its math stream implementation (GetMathStreamImpl). Between the opening and the
// closing of a factory section, lists of links to the factory's objects can be written and
// read: each object goes as its tag, and comes back as the object of that tag.
class KelGevStream {
 public:
  // An empty stream, to write.
  KelGevStream();
  // A recorded stream, to read from its start.
  explicit KelGevStream(std::vector<unsigned char> bytes);
  KelGevStream(const KelGevStream&) = delete;
  KelGevStream& operator=(const KelGevStream&) = delete;

  KelMathStreamImpl* GetMathStreamImpl() const { return _impl.get(); }
  const std::vector<unsigned char>& GetBytes() const { return _impl->GetBytes(); }

  // A section holds one factory; the links are the factory's and are not owned. Opening a
  // section while one is open, or closing none, is a broken invariant.
  void OpenFactoryForWrite(KelGevStreamLinks* links) { Open(links); }
  void CloseFactoryForWrite() { Close(); }
  void OpenFactoryForRead(KelGevStreamLinks* links) { Open(links); }
  void CloseFactoryForRead() { Close(); }

  // Writes the tags of the objects, in order; a null entry goes as tag 0.
  template <class T>
  void WriteListOfLinkedObjects(const char* label, const KelListPtr<T>& objects) {
    KelGevStreamLinks* links = Links(label);
    KelRawCollVal<unsigned int> tags(objects.Size());
    for (int i = 1; i <= objects.Size(); ++i) {
      const KelBaseUnknown* object = objects[i];
      tags.Append(object ? links->GetLinkTag(object) : 0u);
    }
    _impl->WriteTags(label, tags);
  }

  // Appends the objects of the tags read, in order; tag 0 gives a null entry. A tag that the
  // factory does not hold, or whose object is not a T, throws a KelGevStreamError before
  // anything is appended.
  template <class T>
  void ReadListOfLinkedObjects(const char* label, KelListPtr<T>& objects) {
    KelGevStreamLinks* links = Links(label);
    KelRawCollVal<unsigned int> tags;
    _impl->ReadTags(label, tags);
    KelListPtr<T> read(tags.Size());
    for (int i = 1; i <= tags.Size(); ++i) {
      if (!tags[i]) {
        read.Append(nullptr);
        continue;
      }
      T* object = dynamic_cast<T*>(links->FindLinkedObject(tags[i]));
      if (!object) FailLink(label, tags[i]);
      read.Append(object);
    }
    objects.Append(read);
  }

 private:
  void Open(KelGevStreamLinks* links);
  void Close();
  KelGevStreamLinks* Links(const char* label) const;
  [[noreturn]] static void FailLink(const char* label, unsigned int tag);

  std::unique_ptr<KelMathStreamImpl> _impl;
  KelGevStreamLinks* _links = nullptr;  // of the open section; null without one
};
