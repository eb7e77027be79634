// The loop position operator's record and replay: its input and output streams and the
// replay's loader.
#include <cmath>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#include "KelError.h"
#include "KelExtGevReplay.h"
#include "KelGeoFactory.h"
#include "KelGevOutput.h"
#include "KelGevStream.h"
#include "KelGevStreamError.h"
#include "KelListPtrs.h"
#include "KelListValPCurveDataElement.h"
#include "KelM2TuvRecordServices.h"
#include "KelMultiSurface.h"
#include "KelNullTrap.h"
#include "KelPCurve.h"
#include "KelPositionLoopImp.h"
#include "KelRecordedFactoryLinks.h"
#include "KelSoftwareConfiguration.h"
#include "KelSurface.h"

namespace {
// Written as the first number of both the input and the output block, ahead of the fields whose
// order it stands for.
constexpr short LayoutVersion = 1;

// Leaves by exception, so a reader can use a value right after its check. While the loader runs,
// the unwinding also lets LoadedParts free what was already made.
[[noreturn]] void Refuse(const std::string& what) {
  KEL_THROW(new KelGevStreamError(KelGevStreamError::BadValue, "loop position record: " + what));
}

// The order low U, high U, low V, high V is a contract with ReadSurLimits, which finds them again
// as values 0 to 3.
void WriteSurLimits(KelMathStreamImpl& impl, const KelSurLimits& limits) {
  impl.WriteDouble("", limits.GetLowU());
  impl.WriteDouble("", limits.GetHighU());
  impl.WriteDouble("", limits.GetLowV());
  impl.WriteDouble("", limits.GetHighV());
}

// Limits read for a surface must be a box of finite values.
KelSurLimits ReadSurLimits(KelMathStreamImpl& impl, const char* label) {
  double values[4];
  for (double& value : values) impl.ReadDouble(label, value);
  // Finiteness is tested before order because a NaN makes both comparisons below false and would
  // pass them.
  for (double value : values)
    if (!std::isfinite(value)) Refuse("surface limits that are not finite");
  // Equal bounds pass, so a box without width is accepted; a low U of 2 with a high U of 1 is
  // refused.
  if (values[0] > values[1] || values[2] > values[3]) Refuse("reversed surface limits");
  return {values[0], values[1], values[2], values[3]};
}

// Limits read for a p-curve must lie within its maximal limits.
KelCrvLimits ReadCrvLimits(KelMathStreamImpl& impl, const char* label, const KelPCurve& pcurve) {
  double low = 0, high = 0;
  impl.ReadDouble(label, low);
  impl.ReadDouble(label, high);
  if (!std::isfinite(low) || !std::isfinite(high) || low > high) Refuse("p-curve limits that are not an interval");
  KelCrvLimits max;
  pcurve.GetMaxLimits(max);
  // A periodic p-curve may be used over an interval lying in another period, so its maximal limits
  // are not applied. For the others the container's resolution is the tolerance at both ends.
  if (!pcurve.IsPeriodic() && !max.IsContaining(KelCrvLimits(low, high), pcurve.GetContainer()->GetResolution()))
    Refuse("p-curve limits outside the p-curve");
  return {low, high};
}


// What the loader makes until the operator holds it.
struct LoadedParts {
  std::unique_ptr<KelMultiSurface> multiSurface;
  std::vector<std::unique_ptr<KelListValPCurveDataElement>> lists;
  KelSoftwareConfiguration* configuration = nullptr;
  // Releases the configuration only while it is still held here. The loader clears the pointer
  // once the replay has taken it over, otherwise it would be released twice.
  ~LoadedParts() {
    if (configuration) configuration->Release();
  }
};

// A count read from the record, checked against the bytes left before anything is made for
// it; an entry takes at least fieldsPerEntry fields.
std::uint64_t ReadCount(KelMathStreamImpl& impl, const char* label, int fieldsPerEntry) {
  std::uint64_t count = 0;
  impl.ReadULONG64(label, count);
  // The ceiling comes before the cast to long long and keeps later indexes within an int:
  // 2147483647 passes, one more is refused.
  if (count > static_cast<std::uint64_t>(INT32_MAX)) Refuse(std::string("an absurd count for ") + label);
  impl.CheckCount(label, static_cast<long long>(count), fieldsPerEntry);
  return count;
}
}  // namespace

void KelPositionLoopImp::WriteLoopType(KelGevStream& stream, int type) {
  // A type outside Unknown to Ambiguous is stored as -1, which ReadLoopType turns into Unknown
  // because it accepts only External to Ambiguous.
  stream.GetMathStreamImpl()->WriteShort("", static_cast<short>(type >= Unknown && type <= Ambiguous ? type : -1));
}

KelPositionLoop::LoopType KelPositionLoopImp::ReadLoopType(KelGevStream& stream) {
  short value = 0;
  stream.GetMathStreamImpl()->ReadShort("LoopType", value);
  return value >= External && value <= Ambiguous ? static_cast<LoopType>(value) : Unknown;
}

KelIGevStreamFactory* KelPositionLoopImp::IsRecordable(short& runtimeLevel, short& streamVersion) {
  runtimeLevel = 1;
  streamVersion = 1;
  return KelM2TuvRecordServices::Get().MakeStreamFactory();
}

void KelPositionLoopImp::WriteInput(KelGevStream& stream) {
  // Without a multi-surface nothing at all is written, not even the configuration.
  if (!_multiSurface) return;
  KelMathStreamImpl& impl = *stream.GetMathStreamImpl();
  const int nU = _multiSurface->GetNbU(), nV = _multiSurface->GetNbV();
  // The order of this list is the only link between a geometry and its use. Surfaces come first, U
  // outside and V inside, then the input p-curves loop by loop. In a 2 by 3 grid, cell (1,2) is
  // the sixth entry and the first p-curve the seventh; the loader counts the same way.
  KelListPtrKelGeometry geometries;
  for (int iu = 0; iu < nU; ++iu)
    for (int iv = 0; iv < nV; ++iv) geometries.Append(_multiSurface->GetSurface(iu, iv));
  for (const auto& loop : _loops)
    for (const auto& curve : loop->curves)
      if (curve->input) geometries.Append(curve->pcurve);

  // Stays ahead of the factory section, since the loader reads the configuration before it opens
  // that section.
  KelExtGevReplay::StreamConfig(stream, GetSoftwareConfiguration());
  int section = 0, version = 0;
  stream.OpenFactoryForWrite(GetFactory(), section, version);
  impl.WriteShort("iVersion", LayoutVersion);
  // Goes before the geometry block so that the loader can weigh the count against the bytes left,
  // then compare it with what the block really held.
  impl.WriteULONG64("NbGeometries", static_cast<std::uint64_t>(geometries.Size()));
  stream.WriteGeometryTuv("InputGeometries", geometries);
  impl.WriteLong("", nU);
  impl.WriteLong("", nV);
  for (int iu = 0; iu < nU; ++iu)
    for (int iv = 0; iv < nV; ++iv) WriteSurLimits(impl, _multiSurface->GetSurfaceLimits(iu, iv));
  // One variable serves both directions, so the U report must be written before the V call
  // overwrites it. The loader treats a report of -1 as a closure set by hand.
  int report = 0;
  bool closed = _multiSurface->IsC0ClosedU(report);
  impl.WriteLong("", report);
  impl.WriteBoolean("", closed);
  closed = _multiSurface->IsC0ClosedV(report);
  impl.WriteLong("", report);
  impl.WriteBoolean("", closed);
  impl.WriteShort("Degeneracy", _degeneracy);
  impl.WriteULONG64("", _loops.size());
  for (const auto& loop : _loops) {
    // Must equal the number of curves the next loop writes, hence the same test on the input flag.
    // With four curves of which one is not an input, 3 is written, followed by three groups of
    // fields.
    std::uint64_t inputs = 0;
    for (const auto& curve : loop->curves) inputs += curve->input;
    impl.WriteULONG64("", inputs);
    for (const auto& curve : loop->curves) {
      if (!curve->input) continue;
      impl.WriteDouble("", curve->limits.GetLow());
      impl.WriteDouble("", curve->limits.GetHigh());
      // Only the sign survives: a positive orientation is stored as true, zero or a negative one
      // as false.
      impl.WriteBoolean("orientation", curve->orientation > 0);
    }
  }
  stream.CloseFactoryForWrite(section, version);
}

void KelPositionLoopImp::WriteOutput(KelGevStream& stream) {
  KelMathStreamImpl& impl = *stream.GetMathStreamImpl();
  int section = 0, version = 0;
  stream.OpenFactoryForWrite(GetFactory(), section, version);
  impl.WriteShort("version", LayoutVersion);
  impl.WriteULONG64("NbLoops", _loops.size());
  // The types carry no index, so ValidateOutput can match them to loops by position alone.
  for (const auto& loop : _loops) WriteLoopType(stream, loop->type);
  stream.CloseFactoryForWrite(section, version);
}

// Compares the recorded loop types with those now held by the operator. Answers 1 when the count
// and each type agree, 0 otherwise, with the differences printed to the output.
int KelPositionLoopImp::ValidateOutput(KelGevStream& recorded, KelGevOutput& output, int) {
  KelMathStreamImpl& impl = *recorded.GetMathStreamImpl();
  int section = 0, version = 0;
  recorded.OpenFactoryForRead(GetFactory(), section, version);
  short layout = 0;
  impl.ReadShort("version", layout);
  std::uint64_t count = 0;
  impl.ReadULONG64("NbLoops", count);
  int valid = 1;
  // With different counts the positions no longer pair up, so the types are not compared.
  if (count != _loops.size()) {
    output << "Error: Number of loops is different" << "\n";
    output << "Ref number of loops is " << static_cast<unsigned long long>(count) << "\n";
    output << "Output number of loops is " << static_cast<unsigned long long>(_loops.size()) << "\n";
    valid = 0;
  } else {
    for (std::size_t i = 0; i < _loops.size(); ++i) {
      // Read on each pass, before the comparison, to keep the stream in step with the loop index.
      // A difference does not end the loop, so later ones are reported too.
      const LoopType reference = ReadLoopType(recorded);
      if (reference == _loops[i]->type) continue;
      output << "Error: loop nb " << static_cast<unsigned long>(i) << " type has changed" << "\n";
      output << "\tReference loop type: ";
      PrintLoopType(reference, output, false);
      output << "\n";
      output << "\tComputed loop type: ";
      PrintLoopType(_loops[i]->type, output, false);
      output << "\n";
      valid = 0;
    }
  }
  recorded.CloseFactoryForRead(section, version);
  return valid;
}

// Reads the fields in the order WriteInput wrote them, rebuilds the grid and the curve lists,
// creates the operator and hands what it stands on to the replay. Until that last step,
// LoadedParts and the links hold the pieces.
KelGeoOperator* KelLoadKelPositionLoop(KelGevStream& stream) {
  KelMathStreamImpl& impl = *stream.GetMathStreamImpl();
  LoadedParts parts;
  parts.configuration = KelExtGevReplay::UnStreamConfig(stream);
  KelRecordedFactoryLinks links(stream, nullptr);
  int section = 0, version = 0;
  stream.OpenFactoryForRead(&links, section, version);
  short layout = 0;
  impl.ReadShort("iVersion", layout);
  // Each geometry takes at least one field of its definition or of the block's tags.
  const std::uint64_t nbGeometries = ReadCount(impl, "NbGeometries", 1);
  KelListPtrKelGeometry geometries;
  stream.ReadGeometryTuv("InputGeometries", geometries);
  if (static_cast<std::uint64_t>(geometries.Size()) != nbGeometries) Refuse("a geometry block of another size");
  int nU = 0, nV = 0;
  impl.ReadLong("", nU);
  impl.ReadLong("", nV);
  // The product is taken in 64 bits because two large int values, such as 65536 by 65536, would
  // overflow. Once it is no more than nbGeometries, which ReadCount bounded, nbCells fits an int.
  if (nU < 0 || nV < 0 || static_cast<std::uint64_t>(nU) * static_cast<std::uint64_t>(nV) > nbGeometries)
    Refuse("a surface grid larger than its geometries");
  const int nbCells = nU * nV;
  parts.multiSurface = std::make_unique<KelMultiSurface>(nU, nV);
  for (int k = 0; k < nbCells; ++k) {
    // The geometry list counts from 1, the cells from 0. With nV equal to 3, k equal to 5 takes
    // entry 6 and fills cell (1,2). The cast also yields null for a null entry, so the check below
    // covers both cases.
    KelSurface* surface = dynamic_cast<KelSurface*>(geometries[k + 1]);
    if (!surface) Refuse("a cell geometry that is not a surface");
    parts.multiSurface->SetSurface(k / nV, k % nV, surface, ReadSurLimits(impl, ""));
  }
  int reportU = 0, reportV = 0;
  unsigned char closedU = 0, closedV = 0;
  impl.ReadLong("", reportU);
  impl.ReadBoolean("", closedU);
  impl.ReadLong("", reportV);
  impl.ReadBoolean("", closedV);
  // Only a closure set by the recorded grid's owner is set again; one read from the geometry
  // is read again from the same geometry.
  if (reportU == -1 || reportV == -1) {
    int ignored = 0;
    // SetClosure takes both directions at once, so when only one was set by hand the other is
    // computed from the rebuilt grid. With reportU at -1 and reportV at 0, u comes from the record
    // and v from IsC0ClosedV.
    const bool u = reportU == -1 ? closedU != 0 : parts.multiSurface->IsC0ClosedU(ignored);
    const bool v = reportV == -1 ? closedV != 0 : parts.multiSurface->IsC0ClosedV(ignored);
    parts.multiSurface->SetClosure(u, v);
  }
  short degeneracy = 0;
  impl.ReadShort("degeneracy", degeneracy);
  // Checked before the cast to unsigned char below, where 256 would silently become 0.
  if (degeneracy < 0 || degeneracy > 0xff) Refuse("a degeneracy that is not a byte");
  const std::uint64_t nbLoops = ReadCount(impl, "", 1);
  // Runs on across all loops and is never reset: with 6 cells the first curve of the first loop is
  // entry 7.
  int next = nbCells + 1;  // the p-curves follow the surfaces, in their order
  for (std::uint64_t i = 0; i < nbLoops; ++i) {
    auto list = std::make_unique<KelListValPCurveDataElement>();
    // A curve takes three fields: its two limits and its orientation.
    const std::uint64_t nbCurves = ReadCount(impl, "", 3);
    for (std::uint64_t k = 0; k < nbCurves; ++k) {
      // ReadCount only weighed the curve count against the remaining bytes, so the list end is
      // tested here for each curve. An index equal to Size() is still the last valid entry.
      if (next > geometries.Size()) Refuse("more curves than geometries");
      KelPCurve* pcurve = dynamic_cast<KelPCurve*>(geometries[next++]);
      if (!pcurve) Refuse("a curve geometry that is not a p-curve");
      PCurveDataElement element;
      element._pcurve = pcurve;
      element._limits = ReadCrvLimits(impl, "PCurveLimit", *pcurve);
      unsigned char orientation = 0;
      impl.ReadBoolean("Orientation", orientation);
      element._sameDirection = orientation != 0;
      element._flag = false;
      list->Append(element);
    }
    parts.lists.push_back(std::move(list));
  }
  stream.CloseFactoryForRead(section, version);

  std::vector<KelListValPCurveDataElement*> lists;
  // The raw pointers are lent for the creation call only; the lists stay owned by parts and are
  // deleted when this function returns.
  for (auto& list : parts.lists) lists.push_back(list.get());
  // The factory leaves the links here, so from now on this function must release it or pass it to
  // the replay.
  KelGeoFactory* factory = links.Take();
  KelPositionLoop* op = KelCreatePositionLoop(factory, parts.configuration, parts.multiSurface.get(), lists.data(),
                                              static_cast<unsigned int>(lists.size()),
                                              static_cast<unsigned char>(degeneracy));
  KelExtGevReplay* replay = impl.GetReplay();
  if (!op || !replay) {
    // Outside a replay nobody would own what the operator stands on.
    delete op;
    factory->Release();
    KEL_NULLTRAP(op);
    KEL_NULLTRAP(replay);
  }
  // The replay deletes its tools newest first: the grid goes before the factory holding its
  // surfaces, and the configuration last.
  if (parts.configuration) replay->AddToolsToDelete(parts.configuration);
  // Cleared so that the destructor of parts does not release what the replay now holds; release()
  // below does the same for the grid.
  parts.configuration = nullptr;
  replay->AddToolsToDelete(factory);
  replay->AddToolsToDelete(parts.multiSurface.release());
  return op;
}
