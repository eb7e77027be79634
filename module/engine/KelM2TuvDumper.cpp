/*
 * Walks a tree of migration and host objects depth-first and writes one trace line per leaf. Dump
 * collects a node's children, appends their count and kind to its text, and calls itself on a copy
 * of the dumper for every drawn child. At a leaf, PrintLine climbs back to the root and assembles
 * the line from right to left. The calls work together through the nodes: the printed flag tells
 * whether a text was already shown, and the pending count tells whether a branch is still open.
 */
#include "KelM2TuvDumper.h"

#include <string>

#include "KelBody.h"
#include "KelCell.h"
#include "KelCurve.h"
#include "KelDomain.h"
#include "KelM2TuvBody.h"
#include "KelM2TuvCurve.h"
#include "KelM2TuvDumpLine.h"
#include "KelM2TuvEdge.h"
#include "KelM2TuvFace.h"
#include "KelM2TuvLoop.h"
#include "KelM2TuvLump.h"
#include "KelM2TuvObject.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvShell.h"
#include "KelFace.h"
#include "KelM2TuvThrowError.h"
#include "KelM2TuvVContour.h"
#include "KelM2TuvVFace.h"
#include "KelM2TuvTraceLevel.h"
#include "KelM2TuvVolume.h"
#include "KelM2TuvWire.h"
#include "KelXlatorTextBuilders.h"

namespace {

// Null entries are skipped here, so the count in the parent's "[n kind]" covers real children. The
// new nodes belong to the vector and point back to the parent without owning it.
void AppendObjects(const KelM2TuvObjects* objects, KelM2TuvDumpLine* parent,
                   std::vector<std::unique_ptr<KelM2TuvDumpLine>>& children) {
  if (!objects) return;
  for (int i = 1; i <= objects->Size(); ++i)
    if ((*objects)[i]) children.push_back(std::make_unique<KelM2TuvDumpLine>((*objects)[i], parent));
}

void AppendHost(KelGeometry* host, KelM2TuvDumpLine* parent, std::vector<std::unique_ptr<KelM2TuvDumpLine>>& children) {
  if (host) children.push_back(std::make_unique<KelM2TuvDumpLine>(host, parent));
}

}  // namespace

// The trace level is taken once here and copied to the dumpers of the children, so a level changed
// during a dump does not cut the tree short.
KelM2TuvDumper::KelM2TuvDumper(KelM2TuvDumpLine* root, int limit, const char* title)
    : _node(root), _level(GetTraceLevel()), _limit(limit), _title(title) {}

KelM2TuvDumper::KelM2TuvDumper(const KelM2TuvDumper& other, KelM2TuvDumpLine* node) : KelM2TuvDumper(other) {
  _node = node;
}

bool KelM2TuvDumper::IsDrawn(const KelM2TuvDumpLine& node) const {
  const int rank = node.GetRank();
  return rank != 0 && rank <= _limit;
}

void KelM2TuvDumper::Dump() {
  if (_level == 0 || !_node || !IsDrawn(*_node)) return;
  // At the depth limit the children are not even collected, so such a node shows no "[n kind]".
  if (_node->GetRank() == _limit) {
    PrintLine(_node);
    return;
  }
  Children children;
  CollectChildren(_node, children);
  if (children.empty()) {
    PrintLine(_node);
    return;
  }
  // Counted before the undrawn children are taken off: with three children of which one is not
  // drawn, the text says 3 while the pending count falls to 2.
  _node->AddPending(static_cast<int>(children.size()));
  KelUnicodeString& text = _node->GetOwnText();
  text.AppendPrintf("[%d", _node->GetPending());
  // The kind is that of the first child alone, so a body with two lumps and a wire shows "[3MLU]".
  const KelM2TuvDumpLine& first = *children.front();
  if (first.GetObject())
    first.GetObject()->TraceName(text);
  else
    AddStrTyp(first.GetHost(), text);
  text.Append("]");
  // A child that is not drawn is done at once, so that the branch mark of this node ends
  // with its last drawn child.
  for (auto& child : children)
    if (!IsDrawn(*child)) {
      child->SetPrinted();
      _node->AddPending(-1);
    }
  // The children stay alive in this call's vector while their subtrees are drawn, which keeps the
  // parent pointers below them valid.
  for (auto& child : children)
    if (IsDrawn(*child)) KelM2TuvDumper(*this, child.get()).Dump();
  // When no child was drawn the node itself still shows.
  if (!_node->IsPrinted()) PrintLine(_node);
}

void KelM2TuvDumper::CollectChildren(KelM2TuvDumpLine* node, Children& children) const {
  if (node->GetObject())
    CollectObjectChildren(node, children);
  else
    CollectHostChildren(node, children);
}

void KelM2TuvDumper::CollectObjectChildren(KelM2TuvDumpLine* node, Children& children) const {
  KelM2TuvObject* object = node->GetObject();
  // The type code picks the case and the cast confirms it; if they disagree, the node simply
  // becomes a leaf. The order of the calls in a case is the order of the lines drawn.
  switch (object->GetM2TuvObjectTp()) {
    case KelM2TuvTypeMBO:
      if (auto* body = dynamic_cast<KelM2TuvBody*>(object)) {
        AppendObjects(body->GetLumps(), node, children);
        AppendObjects(body->GetShells(), node, children);
        AppendObjects(body->GetWires(), node, children);
      }
      break;
    case KelM2TuvTypeMLU:
      if (auto* lump = dynamic_cast<KelM2TuvLump*>(object)) AppendObjects(lump->GetVolumes(), node, children);
      break;
    case KelM2TuvTypeMVO:
      if (auto* volume = dynamic_cast<KelM2TuvVolume*>(object)) AppendObjects(volume->GetShells(), node, children);
      break;
    case KelM2TuvTypeMSH:
      if (auto* shell = dynamic_cast<KelM2TuvShell*>(object)) AppendObjects(shell->GetFaces(), node, children);
      break;
    case KelM2TuvTypeMFA:
      if (auto* face = dynamic_cast<KelM2TuvFace*>(object)) {
        AppendObjects(face->GetLoops(), node, children);
        // The grid counts from 0, unlike the object lists, and both a row and a single entry may
        // be null. A 2 by 3 grid with one empty entry gives five children.
        int nu = 0, nv = 0;
        KelM2TuvVFace*** grid = face->GetTVFaces(nu, nv);
        for (int i = 0; grid && i < nu; ++i)
          for (int j = 0; grid[i] && j < nv; ++j)
            if (grid[i][j]) children.push_back(std::make_unique<KelM2TuvDumpLine>(grid[i][j], node));
      }
      break;
    case KelM2TuvTypeMLO:
      if (auto* loop = dynamic_cast<KelM2TuvLoop*>(object)) AppendObjects(loop->GetEdges(), node, children);
      break;
    case KelM2TuvTypeWIR:
      if (auto* wire = dynamic_cast<KelM2TuvWire*>(object)) AppendObjects(wire->GetCurves(), node, children);
      break;
    case KelM2TuvTypeMED:
      if (auto* edge = dynamic_cast<KelM2TuvEdge*>(object)) {
        AppendObjects(edge->GetPCurves(), node, children);
        AppendObjects(edge->GetVEdges(), node, children);
        // Split children are asked for just when the edge has a split history.
        if (edge->HasSplitHistory()) AppendObjects(edge->GetChildrenSplit(), node, children);
      }
      break;
    case KelM2TuvTypeMCV:
      if (auto* curve = dynamic_cast<KelM2TuvCurve*>(object)) {
        // From here the tree passes from migration objects to host objects: the curves become host
        // nodes, whose own children come from CollectHostChildren.
        int count = 0;
        curve->GetNbCurves(count);
        for (int i = 1; i <= count; ++i) AppendHost(curve->GetKelCurve(i), node, children);
      }
      break;
    case KelM2TuvTypeVFA:
      if (auto* vface = dynamic_cast<KelM2TuvVFace*>(object)) AppendObjects(vface->GetContours(), node, children);
      break;
    case KelM2TuvTypeVCO:
      if (auto* contour = dynamic_cast<KelM2TuvVContour*>(object)) {
        AppendObjects(contour->GetVEdges(), node, children);
        // The host face hangs below its contour as a host node, next to the virtual edges.
        if (contour->GetKelFace()) AppendHost(contour->GetKelFace(), node, children);
      }
      break;
    default:
      break;
  }
}

// Host topology alternates between cells and domains: a body gives its domains, a domain its
// cells, a cell its own domains, until a cell has none. Other host objects, such as curves, are
// leaves.
void KelM2TuvDumper::CollectHostChildren(KelM2TuvDumpLine* node, Children& children) const {
  KelGeometry* host = node->GetHost();
  if (auto* body = dynamic_cast<KelBody*>(host)) {
    for (int i = 1; i <= body->GetNbDomains(); ++i) AppendHost(body->GetDomain(i), node, children);
  } else if (auto* domain = dynamic_cast<KelDomain*>(host)) {
    for (int i = 1; i <= domain->GetNbCells(); ++i) AppendHost(domain->GetCell(i), node, children);
  } else if (auto* cell = dynamic_cast<KelCell*>(host)) {
    for (int i = 1; i <= cell->GetNbDomains(); ++i) AppendHost(cell->GetDomain(i), node, children);
  }
}

void KelM2TuvDumper::PrintLine(KelM2TuvDumpLine* leaf) const {
  std::string line;
  const int connector = static_cast<int>(std::string(_connector).size());
  const int branch = static_cast<int>(std::string(_branch).size());
  // Text is inserted at the front because the climb starts at the leaf and ends at the root.
  for (KelM2TuvDumpLine* node = leaf; node; node = node->GetParent()) {
    KelM2TuvDumpLine* parent = node->GetParent();
    if (!node->IsPrinted()) {
      // Done before the loop reaches the parent, so the parent's column already reflects this
      // child as drawn and shows no branch mark on the line of its last child.
      if (parent) parent->AddPending(-1);
      node->SetPrinted();
      line.insert(0, node->GetOwnText().ConvertToChar());
      if (parent) line.insert(0, _connector);
      continue;
    }
    // An already printed node becomes a blank column as wide as its text and connector. A
    // 12-character text below a parent takes 13 columns: 13 blanks, or 12 blanks and "|" while
    // children are pending. This works because Dump completes the text before drawing any child.
    int n = node->GetOwnText().GetLengthInChar();
    if (node->GetPending() != 0) {
      line.insert(0, _branch);
      n -= branch;
    }
    if (parent) n += connector;
    // The width can reach -1, for an empty root text with children pending; converted to size_t
    // that would be a huge count.
    if (n > 0) line.insert(0, static_cast<size_t>(n), _fill);
  }
  line += "\n";
  KelUnicodeString text(_title);
  const KelM2TuvObject* root = leaf->GetRoot()->GetObject();
  // The level prefix needs a migration object at the root, so a pure host tree is printed without
  // it.
  if (root && root->CurrentLevel() != KelM2TuvObject::NoLevel) AddStrLevel(root->CurrentLevel(), text, nullptr, " : ");
  text.Append("M2TuvDUMPER : ");
  text.Append(line.c_str());
  KelM2TuvObject::OutStr(text);
}
