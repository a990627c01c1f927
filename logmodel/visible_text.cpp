#include "logmodel/visible_text.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "logmodel/locale_encoding.h"

namespace pelmora {

namespace {

constexpr uint64_t kOnes = 0x0101010101010101u;
constexpr uint64_t kLowBits = 0x7F7F7F7F7F7F7F7Fu;
constexpr uint64_t kHighBits = 0x8080808080808080u;
constexpr unsigned char kDelete = 0x7F;
constexpr unsigned char kC1Lead = 0xC2;    // U+0080-U+00BF; C1 controls with 0x80-0x9F after it
constexpr unsigned char kBidiLead = 0xE2;  // U+2000-U+2FFF
constexpr char kUtf8Replacement[] = "\xEF\xBF\xBD";

bool IsControl(unsigned char byte) {
  return byte < 0x20 || byte == kDelete;
}

bool MayStartChange(unsigned char byte, bool utf8Text) {
  return IsControl(byte) || (utf8Text && (byte == kC1Lead || byte == kBidiLead));
}

// The high bit of each byte of `x` that is zero, exactly: no borrow crosses a byte.
uint64_t ZeroBytes(uint64_t x) {
  return ~(((x & kLowBits) + kLowBits) | x) & kHighBits;
}

// The high bit of each of the eight bytes that may start something to change: 0x00-0x1F and DEL,
// and in UTF-8 text the lead bytes 0xC2 and 0xE2. Exact per byte, so the lowest bit set marks the
// first such byte. A tab is marked too and costs one look.
uint64_t MayStartChangeBits(uint64_t word, bool utf8Text) {
  // Low seven bits plus one, within seven bits, is below 0x21 for 0x00-0x1F and 0x7F (and for
  // 0x80-0x9F and 0xFF, which the byte's own high bit rules out).
  const uint64_t controlSum = (((word & kLowBits) + kOnes) & kLowBits) + kOnes * 0x5F;
  uint64_t bits = ~(controlSum | word) & kHighBits;
  if (utf8Text) {
    bits |= ZeroBytes((word & (kOnes * 0xDF)) ^ (kOnes * kC1Lead));  // 0xC2 and 0xE2
  }
  return bits;
}

uint64_t Load(const unsigned char* at) {
  uint64_t word = 0;
  std::memcpy(&word, at, sizeof word);
  return word;
}

// The first byte at or after `at` that may start a change, or `end`.
const unsigned char* NextCandidate(const unsigned char* begin, const unsigned char* at,
                                   const unsigned char* end, bool utf8Text) {
  for (; end - at >= 8; at += 8) {
    if (const uint64_t bits = MayStartChangeBits(Load(at), utf8Text); bits != 0) {
      return at + std::countr_zero(bits) / 8;
    }
  }
  if (at == end) {
    return end;
  }
  if (end - begin >= 8) {
    // The last eight bytes of the text, the lanes before `at` already looked at.
    const auto seen = static_cast<unsigned>(at - (end - 8));
    const uint64_t bits =
        MayStartChangeBits(Load(end - 8), utf8Text) & (~uint64_t{0} << (seen * 8));
    return bits != 0 ? end - 8 + std::countr_zero(bits) / 8 : end;
  }
  while (at < end && !MayStartChange(*at, utf8Text)) {
    ++at;
  }
  return at;
}

// Length of the C1 or bidi control that starts at `at`, or 0.
std::size_t FormatControlLength(const unsigned char* at, const unsigned char* end) {
  if (at[0] == kC1Lead) {
    return end - at >= 2 && at[1] >= 0x80 && at[1] <= 0x9F ? 2 : 0;
  }
  if (at[0] != kBidiLead || end - at < 3) {
    return 0;
  }
  const bool embeddingOrOverride = at[1] == 0x80 && at[2] >= 0xAA && at[2] <= 0xAE;
  const bool isolate = at[1] == 0x81 && at[2] >= 0xA6 && at[2] <= 0xA9;
  return embeddingOrOverride || isolate ? 3 : 0;
}

// Writes the visible form of what starts at `at` (a candidate) and steps past it.
char* PutCandidate(char* out, const unsigned char*& at, const unsigned char* end,
                   ControlForm form) {
  const bool pictures = form == ControlForm::kUtf8Pictures;
  const unsigned char byte = *at;
  if (IsControl(byte) && byte != '\t') {
    if (pictures) {
      // U+2400 + byte, and U+2421 for DEL.
      *out++ = '\xE2';
      *out++ = '\x90';
      *out++ = static_cast<char>(byte == kDelete ? 0xA1 : 0x80 + byte);
    } else {
      *out++ = '^';
      *out++ = static_cast<char>(byte ^ 0x40);  // ^@ .. ^_, and ^? for DEL
    }
    ++at;
    return out;
  }
  const std::size_t control =
      form != ControlForm::kCaretCodePage ? FormatControlLength(at, end) : 0;
  if (control == 0) {
    *out++ = static_cast<char>(byte);
    ++at;
  } else if (pictures) {
    std::memcpy(out, kUtf8Replacement, 3);
    out += 3;
    at += control;
  } else {
    *out++ = '?';
    at += control;
  }
  return out;
}

// Sixteen bytes in one vector register on every processor the compilers target (SSE2 on x86-64,
// NEON on ARM), from the compiler's generic vectors rather than one processor's intrinsics.
using Bytes16 = unsigned char __attribute__((vector_size(16)));
using Marks16 = signed char __attribute__((vector_size(16)));  // what comparing Bytes16 gives

Bytes16 Load16(const unsigned char* at) {
  Bytes16 bytes;
  std::memcpy(&bytes, at, sizeof bytes);
  return bytes;
}

bool AnyMarked(Marks16 marks) {
  uint64_t halves[2];
  std::memcpy(halves, &marks, sizeof halves);
  return (halves[0] | halves[1]) != 0;
}

// Whether [from, to) of the text [begin, end) holds a control that changes, byte by byte from
// one candidate to the next.
bool ExactlyNeedsChange(const unsigned char* begin, const unsigned char* from,
                        const unsigned char* to, const unsigned char* end, bool utf8Text) {
  for (const unsigned char* at = NextCandidate(begin, from, to, utf8Text); at < to;
       at = NextCandidate(begin, at + 1, to, utf8Text)) {
    if ((IsControl(*at) && *at != '\t') || FormatControlLength(at, end) > 0) {
      return true;
    }
  }
  return false;
}

// The C1 and bidi controls that start in the sixteen bytes at `at`, exactly; reads 18 bytes.
Marks16 FormatControlStarts(const unsigned char* at) {
  const Bytes16 bytes = Load16(at);
  const Bytes16 next = Load16(at + 1);
  const Bytes16 third = Load16(at + 2);
  const Marks16 c1 = (bytes == kC1Lead) & ((next & 0xE0) == 0x80);
  const Marks16 embeddingOrOverride = (next == 0x80) & (third >= 0xAA) & (third <= 0xAE);
  const Marks16 isolate = (next == 0x81) & (third >= 0xA6) & (third <= 0xA9);
  return c1 | ((bytes == kBidiLead) & (embeddingOrOverride | isolate));
}

// The 32 bytes at `at` of the text [begin, end): whether something in them changes. A control
// character (or a tab) settles it at once; a lead byte that may begin a C1 or bidi control (0xC2,
// 0xE2, common in other characters too) is looked at with the bytes after it.
bool WindowNeedsChange(const unsigned char* begin, const unsigned char* at,
                       const unsigned char* end, bool utf8Text) {
  const Bytes16 low = Load16(at);
  const Bytes16 high = Load16(at + 16);
  const Marks16 controls = (low < 0x20) | (low == kDelete) | (high < 0x20) | (high == kDelete);
  if (!utf8Text) {
    return AnyMarked(controls);
  }
  const Marks16 leads = ((low & 0xDF) == kC1Lead) | ((high & 0xDF) == kC1Lead);
  if (!AnyMarked(controls | leads)) {
    return false;
  }
  if (AnyMarked(controls)) {
    return true;
  }
  if (end - at >= 34) {
    return AnyMarked(FormatControlStarts(at) | FormatControlStarts(at + 16));
  }
  return ExactlyNeedsChange(begin, at, at + 32, end, utf8Text);
}

}  // namespace

bool TextMayNeedChange(std::string_view text, ControlForm form) {
  const bool utf8Text = form != ControlForm::kCaretCodePage;
  const auto* begin = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = begin + text.size();
  if (text.size() < 32) {
    return ExactlyNeedsChange(begin, begin, end, end, utf8Text);
  }
  const unsigned char* at = begin;
  for (; end - at >= 32; at += 32) {
    if (WindowNeedsChange(begin, at, end, utf8Text)) {
      return true;
    }
  }
  // The last 32 bytes, overlapping what was looked at already.
  return at < end && WindowNeedsChange(begin, end - 32, end, utf8Text);
}

ControlForm ControlFormForLocale() {
  if (!LogTextIsUtf8()) {
    return ControlForm::kCaretCodePage;
  }
  return LocaleIsUtf8() ? ControlForm::kUtf8Pictures : ControlForm::kCaretUtf8Text;
}

ControlForm ControlFormForUtf8Text() {
  return LocaleIsUtf8() ? ControlForm::kUtf8Pictures : ControlForm::kCaretUtf8Text;
}

char* PutVisibleText(char* out, std::string_view text, ControlForm form) {
  if (text.empty()) {
    return out;
  }
  const bool utf8Text = form != ControlForm::kCaretCodePage;
  const auto* begin = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = begin + text.size();
  const unsigned char* at = begin;
  for (;;) {
    const unsigned char* candidate = NextCandidate(begin, at, end, utf8Text);
    std::memcpy(out, at, static_cast<std::size_t>(candidate - at));
    out += candidate - at;
    at = candidate;
    if (at == end) {
      return out;
    }
    out = PutCandidate(out, at, end, form);
  }
}

void AppendVisibleText(std::string& out, std::string_view text, ControlForm form) {
  const std::size_t before = out.size();
  out.resize(before + text.size() * kMaxVisibleGrowth);
  char* const start = out.data() + before;
  out.resize(before + static_cast<std::size_t>(PutVisibleText(start, text, form) - start));
}

}  // namespace pelmora
