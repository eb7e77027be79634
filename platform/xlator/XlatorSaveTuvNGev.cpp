/*
 * Gathers the collector's geometry into a list and exports it to a file, turning an error raised
 * on the way into the answer 0.
 */
#include "XlatorSaveTuvNGev.h"

#include <string>

#include "GevTkCompatCtx.h"
#include "KelListPtrs.h"
#include "KelTopExport.h"
#include "KelXlatorDebugDir.h"
#include "KelXlatorSaveTuvCollector.h"

int XlatorSaveTuvNGev(const char* name, const char* tag, const KelXlatorSaveTuvCollector* collector) {
  if (!name || !*name || !collector) return 0;
  // Tag "a" and name "b" give "a_b.brep"; without a tag it is "b.brep".
  std::string file = tag && *tag ? std::string(tag) + "_" : std::string();
  file += std::string(name) + ".brep";
  const std::string path = KelXlatorDebugDir::PathOf(file.c_str());
  if (path.empty() || !KelXlatorDebugDir::MakeReady(path)) return 0;
  KelListPtrKelGeometry geometry;
  // Positions run from 1; an element without geometry is skipped.
  for (int i = 1; i <= collector->GetSize(); ++i)
    if (KelGeometry* g = collector->GetGeometry(i)) geometry.Append(g);
  KelError* error = GevTkCompatCtx([&] { KelTopExport(geometry).WriteBrep(path); });
  if (!error) return 1;
  error->Flush();
  return 0;
}
