/*
 * Writes and reads lists of links to geometry, defining an object once in a factory section and
 * referring to it by number afterwards. A section must be open before links go through, and must
 * be closed in the direction it was opened. WriteLinks numbers objects as it defines them and
 * ReadLinks rebuilds them in the same order, which keeps the numbers in step. The factory given at
 * opening supplies the definitions, which can name earlier objects through the link references. A
 * write mark lets a failed list be undone.
 */
#include "KelGevStream.h"

#include <cmath>
#include <string>
#include <unordered_set>
#include <utility>

#include "KelGevStreamError.h"
#include "KelNullTrap.h"

namespace {
// The version of the definitions a section holds, written at its opening.
constexpr int DefinitionsVersion = 1;
// A definition stands on at most a surface, which stands on nothing; a longer chain is a
// factory that answers in circles.
constexpr int MaxPrerequisiteChain = 4;

std::string Quoted(const char* label) { return std::string("\"") + (label ? label : "") + "\""; }

[[noreturn]] void FailValue(const std::string& what, const char* label) {
  KEL_THROW(new KelGevStreamError(KelGevStreamError::BadValue, what + " reading " + Quoted(label)));
}
}  // namespace

KelGevStream::KelGevStream() : _impl(std::make_unique<KelMathStreamImpl>()) {}

KelGevStream::KelGevStream(std::vector<unsigned char> bytes)
    : _impl(std::make_unique<KelMathStreamImpl>(std::move(bytes))) {}

KelGevStream::~KelGevStream() = default;

void KelGevStream::OpenFactoryForWrite(KelGevStreamLinks* factory, int& section, int& version,
                                       unsigned char ownDefinitions) {
  Open(factory, true, section, version, ownDefinitions);
}

void KelGevStream::CloseFactoryForWrite(int section, int version, unsigned char ownDefinitions) {
  Close(true, section, version, ownDefinitions);
}

void KelGevStream::OpenFactoryForRead(KelGevStreamLinks* factory, int& section, int& version,
                                      unsigned char ownDefinitions) {
  Open(factory, false, section, version, ownDefinitions);
}

void KelGevStream::CloseFactoryForRead(int section, int version, unsigned char ownDefinitions) {
  Close(false, section, version, ownDefinitions);
}

void KelGevStream::Open(KelGevStreamLinks* links, bool writing, int& section, int& version,
                        unsigned char ownDefinitions) {
  if (_section) KelFatalErrorSimple("KelGevStream: a factory section is already open", __FILE__, __LINE__);
  if (!ownDefinitions) KelFatalErrorSimple("KelGevStream: a section always holds its own definitions", __FILE__, __LINE__);
  KEL_NULLTRAP(links);
  if (writing) {
    _impl->WriteLong("Factory section", DefinitionsVersion);
  } else {
    int recorded = 0;
    _impl->ReadLong("Factory section", recorded);
    if (recorded != DefinitionsVersion)
      FailValue("a factory section of version " + std::to_string(recorded), "Factory section");
  }
  // Set only after the header has passed, so a refused version leaves no section open.
  _section = std::make_unique<Section>();
  _section->links = links;
  _section->writing = writing;
  // Close compares this number, so a closing meant for an earlier section of the stream is caught.
  _section->number = ++_sections;
  section = _section->number;
  version = DefinitionsVersion;
}

void KelGevStream::Close(bool writing, int section, int version, unsigned char ownDefinitions) {
  if (!_section) KelFatalErrorSimple("KelGevStream: no factory section is open", __FILE__, __LINE__);
  if (_section->writing != writing || _section->number != section || version != DefinitionsVersion || !ownDefinitions)
    KelFatalErrorSimple("KelGevStream: the closing does not match the open section", __FILE__, __LINE__);
  _section.reset();
}

double KelGevStream::GetRecordedResolution() const { return _section ? _section->resolution : 0; }

// Gives the open section to the link methods. Having none is a stream error the caller can catch,
// while using one in the wrong direction is a fatal error.
KelGevStream::Section& KelGevStream::Current(const char* label, bool writing) {
  if (!_section)
    KEL_THROW(new KelGevStreamError(KelGevStreamError::NoFactory, "no factory is open for the links " + Quoted(label)));
  if (_section->writing != writing)
    KelFatalErrorSimple("KelGevStream: the open section goes the other way", __FILE__, __LINE__);
  return *_section;
}

void KelGevStream::FailKind(const char* label) {
  FailValue("a linked object of another kind than expected", label);
}

void KelGevStream::WriteLinks(const char* label, const std::vector<const KelBaseUnknown*>& objects, bool block) {
  Section& section = Current(label, true);
  // Every object to define is known, and known to be writable, before the first byte: a
  // list that cannot be written leaves nothing behind.
  std::vector<const KelBaseUnknown*> pending;
  // Objects already queued by this call, which have no number yet; without it a repeated object
  // would be defined twice.
  std::unordered_set<const KelBaseUnknown*> seen;
  for (const KelBaseUnknown* object : objects) {
    if (!object) {
      if (block) KEL_THROW(new KelGevStreamError(KelGevStreamError::BadValue, "a null geometry in the block " + Quoted(label)));
      continue;
    }
    std::vector<const KelBaseUnknown*> chain;
    // Walks from the object to what it stands on, stopping at anything already numbered or queued,
    // since its own prerequisites came before it.
    for (const KelBaseUnknown* p = object; p && !section.numbers.count(p) && !seen.count(p);
         p = section.links->GetLinkPrerequisite(p)) {
      // Tested before the append, so a chain of four passes and a fifth link is fatal.
      if (static_cast<int>(chain.size()) == MaxPrerequisiteChain)
        KelFatalErrorSimple("KelGevStream: the definitions stand on one another in circles", __FILE__, __LINE__);
      chain.push_back(p);
    }
    // Reversed so that prerequisites come first: a new p-curve on a new surface queues the
    // surface, then the p-curve, giving them numbers 1 and 2 in an empty section.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
      seen.insert(*it);
      pending.push_back(*it);
    }
  }
  const WriteMark mark = GetWriteMark();
  try {
    _impl->WriteLong("Number of definitions", static_cast<int>(pending.size()));
    // Written once, ahead of the section's first definition; ReadLinks expects it at the same
    // place.
    if (!pending.empty() && section.written.empty()) {
      section.resolution = section.links->GetLinkResolution();
      _impl->WriteDouble("Factory resolution", section.resolution);
    }
    for (const KelBaseUnknown* object : pending) {
      section.links->WriteLinkDefinition(*this, object);
      section.written.push_back(object);
      // Numbered after its definition is written, so numbers start at 1 and 0 stays free for null.
      // A definition can refer to earlier objects but not to itself.
      section.numbers[object] = static_cast<int>(section.written.size());
    }
    KelRawCollVal<unsigned int> tags(static_cast<int>(objects.size()));
    // With A as the first object defined, the list A, null, A gives the tags 1, 0, 1.
    for (const KelBaseUnknown* object : objects)
      tags.Append(object ? static_cast<unsigned int>(section.numbers.at(object)) : 0u);
    _impl->WriteTags(label, tags);
  } catch (...) {
    // Takes back the bytes and the numbers together; a number left behind would make later lists
    // refer to a definition that is gone.
    RollBack(mark);
    throw;
  }
}

std::vector<KelBaseUnknown*> KelGevStream::ReadLinks(const char* label, bool block) {
  Section& section = Current(label, false);
  int count = 0;
  _impl->ReadLong("Number of definitions", count);
  _impl->CheckCount("Number of definitions", count, 2);
  if (count > 0 && section.rebuilt.empty() && section.resolution == 0) {
    double resolution = 0;
    _impl->ReadDouble("Factory resolution", resolution);
    // The negated comparison also refuses NaN, which would pass a plain test for values of zero or
    // less.
    if (!(resolution > 0) || !std::isfinite(resolution)) FailValue("a resolution that is not a positive value", "Factory resolution");
    section.resolution = resolution;
  }
  for (int i = 0; i < count; ++i) {
    KelBaseUnknown* object = section.links->ReadLinkDefinition(*this);
    KEL_NULLTRAP(object);
    // Appended before the next definition is read, so that one can already refer to this object.
    section.rebuilt.push_back(object);
  }
  KelRawCollVal<unsigned int> tags;
  _impl->ReadTags(label, tags);
  std::vector<KelBaseUnknown*> read;
  read.reserve(static_cast<std::size_t>(tags.Size()));
  for (int i = 1; i <= tags.Size(); ++i) {
    const unsigned int tag = tags[i];
    if (tag == 0 && !block) {
      read.push_back(nullptr);
      continue;
    }
    // Tags count from 1: with three objects rebuilt, tag 3 reads index 2 and tag 4 is refused. A
    // zero gets here only for a block, which allows no nulls.
    if (tag == 0 || tag > section.rebuilt.size())
      FailValue("a reference " + std::to_string(tag) + " to geometry never defined", label);
    read.push_back(section.rebuilt[tag - 1]);
  }
  return read;
}

void KelGevStream::WriteLinkReference(const char* label, const KelBaseUnknown* object) {
  Section& section = Current(label, true);
  auto found = section.numbers.find(object);
  // The object must have been numbered earlier in this section; the prerequisite order in
  // WriteLinks provides for that.
  if (found == section.numbers.end())
    KelFatalErrorSimple("KelGevStream: a definition refers to an object not defined before it", __FILE__, __LINE__);
  _impl->WriteLong(label, found->second);
}

KelBaseUnknown* KelGevStream::ReadLinkReference(const char* label) {
  Section& section = Current(label, false);
  int number = 0;
  _impl->ReadLong(label, number);
  // Zero is refused too, since a reference inside a definition has no null form, unlike a tag in a
  // list.
  if (number < 1 || static_cast<std::size_t>(number) > section.rebuilt.size())
    FailValue("a reference " + std::to_string(number) + " to geometry never defined", label);
  return section.rebuilt[static_cast<std::size_t>(number) - 1];
}

KelGevStream::WriteMark KelGevStream::GetWriteMark() const {
  WriteMark mark;
  mark.bytes = _impl->GetSize();
  // Without an open writing section there are no definitions to count, and the mark covers bytes
  // alone.
  mark.definitions = _section && _section->writing ? _section->written.size() : 0;
  return mark;
}

void KelGevStream::RollBack(const WriteMark& mark) {
  _impl->Truncate(mark.bytes);
  if (!_section || !_section->writing) return;
  // Drops the newest definitions first until the marked count is left. Their numbers go as well,
  // so a later list defines those objects again.
  while (_section->written.size() > mark.definitions) {
    _section->numbers.erase(_section->written.back());
    _section->written.pop_back();
  }
  // With no definition left, the resolution counts as unrecorded again, and the next definition
  // written brings it back.
  if (_section->written.empty()) _section->resolution = 0;
}
