#pragma once
#include <memory>
#include <vector>

#include "KelUnicodeString.h"

class KelM2TuvDumpLine;

// Draws the tree below a node into the main trace channel: depth-first down to a depth limit,
// one line per leaf. A node's text is printed once, on the line of its first leaf; on later
// lines its column is blank, with the branch mark "|" at its end while it still has children
// to draw, so that the lines together show the tree:
//
//   M2TuvDUMPER : MBO(k1)[2MLU]-MLU(k2)[1MVO]-MVO(k3)...
//   M2TuvDUMPER :              -MLU(k5)[1MVO]-MVO(k6)...
//
// A child that is not drawn (rank 0, or above the limit) is counted in its parent's "[n kind]"
// but is done before any child is drawn, so that no branch mark runs past the parent's last
// drawn child.
// Nothing is drawn at trace level 0.
class KelM2TuvDumper {
 public:
  KelM2TuvDumper(KelM2TuvDumpLine* root, int limit, const char* title);
  void Dump();

 private:
  using Children = std::vector<std::unique_ptr<KelM2TuvDumpLine>>;
  KelM2TuvDumper(const KelM2TuvDumper& other, KelM2TuvDumpLine* node);
  void CollectChildren(KelM2TuvDumpLine* node, Children& children) const;
  void CollectObjectChildren(KelM2TuvDumpLine* node, Children& children) const;
  void CollectHostChildren(KelM2TuvDumpLine* node, Children& children) const;
  void PrintLine(KelM2TuvDumpLine* leaf) const;
  // Ranks 0 and above the limit are not drawn.
  bool IsDrawn(const KelM2TuvDumpLine& node) const;

  KelM2TuvDumpLine* _node;
  int _level;
  int _mode = 2;  // tree drawing
  int _limit;
  const char* _connector = "-";
  const char* _branch = "|";
  char _fill = ' ';
  KelUnicodeString _title;
  bool _descendMTopology = true;
  bool _descendVTopology = true;
};
