/*
 * Routes link reading and writing to one factory, either the one given or one made on first need.
 */
#include "KelRecordedFactoryLinks.h"

#include "KelGeoFactory.h"
#include "KelGevStream.h"

KelRecordedFactoryLinks::~KelRecordedFactoryLinks() {
  // Null after Take(), so a factory handed over is not released here.
  if (_made) _made->Release();
}

KelGeoFactory& KelRecordedFactoryLinks::Factory() {
  if (_given) return *_given;
  if (!_made) {
    const double resolution = _stream.GetRecordedResolution();
    // A recorded resolution that is not positive falls back to the factory's default.
    _made = resolution > 0 ? new KelGeoFactory(resolution) : new KelGeoFactory();
  }
  return *_made;
}

KelGeoFactory* KelRecordedFactoryLinks::Take() {
  // Forces the making, so that the caller gets a factory even if no definition was read.
  Factory();
  KelGeoFactory* made = _made;
  _made = nullptr;
  return made;
}

double KelRecordedFactoryLinks::GetLinkResolution() const {
  // Asking never makes a factory: the answer is 0 until one exists.
  return _given ? _given->GetResolution() : _made ? _made->GetResolution() : 0;
}

const KelBaseUnknown* KelRecordedFactoryLinks::GetLinkPrerequisite(const KelBaseUnknown* object) {
  return Factory().GetLinkPrerequisite(object);
}

void KelRecordedFactoryLinks::WriteLinkDefinition(KelGevStream& stream, const KelBaseUnknown* object) {
  Factory().WriteLinkDefinition(stream, object);
}

KelBaseUnknown* KelRecordedFactoryLinks::ReadLinkDefinition(KelGevStream& stream) {
  return Factory().ReadLinkDefinition(stream);
}
