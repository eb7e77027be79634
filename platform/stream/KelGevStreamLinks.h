#pragma once
class KelBaseUnknown;
class KelGevStream;

// What a stream needs of the factory open on it to carry the factory's objects in itself:
// a stream must read back in another factory, or in another process, so each object is
// written as its definition the first time it is linked and as a reference afterwards. The
// geometric factory provides it; the stream knows nothing else of the objects.
class KelGevStreamLinks {
 public:
  virtual ~KelGevStreamLinks() = default;
  // The resolution of the factory, written with a section's first definition.
  virtual double GetLinkResolution() const = 0;
  // Checks that the object can be written (it is the factory's and of a kind with a
  // definition), else throws a host error naming the kind; nothing is written then. Answers
  // the objects its definition refers to, which the stream defines before it (none, or one).
  virtual const KelBaseUnknown* GetLinkPrerequisite(const KelBaseUnknown* object) = 0;
  // Writes the definition field by field on the stream's math stream; a prerequisite goes as
  // KelGevStream::WriteLinkReference.
  virtual void WriteLinkDefinition(KelGevStream& stream, const KelBaseUnknown* object) = 0;
  // Rebuilds one definition in the factory and answers it (borrowed from the factory). A
  // definition that the stream does not hold whole, or that the factory refuses, throws.
  virtual KelBaseUnknown* ReadLinkDefinition(KelGevStream& stream) = 0;
};
