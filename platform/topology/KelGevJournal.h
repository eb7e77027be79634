#pragma once
// The kinds of item a host journal records (KelGevJournalList::Report), each between two
// geometries:
//   Modification  the second is an image of the first: the first was merged into the second,
//                 or split (one item per piece; a piece that keeps the first's identity is
//                 reported as its own image), or replaced by it;
//   Deletion      the first went without image (the second is null);
//   Creation      the second was made from, or put into, the first (an edge from its edge
//                 curve, a face from its surface, a shell put into a volume, ...);
//   Input         the first is an input of an operator (the second is null).
// Only modifications and deletions change what FindLasts answers.
class KelGevJournal {
 public:
  enum Type { Modification = 1, Deletion = 2, Creation = 21, Input = 34 };
};

// Information an operator may attach to a journal item; the journal keeps the pointer only.
class KelGevJournalInfo;
