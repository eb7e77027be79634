#pragma once
#include <vector>

class KelGeometry;

// The host's debug display of geometry. This host has no screen: the display records, in
// order, what was coloured, shown and hidden, so that a reader (a test, a dump) can see what
// an operator asked to display. The recording lasts until it is cleared.
class KelGevDebug {
 public:
  enum Action { ShowAction, NoShowAction, ColorAction };
  struct Entry {
    Action action;
    const KelGeometry* object;  // identity only: never read through, it may be gone
    unsigned int tag;           // the object's persistent tag when it was displayed
    int red, green, blue;       // components 0 to 15, for a colouring
  };

  static void Show(const KelGeometry* object);
  static void NoShow(const KelGeometry* object);
  static void PutColor(const KelGeometry* object, int red, int green, int blue);

  static const std::vector<Entry>& GetRecorded();
  static void ClearRecorded();
};
