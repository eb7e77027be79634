/*
 * Condenses a body into cell and domain counts and a check verdict, and keeps such a result
 * together with a referenced factory.
 */
#include "KelTopCheckJournal.h"

#include "KelBody.h"
#include "KelCell.h"
#include "KelDomain.h"
#include "KelGeoFactory.h"
#include "KelLump.h"
#include "KelShell.h"

KEL_IMPLEMENT_CLASS(KelTopCheckJournal, KelBaseUnknown)

namespace {
// Adds up the domains over the cells of one dimension: dimension 3 gives the shells of volumes,
// dimension 2 the loops of faces.
int CountDomainsOfCells(const KelBody* body, int dimension) {
  KelListPtrKelCell cells;
  body->GetCells(dimension, cells);
  int count = 0;
  for (int i = 1; i <= cells.Size(); ++i) count += cells[i]->GetNbDomains();
  return count;
}

int CountCells(const KelBody* body, int dimension) {
  KelListPtrKelCell cells;
  body->GetCells(dimension, cells);
  return cells.Size();
}
}  // namespace

KelTopCheckJournal::Result KelTopCheckJournal::ResultOf(const KelBody* body) {
  Result result;
  // Without a body the defaults stand: all counts 0 and the verdict 2.
  if (!body) return result;
  result.hasBody = true;
  // Shells are the volumes' and the body's loose ones.
  result.nbShells = CountDomainsOfCells(body, 3);
  // Adds the shells held directly by the body to those of its volumes: a volume with two shells
  // and one loose shell give 3.
  for (int i = 1; i <= body->GetNbDomains(); ++i) {
    const KelDomain* domain = body->GetDomain(i);
    if (domain->IsATypeOf(KelLump::TypeCode)) ++result.nbLumps;
    if (domain->IsATypeOf(KelShell::TypeCode)) ++result.nbShells;
  }
  result.nbFaces = CountCells(body, 2);
  result.nbLoops = CountDomainsOfCells(body, 2);
  result.nbEdges = CountCells(body, 1);
  result.nbVertices = CountCells(body, 0);
  // Any nonzero answer of the check is folded into 2.
  result.checkVerdict = body->Check() == 0 ? 0 : 2;
  return result;
}

KelTopCheckJournal::KelTopCheckJournal(KelGeoFactory* factory, const Result& result)
    : _factory(factory), _result(result) {
  if (_factory) _factory->AddRef();
}

KelTopCheckJournal::~KelTopCheckJournal() {
  if (_factory) _factory->Release();
}
