/*
 * Gives engine objects their number, their trace text and their selective output streams. The
 * constructor takes a number from the engine's services, and the object trace writers funnel into
 * AppendObjectLine, which joins level, identity and formatted message. Output is decided lazily:
 * the first IsObjectToStream in debug mode matches the object against the collector's descriptors,
 * makes the matching streams and records their kinds as bits in _streamStatus, which StreamObject
 * then follows. An object without an engine can still be traced, but it draws no number and
 * outputs no streams.
 */
#include "KelM2TuvObject.h"

#include <cstdarg>
#include <string>
#include <vector>

#include "KelGevStream.h"
#include "KelGevStreamError.h"
#include "KelM2TuvEngineServices.h"
#include "KelM2TuvGenericHeader.h"
#include "KelM2TuvObjectStream.h"
#include "KelM2TuvObjectStreamCollector.h"
#include "KelM2TuvObjectStreamDescriptor.h"
#include "KelM2TuvThrowError.h"
#include "KelM2TuvTrace.h"
#include "KelM2TuvTraceChannels.h"
#include "KelM2TuvTraceLevel.h"
#include "KelM2TuvTraceMode.h"
#include "KelM2TuvTraceOnly.h"
#include "KelM2TuvTraceText.h"
#include "KelMathDebug.h"
#include "KelNullTrap.h"
#include "KelTopData.h"
#include "KelXlatorTextBuilders.h"
#include "KelXlatorDecodeTool.h"
#include "XlatorVsnprintf.h"

KEL_IMPLEMENT_CLASS(KelM2TuvObject, KelGevVirtual)

namespace {

// Indexed by type code, so the order is fixed: code 5 gives "MFA". Raising KelM2TuvTypeCount
// without adding a text leaves a null pointer at the end, which TraceNameChar would hand out.
const char* const TypeTexts[KelM2TuvTypeCount] = {
    "???", "MBO", "MLU", "MVO", "MSH", "MFA", "MSU", "MLO", "WIR", "MED", "MCV",
    "MPC", "MVX", "VFA", "VCO", "VED", "PAT", "PAS", "OAN", "BOR", "COU", "CMG",
    "MRG", "SUS", "PCM", "ZEM", "CVE", "CVB", "EXM", "CMR", "OSM", "HSM", "CEC"};

KelM2TuvTrace* MainChannel() { return KelM2TuvTraceChannels::GetTrace(); }
KelM2TuvTrace* ErrorChannel() { return KelM2TuvTraceChannels::GetErrorTrace(); }
// Nodes rank by type code: the limit keeps the topology, the geometry, patches, borders and
// couples (codes up to 20) and leaves out the managers and tools.
constexpr int DumperDepthLimit = 20;

// The writers ask this before they format, so a silent channel costs no text building and they
// answer 0.
bool Prints(KelM2TuvTrace* channel) { return channel && channel->IsActive(); }

bool IsDebugMode() {
  // Read once, at the first call; switching the debug mode later changes nothing for this process.
  static const bool debug = KelMathDebug::IsActive();
  return debug;
}

// The toolkit's level text and one blank, for an object that has a level.
void AppendLevelText(int level, KelUnicodeString& line) {
  if (level != KelM2TuvObject::NoLevel) AddStrLevel(level, line, nullptr, " ");
}

// Appends the message, each further line starting under its first character.
void AppendIndented(const char* message, int indent, KelUnicodeString& line) {
  const std::string blanks(static_cast<size_t>(indent), ' ');
  std::string text;
  for (const char* c = message; *c; ++c) {
    text += *c;
    // Blanks follow a line break only when more text comes after it: with indent 4, "a\nb\n"
    // becomes "a\n    b\n", and the final break leaves no trailing blanks.
    if (*c == '\n' && c[1] != '\0') text += blanks;
  }
  line.Append(text.c_str());
}

struct LineShape {
  bool withData;
  bool indent;       // further lines of the message under its first character
  const char* end;   // after the message, or null
};

// Level text, identity, formatted message and end; answers the characters added.
int AppendObjectLine(const KelM2TuvObject& object, const LineShape& shape, KelUnicodeString& line,
                     const char* format, va_list args) {
  // Taken first so that text already in the line counts neither in the answer nor in the indent.
  const int start = line.GetLengthInChar();
  AppendLevelText(object.CurrentLevel(), line);
  if (shape.withData)
    object.TraceThis(line, nullptr, nullptr);
  else
    object.TraceThisNoData(line, nullptr, nullptr);
  if (format) {
    char message[XlatorTraceLineBufferSize];
    XlatorVsnprintf(message, XlatorTraceLineBufferSize, format, args);
    // The line now holds the level text and the identity but not the message, so its growth since
    // start is the column where the message begins: 12 characters before it give 12 blanks on each
    // further line.
    if (shape.indent)
      AppendIndented(message, line.GetLengthInChar() - start, line);
    else
      line.Append(message);
  }
  line.Append(shape.end);
  return line.GetLengthInChar() - start;
}

int PrintObjectLine(KelM2TuvTrace* channel, const KelM2TuvObject& object, const LineShape& shape,
                    const char* format, va_list args) {
  if (!Prints(channel)) return 0;
  KelUnicodeString line;
  AppendObjectLine(object, shape, line, format, args);
  return channel->PrintCUS(line);
}

// The text overloads hand their text to the formatted writers through "%s".
int PrintObjectText(KelM2TuvTrace* channel, const KelM2TuvObject& object, const LineShape& shape,
                    const char* format, ...) {
  va_list args;
  va_start(args, format);
  const int printed = PrintObjectLine(channel, object, shape, format, args);
  va_end(args);
  return printed;
}

int PrintFormatted(KelM2TuvTrace* channel, const char* format, va_list args) {
  if (!format || !Prints(channel)) return 0;
  char line[XlatorTraceLineBufferSize];
  XlatorVsnprintf(line, XlatorTraceLineBufferSize, format, args);
  return channel->PrintCString(line);
}

int PrintText(KelM2TuvTrace* channel, const char* text, const char* end) {
  if (!Prints(channel)) return 0;
  KelUnicodeString line(text);
  line.Append(end);
  return channel->PrintCUS(line);
}

constexpr LineShape WithData{true, false, nullptr};
constexpr LineShape NoData{false, false, nullptr};

}  // namespace

// The body of every variadic object writer: its message to its channel in its shape.
#define KEL_M2TUV_OBJECT_LINE(channel, shape)                           \
  va_list args;                                                          \
  va_start(args, format);                                                \
  const int printed = PrintObjectLine(channel, *this, shape, format, args); \
  va_end(args);                                                          \
  return printed

// Without an engine the object keeps -1 as its number and a null context. _streamStatus starts at
// 1, which means not yet matched against the descriptors; IsObjectToStream settles it later.
KelM2TuvObject::KelM2TuvObject(KelM2TuvEngine* engine, int type)
    : _errTraceActive(0),
      _traceLevel(0),
      _engine(engine),
      _context(engine ? &KelM2TuvEngineServices::Get().GetContext(engine) : nullptr),
      _type(type),
      _idm2tuv(-1),
      _streamStatus(1) {
  if (_engine) _idm2tuv = KelM2TuvEngineServices::Get().IncrM2TuvObjectIdType(_engine, type);
  _errTraceActive = IsErrTraceActive() ? 1 : 0;
  _traceLevel = GetTraceLevel();
}

KelM2TuvObject::~KelM2TuvObject() {
  _engine = nullptr;
  _context = nullptr;
  _errTraceActive = 0;
  _traceLevel = 0;
}

void KelM2TuvObject::SetID(int id) {
  _idm2tuv = id;
  if (!_engine) return;
  KelM2TuvEngineServices& services = KelM2TuvEngineServices::Get();
  const int last = services.LastM2TuvObjectIdNoType(_engine);
  // Lifts the engine's last number to an id above it and never lowers it. With 10 as the last
  // number, id 15 moves it by 5, while id 7 leaves it alone.
  if (id > last) services.OperM2TuvObjectIdNoType(_engine, id - last);
}

void KelM2TuvObject::TraceName(KelUnicodeString& text) const { text.Append(TraceNameChar()); }

const char* KelM2TuvObject::TraceNameChar() const { return TraceNameChar(_type); }

const char* KelM2TuvObject::TraceNameChar(const int& type) {
  if (type < 0 || type >= KelM2TuvTypeCount) return TypeTexts[KelM2TuvTypeUnknown];
  return TypeTexts[type];
}

const char* KelM2TuvObject::TraceNameChar(const KelM2TuvObject* object) {
  return object ? object->TraceNameChar() : TypeTexts[KelM2TuvTypeUnknown];
}

KelM2TuvCellMerger* KelM2TuvObject::GetCellMerger() const {
  // A null engine is trapped here, while the two GetOrMake calls below answer null for it, so
  // callers that may lack an engine belong there.
  KEL_NULLTRAP(_engine);
  return KelM2TuvEngineServices::Get().GetCellMerger(_engine);
}

KelM2TuvCellMerger* KelM2TuvObject::GetOrMakeCellMerger() const {
  return _engine ? KelM2TuvEngineServices::Get().GetOrMakeCellMerger(_engine) : nullptr;
}

KelM2TuvCellManager* KelM2TuvObject::GetOrMakeCellManager() const {
  return _engine ? KelM2TuvEngineServices::Get().GetOrMakeCellManager(_engine) : nullptr;
}

void KelM2TuvObject::Report(KelGevJournal::Type type, const KelGeometry* geometry1, const KelGeometry* geometry2,
                            KelGevJournalInfo*) {
  // The engine keeps no report journal, so the information has nowhere to go.
  if (_engine)
    KelM2TuvEngineServices::Get().Report(_engine, static_cast<int>(type), const_cast<KelGeometry*>(geometry1),
                                     const_cast<KelGeometry*>(geometry2), nullptr);
}

int KelM2TuvObject::GetLevelOf(const KelM2TuvObject* object) { return object ? object->CurrentLevel() : NoLevel; }

// KelM2TuvMigrObject overrides this to put its key before the id. TraceThis and TraceThisNoData
// pick that up, since they print the identity through this call.
void KelM2TuvObject::TraceIdent(KelUnicodeString& text) const { AddStrObjectId(_idm2tuv, text, nullptr, nullptr); }

int KelM2TuvObject::TraceThisNoData(KelUnicodeString& text, const char* prefix, const char* suffix) const {
  const int start = text.GetLengthInChar();
  text.Append(prefix);
  TraceName(text);
  TraceIdent(text);
  text.Append(suffix);
  return text.GetLengthInChar() - start;
}

int KelM2TuvObject::TraceThis(KelUnicodeString& text, const char* prefix, const char* suffix) const {
  const int start = text.GetLengthInChar();
  text.Append(prefix);
  TraceName(text);
  TraceIdent(text);
  // Collected apart first, because only then is it known whether a separator is needed; an object
  // whose TraceData adds nothing shows its name and id alone.
  KelUnicodeString data;
  TraceData(data);
  if (!data.IsEmpty()) {
    AddStrTraceSeparator(text);
    text.Append(data);
  }
  text.Append(suffix);
  return text.GetLengthInChar() - start;
}

KelUnicodeString KelM2TuvObject::GetObjectName(const char* blankReplacement, bool withData) const {
  KelUnicodeString name;
  if (withData)
    TraceThis(name, nullptr, nullptr);
  else
    TraceThisNoData(name, nullptr, nullptr);
  // One pass over the text: a replacement that holds blanks is not replaced again.
  if (blankReplacement) name.ReplaceAll(" ", blankReplacement);
  return name;
}

// Searches the selection for the object's number only. Eval_create_or_not_OSM_on_this_const puts
// the type text into data before calling, and a derived class can widen the search by overriding
// this, as KelM2TuvMigrObject does for its key.
int KelM2TuvObject::EvalStream_V(const char* selection, XlatorDecodeData& data) const {
  if (!selection) return XLATORDECODEUNDEF;
  return KelXlatorDecodeTool::CStrFind_I(selection, _idm2tuv, data);
}

// UnstreamMObjectHeader reads these two values back in this order and under these labels, so both
// methods must change together.
void KelM2TuvObject::Stream(KelGevStream& stream) {
  KelMathStreamImpl* m = stream.GetMathStreamImpl();
  m->WriteLong("Object ID", _idm2tuv);
  m->WriteLong("Object type", GetM2TuvObjectTp());
}

void KelM2TuvObject::UnstreamMObjectHeader(KelGevStream& stream, KelM2TuvGenericHeader& header) {
  KelMathStreamImpl* m = stream.GetMathStreamImpl();
  const int id = ReadObjectId(stream, "Object ID");
  int type = 0;
  m->ReadLong("Object type", type);
  header.SetID(id);
  header.SetType(type);
}

int KelM2TuvObject::ReadObjectId(KelGevStream& stream, const char* label) {
  int id = 0;
  stream.GetMathStreamImpl()->ReadLong(label, id);
  // Accepted ids run from 0 to MaxObjectId - 1; the -1 of an object made without an engine is
  // refused.
  if (id < 0 || id >= KelM2TuvEngineServices::MaxObjectId)
    KEL_THROW(new KelGevStreamError(KelGevStreamError::BadValue, "an object id " + std::to_string(id) +
                                                                     " that cannot be given back reading \"" + label + "\""));
  return id;
}

bool KelM2TuvObject::IsObjectToStream(KelM2TuvStream_t kind) {
  if (!IsDebugMode()) return false;
  // 1 means not yet matched. Every descriptor is tried, and each stream made adds its kind's bit:
  // kind 4 turns 1 into 5. If none matches, 0 is stored, so a later call does not run the loop
  // again and does not see descriptors added since.
  if (_streamStatus == 1) {
    KelM2TuvObjectStreamCollector* collector = _engine ? KelM2TuvEngineServices::Get().GetStreamCollector(_engine) : nullptr;
    KelM2TuvObjectStreamDescriptorIterator descriptors(collector);
    while (const KelM2TuvObjectStreamDescriptor* descriptor = descriptors.Next())
      Eval_Set_Curr_StreamStatus_bitfield_PRIV(*descriptor, *collector);
    if (_streamStatus == 1) _streamStatus = 0;
  }
  return (_streamStatus & static_cast<unsigned int>(kind)) != 0;
}

int KelM2TuvObject::Eval_create_or_not_OSM_on_this_const(const KelM2TuvObjectStreamDescriptor& descriptor,
                                                         XlatorDecodeData& data, int& result) const {
  result = XLATORDECODEUNDEF;
  if (descriptor.GetSelection().IsEmpty()) return 0;
  Init_XlatorDecodeData(data);
  Set_XlatorDecodeData_StrType(data, TraceNameChar());
  result = EvalStream_V(descriptor.GetSelection().ConvertToChar(), data);
  return result >= 1 || result == XLATORDECODEALL;
}

// Makes and registers one stream for a matching descriptor. The status bit is set last, once the
// stream has been added to the collector, so a descriptor whose stream could not be made activates
// nothing.
void KelM2TuvObject::Eval_Set_Curr_StreamStatus_bitfield_PRIV(const KelM2TuvObjectStreamDescriptor& descriptor,
                                                              KelM2TuvObjectStreamCollector& collector) {
  XlatorDecodeData data;
  int result = 0;
  if (!Eval_create_or_not_OSM_on_this_const(descriptor, data, result)) return;
  std::vector<std::string> names;
  const std::vector<std::string> definition = descriptor.GetDefinitionNames();
  const int size = static_cast<int>(definition.size());
  if (size > 0 && data._position >= 1) {
    // A single selected item takes the whole definition list. With several items, one name goes to
    // one item: for 3 names and 3 items, position 2 takes definition[1]. More names than items,
    // such as 3 names for 2 items, leave the list empty.
    if (data._nbItems == 1) {
      names = definition;
    } else if (data._nbItems > 1 && size <= data._nbItems) {
      // More items than names: every item past the names takes the last one.
      const int position = data._nbItems > size ? size : data._position;
      if (position >= 1 && position <= size) names.push_back(definition[static_cast<size_t>(position - 1)]);
    }
  }
  const std::vector<std::string> destinations{descriptor.GetAttribute().Str()};
  KelM2TuvObjectStream* stream =
      MakeObjectStreamOfType(&collector, descriptor.GetKind(), this, names, destinations);
  if (!stream) return;
  collector.Add(stream);
  if (_traceLevel)
    OutObjectLevel("::Eval_Set_Curr_StreamStatus_bitfield_PRIV__streamType_%s : Activate_StreamStatus_bitfield_PRIV\n",
                   descriptor.GetKindName().ConvertToChar());
  Activate_StreamStatus_bitfield_PRIV(descriptor.GetKind(), result);
}

void KelM2TuvObject::Activate_StreamStatus_bitfield_PRIV(KelM2TuvStream_t kind, int result) {
  _streamStatus |= static_cast<unsigned int>(kind);
  if (!_traceLevel) return;
  KelUnicodeString kindName, decoded;
  AddStrStreamType(kind, kindName, nullptr, nullptr);
  AddStrDecodeValue(result, decoded, nullptr, nullptr);
  OutObjectLevel("::Activate_StreamStatus_bitfield_PRIV(iStreamType=%s,iStreamId=%s=%d)\n", kindName.ConvertToChar(),
                 decoded.ConvertToChar(), result);
}

int KelM2TuvObject::StreamObject(const char* label, KelM2TuvStream_t kind, unsigned char flag) {
  KelM2TuvObjectStreamCollector* collector = _engine ? KelM2TuvEngineServices::Get().GetStreamCollector(_engine) : nullptr;
  if (!collector) return 0;
  int count = 0;
  KelM2TuvObjectStreamDescriptorIterator descriptors(collector);
  while (const KelM2TuvObjectStreamDescriptor* descriptor = descriptors.Next()) {
    const KelM2TuvStream_t descriptorKind = descriptor->GetKind();
    // A kind of 1 asks for every descriptor; another value filters by the exact kind, not by bit.
    if (kind != 1 && descriptorKind != kind) continue;
    // Must come before the lookup: the first such call makes the streams that
    // FindObjectStreamOfType then looks for.
    if (!IsObjectToStream(descriptorKind)) continue;
    KelM2TuvObjectStream* stream = FindObjectStreamOfType(collector, this, descriptorKind);
    if (!stream) continue;
    if (_traceLevel) stream->OutMethod1("::StreamObject : NbDoStreamVirtual %d", count);
    stream->Output(label, flag);
    ++count;
    if (_traceLevel) stream->OutMethod2("::StreamObject : NbDoStreamVirtual %d", count);
  }
  return count;
}

// Does nothing unless the MTREE trace mode is on. The title opens a brace before the tree and is
// repeated with the closing one after it; without a title the tree stands alone.
void KelM2TuvObject::DumperThisMTREE(const char* title) {
  if (!KelM2TuvTraceModeMTREEget()) return;
  if (title) OutMethod1("%s", title);
  KelM2TuvTraceOnly("KelM2TuvObject::DumperThisMTREE", [&] {
    KelM2TuvEngineServices::Get().DumpTree(this, DumperDepthLimit);
  });
  if (title) OutMethod2("%s", title);
}

void KelM2TuvObject::DumperGeomMTREE(KelGeometry* geometry, const char* title) {
  if (!KelM2TuvTraceModeMTREEget()) return;
  if (title) OutMethod1("%s", title);
  // A null geometry still prints the title pair, so the braces in the trace stay balanced and the
  // empty request remains visible.
  if (geometry) {
    KelM2TuvTraceOnly("KelM2TuvObject::DumperGeomMTREE", [&] {
      KelM2TuvEngineServices::Get().DumpTree(geometry, DumperDepthLimit);
    });
  }
  if (title) OutMethod2("%s", title);
}

int KelM2TuvObject::OutStr(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const int printed = PrintFormatted(MainChannel(), format, args);
  va_end(args);
  return printed;
}

// The text goes in as an argument, so a percent sign in it is printed and not read as a format.
int KelM2TuvObject::OutStr(const KelUnicodeString& text) { return OutStr("%s", text.ConvertToChar()); }

int KelM2TuvObject::ErrStr(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const int printed = PrintFormatted(ErrorChannel(), format, args);
  va_end(args);
  return printed;
}

int KelM2TuvObject::ErrStr(const KelUnicodeString& text) { return ErrStr("%s", text.ConvertToChar()); }

// OutStr1 and OutStr2 open and close one block in the trace; each call of the first needs one of
// the second, or the nesting of what follows is off.
int KelM2TuvObject::OutStr1(const char* text) { return PrintText(MainChannel(), text, " {\n"); }

int KelM2TuvObject::OutStr2(const char* text) { return PrintText(MainChannel(), text, " }\n"); }

// The macro starts its va_list from a parameter named format and ends in the return, so a writer
// that uses it needs that name and can have no code after it.
int KelM2TuvObject::OutObjectLevel(const char* format, ...) const { KEL_M2TUV_OBJECT_LINE(MainChannel(), WithData); }

int KelM2TuvObject::ErrObjectLevel(const char* format, ...) const { KEL_M2TUV_OBJECT_LINE(ErrorChannel(), WithData); }

int KelM2TuvObject::OutObjectLevelNoDataFMT(const char* format, ...) const {
  KEL_M2TUV_OBJECT_LINE(MainChannel(), NoData);
}

int KelM2TuvObject::OutObjectLevelNoData(const char* text) const {
  // A null text becomes a null format, so only the level and identity are printed; otherwise "%s"
  // would be given a null pointer.
  return PrintObjectText(MainChannel(), *this, NoData, text ? "%s" : nullptr, text);
}

int KelM2TuvObject::OutObjectLevelNoData(const KelUnicodeString& text) const {
  return OutObjectLevelNoData(text.ConvertToChar());
}

int KelM2TuvObject::ErrObjectLevelNoData(const char* format, ...) const {
  KEL_M2TUV_OBJECT_LINE(ErrorChannel(), NoData);
}

int KelM2TuvObject::OutMethod1(const char* format, ...) const {
  // The shape stands in parentheses because its commas would otherwise split it into several macro
  // arguments.
  KEL_M2TUV_OBJECT_LINE(MainChannel(), (LineShape{true, false, " {\n"}));
}

int KelM2TuvObject::OutMethod2(const char* format, ...) const {
  KEL_M2TUV_OBJECT_LINE(MainChannel(), (LineShape{true, false, " }\n"}));
}

int KelM2TuvObject::OutNoData1(const char* format, ...) const {
  KEL_M2TUV_OBJECT_LINE(MainChannel(), (LineShape{false, true, " {\n"}));
}

int KelM2TuvObject::OutNoData2(const char* format, ...) const {
  KEL_M2TUV_OBJECT_LINE(MainChannel(), (LineShape{false, true, " }\n"}));
}

int KelM2TuvObject::OutNoData(const char* format, ...) const {
  KEL_M2TUV_OBJECT_LINE(MainChannel(), (LineShape{false, true, "\n"}));
}

// Writes to the caller's text whether or not a channel prints; the answer counts only what this
// call added.
int KelM2TuvObject::StrObjectLevel(KelUnicodeString& text, const char* format, ...) const {
  va_list args;
  va_start(args, format);
  const int added = AppendObjectLine(*this, WithData, text, format, args);
  va_end(args);
  return added;
}

int KelM2TuvObject::StrObjectLevelNoData(const KelM2TuvObject* object, KelUnicodeString& text, const char* format,
                                         ...) {
  if (!object) return 0;
  va_list args;
  va_start(args, format);
  const int added = AppendObjectLine(*object, NoData, text, format, args);
  va_end(args);
  return added;
}
