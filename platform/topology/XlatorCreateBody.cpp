/*
 * Turns a mixed list of geometry into a body that shows it, in one pass: a curve gets its own wire
 * at once, while points gather as vertices on one shared wire. Null entries and other kinds are
 * skipped.
 */
#include "XlatorCreateBody.h"

#include <vector>

#include "KelBody.h"
#include "KelCurve.h"
#include "KelGeoFactory.h"
#include "KelNullTrap.h"
#include "KelPoint.h"
#include "KelTopWireOperator.h"
#include "KelVertex.h"
#include "KelWire.h"

KelBody* XlatorCreateBody(KelGeoFactory* factory, const KelTopData*, const KelListPtrKelGeometry& geometry, KelTrace*) {
  KEL_NULLTRAP(factory);
  KelBody* body = KelBody::Create(factory);
  KelWire* points = nullptr;
  for (int i = 1; i <= geometry.Size(); ++i) {
    KelGeometry* g = geometry[i];
    if (!g) continue;
    if (g->IsATypeOf(KelCurveTypeCode)) {
      auto* curve = static_cast<KelCurve*>(g);
      KelTopWireOperator::MakeWire(body, {curve}, {curve->GetLimits()}, {1}, false);
    } else if (g->IsATypeOf(KelPointTypeCode)) {
      // The shared wire is made at the first point, so a list without points adds no empty wire to
      // the body.
      if (!points) {
        points = body->CreateWire();
        body->AddDomain(points, 3);
      }
      KelVertex* vertex = body->CreateVertex();
      vertex->SetPoint(static_cast<KelPoint*>(g), 1);
      points->AddVertex(vertex);
    }
  }
  return body;
}
