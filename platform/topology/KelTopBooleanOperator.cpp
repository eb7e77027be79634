/*
 * Finds the loop of a face that holds a given edge by searching the loops in order; the operator's
 * base keeps the factory and top data, and the body argument is not kept.
 */
#include "KelTopBooleanOperator.h"

#include "KelEdge.h"
#include "KelFace.h"
#include "KelLoop.h"

KEL_IMPLEMENT_CLASS(KelTopBooleanOperator, KelTopOperator)

KelTopBooleanOperator::KelTopBooleanOperator(KelGeoFactory* factory, const KelTopData* topData, KelBody*)
    : KelTopOperator(factory, topData) {}

KelLoop* KelTopBooleanOperator::RetrieveLoop(const KelEdge* edge, const KelFace* face) const {
  if (!edge || !face) return nullptr;
  // FindCell gives a position counted from 1, so any nonzero answer is a hit.
  for (int i = 1; i <= face->GetNbLoops(); ++i)
    if (face->GetLoop(i)->FindCell(edge)) return face->GetLoop(i);
  return nullptr;
}

KelTopBooleanOperator* KelCreateTopBooleanOperator(KelGeoFactory* factory, const KelTopData* topData, KelBody* body) {
  return new KelTopBooleanOperator(factory, topData, body);
}
