#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "KelBridgeM2Tuv.h"
#include "KelListPtrs.h"

class KelMMMObject;
class KelMMMObjects;

// The M engine: one per model. It owns the module's engine, made through the bridge at its
// construction, which holds the settings, the object store and the transfer. Every
// operation forwards to the module inside a guarded call and answers whether it went
// through. The errors of failed calls, of this engine and of its M objects, are kept here in
// the order they came, for the caller to read (GetLastError) or take (TakeErrors).
//
// Deleting the engine deletes the module's engine, which deletes the M objects still alive;
// those the module does not keep (made without a key, or without an implementation object)
// are deleted by the engine itself, first.
class KelMMMEngine {
 public:
  // A negative deformation leaves the module's default.
  KelMMMEngine(KelGeoFactory* factory, double resolution, double confusion, double deformation = -1.0,
               KelTopData* topData = nullptr);
  virtual ~KelMMMEngine();
  KelMMMEngine(const KelMMMEngine&) = delete;
  KelMMMEngine& operator=(const KelMMMEngine&) = delete;

  // Called by the module each time a transfer advances by one step; a translator overrides it
  // to follow the progress (GetProgressStatus). The answer is not used.
  virtual int TransferAdvanced();

  KelM2TuvEngine* GetImplEngine() const { return _implEngine; }
  // The module's engine detaches itself when it is deleted.
  void SetImplEngineNull() { _implEngine = nullptr; }

  bool GetFactory(KelGeoFactory*& factory);
  bool GetResolution(double& resolution);
  bool GetConfusion(double& confusion);
  bool SetDeformation(double deformation);
  bool GetDeformation(double& deformation);
  bool SetSegmentation(unsigned char segmentation);
  bool GetSegmentation(unsigned char& segmentation);
  bool SetExoticTopologyManagement(unsigned char management);
  bool GetExoticTopologyManagement(unsigned char& management);
  bool SetMaxGapRemoval(double maxGap);
  bool GetMaxGapRemoval(double& maxGap);
  bool SetMode(const char* keyword);

  // Transfers the object into the factory; result is the body made, or null.
  bool MakeTransfer(KelMMMObject* object, KelBody*& result);
  // Append the objects whose transfer failed (or passed with a warning) and their errors; the
  // caller owns the references on the errors. count receives the number of objects appended.
  bool GetUnsuccessfullObjects(KelMMMObjects& objects, KelListPtrKelError& errors, KelListPtrKelGeometry& geometries,
                               int& count);
  bool GetWarnings(KelMMMObjects& objects, KelListPtrKelError& warnings, int& count);
  // The caller is done with the transferred bodies.
  bool LeastTransferDone();
  bool GetProgressStatus(double& status);
  // The M object stored under the key, or null.
  bool Find(std::uint64_t key, KelMMMObject*& object);

  // Geometry service: the valid curves of a list, with their orientations.
  bool GetValidCurvesWithOri(KelListPtrKelCurve& curves, int count, double tolerance, KelCurve** validCurves,
                             int& validCount, KelCrvLimits* limits, short* orientations, int& result);

  // The C2 grid of a host surface (KelFrFNurbsBipar::MakeC2Grid), piece (i, j) at index
  // i * nv + j, made once per engine: the M objects' own conversions cut a surface and bring
  // the p-curves drawn on it onto the same pieces. Throws a host error when the surface
  // cannot be cut; meant for those conversions, which the module calls inside its guards.
  const std::vector<KelSurface*>& C2GridOf(KelSurface* surface, int& nu, int& nv);

  // The module's traces and debug saves.
  bool GetTrace(KelTrace*& trace);
  bool GetErrorTrace(KelTrace*& trace);
  bool GetM2TuvTraceOut(KelM2TuvTrace*& channel);
  bool GetM2TuvTraceErr(KelM2TuvTrace*& channel);
  bool IsActive(KelM2TuvTrace* channel, int& active);
  bool Print(KelM2TuvTrace* channel, const char* text);
  bool TraceCurve(KelCurve* curve);
  bool SaveM2TuvError(const char* name, KelListPtrKelGeometry& geometries);

  // Takes over the reference on the error.
  void RecordError(KelError* error);
  int GetNbErrors() const { return _errors.Size(); }
  // The newest error kept, or null; the engine keeps its reference.
  KelError* GetLastError() const;
  // Appends the errors kept to the list and forgets them: the caller owns their references.
  int TakeErrors(KelListPtrKelError& errors);

 private:
  void DeleteObjectsUnknownToTheModule();
  // Runs work(bridge, module engine); fails when the module's engine could not be made.
  template <class Work>
  bool Forward(Work&& work);
  // Runs work(bridge) for the services that need no module engine.
  template <class Work>
  bool Service(Work&& work);

  KelM2TuvEngine* _implEngine = nullptr;
  KelListPtrKelError _errors;  // one reference each
  struct C2Grids;  // holds a reference on each surface and piece
  // Deleted by the function it was made with, where the grids are known.
  std::unique_ptr<C2Grids, void (*)(C2Grids*)> _c2Grids{nullptr, nullptr};
};
