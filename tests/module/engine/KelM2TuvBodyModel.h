#pragma once
#include <memory>
#include <vector>

#include "KelCubeModel.h"
#include "KelFace.h"
#include "KelM2TuvBody.h"
#include "KelM2TuvEngine.h"
#include "KelM2TuvEngineTestBench.h"
#include "KelM2TuvLump.h"
#include "KelM2TuvShell.h"
#include "KelM2TuvShellTestFaces.h"
#include "KelM2TuvVolume.h"
#include "KelShell.h"

// The stand-in faces of a shell, whose transfer goes on in the engine's bodies: faces 0 to 5
// are the faces of the host unit cube of the bench, over the edges of the cube model, and the
// last level of face i puts the cube's host face i into the shell being made.
struct KelM2TuvCubeFaces : KelM2TuvShellTestFaces {
  explicit KelM2TuvCubeFaces(KelM2TuvCubeBench& bench) : KelM2TuvShellTestFaces(bench.engine.get()) {
    for (int f = 0; f < KelCubeModel::NbFaces; ++f) {
      const int* e = KelCubeModel::FaceEdges[f];
      const short* o = KelCubeModel::FaceEdgeOrientations[f];
      AddModelFace({e[0], e[1], e[2], e[3]}, {o[0], o[1], o[2], o[3]});
    }
    onMakeFace = [this, &bench](int face, int level, KelShell* target) {
      if (failingFace == face && failingLevel == level) throw failure(face);
      if (level != KelM2TuvEngine::LastLevel()) return;
      target->AddFace(bench.cube.faces[face], 1);
      hostFaces[face].push_back(bench.cube.faces[face]);
    };
  }
  KelM2TuvInterruptManager* GetInterruptManager(KelM2TuvEngine* engine) override { return engine->GetInterruptManager(); }
  KelBody* GetTargetBody(KelM2TuvEngine* engine) override { return engine->GetTargetBody(); }
  KelBody* GetWorkingBody(KelM2TuvEngine* engine) override { return engine->GetWorkingBody(); }
  bool MustCheckFaceSharing(KelM2TuvEngine* engine) override { return engine->MustCheckShellKODontShareFace(-1) != 0; }
  void CheckResultTopology(KelM2TuvEngine*, KelBody*) override {}

  // A level that throws the error failure makes for the face.
  int failingFace = -1, failingLevel = -1;
  std::function<KelError*(int)> failure;
};

// A body of lumps of volumes of shells over the cube faces: shells[l][v][s] lists the faces
// of shell s of volume v of lump l.
struct KelM2TuvBodyModel {
  using Shells = std::vector<std::vector<int>>;
  KelM2TuvBodyModel(KelM2TuvEngine* engine, KelM2TuvCubeFaces& faces, const std::vector<std::vector<Shells>>& lumps)
      : body(engine, nullptr, 0) {
    for (const auto& volumesOfLump : lumps) {
      this->lumps.push_back(std::make_unique<KelM2TuvLump>(engine, nullptr, 0));
      body.AddLump(this->lumps.back().get());
      for (const Shells& shellsOfVolume : volumesOfLump) {
        volumes.push_back(std::make_unique<KelM2TuvVolume>(engine, nullptr, 0));
        this->lumps.back()->AddVolume(volumes.back().get());
        for (const std::vector<int>& faceList : shellsOfVolume) {
          shells.push_back(std::make_unique<KelM2TuvShell>(engine, nullptr, 0));
          shells.back()->SetServices(&faces);
          for (int f : faceList) shells.back()->AddFace(faces.FaceObject(f), 1);
          volumes.back()->AddShell(shells.back().get());
        }
      }
    }
  }
  KelM2TuvBody body;
  std::vector<std::unique_ptr<KelM2TuvLump>> lumps;
  std::vector<std::unique_ptr<KelM2TuvVolume>> volumes;
  std::vector<std::unique_ptr<KelM2TuvShell>> shells;
};
