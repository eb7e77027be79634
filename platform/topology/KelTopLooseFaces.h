#pragma once
#include <memory>
#include <vector>

class KelPCurve;
class KelSurface;

// Faces given straight to Open CASCADE, each with edges of its own (nothing shared, nothing
// sewn), in one shell: the yardstick against which the transfer's cost is measured, either
// sewn first and then healed (what a translator built on the kernel alone does with faces
// given one by one) or healed loose. A face is its surface and its loops, each loop a
// closed chain of p-curves run in their own sense, the outer loop first. Nothing of it enters
// our topology.
class KelTopLooseFaces {
 public:
  explicit KelTopLooseFaces(double precision);
  ~KelTopLooseFaces();
  KelTopLooseFaces(const KelTopLooseFaces&) = delete;
  KelTopLooseFaces& operator=(const KelTopLooseFaces&) = delete;

  void AddFace(const KelSurface* surface, const std::vector<std::vector<const KelPCurve*>>& loops);
  // Makes the kernel's faces and their shell; answers the number of faces made.
  int Build();
  // Heals the shell with the kernel's shape healing (the precision given, at most 100 times
  // it as tolerance) and answers whether the kernel's checker then accepts it. A kernel
  // failure answers false.
  bool HealAndCheck();
  // Sews the faces with the kernel's sewing (the precision given as its tolerance), heals the
  // sewn shape (as HealAndCheck does) and answers whether the kernel's checker accepts it
  // with every face made in it. A kernel failure answers false.
  bool SewHealAndCheck();

 private:
  struct Rep;
  std::unique_ptr<Rep> _rep;
};
