#pragma once
// A planar shell built as a translator builds it, whose faces are taken level by level through
// the module as the shell's level loop takes them: every face at level 0, then every face at
// level 1, and so on. Header-only.
#include <string>
#include <vector>

#include "GevTkCompatCtx.h"
#include "KelError.h"
#include "KelGeoFactory.h"
#include "KelM2TuvEdge.h"
#include "KelM2TuvFace.h"
#include "KelM2TuvLoop.h"
#include "KelM2TuvShell.h"
#include "KelPlanarShellModel.h"

// The factory outlives the model, whose M objects took their geometry from it.
struct KelM2TuvThinShellFactory {
  KelGeoFactory* factory = new KelGeoFactory(1.0e-3);
  KelM2TuvThinShellFactory() = default;
  ~KelM2TuvThinShellFactory() { factory->Release(); }
  KelM2TuvThinShellFactory(const KelM2TuvThinShellFactory&) = delete;
  KelM2TuvThinShellFactory& operator=(const KelM2TuvThinShellFactory&) = delete;
};

struct KelM2TuvThinShellBench : KelM2TuvThinShellFactory {
  KelPlanarShellModel model{factory};

  KelM2TuvFace* Face(int f) const { return dynamic_cast<KelM2TuvFace*>(model.faces[f]->GetM2Tuv()); }
  KelM2TuvLoop* Loop(int f, int l = 0) const { return dynamic_cast<KelM2TuvLoop*>(model.loops[f][l]->GetM2Tuv()); }
  KelM2TuvEdge* Edge(int e) const { return dynamic_cast<KelM2TuvEdge*>(model.edges[e]->GetM2Tuv()); }
  KelM2TuvShell* Shell() const { return dynamic_cast<KelM2TuvShell*>(model.shell->GetM2Tuv()); }
  int NbFaces() const { return static_cast<int>(model.faces.size()); }

  // The message key of the error the work threw ("" when nothing was thrown).
  static std::string ThrownKey(KelError* error) {
    if (!error) return "";
    std::string key = error->GetMsgId() ? error->GetMsgId() : "";
    error->Flush();
    return key;
  }
  // One level of one face; the key of the error it threw.
  std::string RunLevel(int f, int level) {
    return ThrownKey(GevTkCompatCtx([&] { Face(f)->Make(level, nullptr, Shell()); }));
  }
  // Levels first to last of the faces asked (all when empty), level by level; a face whose
  // level threw takes no further level. As the shell does, the p-curves are linked to their
  // surfaces after the patch level and the edges' geometry corrected after level 2. Answers
  // the key each face threw ("" none).
  std::vector<std::string> RunLevels(int first, int last, const std::vector<int>& only = {}) {
    std::vector<int> faces = only;
    if (faces.empty())
      for (int f = 0; f < NbFaces(); ++f) faces.push_back(f);
    std::vector<std::string> keys(faces.size());
    for (int level = first; level <= last; ++level) {
      for (size_t k = 0; k < faces.size(); ++k)
        if (keys[k].empty()) keys[k] = RunLevel(faces[k], level);
      if (level == 1) Shell()->SetPCurveOnSurfaceLinksALL();
      if (level == 2)
        for (size_t e = 0; e < model.edges.size(); ++e) Edge(static_cast<int>(e))->CorrectTuvGeometryME(Shell());
    }
    return keys;
  }
};
