/*
 * Defines the module's switches as process-wide variables and registers them with the toolkit's
 * registry, all from one table included again under different macros. CreateVars sets up the trace
 * modes, then walks the rows in table order, deriving some values as soon as the switches they
 * rest on are registered. The computed values come last, because they read registered switches.
 * Look-up by name works on the static variables, so it needs no singleton.
 */
#include "KelM2TuvVars.h"

#include <cstring>
#include <new>
#include <string>

#include "KelM2TuvTrace.h"
#include "KelM2TuvTraceMode.h"
#include "KelNullTrap.h"
#include "KelXlatorToolsEnvs.h"
#include "KelXlatorTraceMode.h"

#define KEL_M2TUV_INT(group, name, value) int KelM2TuvVars::name = value;
#define KEL_M2TUV_TEXT(group, name) const char* KelM2TuvVars::name = nullptr;
#define KEL_M2TUV_REAL(group, name, value) double KelM2TuvVars::name = value;
#include "KelM2TuvVarsTable.h"
#undef KEL_M2TUV_INT
#undef KEL_M2TUV_TEXT
#undef KEL_M2TUV_REAL

int KelM2TuvVars::KelM2TuvDXSplitSurf = 0;
int KelM2TuvVars::KelM2TuvExoticManager = 0;
int KelM2TuvVars::KelM2TuvGeometryOnly = 0;
int KelM2TuvVars::KelM2TuvLMFMigrateDoneValue = 0;

namespace {

constexpr const char* TraceNamePrefix = "KelM2TuvVars::";

enum class Kind { Int, Text, Real };

// One row of the table in a form that can be walked. Exactly one of the three pointers is set, the
// one that kind tells of; Register and the getters dereference it without a test.
struct Row {
  int group;
  Kind kind;
  const char* name;
  int* intVar;
  const char** textVar;
  double* realVar;
};

// The rows keep the table's order, on which RegisterSwitches depends for its changes of group and
// for the steps tied to one row.
const Row Rows[] = {
#define KEL_M2TUV_INT(group, name, value) {group, Kind::Int, #name, &KelM2TuvVars::name, nullptr, nullptr},
#define KEL_M2TUV_TEXT(group, name) {group, Kind::Text, #name, nullptr, &KelM2TuvVars::name, nullptr},
#define KEL_M2TUV_REAL(group, name, value) {group, Kind::Real, #name, nullptr, nullptr, &KelM2TuvVars::name},
#include "KelM2TuvVarsTable.h"
#undef KEL_M2TUV_INT
#undef KEL_M2TUV_TEXT
#undef KEL_M2TUV_REAL
};
static_assert(sizeof(Rows) / sizeof(Rows[0]) == KelM2TuvVars::NbSwitches, "one row per switch");

// The computed values, in the order of their registration, with the registry's answer to
// the last registration of each (process-wide: a later table sees what the first answered).
struct Computed {
  const char* name;
  int* var;
  int answer;
};
// AddComputedVars pairs these entries with its values by index, so a new entry needs its value at
// the same place there.
Computed ComputedValues[] = {
    {"KelM2TuvDXSplitSurf", &KelM2TuvVars::KelM2TuvDXSplitSurf, 0},
    {"KelM2TuvExoticManager", &KelM2TuvVars::KelM2TuvExoticManager, 0},
    {"KelM2TuvGeometryOnly", &KelM2TuvVars::KelM2TuvGeometryOnly, 0},
    {"KelM2TuvLMFMigrateDoneValue", &KelM2TuvVars::KelM2TuvLMFMigrateDoneValue, 0},
};

// Answers a reference to the pointer, so that CreateVars and DeleteVars can assign it.
KelM2TuvVars*& Singleton() {
  static KelM2TuvVars* vars = nullptr;
  return vars;
}

std::string TraceName(const char* name) { return std::string(TraceNamePrefix) + name; }

void Register(KelXlatorToolsEnvs& envs, const Row& row) {
  std::string traceName = TraceName(row.name);
  switch (row.kind) {
    case Kind::Int:
      envs.AddInt(row.name, *row.intVar, row.intVar, traceName.c_str());
      break;
    case Kind::Text:
      envs.AddChr(row.name, *row.textVar, row.textVar, traceName.c_str());
      break;
    case Kind::Real:
      envs.AddDouble(row.name, row.realVar, traceName.c_str());
      break;
  }
}

// The mask of trace modes in force, from the trace switches of the first groups.
void DeriveTraceModeMask() {
  // A default mode of 0 is replaced before it is merged into the mask below.
  if (KelM2TuvVars::KelM2TuvTraceModeDef == 0) KelM2TuvVars::KelM2TuvTraceModeDef = KelM2TuvTraceModeDefault;
  int mode = KelM2TuvVars::KelM2TuvTraceMode;
  int mask = KelM2TuvTraceModeGet();
  // Mode 4 adds its bit and the default modes to the mask already in force; -1000 takes all modes;
  // another negative value replaces the mask, so -6 leaves exactly 6, without the defaults.
  if (mode >= 0) {
    mask |= mode | KelM2TuvVars::KelM2TuvTraceModeDef;
  } else if (mode == -1000) {
    mask = KelM2TuvTraceModeAll();
  } else {
    // The magnitude of the most negative int does not fit in an int: its low bits (all 0)
    // are kept, which is all a mode test reads.
    mask = static_cast<int>(-static_cast<long long>(mode) & 0x7fffffffLL);
  }
  // Added after the choice above, so that it also holds when a negative mode has replaced the
  // mask.
  if (KelM2TuvVars::KelM2TuvTraceDUMPER != 0) mask |= KelM2TuvTraceModeBitMTREE;
  KelM2TuvTraceModeSetMask(mask);
  KelXlatorTraceModeNOREFset(KelM2TuvTraceModeNOREFget());
  KelXlatorTraceModeNOADRset(KelM2TuvTraceModeNOADRget());
}

// A z-edge level given in the environment goes in front of the z-operator's levels.
void PutZedInFrontOfZc(int zedBefore) {
  int zed = KelM2TuvVars::KelM2Tuvzed;
  // An unchanged level means that registration brought nothing new, and the z-operator's levels
  // stay as they are.
  if (zed == zedBefore) return;
  std::string token = "c" + std::to_string(zed);
  const char* former = KelM2TuvVars::KelM2Tuvzc;
  if (former && std::strstr(former, token.c_str())) return;
  static std::string* text = new std::string();  // lives to the end: the switch points into it
  // With level 3 and former levels "c5" the result is "c3.c5". It is built aside because former
  // can point into the static text after an earlier call, and must be read before that text is
  // assigned.
  std::string made = token;
  if (former && *former) made += std::string(".") + former;
  *text = made;
  KelM2TuvVars::KelM2Tuvzc = text->c_str();
}

// Answers a pointer into the given string, past the prefix if there is one; null stays null.
const char* PlainName(const char* name) {
  size_t prefix = std::strlen(TraceNamePrefix);
  if (name && std::strncmp(name, TraceNamePrefix, prefix) == 0) return name + prefix;
  return name;
}

// The kind must match as well as the name. Callers dereference the answer at once, so this relies
// on the fatal routine not returning.
const Row* FindRow(const char* name, Kind kind) {
  name = PlainName(name);
  if (name) {
    for (const Row& row : Rows)
      if (std::strcmp(row.name, name) == 0 && row.kind == kind) return &row;
  }
  KelFatalErrorSimple("KelM2TuvVars: no switch of that name and kind", __FILE__, __LINE__);
}

}  // namespace

KelM2TuvVars* Get_KelM2TuvVars() { return Singleton(); }

KelM2TuvVars::KelM2TuvVars() : _envs(new KelXlatorToolsEnvs()) {}

KelM2TuvVars::~KelM2TuvVars() { delete _envs; }

bool KelM2TuvVars::IsGroupActive(int group) { return group != 1 && group != 2 && group != 4; }

// The trace modes are initialised before the switches are registered, since deriving the mask
// starts from the mask they hold. A failed allocation also answers 0.
int KelM2TuvVars::CreateVars() {
  if (Singleton()) return 0;
  Singleton() = new (std::nothrow) KelM2TuvVars();
  if (!Singleton()) return 0;
  KelM2TuvTraceModeInit();
  Singleton()->RegisterSwitches();
  Singleton()->AddComputedVars(true);
  return 1;
}

void KelM2TuvVars::RegisterSwitches() {
  int group = 0;
  int zedBefore = 0;
  for (const Row& row : Rows) {
    if (row.group != group) {
      // The test is on the group being left: the mask is derived once the last row of group 3 is
      // registered, when the first row of the next group comes up. The rows of a group must
      // therefore stand together, with another group after group 3.
      if (group == 3) DeriveTraceModeMask();
      group = row.group;
      _envs->Active(IsGroupActive(group) ? 1 : 0);
    }
    // Noted before registration can overwrite it. The row of KelM2Tuvzed must come before that of
    // KelM2Tuvzc, which uses this value.
    if (row.intVar == &KelM2Tuvzed) zedBefore = KelM2Tuvzed;
    Register(*_envs, row);
    if (row.textVar == &KelM2Tuvzc) {
      PutZedInFrontOfZc(zedBefore);
    } else if (row.intVar == &KelM2TuvFIXELYSIUM) {
      if (KelM2TuvFIXELYSIUM != 0) KelM2Tuvarealoop = 2;
    } else if (row.intVar == &KelM2TuvExplicitCheck) {
      if (KelTopHiddenSeamCell != 0) KelM2TuvHIDDENSEAM = 1;
    }
  }
  _envs->Active(0);
  _envs->Active(0);
  // The registry is left active, whatever the last group asked for.
  _envs->Active(1);
}

// Deleting a null singleton does nothing. InitForEngine will not make the table again afterwards,
// as its flag lasts for the process; only a direct CreateVars does.
int KelM2TuvVars::DeleteVars() {
  delete Singleton();
  Singleton() = nullptr;
  return 0;
}

void KelM2TuvVars::InitForEngine() {
  static bool made = false;
  if (!made) {
    made = true;
    CreateVars();
    return;
  }
  // The temporary table has its own registry, but the computed values and their answers are
  // process-wide, so the refresh acts on the same variables as the first table.
  KelM2TuvVars refresh;
  refresh.AddComputedVars(false);
}

void KelM2TuvVars::AddComputedVars(bool force) {
  // In the order of ComputedValues. The first is 1 when either of its two switches is set; the
  // last two start at 0.
  const int values[] = {(KelDXSplitSurf != 0 || KelDXOptimizeTOGO != 0) ? 1 : 0,
                        KelM2TuvExoticManagerUG != 0 ? 1 : 0, 0, 0};
  for (size_t i = 0; i < sizeof(ComputedValues) / sizeof(ComputedValues[0]); ++i) {
    Computed& computed = ComputedValues[i];
    if (!force && computed.answer != 0) {
      *computed.var = 0;
      continue;
    }
    // The registry is made active for this registration only, then gets its former state back.
    int activity = _envs->IsActive();
    _envs->Active(1);
    computed.answer = _envs->AddInt(values[i], 0, computed.var, TraceName(computed.name).c_str());
    _envs->Active(activity);
  }
}

int KelM2TuvVars::GetActiveNotStandard() const { return _envs->GetActiveNotStandard(); }

void KelM2TuvVars::MTraceEnvs(KelM2TuvTrace* channel) const {
  if (!channel || !channel->GetXltTrace()) return;
  _envs->TraceEnvs_CStr(channel->GetXltTrace(), "____KelM2TuvVars::MTraceEnvs");
}

int KelM2TuvVars::GetInt(const char* name) {
  const char* plain = PlainName(name);
  if (plain) {
    // Computed values have no row in the table, so they are tried first; FindRow would take their
    // names to the fatal routine.
    for (const Computed& computed : ComputedValues)
      if (std::strcmp(computed.name, plain) == 0) return *computed.var;
  }
  return *FindRow(name, Kind::Int)->intVar;
}

const char* KelM2TuvVars::GetText(const char* name) { return *FindRow(name, Kind::Text)->textVar; }

double KelM2TuvVars::GetReal(const char* name) { return *FindRow(name, Kind::Real)->realVar; }
