/*
 * Gives each recorded face a second test against its neighbours, and turns faces over in the real
 * shell only after the same change passed in a small trial body. CorrectAndReport is the way in:
 * it accepts the owner and the body, then runs CheckAndUpdateOrientInShell, which calls
 * CorrectFace for the recorded faces and gathers those that fail. The failures are then taken out
 * of the shell together, and put back if the body is not valid without them. The two lists filled
 * by Add are read in parallel, and the list of corrected faces is shared by the CorrectFace calls
 * of one pass.
 */
#include "KelM2TuvInvertedFaces.h"

#include <algorithm>
#include <vector>

#include "KelBody.h"
#include "KelFace.h"
#include "KelGeoFactory.h"
#include "KelM2TuvEngine.h"
#include "KelM2TuvInputError.h"
#include "KelM2TuvMigrObject.h"
#include "KelM2TuvTraceLevel.h"
#include "KelM2TuvTracePrint.h"
#include "KelM2TuvTraceText.h"
#include "KelM2TuvTuvChecker.h"
#include "KelM2TuvVars.h"
#include "KelMMMObject.h"
#include "KelNullTrap.h"
#include "KelShell.h"
#include "GevTkCompatCtx.h"

namespace {

constexpr int LooseShellLocation = 3;

bool IsTracing() { return GetTraceLevel() != 0; }

// The checker's answer 0 counts as valid, and any other answer as invalid.
bool IsValid(KelBody* body, KelSoftwareConfiguration* configuration) {
  return KelM2TuvTuvChecker::StaticCheckTuv(body, configuration) == 0;
}

// Turns the face over in the shell, keeping its other uses as they are.
void TurnOver(KelShell* shell, KelFace* face, int orientation) {
  shell->RemoveFace(face);
  shell->AddFace(face, orientation);
}

// The face and its neighbours in a small body of their own, for the time of a few checks.
class TestBody {
 public:
  // Body and shell are made apart and joined only by Place, so faces can be added in between.
  explicit TestBody(KelGeoFactory* factory) : _factory(factory), _body(KelBody::Create(factory)) {
    KEL_NULLTRAP(_body);
    _shell = _body->CreateShell(LooseShellLocation);
    KEL_NULLTRAP(_shell);
  }
  ~TestBody() {
    // The faces belong to the real shell: the test shell lets them go with itself.
    _factory->Remove(_body);
    // The body goes before the shell it may hold as a domain, the reverse of the order in which
    // they were made.
    _factory->Remove(_shell);
  }
  TestBody(const TestBody&) = delete;
  TestBody& operator=(const TestBody&) = delete;

  void Add(KelFace* face, int orientation) { _shell->AddFace(face, orientation); }
  // To be called before IsValid: the check looks at the body, which holds no shell until then.
  void Place() { _body->AddDomain(_shell, LooseShellLocation); }
  void TurnOver(KelFace* face, int orientation) { ::TurnOver(_shell, face, orientation); }
  bool IsValid() const { return ::IsValid(_body, GetGlobalKelM2TuvSoftwareConfiguration()); }

 private:
  KelGeoFactory* _factory;
  KelBody* _body;
  KelShell* _shell = nullptr;
};

// The orientation of the face in the shell, 1 when it is not there.
int OrientationIn(const KelShell* shell, const KelFace* face) {
  for (int i = 1; i <= shell->GetNbFaces(); ++i) {
    int orientation = 1;
    if (shell->GetFace(i, &orientation) == face) return orientation;
  }
  return 1;
}

void TraceCheck(const KelFace* face, int orientation, const KelShell* shell, bool ok) {
  if (!IsTracing()) return;
  OutPrintf("KelM2TuvInvertedFaces::CheckAndUpdateOrientInShell : body = { face(T%u) ori %d to shell(T%u) + "
            "neighbour faces } => body Check %s \n",
            face->GetPersistentTag(), orientation, shell->GetPersistentTag(), ok ? "OK" : "KO");
}

}  // namespace

KelM2TuvInvertedFaces::KelM2TuvInvertedFaces(KelM2TuvMigrObject* owner) : _owner(owner) {}

KelM2TuvInvertedFaces::~KelM2TuvInvertedFaces() { _owner = nullptr; }

// Both lists grow by one in each call, so entry i of one belongs to entry i of the other. A face
// already recorded is appended again, and the readers of the lists have to deal with the
// duplicate.
void KelM2TuvInvertedFaces::Add(KelFace* face, int orientation) {
  _faces.Append(face);
  _orientations.Append(orientation);
  if (!IsTracing()) return;
  KelUnicodeString line("KelM2TuvInvertedFaces::Add");
  CStrObjectNoData(_owner, line, nullptr, " : ");
  line.Append(" : KelFace ");
  KelM2TuvTuvChecker::AddStrGeometry(face, line);
  line.Append("\n");
  OutPrintUS(line);
}

int KelM2TuvInvertedFaces::GetFaces(KelListPtrKelFace& faces, KelRawCollint& orientations) const {
  faces = _faces;
  orientations = _orientations;
  return _faces.Size();
}

// False covers several outcomes: a body or owner this does not apply to, faces still wrong, or
// faces taken out. Only the last sets reported, which is left untouched otherwise, so the caller
// must give it a value first.
bool KelM2TuvInvertedFaces::CorrectAndReport(KelBody* body, bool& reported) {
  if (!_owner || !body || body->GetNbDomains() != 1) return false;
  KelDomain* domain = body->GetDomain(1);
  if (!domain || !domain->IsATypeOf(KelShell::TypeCode)) return false;
  KelShell* shell = static_cast<KelShell*>(domain);
  const KelMMMObject* mobject = _owner->GetInterface();
  if (!mobject) return false;
  const bool ownerIsShell = mobject->GetType() == KelMMMShellType;
  // A shell owner passes in any case, a face owner only while the setting is not 0.
  if (!ownerIsShell && !(mobject->GetType() == KelMMMFaceType && KelM2TuvVars::KelM2TuvOrientFaceInShell2 != 0))
    return false;

  KelListPtrKelFace stillWrong;
  if (CheckAndUpdateOrientInShell(shell, body, stillWrong)) {
    // Without the explicit check the trials are enough. With it the whole body is completed as
    // well, and an error raised there is flushed and turns the success into false.
    if (KelM2TuvEngine::IsExplicitCheckIntegrationActive() == 0) return true;
    KelError* error = GevTkCompatCtx([&] { body->Completed(false, "", nullptr); });
    if (!error) return true;
    error->Flush();
    return false;
  }
  // In internal mode the faces still wrong stay in the shell and nothing is reported, but the
  // corrections already made are kept.
  if (KelM2TuvEngine::IsInternalModeActive() != 0) return false;

  // Faces still wrong go out of the shell only when the shell is valid without them: otherwise
  // they are put back as they were, and nothing is lost. A face recorded twice goes once.
  KelM2TuvEngine* engine = _owner->GetEngine();
  if (!engine) return false;
  KelListPtrKelFace removed;
  // Parallel to removed, and filled before the removal because the shell can't tell the
  // orientation of a face it no longer has. With A, B, A still wrong, removed holds A, B and this
  // holds two values.
  std::vector<int> orientations;
  for (int i = 1; i <= stillWrong.Size(); ++i) {
    KelFace* face = stillWrong[i];
    if (!face || removed.Locate(face) != 0) continue;
    removed.Append(face);
    orientations.push_back(shell->GetFaceOrientation(face));
  }
  // Also ends here when the pass failed without naming a face, for example because none was
  // recorded: the list is empty then and the removal refuses it.
  if (!RemoveStillKoFacesFromShell(shell, removed)) return false;
  if (!IsValid(body, engine->GetSoftwareConfigurationMMM())) {
    // The list counts from 1 and the vector from 0, so removed[2] takes back orientations[1].
    for (int i = 1; i <= removed.Size(); ++i) shell->AddFace(removed[i], orientations[static_cast<size_t>(i - 1)]);
    return false;
  }
  for (int i = 1; i <= removed.Size(); ++i) {
    // A face without an implementation object of its own is reported without object, as the
    // faces of a face owner are.
    KelM2TuvMigrObject* father = ownerIsShell ? _owner->GetFatherOf(removed[i]) : nullptr;
    engine->AddUnsuccessfullObject(father, new KelM2TuvInputError("MisOrientedFaceERR_403", "KelM2TuvCatalogError"));
  }
  // The answer stays false although the shell is valid now, because it has lost faces; reported
  // tells this case from the others.
  reported = true;
  return false;
}

void KelM2TuvInvertedFaces::TraceShellPass(const KelShell* shell, const char* bracket) const {
  if (!IsTracing()) return;
  KelUnicodeString line;
  CStrObjectNoData(_owner, line, nullptr, nullptr);
  line.AppendPrintf(" KelM2TuvInvertedFaces::CheckAndUpdateOrientInShell of %d faces on %d faces in shell %s\n",
                    _faces.Size(), shell->GetNbFaces(), bracket);
  OutPrintUS(line);
}

// Goes on after a face that fails, so that stillWrong gets them all; a face recorded twice may be
// in it twice. When there is no factory or no recorded face, the answer is false with nothing
// added.
bool KelM2TuvInvertedFaces::CheckAndUpdateOrientInShell(KelShell* shell, KelBody* body, KelListPtrKelFace& stillWrong) {
  if (!_owner || !shell || !body) return false;
  KelM2TuvEngine* engine = _owner->GetEngine();
  KelGeoFactory* factory = engine ? engine->GetFactory() : nullptr;
  if (!factory || _faces.Size() == 0) return false;
  TraceShellPass(shell, "{");
  bool ok = true;
  KelListPtrKelFace corrected;
  for (int i = 1; i <= _faces.Size(); ++i) {
    KelFace* face = _faces[i];
    // A face already turned over with its neighbour was validated then.
    if (!face || corrected.Locate(face) != 0) continue;
    if (!CorrectFace(shell, body, factory, face, _orientations[i], corrected)) {
      ok = false;
      stillWrong.Append(face);
    }
  }
  TraceShellPass(shell, "}");
  return ok;
}

// Makes up to three trials: the face as recorded, turned over, and turned over with its recorded
// neighbours. A face recorded with -1 is tried with -1, then with +1. The real shell is changed
// only after a trial passed, so a false answer leaves it as it was.
bool KelM2TuvInvertedFaces::CorrectFace(KelShell* shell, KelBody* body, KelGeoFactory* factory, KelFace* face,
                                        int orientation, KelListPtrKelFace& corrected) {
  KelListPtrKelFace neighbours;
  // Only a negative answer is a failure; a face with no neighbours goes on and is tested alone.
  if (body->GetNeighbourFaces(face, neighbours) < 0) {
    if (IsTracing())
      OutPrintf("KelM2TuvInvertedFaces::CheckAndUpdateOrientInShell : face(T%u) not processed because neighbours "
                "can't be found\n",
                face->GetPersistentTag());
    return false;
  }
  TestBody test(factory);
  // The recorded neighbours not corrected yet, with their orientation in the shell.
  KelListPtrKelFace recorded;
  KelRawCollint recordedOrientations;
  for (int j = 1; j <= neighbours.Size(); ++j) {
    KelFace* neighbour = neighbours[j];
    if (!neighbour) continue;
    // Read from the real shell at this moment, so that turns made for earlier faces of the pass
    // count in this trial.
    const int n = OrientationIn(shell, neighbour);
    // A neighbour already corrected still takes part in the trial, but is not a candidate for
    // turning: that would undo a result already validated.
    if (_faces.Locate(neighbour) != 0 && corrected.Locate(neighbour) == 0) {
      recorded.Append(neighbour);
      recordedOrientations.Append(n);
    }
    test.Add(neighbour, n);
  }
  test.Add(face, orientation);
  test.Place();
  if (test.IsValid()) {
    TraceCheck(face, orientation, shell, true);
    return true;
  }
  TraceCheck(face, orientation, shell, false);
  test.TurnOver(face, -orientation);
  if (test.IsValid()) {
    TurnOver(shell, face, -orientation);
    corrected.Append(face);
    TraceCheck(face, -orientation, shell, true);
    if (IsTracing())
      OutPrintf("KelM2TuvInvertedFaces::CheckAndUpdateOrientInShell : => good orientation of face in shell = %d \n",
                -orientation);
    return true;
  }
  if (KelM2TuvVars::KelM2TuvLoopOrientationCheck > 0 && recorded.Size() > 0) {
    // The face is still turned over from the trial before, so this one tests both changes
    // together. A face recorded with +1 and recorded neighbours at -1 and +1 are tried as -1, +1
    // and -1.
    for (int j = 1; j <= recorded.Size(); ++j) test.TurnOver(recorded[j], -recordedOrientations[j]);
    if (test.IsValid()) {
      // What was validated is the face with its recorded neighbours turned: the shell takes
      // all of them, and the neighbours count as corrected too.
      TurnOver(shell, face, -orientation);
      corrected.Append(face);
      for (int j = 1; j <= recorded.Size(); ++j) {
        TurnOver(shell, recorded[j], -recordedOrientations[j]);
        corrected.Append(recorded[j]);
      }
      TraceCheck(face, -orientation, shell, true);
      return true;
    }
  }
  TraceCheck(face, -orientation, shell, false);
  return false;
}

// Checks nothing afterwards and keeps no orientation: a caller that may want the faces back must
// read their orientations first, as CorrectAndReport does.
bool KelM2TuvInvertedFaces::RemoveStillKoFacesFromShell(KelShell* shell, const KelListPtrKelFace& stillWrong) {
  if (!_owner || !shell || _faces.Size() == 0 || stillWrong.Size() == 0) return false;
  if (IsTracing())
    OutPrintf(" KelM2TuvInvertedFaces::RemoveStillKoFacesFromShell of %d faces on %d faces in shell {\n",
              stillWrong.Size(), shell->GetNbFaces());
  for (int i = 1; i <= stillWrong.Size(); ++i) {
    KelFace* face = stillWrong[i];
    if (!face) continue;
    shell->RemoveFace(face);
    if (IsTracing())
      OutPrintf("KelM2TuvInvertedFaces::RemoveStillKoFacesFromShell : face(T%u) removed from shell(T%u) \n",
                face->GetPersistentTag(), shell->GetPersistentTag());
  }
  if (IsTracing())
    OutPrintf(" KelM2TuvInvertedFaces::RemoveStillKoFacesFromShell of %d faces on %d faces in shell }\n",
              stillWrong.Size(), shell->GetNbFaces());
  return true;
}
