#pragma once
#include <string>
#include <vector>

class KelGeometry;

// The host geometry chosen for one debug save, in the order it was given. Each element is a
// geometry, on which the collector holds a reference until it is emptied or deleted, or an
// empty element that carries only a text (a note in the saved model).
class KelXlatorSaveTuvCollector {
 public:
  // slots: the room reserved at first; the collector grows beyond it.
  explicit KelXlatorSaveTuvCollector(int slots);
  ~KelXlatorSaveTuvCollector();
  KelXlatorSaveTuvCollector(const KelXlatorSaveTuvCollector&) = delete;
  KelXlatorSaveTuvCollector& operator=(const KelXlatorSaveTuvCollector&) = delete;

  // Answers the new size; nothing is added (answer 0) when both are null.
  int Append(KelGeometry* geometry, const char* text = nullptr);
  int GetSize() const { return static_cast<int>(_elements.size()); }
  // 1-based; null out of range, and null geometry for a text element.
  KelGeometry* GetGeometry(int position) const;
  const char* GetText(int position) const;
  void RemoveAll();

 private:
  struct Element {
    KelGeometry* geometry;  // one reference held
    std::string text;
  };
  const Element* At(int position) const;

  std::vector<Element> _elements;
};
