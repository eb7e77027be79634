// The p-curve-list merger's record and replay: its input and output streams and the replay's
// loader.
#include <cmath>
#include <memory>
#include <new>
#include <string>

#include "KelEdgeCurve.h"
#include "KelExtGevReplay.h"
#include "KelGeoFactory.h"
#include "KelGeoStreamFactory.h"
#include "KelGeometryPack.h"
#include "KelGevDebug.h"
#include "KelGevReplayRecord.h"
#include "KelGevStream.h"
#include "KelGevStreamError.h"
#include "KelLPCMerger.h"
#include "KelM2TuvTrace.h"
#include "KelM2TuvTraceChannels.h"
#include "KelNullTrap.h"
#include "KelPCurve.h"
#include "KelSoftwareConfiguration.h"
#include "KelTolerance.h"

namespace {
// Ends the load by throwing, so the code after a call can rely on the condition that was tested.
[[noreturn]] void Refuse(const std::string& what) {
  KEL_THROW(new KelGevStreamError(KelGevStreamError::BadValue, "p-curve-list merger record: " + what));
}

// One orientation for the whole list, the first; 1 for an empty list.
int FirstOrientation(const KelRawCollint& orientations) { return orientations.Size() > 0 ? orientations[1] : 1; }

// Compares entries 2 to count with the first: 1, 1, -1 is mixed, while a count of 0 or 1 is
// uniform without reading the list. The count must not exceed the list's size.
bool IsUniform(const KelRawCollint& orientations, int count) {
  for (int i = 2; i <= count; ++i)
    if (orientations[i] != orientations[1]) return false;
  return true;
}

// Releases the configuration read from the stream when a load fails part way. The loader sets the
// pointer to null once the replay has taken it over.
struct ConfigurationHold {
  KelSoftwareConfiguration* configuration = nullptr;
  ~ConfigurationHold() {
    if (configuration) configuration->Release();
  }
};
}  // namespace

// A null result means that the merge is not recorded. Otherwise the debug name becomes the
// record's prefix, so it has to be set before the run.
KelIGevStreamFactory* KelLPCMerger::IsRecordable(short& runtimeLevel, short& streamVersion) {
  runtimeLevel = 1;
  streamVersion = 1;
  // A list of mixed orientations would replay as another merge: such a merge is not recorded.
  if (_nLPC == 2 && _TLPC && _TOriLPC)
    for (int i = 0; i < 2; ++i)
      if (_TLPC[i] && !IsUniform(_TOriLPC[i], std::min(_TLPC[i]->Size(), _TOriLPC[i].Size()))) {
        if (KelM2TuvTrace* trace = KelM2TuvTraceChannels::GetErrorTrace())
          trace->PrintCString("::KelLPCMerger : not recorded : a p-curve list of mixed orientations\n");
        return nullptr;
      }
  KelGevReplayRecord::SetPrefixeName(_debugName.IsEmpty() ? "" : _debugName.c_str());
  return new KelGeoStreamFactory();
}

// The order of the writes is the record's format and must match the reads in KelLoadKelLPCMerger:
// configuration, number of lists, an orientation and a count for each list, the pack, then the
// mode and the two tolerances.
void KelLPCMerger::WriteInput(KelGevStream& stream) {
  if (_nLPC != 2 || !_TLPC || !_TOriLPC) return;
  KelMathStreamImpl& impl = *stream.GetMathStreamImpl();
  KelExtGevReplay::StreamConfig(stream, _softConf);
  impl.WriteLong("number_of_LPC", 2);
  for (int i = 0; i < 2; ++i) {
    impl.WriteLong("orientation_of_LPC", FirstOrientation(_TOriLPC[i]));
    impl.WriteLong("number_of_PC_in_LPC", _TLPC[i] ? _TLPC[i]->Size() : 0);
  }
  KelGeometryPack pack(_softConf);
  // Both lists go into one pack, the first list ahead of the second; the counts written above tell
  // the loader where to split it.
  for (int i = 0; i < 2; ++i)
    if (_TLPC[i])
      for (int k = 1; k <= _TLPC[i]->Size(); ++k) pack.Append((*_TLPC[i])[k]);
  pack.Stream(stream);
  impl.WriteLong("", _modeCIC);
  impl.WriteDouble("", _tolPTIN);
  impl.WriteDouble("", _tolCVIN);
}

void KelLPCMerger::WriteOutput(KelGevStream& stream) {
  if (!_outEdgeCurves) return;
  KelMathStreamImpl& impl = *stream.GetMathStreamImpl();
  impl.WriteLong("number_of_LPC", _outEdgeCurves->Size());
  // An empty result is written as the count 0 alone, with no pack after it.
  if (_outEdgeCurves->Size() == 0) return;
  KelGeometryPack pack(_softConf);
  for (int i = 1; i <= _outEdgeCurves->Size(); ++i) {
    KelEdgeCurve* curve = (*_outEdgeCurves)[i];
    if (!curve) continue;
    KelGevDebug::Show(curve);
    pack.Append(curve);
  }
  pack.Stream(stream);
}

// Reads the fields in the order WriteInput wrote them, checks them, and returns a merger ready to
// run, which the caller receives to own. Bad values throw a KelGevStreamError, which the handler
// below does not catch, as it takes failed allocations only.
KelGeoOperator* KelLoadKelLPCMerger(KelGevStream& stream) {
  // A failed allocation is a refused load like the others, reported to the caller as an error.
  try {
    KelMathStreamImpl& impl = *stream.GetMathStreamImpl();
    ConfigurationHold hold;
    hold.configuration = KelExtGevReplay::UnStreamConfig(stream);
    int nLPC = 0;
    impl.ReadLong("", nLPC);
    if (nLPC != 2) Refuse("a number of lists other than 2: " + std::to_string(nLPC));
    auto inputs = std::make_unique<KelLPCMerger::ReplayInputs>();
    int orientations[2] = {0, 0}, counts[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
      impl.ReadLong("", orientations[i]);
      impl.ReadLong("", counts[i]);
      if (counts[i] < 0) Refuse("a negative number of p-curves in a list");
    }
    KelGeometryPack pack(hold.configuration);
    pack.UnStream(stream);
    // The sum is made in 64 bits: two counts of 2000000000 would overflow an int and could slip
    // under the pack's size.
    if (static_cast<long long>(counts[0]) + counts[1] > pack.GetSize()) Refuse("more p-curves than the pack holds");
    for (int r = 1; r <= pack.GetSize(); ++r) {
      auto* pcurve = dynamic_cast<KelPCurve*>(pack.Get(r));
      if (!pcurve) continue;
      // The position in the pack decides the list: with counts 3 and 2, positions 1 to 3 go to the
      // first list and 4 and 5 to the second.
      inputs->lists[r <= counts[0] ? 0 : 1].Append(pcurve);
    }
    if (inputs->lists[0].Size() == 0) Refuse("an empty first list");
    // The record names no factory, so the one holding the first p-curve is used; this is why an
    // empty first list is refused.
    KelGeoFactory* factory = inputs->lists[0][1]->GetContainer();
    if (!factory) Refuse("a first p-curve without factory");
    int mode = 0;
    double tolPT = 0, tolCV = 0;
    impl.ReadLong("", mode);
    impl.ReadDouble("", tolPT);
    impl.ReadDouble("", tolCV);
    if (!std::isfinite(tolPT) || !(tolPT > 0) || !std::isfinite(tolCV) || !(tolCV > 0))
      Refuse("a tolerance that is not finite and positive");

    KelExtGevReplay* replay = impl.GetReplay();
    KEL_NULLTRAP(replay);
    // The constructor checks the factory's tolerance; the recorded ones replace it below.
    auto merger = std::make_unique<KelLPCMerger>(factory, hold.configuration);
    // The record holds one orientation per list, while SetInputLPC wants one per p-curve, so it is
    // repeated: orientation -1 with 3 p-curves gives -1, -1, -1.
    for (int i = 0; i < 2; ++i)
      for (int k = 1; k <= inputs->lists[i].Size(); ++k) inputs->orientations[i].Append(orientations[i]);
    if (merger->SetInputLPC(2, inputs->listArray, inputs->orientations, &inputs->outEdgeCurves, &inputs->outOris) != 0)
      Refuse("inputs the merger refuses");
    // Moving the pointer leaves the inputs at the same address, so the pointers SetInputLPC has
    // just stored stay valid. From here the merger frees them.
    merger->_replayInputs = std::move(inputs);
    merger->SetModeCIC(mode);
    merger->SetTolerances(tolPT, tolCV);
    // The replay keeps the configuration until the merger has gone.
    if (hold.configuration) replay->AddToolsToDelete(hold.configuration);
    // The replay now has charge of the configuration, and the hold must not release it as well.
    hold.configuration = nullptr;
    return merger.release();
  } catch (const std::bad_alloc&) {
    KelGevnull(__FILE__, __LINE__);
  }
}
