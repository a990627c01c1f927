/*
 * Lowers text in three ways. Under the C run-time locale it goes byte by byte through tolower or
 * character by character through mbrtowc and wcrtomb; under a chosen single-byte set it goes
 * through the set's lowerByte table; under UTF-8 it folds each code point with FoldCodePoint. The
 * locale paths turn final sigma into sigma, and every path copies bytes that decode to no
 * character unchanged.
 */
#include "logmodel/text_case.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <cwctype>

#include "logmodel/unicode_fold.h"
#include "logmodel/utf8_codec.h"

namespace pelmora {

namespace {

constexpr std::size_t kNotACharacter = static_cast<std::size_t>(-1);
constexpr std::size_t kIncompleteCharacter = static_cast<std::size_t>(-2);

constexpr wint_t kFinalSigma = 0x03C2;
constexpr wint_t kSigma = 0x03C3;

void AppendLowerCaseSingleByte(std::string_view text, std::string& out) {
  // Looked up once per call rather than once per byte.
  const SigmaBytes sigma = SigmaBytesOfLocale();
  for (const char c : text) {
    out.push_back(FoldByte(static_cast<unsigned char>(c), sigma));
  }
}

void AppendLowerCaseMultibyte(std::string_view text, std::string& out) {
  std::mbstate_t inState{};
  std::mbstate_t outState{};
  std::size_t i = 0;
  while (i < text.size()) {
    wchar_t wide = 0;
    // inState carries shift state between characters of a stateful encoding, which is why it is
    // reset after a bad byte.
    const std::size_t used = std::mbrtowc(&wide, text.data() + i, text.size() - i, &inState);
    // The value -1 marks an invalid sequence and -2 one cut off by the end of the text; both keep
    // one byte and move on.
    if (used == kNotACharacter || used == kIncompleteCharacter) {
      // Not a character: the byte stays as it is and decoding starts afresh after it.
      out.push_back(text[i]);
      ++i;
      inState = std::mbstate_t{};
      continue;
    }
    if (used == 0) {  // an embedded NUL decodes as a character of length 0
      out.push_back('\0');
      ++i;
      continue;
    }
    char encoded[MB_LEN_MAX];
    const wint_t lower = FoldWide(static_cast<wint_t>(wide));
    // wcrtomb fails when the lowered character has no encoding in the locale; the original bytes
    // are then kept and the shift state restarted.
    const std::size_t length = std::wcrtomb(encoded, static_cast<wchar_t>(lower), &outState);
    if (length == kNotACharacter) {
      out.append(text.data() + i, used);
      outState = std::mbstate_t{};
    } else {
      out.append(encoded, length);
    }
    i += used;
  }
}

}  // namespace

wint_t FoldWide(wint_t c) {
  const wint_t lower = std::towlower(c);
  return lower == kFinalSigma ? kSigma : lower;
}

SigmaBytes SigmaBytesOfLocale() {
  SigmaBytes bytes;
  // wctob gives EOF for a character that is no single byte here. Unless both exist, the -1
  // defaults stay, and FoldByte never matches them because tolower of a byte returns 0 to 255.
  const int finalSigma = std::wctob(kFinalSigma);
  const int sigma = std::wctob(kSigma);
  if (finalSigma != EOF && sigma != EOF) {
    bytes.finalSigma = static_cast<unsigned char>(finalSigma);
    bytes.sigma = static_cast<unsigned char>(sigma);
  }
  return bytes;
}

char FoldByte(unsigned char byte, const SigmaBytes& sigma) {
  const int lower = std::tolower(byte);
  return static_cast<char>(lower == sigma.finalSigma ? sigma.sigma : lower);
}

void AppendLowerCase(std::string_view text, std::string& out) {
  // MB_CUR_MAX is read on every call, so a locale change applies at once.
  if (MB_CUR_MAX == 1) {
    AppendLowerCaseSingleByte(text, out);
  } else {
    AppendLowerCaseMultibyte(text, out);
  }
}

std::string LowerCase(std::string_view text, const TextEncoding& encoding) {
  switch (encoding.GetKind()) {
    case TextEncoding::Kind::kLocale:
      return LowerCase(text);
    case TextEncoding::Kind::kSingleByte: {
      // A kSingleByte encoding from Named always carries its charset.
      const SingleByteCharset& charset = *encoding.Charset();
      std::string out(text);
      for (char& c : out) {
        c = static_cast<char>(charset.lowerByte[static_cast<unsigned char>(c)]);
      }
      return out;
    }
    case TextEncoding::Kind::kUtf8:
      break;
  }
  std::string out;
  out.reserve(text.size());
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t invalidLength = 0;
    // A return of 0 means no character starts here; invalidLength then says how many bytes to copy
    // as they are.
    const std::size_t length = ValidUtf8Sequence(text.substr(at), invalidLength);
    if (length == 0) {
      out.append(text.substr(at, invalidLength));
      at += invalidLength;
      continue;
    }
    AppendUtf8CodePoint(out, FoldCodePoint(DecodeUtf8Sequence(text.data() + at, length)));
    at += length;
  }
  return out;
}

std::string LowerCase(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  AppendLowerCase(text, out);
  return out;
}

}  // namespace pelmora
