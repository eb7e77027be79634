/*
 * Encodes labelled fields into one byte vector and decodes them from a moving position. A field is
 * a kind byte, the label as a 4-byte length and its characters, then the value: WriteLong("n", 5)
 * appends 1 + 4 + 1 + 4 = 10 bytes. Writers go through WriteHeader and then WriteRaw or WriteText;
 * readers mirror them with ReadHeader and ReadRaw or ReadText in the same widths, so a change on
 * one side needs the same on the other. Readers pass the field's start along, so that Fail can put
 * the position back before it throws.
 */
#include "KelMathStreamImpl.h"

#include <cstring>
#include <string>
#include <utility>

#include "KelGevStreamError.h"
#include "KelUnicodeString.h"

namespace {
// Takes the raw byte instead of a Kind, because a byte found in a stream may match no kind.
const char* KindName(unsigned char kind) {
  switch (kind) {
    case KelMathStreamImpl::Boolean: return "boolean";
    case KelMathStreamImpl::Short: return "short";
    case KelMathStreamImpl::Long: return "long";
    case KelMathStreamImpl::ULong64: return "unsigned 64-bit";
    case KelMathStreamImpl::Double: return "double";
    case KelMathStreamImpl::Unicode: return "unicode text";
    case KelMathStreamImpl::Tags: return "tags";
    default: return "unknown";
  }
}
}  // namespace

KelMathStreamImpl::KelMathStreamImpl(std::vector<unsigned char> bytes) : _bytes(std::move(bytes)) {}

// Emits the low width bytes of value, lowest first: 0x0102 with width 2 goes out as 02 01.
void KelMathStreamImpl::WriteRaw(std::uint64_t value, int width) {
  // Little-endian whatever the machine, so that a recorded stream reads back anywhere.
  for (int i = 0; i < width; ++i) _bytes.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

// The length counts bytes and no terminator follows, so a text may itself hold zero bytes.
void KelMathStreamImpl::WriteText(const std::string& text) {
  WriteRaw(text.size(), 4);
  _bytes.insert(_bytes.end(), text.begin(), text.end());
}

void KelMathStreamImpl::WriteHeader(Kind kind, const char* label) {
  _bytes.push_back(kind);
  WriteText(label ? label : "");
}

void KelMathStreamImpl::WriteBoolean(const char* label, unsigned char value) {
  WriteHeader(Boolean, label);
  // Every nonzero value goes as 1, since ReadBoolean refuses anything above 1.
  WriteRaw(value ? 1 : 0, 1);
}

void KelMathStreamImpl::WriteShort(const char* label, short value) {
  WriteHeader(Short, label);
  // The cast keeps the two's complement pattern: -2 becomes 0xFFFE, goes out as FE FF, and the
  // casts in ReadShort bring -2 back.
  WriteRaw(static_cast<std::uint16_t>(value), 2);
}

void KelMathStreamImpl::WriteLong(const char* label, int value) {
  WriteHeader(Long, label);
  WriteRaw(static_cast<std::uint32_t>(value), 4);
}

void KelMathStreamImpl::WriteULONG64(const char* label, std::uint64_t value) {
  WriteHeader(ULong64, label);
  WriteRaw(value, 8);
}

void KelMathStreamImpl::WriteDouble(const char* label, double value) {
  WriteHeader(Double, label);
  std::uint64_t bits = 0;
  // Copies the bit pattern, so the value reads back exactly, with no rounding through text.
  std::memcpy(&bits, &value, sizeof bits);
  WriteRaw(bits, 8);
}

void KelMathStreamImpl::WriteUnicode(const char* label, const KelUnicodeString& value) {
  WriteHeader(Unicode, label);
  WriteText(value.Str());
}

void KelMathStreamImpl::WriteTags(const char* label, const KelRawCollVal<unsigned int>& tags) {
  WriteHeader(Tags, label);
  WriteRaw(static_cast<std::uint32_t>(tags.Size()), 4);
  for (int i = 1; i <= tags.Size(); ++i) WriteRaw(tags[i], 4);
}

void KelMathStreamImpl::Fail(const char* msgId, const std::string& what, const char* label, std::size_t fieldStart) {
  // The position goes back first, so a caller that catches the error can read the same field
  // again, for instance as another kind.
  _position = fieldStart;
  KEL_THROW(new KelGevStreamError(msgId, what + " reading \"" + (label ? label : "") + "\""));
}

std::uint64_t KelMathStreamImpl::ReadRaw(int width, const char* label, std::size_t fieldStart) {
  // The subtraction is unsigned and must not wrap. It cannot, because each advance of _position is
  // checked against the size first and Truncate pulls it back when the bytes shrink.
  if (_bytes.size() - _position < static_cast<std::size_t>(width))
    Fail(KelGevStreamError::Truncated, "stream ends inside a field", label, fieldStart);
  std::uint64_t value = 0;
  for (int i = 0; i < width; ++i) value |= static_cast<std::uint64_t>(_bytes[_position++]) << (8 * i);
  return value;
}

std::string KelMathStreamImpl::ReadText(const char* label, std::size_t fieldStart) {
  std::uint64_t length = ReadRaw(4, label, fieldStart);
  // Compares the length with what is left instead of adding it to the position, so a huge length
  // in the stream neither overflows nor allocates.
  if (_bytes.size() - _position < length)
    Fail(KelGevStreamError::Truncated, "stream ends inside a text", label, fieldStart);
  std::string text(_bytes.begin() + static_cast<long>(_position), _bytes.begin() + static_cast<long>(_position + length));
  _position += length;
  return text;
}

// Checks the end, then the kind, then reads the label. The label found is kept in _lastReadLabel
// and not compared with the one asked for, which serves only the error texts.
std::size_t KelMathStreamImpl::ReadHeader(Kind kind, const char* label) {
  std::size_t fieldStart = _position;
  if (AtEnd()) Fail(KelGevStreamError::Truncated, "stream ends before the field", label, fieldStart);
  unsigned char found = _bytes[_position++];
  if (found != kind)
    Fail(KelGevStreamError::KindMismatch,
         std::string("a ") + KindName(found) + " field where a " + KindName(kind) + " field was expected", label,
         fieldStart);
  _lastReadLabel = ReadText(label, fieldStart);
  return fieldStart;
}

void KelMathStreamImpl::ReadBoolean(const char* label, unsigned char& value) {
  std::size_t start = ReadHeader(Boolean, label);
  std::uint64_t raw = ReadRaw(1, label, start);
  // Checked before the assignment, so a refused field leaves the caller's value as it was.
  if (raw > 1) Fail(KelGevStreamError::BadValue, "a boolean neither 0 nor 1", label, start);
  value = static_cast<unsigned char>(raw);
}

void KelMathStreamImpl::ReadShort(const char* label, short& value) {
  std::size_t start = ReadHeader(Short, label);
  value = static_cast<short>(static_cast<std::uint16_t>(ReadRaw(2, label, start)));
}

void KelMathStreamImpl::ReadLong(const char* label, int& value) {
  std::size_t start = ReadHeader(Long, label);
  value = static_cast<int>(static_cast<std::uint32_t>(ReadRaw(4, label, start)));
}

void KelMathStreamImpl::ReadULONG64(const char* label, std::uint64_t& value) {
  std::size_t start = ReadHeader(ULong64, label);
  value = ReadRaw(8, label, start);
}

void KelMathStreamImpl::ReadDouble(const char* label, double& value) {
  std::size_t start = ReadHeader(Double, label);
  std::uint64_t bits = ReadRaw(8, label, start);
  std::memcpy(&value, &bits, sizeof value);
}

void KelMathStreamImpl::ReadUnicode(const char* label, KelUnicodeString& value) {
  std::size_t start = ReadHeader(Unicode, label);
  value = KelUnicodeString(ReadText(label, start));
}

// The count is held against the bytes left divided by 4, a tag's width: with 11 bytes left two
// tags fit and a count of 3 is refused.
void KelMathStreamImpl::ReadTags(const char* label, KelRawCollVal<unsigned int>& tags) {
  std::size_t start = ReadHeader(Tags, label);
  std::uint64_t count = ReadRaw(4, label, start);
  // The count comes from the stream: it is checked against what is left before anything is
  // reserved for it.
  if ((_bytes.size() - _position) / 4 < count)
    Fail(KelGevStreamError::Truncated, "stream ends inside a list of tags", label, start);
  KelRawCollVal<unsigned int> read(static_cast<int>(count));
  for (std::uint64_t i = 0; i < count; ++i) read.Append(static_cast<unsigned int>(ReadRaw(4, label, start)));
  tags = read;
}

// Throws directly instead of through Fail: the count has already been read, and the position stays
// where it is.
void KelMathStreamImpl::CheckCount(const char* label, long long count, int fieldsPerEntry) const {
  const std::string where = std::string(" reading \"") + (label ? label : "") + "\"";
  if (count < 0)
    KEL_THROW(new KelGevStreamError(KelGevStreamError::BadValue, "a negative count " + std::to_string(count) + where));
  // The smallest field is its kind, an empty label's length and one byte of value.
  const unsigned long long minimal = 1 + 4 + 1;
  // Two fields per entry need at least 12 bytes, so 30 bytes left admit a count of 2 and refuse 3.
  // Taking fieldsPerEntry below 1 as 1 keeps the divisor from being zero.
  const unsigned long long perEntry = minimal * static_cast<unsigned long long>(fieldsPerEntry > 0 ? fieldsPerEntry : 1);
  if (static_cast<unsigned long long>(count) > GetBytesLeft() / perEntry)
    KEL_THROW(new KelGevStreamError(KelGevStreamError::Truncated,
                                    "a count " + std::to_string(count) + " beyond what the stream holds" + where));
}

// Only shrinks: a size at or beyond the present one leaves the bytes alone. The position is then
// pulled back to the new end, which the unsigned subtractions in the readers rely on.
void KelMathStreamImpl::Truncate(std::size_t size) {
  if (size < _bytes.size()) _bytes.resize(size);
  if (_position > _bytes.size()) _position = _bytes.size();
}
