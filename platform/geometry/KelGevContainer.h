#pragma once

class KelExtGevReplay;
class KelGeoFactory;

// What the host attaches to a geometric factory, by kind. Kind 7 is the replay: the factory
// that a replay rebuilds from a record leads to that replay's object, so that the operators
// made on it find the replay they run in.
class KelGevContainer {
 public:
  enum { ReplayKind = 7 };

  // The container of that kind attached to the factory, or null.
  static KelGevContainer* GetContainer(const KelGeoFactory* factory, int kind);
  // Attaches the replay to the factory (kind 7), in place of any replay attached before.
  static void AttachReplay(const KelGeoFactory* factory, KelExtGevReplay* replay);
  // Detaches the replay from every factory it is attached to; the replay's end calls it.
  static void DetachReplay(const KelExtGevReplay* replay);

  KelExtGevReplay* GetReplay() const { return _replay; }

 private:
  explicit KelGevContainer(KelExtGevReplay* replay) : _replay(replay) {}
  KelExtGevReplay* _replay;  // not owned
};
