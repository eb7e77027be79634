#pragma once
#include <string>

#include "KelBaseUnknown.h"
#include "KelListPtrs.h"

// A diagnosis that a host error carries: a message of a catalogue and where in the model it
// applies, given as two lists of bodies (the diagnosis bodies a translator makes to show the
// fault) and a location flag. The lists are copies that do not own the bodies: diagnosis
// bodies live in the factory that made them.
class KelGevDiagnosis : public KelBaseUnknown {
  KEL_DECLARE_CLASS(KelGevDiagnosis)
 public:
  KelGevDiagnosis(const char* msgId, const char* msgCatalog);

  const char* GetMsgId() const { return _msgId.c_str(); }
  const char* GetMsgCatalog() const { return _msgCatalog.c_str(); }

  // A null list locates nothing on its side.
  void SetLocation(const KelListPtrKelBody* bodies1, const KelListPtrKelBody* bodies2, int flag);
  bool HasLocation() const { return _located; }
  const KelListPtrKelBody& GetLocationBodies1() const { return _bodies1; }
  const KelListPtrKelBody& GetLocationBodies2() const { return _bodies2; }
  int GetLocationFlag() const { return _flag; }

 protected:
  ~KelGevDiagnosis() override = default;

 private:
  std::string _msgId;
  std::string _msgCatalog;
  bool _located = false;
  KelListPtrKelBody _bodies1;
  KelListPtrKelBody _bodies2;
  int _flag = 0;
};
