/*
 * Answers questions about a face by putting each one to its contours in list order. The searches
 * stop at the first contour that answers, while the collecting and updating methods go through the
 * whole list. Contour lists are indexed from 1, and _contours may be null, which each method that
 * uses it handles before the first access. What a missing list returns differs by method, so check
 * that value before relying on it. The matrix trace at the end uses no contour at all.
 */
#include "KelFace.h"
#include "KelM2TuvBorder.h"
#include "KelM2TuvCouple.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvThrowError.h"
#include "KelM2TuvVContour.h"
#include "KelM2TuvVFace.h"

namespace {

// The cast is unchecked, so the list must hold nothing but contours. i runs from 1 to Size().
KelM2TuvVContour* ContourAt(const KelM2TuvObjects& contours, int i) {
  return static_cast<KelM2TuvVContour*>(contours[i]);
}

}  // namespace

KelM2TuvBorder* KelM2TuvVFace::FindBorderOfVEdge(KelM2TuvVEdge* vedge) {
  for (int i = 1; _contours && i <= _contours->Size(); ++i)
    if (KelM2TuvBorder* border = ContourAt(*_contours, i)->GetBorderHolding(vedge)) return border;
  return nullptr;
}

// Appends without clearing, and returns the size of the whole list: with 2 borders already in it
// and 3 found here the answer is 5. Pass an empty list to get the count for this side alone.
int KelM2TuvVFace::GetBordersOnSide(int side, KelM2TuvObjects& borders) {
  for (int i = 1; _contours && i <= _contours->Size(); ++i)
    if (KelM2TuvBorder* border = ContourAt(*_contours, i)->GetBorderOnSide(side)) borders.Append(border);
  return borders.Size();
}

KelM2TuvVContour* KelM2TuvVFace::FindContourOfVEdge(KelM2TuvVEdge* vedge) {
  for (int i = 1; _contours && i <= _contours->Size(); ++i)
    if (ContourAt(*_contours, i)->HoldsVEdge(vedge)) return ContourAt(*_contours, i);
  return nullptr;
}

int KelM2TuvVFace::FindCouplesOnSideByVEdges(KelM2TuvVEdge* a, KelM2TuvVEdge* b, int side, unsigned char flag,
                                             KelM2TuvObjects& couples, unsigned char& exact) {
  if (!_contours) return 0;
  // Unlike GetBordersOnSide, the list is emptied first, so the count covers this call only.
  // Without a contour list the return above leaves couples as it came.
  couples.RemoveAll();
  bool oneSided = false;
  for (int i = 1; i <= _contours->Size(); ++i) {
    KelM2TuvCouple* couple = ContourAt(*_contours, i)->FindCoupleOnSideByVEdges(a, b, side, oneSided, flag);
    if (!couple) continue;
    couples.Append(couple);
    // exact is only ever raised here, never set to 0, so the caller must initialise it.
    if (oneSided) exact = 1;
  }
  return couples.Size();
}

// Returns 1 at the first contour whose border reports a single couple. degenerate is rewritten for
// each border asked, so it describes the last one asked, and it keeps the caller's value when no
// border is found.
int KelM2TuvVFace::GetSingleCoupleOnSide(int side, double tolerance, unsigned char& degenerate) {
  for (int i = 1; _contours && i <= _contours->Size(); ++i) {
    auto* border = static_cast<KelM2TuvBorder*>(ContourAt(*_contours, i)->GetBorderObject());
    if (!border) continue;
    bool degenerateCouple = false;
    // The address is that of this method's own copy of tolerance, so the caller's value stays as
    // it was.
    const bool single = border->GetSingleCoupleOnSide(side, &tolerance, this, degenerateCouple);
    degenerate = degenerateCouple ? 1 : 0;
    if (single) return 1;
  }
  return 0;
}

// A null face is no face built here, whatever contour still has none.
bool KelM2TuvVFace::OwnsKelFace(KelFace* face) {
  if (!face) return false;
  for (int i = 1; _contours && i <= _contours->Size(); ++i)
    if (ContourAt(*_contours, i)->GetKelFace() == face) return true;
  return false;
}

// True means that the face has a contour list, not that a vertex was replaced: the count the
// contours share is dropped.
bool KelM2TuvVFace::ReplaceKelVertex(KelVertex* oldVertex, KelVertex* newVertex) {
  if (!_contours) return false;
  short count = 0;
  for (int i = 1; i <= _contours->Size(); ++i) ContourAt(*_contours, i)->ReplaceKelVertex(oldVertex, newVertex, count);
  return true;
}

void KelM2TuvVFace::SetContoursSharpness() {
  for (int i = 1; _contours && i <= _contours->Size(); ++i) ContourAt(*_contours, i)->SetSharpness();
}

KelM2TuvVEdge* KelM2TuvVFace::SearchForConfusedVEdge(KelM2TuvFace* mface, KelM2TuvVContour*& contour) {
  if (!_contours) return nullptr;
  // From here on a null contour goes with a null answer; without a contour list the caller's
  // pointer is left untouched.
  contour = nullptr;
  for (int i = 1; i <= _contours->Size(); ++i) {
    KelM2TuvVContour* c = ContourAt(*_contours, i);
    if (KelM2TuvVEdge* found = c->VCSearchForConfusedVEdge(mface)) {
      contour = c;
      return found;
    }
  }
  return nullptr;
}

// Every pair is examined (unless the first merge stops the search); the answer is the last
// v-edge merged, with its contour in out, so that a merge of an earlier pair is never
// reported as none.
KelM2TuvVEdge* KelM2TuvVFace::SearchForConfusedVEdgeWithVFace(KelM2TuvVFace* other, KelM2TuvVContour*& contour) {
  if (!other || !other->GetContours()) return nullptr;
  KelM2TuvVEdge* answer = nullptr;
  KelM2TuvObjects* theirs = other->GetContours();
  for (int i = 1; _contours && i <= _contours->Size(); ++i)
    for (int j = 1; j <= theirs->Size(); ++j) {
      KelM2TuvVContour* d = ContourAt(*theirs, j);
      KelM2TuvVEdge* found = ContourAt(*_contours, i)->VCSearchForConfusedVEdgeInVCS(d);
      if (!found) continue;
      answer = found;
      // d belongs to the other face, not to this one. contour is written only on a find, so test
      // the returned v-edge before using it.
      contour = d;
      if (KelM2TuvVContour::StopsAtFirstMerge()) return answer;
    }
  return answer;
}

// Returns 1 as soon as one contour suppresses the v-edge, and also when there is no contour list;
// 0 means that every contour was asked and none did.
int KelM2TuvVFace::SuppressVEdgeInContours(KelM2TuvVEdge* vedge, KelM2TuvVEdge* candidate1,
                                           KelM2TuvVEdge* candidate2) {
  if (!_contours) return 1;
  for (int i = 1; i <= _contours->Size(); ++i)
    if (ContourAt(*_contours, i)->VCSuppressVE(vedge, candidate1, candidate2)) return 1;
  return 0;
}

// The line ends follow the mode printed on the first use: a carriage return alone (1) or a
// line feed (0).
void KelM2TuvVFace::tracematrix(int** matrix, int n, int level) {
  if (level == 0 || !matrix || n < 1) return;
  static const int carriageReturnOnly = 1;
  static bool announced = false;
  const char* end = carriageReturnOnly ? "\r" : "\n";
  if (!announced) {
    announced = true;
    OutStr("tracematrix : PAS_DE_CRLF_MAIS_CR_SEUL %d%s", carriageReturnOnly, end);
  }
  // Rows run from the highest j down and columns follow i, so matrix is indexed column first. For
  // n = 2 the lines are j = 1, j = 0, then the footer with 0 and 1.
  for (int j = n - 1; j >= 0; --j) {
    KelUnicodeString line;
    line.AppendPrintf("tracematrix : jVC = %2d|", j);
    for (int i = 0; i < n; ++i) {
      // A null column prints as "?". Each cell is three characters wide to stand over the footer's
      // numbers, which holds for values from -99 to 99.
      if (!matrix[i])
        line.AppendPrintf("%3s", "?");
      else if (matrix[i][j] != 0)
        line.AppendPrintf("%+3d", matrix[i][j]);
      else
        line.AppendPrintf("%3s", ".");
    }
    line.Append(end);
    OutStr(line);
  }
  KelUnicodeString footer;
  footer.AppendPrintf("tracematrix : nVC = %2d|", n);
  for (int i = 0; i < n; ++i) footer.AppendPrintf("%3d", i);
  footer.Append(end);
  OutStr(footer);
}
