#pragma once
#include "KelUnicodeString.h"

class KelGeometry;
class KelM2TuvObject;

// A node of a tree being dumped (KelM2TuvDumper): one migration object or one host object,
// its parent node, and the texts and counts that draw its line. A node lives for one dump
// and is deleted with the child list of its parent.
//
// The node's own text is fixed at construction: the object's identity and what its kind
// adds; the dumper then appends the count and kind of its children. The path text is the
// parent's path, "-" and the own text as made at construction.
class KelM2TuvDumpLine {
 public:
  KelM2TuvDumpLine(KelM2TuvObject* object, KelM2TuvDumpLine* parent);
  KelM2TuvDumpLine(KelGeometry* host, KelM2TuvDumpLine* parent);
  KelM2TuvDumpLine(const KelM2TuvDumpLine&) = delete;
  KelM2TuvDumpLine& operator=(const KelM2TuvDumpLine&) = delete;

  KelM2TuvObject* GetObject() const { return _object; }
  KelGeometry* GetHost() const { return _host; }
  KelM2TuvDumpLine* GetParent() const { return _parent; }
  // The node at the top of the parent chain.
  const KelM2TuvDumpLine* GetRoot() const;

  KelUnicodeString& GetOwnText() { return _ownText; }
  const KelUnicodeString& GetOwnText() const { return _ownText; }
  const KelUnicodeString& GetPathText() const { return _pathText; }
  const KelUnicodeString& GetParentPathText() const { return _parentPathText; }

  int IsPrinted() const { return _printed; }
  void SetPrinted() { _printed = 1; }
  int GetPending() const { return _pending; }
  void AddPending(int n) { _pending += n; }

  // Depth rank: a migration object's type code; for a host object the code of its kind,
  // body 1, lump 2, volume 3, shell 4, face 5, surface 6, loop 7, wire 8, edge 9, curve 10,
  // p-curve 11, vertex 12, anything else 0.
  int GetRank() const;
  static int RankOfHost(const KelGeometry* host);

 private:
  void MakeObjectText();
  void MakeHostText();
  void MakePathText();

  KelM2TuvObject* _object = nullptr;  // not owned
  KelGeometry* _host = nullptr;       // not held
  KelM2TuvDumpLine* _parent = nullptr;
  KelUnicodeString _parentPathText;
  KelUnicodeString _ownText;
  KelUnicodeString _pathText;
  int _printed = 0;
  int _pending = 0;
};
