/*
 * Keeps an ordered list of geometries and notes, with one reference held per stored geometry.
 * Append takes the reference and RemoveAll, which the destructor also calls, gives it back.
 */
#include "KelXlatorSaveTuvCollector.h"

#include "KelGeometry.h"

KelXlatorSaveTuvCollector::KelXlatorSaveTuvCollector(int slots) {
  if (slots > 0) _elements.reserve(static_cast<size_t>(slots));
}

KelXlatorSaveTuvCollector::~KelXlatorSaveTuvCollector() { RemoveAll(); }

int KelXlatorSaveTuvCollector::Append(KelGeometry* geometry, const char* text) {
  if (!geometry && !text) return 0;
  if (geometry) geometry->AddRef();
  // A null text is stored as empty, so GetText answers null only for a position out of range.
  _elements.push_back(Element{geometry, text ? text : ""});
  return GetSize();
}

const KelXlatorSaveTuvCollector::Element* KelXlatorSaveTuvCollector::At(int position) const {
  if (position < 1 || position > GetSize()) return nullptr;
  return &_elements[static_cast<size_t>(position - 1)];
}

KelGeometry* KelXlatorSaveTuvCollector::GetGeometry(int position) const {
  const Element* element = At(position);
  return element ? element->geometry : nullptr;
}

const char* KelXlatorSaveTuvCollector::GetText(int position) const {
  const Element* element = At(position);
  // The pointer lies inside the element: a later Append or RemoveAll can invalidate it.
  return element ? element->text.c_str() : nullptr;
}

void KelXlatorSaveTuvCollector::RemoveAll() {
  for (Element& element : _elements)
    if (element.geometry) element.geometry->Release();
  _elements.clear();
}
