/*
 * Groups faces into connected sets by walking from face to face across shared edges, and collects
 * the edges met. The walk reads the incident loops recorded on the edges, which the top-down pass
 * resets and refills. Each wave step numbers one layer of faces and hands back the next, until a
 * layer comes out empty. With the matter side on, neighbours are compared as they are met and the
 * second may be turned. Groups whose reference face was turned are turned once more at the end.
 */
#include <set>
#include <unordered_set>

#include "KelM2TuvShell.h"
#include "KelM2TuvShellServices.h"

// The reference face of one connected group: the face whose orientation the group keeps, and
// whether the walk turned it over when it chose it.
struct KelM2TuvShell::KelM2TuvRefFace {
  // Null until a pair test picks a face; the first one picked stays for the rest of the group.
  KelM2TuvObject* face = nullptr;
  bool inverted = false;
};

// The working fields of one walk: the group number of each face reached (0: not yet) and the
// faces whose orientation in their shell is settled. They live with the walk, so that nothing
// of it stays on the faces when it returns.
struct KelM2TuvShell::WalkState {
  KelM2TuvShellServices& services;
  KelM2TuvObjects& edges;
  // Starts at 1 and can only fall to 0. The groups share it, so one open border marks the whole
  // face list open.
  int& closed;
  bool matterSide;
  KelM2TuvRefFace reference;
  std::unordered_map<const KelM2TuvObject*, int> groups;
  std::unordered_set<const KelM2TuvObject*> locked;

  int Group(const KelM2TuvObject* face) const {
    const auto found = groups.find(face);
    return found == groups.end() ? 0 : found->second;
  }
  bool IsLocked(const KelM2TuvObject* face) const { return locked.count(face) != 0; }
};

// Lists each edge once, at its first recorded loop: an edge shared by two faces gets side 1 and is
// appended, then side 2 and is not.
int KelM2TuvShell::MakeEdgeListFromFaceListTopDown(KelM2TuvShellServices& services, const KelM2TuvObjects& faces,
                                                   KelM2TuvObjects& edges) {
  edges.RemoveAll();
  if (!faces.Size()) return 0;
  auto forEachEdge = [&](auto&& visit) {
    for (int f = 1; f <= faces.Size(); ++f) {
      KelM2TuvObjects loops;
      services.GetLoops(faces[f], loops);
      for (int l = 1; l <= loops.Size(); ++l) {
        KelM2TuvObjects loopEdges;
        if (loops[l]) services.GetLoopEdges(loops[l], loopEdges);
        for (int e = 1; e <= loopEdges.Size(); ++e)
          if (loopEdges[e]) visit(loops[l], loopEdges[e]);
      }
    }
  };
  // The reset needs a full pass of its own: done along with the recording, the second visit to a
  // shared edge would wipe its first loop.
  forEachEdge([&](KelM2TuvObject*, KelM2TuvObject* edge) { services.ResetIncidentLoopData(edge); });
  forEachEdge([&](KelM2TuvObject* loop, KelM2TuvObject* edge) {
    const int side = services.GetNbIncidentLoop(edge) + 1;
    services.SetIncidentLoop(edge, side, loop);
    if (side == 1) edges.Append(edge);
  });
  return 0;
}

int KelM2TuvShell::MakeEdgeListFromFaceListByIncidentMFA(KelM2TuvShellServices& services,
                                                         const KelM2TuvObjects& faces, KelM2TuvObjects& edges,
                                                         int& count, int& closed, bool matterSide) {
  count = 0;
  closed = 1;
  edges.RemoveAll();
  if (!faces.Size()) return 0;
  WalkState walk{services, edges, closed, matterSide, {}, {}, {}};
  std::set<int> groupsToTurn;
  for (int f = 1; f <= faces.Size(); ++f) {
    if (walk.Group(faces[f])) continue;
    ++count;
    KelM2TuvObjects wave;
    wave.Append(faces[f]);
    // The reference belongs to one group, while the numbers and locks carry on through the whole
    // walk.
    walk.reference = KelM2TuvRefFace();
    for (;;) {
      AddEdgeListFromIOFaceListByIncidentMFA(walk, wave, count);
      // A face is appended once for each edge that reaches it, so a wave can outgrow the face
      // list. Repeats are removed only then, since the step skips them anyway; a wave still too
      // long ends the group.
      if (wave.Size() > faces.Size()) {
        KelM2TuvObjects unique;
        for (int w = 1; w <= wave.Size(); ++w)
          if (!unique.Locate(wave[w])) unique.Append(wave[w]);
        wave = unique;
      }
      if (!wave.Size() || wave.Size() > faces.Size()) break;
    }
    if (matterSide && walk.reference.inverted) groupsToTurn.insert(count);
  }
  if (!matterSide) return 0;
  // Turning the whole group keeps its faces consistent and gives the reference back its first
  // orientation: if h was turned to match g and chosen, h turns back and g turns instead.
  for (int f = 1; f <= faces.Size(); ++f) {
    if (!groupsToTurn.count(walk.Group(faces[f]))) continue;
    if (KelM2TuvShell* father = services.GetFatherShell(faces[f])) father->InvertFaceOrientation(faces[f]);
  }
  return 0;
}

void KelM2TuvShell::AddEdgeListFromIOFaceListByIncidentMFA(WalkState& walk, KelM2TuvObjects& wave, int group) {
  KelM2TuvShellServices& services = walk.services;
  KelM2TuvObjects next;
  for (int w = 1; w <= wave.Size(); ++w) {
    KelM2TuvObject* g = wave[w];
    if (walk.Group(g)) continue;
    KelM2TuvShell* shell = services.GetFatherShell(g);
    KelM2TuvObjects loops;
    services.GetLoops(g, loops);
    for (int l = 1; l <= loops.Size(); ++l) {
      KelM2TuvObjects loopEdges;
      if (loops[l]) services.GetLoopEdges(loops[l], loopEdges);
      for (int i = 1; i <= loopEdges.Size(); ++i) {
        KelM2TuvObject* e = loopEdges[i];
        const int k = services.GetNbIncidentLoop(e);
        if (k == 1) {
          walk.edges.Append(e);
          // The two sides of a seam used twice by the face close it between them; a pole or
          // an apex closes it on its own.
          if (!services.IsClosedBySeamTwin(e) && !services.IsDegeneratedOnItsSurfaces(e)) walk.closed = 0;
          continue;
        }
        for (int side = 1; side <= k; ++side) {
          KelM2TuvObject* h = services.GetIncidentFace(e, side);
          // A seam's other side is the same face, and a neighbour in another shell does not
          // connect the group.
          if (!h || h == g || services.GetFatherShell(h) != shell) continue;
          if (!walk.Group(h)) {
            next.Append(h);
            walk.edges.Append(e);
          }
          if (walk.matterSide && shell && services.IsStillOK(g) && services.IsStillOK(h))
            MatterSidePairTest(walk, g, h, e, shell);
        }
      }
    }
    walk.groups[g] = group;
  }
  wave.RemoveAll();
  // Neighbours within one wave name each other before both have numbers; those numbered since are
  // dropped here.
  for (int n = 1; n <= next.Size(); ++n)
    if (next[n] && !walk.Group(next[n])) wave.Append(next[n]);
}

void KelM2TuvShell::MatterSidePairTest(WalkState& walk, KelM2TuvObject* g, KelM2TuvObject* h, KelM2TuvObject* e,
                                       KelM2TuvShell* shell) {
  KelM2TuvShellServices& services = walk.services;
  // Read before the test changes the locks, because only a face that was still free on entry can
  // become the reference.
  const bool lockG = walk.IsLocked(g), lockH = walk.IsLocked(h);
  bool inverted = false;
  if (!(lockG && lockH) && services.IsToFilterForMatterSideCheck(e) < 1) {
    const int oG = services.GetMEDOrientation(g, e), oH = services.GetMEDOrientation(h, e);
    const int fG = services.GetFaceOri(g) * shell->GetFaceOrientation(g);
    const int fH = services.GetFaceOri(h) * shell->GetFaceOrientation(h);
    if (oG == 2 || oH == 2 || !fG || !fH) return;
    walk.locked.insert(g);
    // Consistent neighbours run along their edge in opposite senses. With both face factors 1,
    // edge senses 1 and 1 give equal products and h is turned; 1 and -1 agree.
    if (oG * fG == oH * fH) {
      // Same sense along the edge: the faces disagree about the matter side.
      if (walk.IsLocked(h)) return;
      shell->InvertFaceOrientation(h);
      walk.locked.insert(h);
      inverted = true;
    } else if (static_cast<KelM2TuvMigrObject*>(e)->GetId()) {
      walk.locked.insert(h);
    }
  }
  if (walk.reference.face) return;
  if (!services.IsMLoopInverted(g) && !lockG) {
    walk.reference = {g, false};
  } else if (!services.IsMLoopInverted(h) && !lockH && walk.IsLocked(h)) {
    walk.reference = {h, inverted};
  }
}
