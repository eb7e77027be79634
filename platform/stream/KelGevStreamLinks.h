#pragma once
class KelBaseUnknown;

// What a stream needs of the factory open on it to write links to its objects: a tag for
// each object, and the object of each tag when the stream is read back. The geometric
// factory's side provides it; the stream knows nothing else of the objects.
class KelGevStreamLinks {
 public:
  virtual ~KelGevStreamLinks() = default;
  // The tag of an object of the factory: never 0, which stands for no object. Throws a host
  // error for an object the factory does not hold.
  virtual unsigned int GetLinkTag(const KelBaseUnknown* object) = 0;
  // The object of a tag, or null when the factory holds none.
  virtual KelBaseUnknown* FindLinkedObject(unsigned int tag) = 0;
};
