/*
 * Repairs a body through Open CASCADE within one constructor, which leaves its outcome in _result
 * and _maxDeviation. Healed runs the fixes and keeps the records of what replaced what, and
 * Journal uses them to follow each original cell to its imported counterpart. Steps that can fail
 * run inside GevTkCompatCtx, which hands a failure back as a KelError, and an object count taken
 * beforehand marks what to remove from the factory.
 */
#include "KelTopShapeHealing.h"

#include <BRepBuilderAPI_Copy.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRep_Tool.hxx>
#include <ShapeBuild_ReShape.hxx>
#include <ShapeFix_Shape.hxx>
#include <ShapeFix_Wireframe.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Shape.hxx>

#include <algorithm>
#include <memory>
#include <string>

#include "GevTkCompatCtx.h"
#include "KelBody.h"
#include "KelCell.h"
#include "KelGeoFactory.h"
#include "KelGevJournalList.h"
#include "KelNullTrap.h"
#include "KelOcctHandles.h"
#include "KelTopError.h"
#include "KelTopExport.h"
#include "KelTopImport.h"

namespace {

bool IsValid(const TopoDS_Shape& shape) {
  try {
    return !shape.IsNull() && BRepCheck_Analyzer(shape).IsValid();
  } catch (const Standard_Failure&) {
    // A shape on which the checker itself throws counts as invalid, so callers have a single kind
    // of refusal to handle.
    return false;
  }
}

// Face tolerances are not looked at. Edges at 0.001 and 0.02 with a vertex at 0.05 give 0.05; a
// shape without edges or vertices gives 0.
double MaxTolerance(const TopoDS_Shape& shape) {
  double tolerance = 0;
  for (TopExp_Explorer it(shape, TopAbs_EDGE); it.More(); it.Next())
    tolerance = std::max(tolerance, BRep_Tool::Tolerance(TopoDS::Edge(it.Current())));
  for (TopExp_Explorer it(shape, TopAbs_VERTEX); it.More(); it.Next())
    tolerance = std::max(tolerance, BRep_Tool::Tolerance(TopoDS::Vertex(it.Current())));
  return tolerance;
}

// The healed shape of an export and the images of its sub-shapes.
struct Healed {
  TopoDS_Shape shape;
  // Image needs both records, so they live as long as the shape: copy leads from the export to its
  // duplicate, fixes from the duplicate to the healed shape.
  BRepBuilderAPI_Copy copy;
  Handle(ShapeBuild_ReShape) fixes = new ShapeBuild_ReShape;

  Healed(const TopoDS_Shape& exported, double precision, double maxTolerance) : copy(exported, true) {
    fixes->ModeConsiderLocation() = true;
    shape = copy.Shape();
    shape = Fix(shape, precision, maxTolerance);
    if (IsValid(shape)) return;
    ShapeFix_Wireframe wireframe(shape);
    // Sharing the context adds this pass's replacements to those of the first, so Image can follow
    // a sub-shape through both.
    wireframe.SetContext(fixes);
    wireframe.SetPrecision(precision);
    wireframe.SetMaxTolerance(maxTolerance);
    wireframe.FixWireGaps();
    wireframe.FixSmallEdges();
    // The shape may still be invalid after this second pass; the caller has to test it.
    shape = Fix(wireframe.Shape(), precision, maxTolerance);
  }
  TopoDS_Shape Fix(const TopoDS_Shape& input, double precision, double maxTolerance) {
    ShapeFix_Shape fix(input);
    fix.SetContext(fixes);
    fix.SetPrecision(precision);
    fix.SetMinTolerance(precision);
    fix.SetMaxTolerance(maxTolerance);
    fix.Perform();
    return fix.Shape();
  }
  // The image of a sub-shape of the export; null when the healing removed it.
  TopoDS_Shape Image(const TopoDS_Shape& exported, bool& known) {
    // This flag tells two null answers apart: true with a null shape means removed, false means
    // the lookup threw and nothing is known.
    known = true;
    try {
      return fixes->Value(copy.ModifiedShape(exported));
    } catch (const Standard_Failure&) {
      known = false;
      return TopoDS_Shape();
    }
  }
};

void Journal(KelGevJournalList* journal, const KelBody* body, const KelTopExport& exported, Healed& healed,
             const KelTopImport& imported) {
  if (!journal) return;
  for (int dimension = 0; dimension <= 2; ++dimension) {
    KelListPtrKelCell cells;
    body->GetCells(dimension, cells);
    for (int i = 1; i <= cells.Size(); ++i) {
      const TopoDS_Shape* shape = exported.FindShape(cells[i]);
      if (!shape) continue;
      bool known = false;
      const TopoDS_Shape image = healed.Image(*shape, known);
      if (!known) continue;
      // A non-null image without an imported cell leaves this null as well, but it is no deletion,
      // so neither branch below reports it.
      KelCell* made = image.IsNull() ? nullptr : imported.FindCell(image);
      if (made)
        journal->Report(KelGevJournal::Modification, cells[i], made);
      else if (image.IsNull())
        journal->Report(KelGevJournal::Deletion, cells[i], nullptr);
    }
  }
}

}  // namespace

KelTopShapeHealing::KelTopShapeHealing(KelGeoFactory* factory, KelBody* body, KelGevJournalList* journal) {
  KEL_NULLTRAP(factory);
  KEL_NULLTRAP(body);
  KelOcctSilence();
  // A body that cannot be exported lacks what healing would start from.
  KelTopExport* exported = nullptr;
  if (KelError* error = GevTkCompatCtx([&] { exported = new KelTopExport(body); })) {
    error->Flush();
    return;
  }
  std::unique_ptr<KelTopExport> hold(exported);
  if (exported->IsValid() && body->Check() == 0) {
    _result = body;
    _maxDeviation = MaxTolerance(exported->GetShape());
    return;
  }
  // If the count is 120 here and the import brings it to 165, RemoveAllAfter(120) takes away the
  // 45 new objects.
  const int before = factory->GetObjectCount();
  KelBody* made = nullptr;
  double deviation = 0;
  KelError* error = GevTkCompatCtx([&] {
    try {
      Healed healed(exported->GetShape(), factory->GetResolution(), factory->GetModelSize());
      // Returning with made still null is how a refusal reaches the cleanup below.
      if (!IsValid(healed.shape)) return;
      KelTopImport imported(factory, healed.shape);
      KelTopExport again(imported.GetBody());
      if (!again.IsValid() || imported.GetBody()->Check() != 0) return;
      deviation = MaxTolerance(healed.shape);
      // Reported only after the new body has passed both checks, so a refused one leaves no
      // entries in the journal.
      Journal(journal, body, *exported, healed, imported);
      made = imported.GetBody();
    } catch (const Standard_Failure& failure) {
      // Rethrown as a KelTopError so that its identifier can be told from a plain refusal after
      // the cleanup.
      KEL_TOP_THROW(KelTopError::OcctFailureId, std::string("healing : ") + failure.GetMessageString());
    }
  });
  if (error || !made) {
    // Nothing of a healing that failed stays in the factory. A kernel failure goes on as the
    // host error it became; a refusal of the import only says that the healing did not work.
    factory->RemoveAllAfter(before);
    if (error && error->GetId() == KelTopError::OcctFailureId) throw error;
    if (error) error->Flush();
    return;
  }
  _result = made;
  _maxDeviation = deviation;
}
