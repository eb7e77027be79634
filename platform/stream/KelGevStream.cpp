#include "KelGevStream.h"

#include <string>
#include <utility>

#include "KelGevStreamError.h"
#include "KelNullTrap.h"

KelGevStream::KelGevStream() : _impl(std::make_unique<KelMathStreamImpl>()) {}

KelGevStream::KelGevStream(std::vector<unsigned char> bytes)
    : _impl(std::make_unique<KelMathStreamImpl>(std::move(bytes))) {}

void KelGevStream::Open(KelGevStreamLinks* links) {
  if (_links) KelFatalErrorSimple("KelGevStream: a factory section is already open", __FILE__, __LINE__);
  KEL_NULLTRAP(links);
  _links = links;
}

void KelGevStream::Close() {
  if (!_links) KelFatalErrorSimple("KelGevStream: no factory section is open", __FILE__, __LINE__);
  _links = nullptr;
}

KelGevStreamLinks* KelGevStream::Links(const char* label) const {
  if (!_links)
    KEL_THROW(new KelGevStreamError(KelGevStreamError::NoFactory,
                                    std::string("no factory is open for the links \"") + (label ? label : "") + "\""));
  return _links;
}

void KelGevStream::FailLink(const char* label, unsigned int tag) {
  KEL_THROW(new KelGevStreamError(KelGevStreamError::BadValue, "tag " + std::to_string(tag) +
                                                                   " names no object of the expected kind reading \"" +
                                                                   (label ? label : "") + "\""));
}
