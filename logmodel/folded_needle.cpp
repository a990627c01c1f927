#include "logmodel/folded_needle.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "logmodel/locale_encoding.h"
#include "logmodel/text_case.h"
#include "logmodel/unicode_fold.h"
#include "logmodel/utf8_codec.h"

namespace pelmora {

namespace {

constexpr std::size_t kBadLength = static_cast<std::size_t>(-1);
constexpr std::size_t kShortLength = static_cast<std::size_t>(-2);
// Every character the locale's towlower can know; beyond it the mapping is the identity.
constexpr uint32_t kLastCodePoint = 0x10FFFF;

using Form = FoldedNeedle::Form;
using Character = FoldedNeedle::Character;

// The encoding of `c` when the decoder reads exactly those bytes back as `c`.
bool EncodeCharacter(uint32_t c, Form& out) {
  char bytes[MB_LEN_MAX];
  std::mbstate_t state{};
  const std::size_t size = std::wcrtomb(bytes, static_cast<wchar_t>(c), &state);
  if (size == kBadLength || size == 0 || size > FoldedNeedle::kMaxFormBytes) {
    return false;
  }
  std::mbstate_t back{};
  wchar_t decoded = 0;
  if (std::mbrtowc(&decoded, bytes, size, &back) != size || static_cast<uint32_t>(decoded) != c) {
    return false;
  }
  std::memcpy(out.bytes.data(), bytes, size);
  out.size = static_cast<uint8_t>(size);
  return true;
}

// What LowerCase turns the character `c` into: FoldWide's answer when it can be encoded, the
// character itself otherwise.
uint32_t LowerOf(uint32_t c) {
  const auto lower = static_cast<uint32_t>(FoldWide(static_cast<wint_t>(c)));
  if (lower == c) {
    return c;
  }
  char bytes[MB_LEN_MAX];
  std::mbstate_t state{};
  return std::wcrtomb(bytes, static_cast<wchar_t>(lower), &state) == kBadLength ? c : lower;
}

// For one multibyte locale: every character that lowers to another, keyed by what it lowers to.
// Building it asks towlower about every code point once (a few milliseconds), so it is kept per
// locale name.
// Pairs (lower case, character), sorted: some 1,400 of them, built without a node per pair.
using InverseLowerCase = std::vector<std::pair<uint32_t, uint32_t>>;

std::shared_ptr<const InverseLowerCase> InverseForCurrentLocale() {
  static std::mutex mutex;
  static std::map<std::string, std::shared_ptr<const InverseLowerCase>> byLocale;
  const char* name = std::setlocale(LC_CTYPE, nullptr);
  const std::string key = name ? name : "";
  const std::lock_guard<std::mutex> lock(mutex);
  auto& entry = byLocale[key];
  if (!entry) {
    auto inverse = std::make_shared<InverseLowerCase>();
    for (uint32_t c = 1; c <= kLastCodePoint; ++c) {
      if (c >= 0xD800 && c < 0xE000) {
        continue;  // surrogates are never decoded
      }
      const uint32_t lower = LowerOf(c);
      if (lower != c) {
        inverse->emplace_back(lower, c);
      }
    }
    // Sorted by lower case, characters with the same one in ascending order as they came.
    std::stable_sort(inverse->begin(), inverse->end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    entry = std::move(inverse);
  }
  return entry;
}

bool AddForm(Character& character, const Form& form) {
  if (character.formCount == FoldedNeedle::kMaxForms) {
    return false;
  }
  character.forms[character.formCount++] = form;
  return true;
}

bool FormAt(const Form& form, const char* at, const char* limit) {
  return limit - at >= form.size && std::memcmp(at, form.bytes.data(), form.size) == 0;
}

// The first form of `character` at `at`; forms of distinct characters are never prefixes of each
// other (single bytes, or self-delimiting UTF-8), so at most one fits.
const Form* FormStartingAt(const Character& character, const char* at, const char* limit) {
  for (uint8_t i = 0; i < character.formCount; ++i) {
    if (FormAt(character.forms[i], at, limit)) {
      return &character.forms[i];
    }
  }
  return nullptr;
}

// Each character of `lowered` as every byte that folds to it: `fold(byte)` is the byte's lower
// case in the text's single-byte reading.
template <typename Fold>
bool BuildByteForms(std::string_view lowered, Fold&& fold, std::vector<Character>& out) {
  for (const char wanted : lowered) {
    Character character;
    for (int byte = 1; byte < 256; ++byte) {
      if (fold(static_cast<unsigned char>(byte)) != wanted) {
        continue;
      }
      Form form;
      form.bytes[0] = static_cast<char>(byte);
      form.size = 1;
      if (!AddForm(character, form)) {
        return false;
      }
    }
    out.push_back(character);
  }
  return true;
}

bool BuildSingleByte(std::string_view lowered, std::vector<Character>& out) {
  const SigmaBytes sigma = SigmaBytesOfLocale();
  return BuildByteForms(
      lowered, [&sigma](unsigned char byte) { return FoldByte(byte, sigma); }, out);
}

bool BuildUtf8(std::string_view lowered, std::vector<Character>& out) {
  const std::shared_ptr<const InverseLowerCase> inverse = InverseForCurrentLocale();
  std::size_t i = 0;
  while (i < lowered.size()) {
    wchar_t wide = 0;
    std::mbstate_t state{};
    const std::size_t used = std::mbrtowc(&wide, lowered.data() + i, lowered.size() - i, &state);
    if (used == kBadLength || used == kShortLength || used == 0) {
      return false;  // not a character: the plain rule may find it inside another one
    }
    const auto wanted = static_cast<uint32_t>(wide);
    Character character;
    Form form;
    if (LowerOf(wanted) == wanted && EncodeCharacter(wanted, form) && !AddForm(character, form)) {
      return false;
    }
    const auto [begin, end] =
        std::equal_range(inverse->begin(), inverse->end(), std::pair<uint32_t, uint32_t>{wanted, 0},
                         [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto it = begin; it != end; ++it) {
      if (EncodeCharacter(it->second, form) && !AddForm(character, form)) {
        return false;
      }
    }
    out.push_back(character);
    i += used;
  }
  return true;
}

bool BuildCharsetBytes(std::string_view lowered, const SingleByteCharset& charset,
                       std::vector<Character>& out) {
  return BuildByteForms(
      lowered,
      [&charset](unsigned char byte) { return static_cast<char>(charset.lowerByte[byte]); }, out);
}

Form Utf8Form(char32_t c) {
  Form form;
  form.size = static_cast<uint8_t>(EncodeUtf8(c, form.bytes.data()));
  return form;
}

// UTF-8 with the platform-neutral folding: the forms do not depend on the C run-time's locale.
bool BuildNeutralUtf8(std::string_view lowered, std::vector<Character>& out) {
  const auto& unfolded = UnfoldedForms();
  std::size_t at = 0;
  while (at < lowered.size()) {
    std::size_t invalidLength = 0;
    const std::size_t length = ValidUtf8Sequence(lowered.substr(at), invalidLength);
    if (length == 0) {
      return false;  // not a character: the plain rule may find it inside another one
    }
    const char32_t wanted = DecodeUtf8Sequence(lowered.data() + at, length);
    Character character;
    if (FoldCodePoint(wanted) == wanted && !AddForm(character, Utf8Form(wanted))) {
      return false;
    }
    const auto [begin, end] =
        std::equal_range(unfolded.begin(), unfolded.end(), std::pair<char32_t, char32_t>{wanted, 0},
                         [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto it = begin; it != end; ++it) {
      if (!AddForm(character, Utf8Form(it->second))) {
        return false;
      }
    }
    out.push_back(character);
    at += length;
  }
  return true;
}

}  // namespace

FoldedNeedle FoldedNeedle::ForEncoding(std::string_view lowered, const TextEncoding& encoding) {
  if (encoding.GetKind() == TextEncoding::Kind::kLocale) {
    return ForCurrentLocale(lowered);
  }
  FoldedNeedle needle;
  if (lowered.find('\0') != std::string_view::npos) {
    return needle;
  }
  const bool built = encoding.GetKind() == TextEncoding::Kind::kSingleByte
                         ? BuildCharsetBytes(lowered, *encoding.Charset(), needle.characters_)
                         : BuildNeutralUtf8(lowered, needle.characters_);
  if (built) {
    needle.status_ = Status::kUsable;
  } else {
    needle.characters_.clear();
  }
  return needle;
}

FoldedNeedle FoldedNeedle::ForCurrentLocale(std::string_view lowered) {
  FoldedNeedle needle;
  if (lowered.find('\0') != std::string_view::npos) {
    return needle;
  }
  bool built = false;
  if (MB_CUR_MAX == 1) {
    built = BuildSingleByte(lowered, needle.characters_);
  } else if (LocaleIsUtf8() && sizeof(wchar_t) >= 4) {
    // With 16-bit wchar_t the run-time's decoder splits characters beyond U+FFFF in ways of its
    // own; only the plain rule is exact there.
    built = BuildUtf8(lowered, needle.characters_);
  }
  if (built) {
    needle.status_ = Status::kUsable;
  } else {
    needle.characters_.clear();
  }
  return needle;
}

bool FoldedNeedle::Unmatchable() const {
  return std::any_of(characters_.begin(), characters_.end(),
                     [](const Character& c) { return c.formCount == 0; });
}

const char* FoldedNeedle::MatchForward(std::size_t first, const char* at, const char* limit) const {
  for (std::size_t i = first; i < characters_.size(); ++i) {
    const Form* form = FormStartingAt(characters_[i], at, limit);
    if (form == nullptr) {
      return nullptr;
    }
    at += form->size;
  }
  return at;
}

bool FoldedNeedle::MatchBackward(std::size_t end, const char* at, const char* start) const {
  for (std::size_t i = end; i-- > 0;) {
    const Character& character = characters_[i];
    const Form* found = nullptr;
    for (uint8_t k = 0; k < character.formCount && found == nullptr; ++k) {
      const Form& form = character.forms[k];
      if (at - start >= form.size && FormAt(form, at - form.size, at)) {
        found = &form;
      }
    }
    if (found == nullptr) {
      return false;
    }
    at -= found->size;
  }
  return true;
}

bool FoldedNeedle::FoundIn(std::string_view text) const {
  const char* begin = text.data();
  const char* end = begin + text.size();
  if (characters_.empty()) {
    return true;
  }
  for (const char* at = begin; at < end; ++at) {
    if (MatchForward(0, at, end) != nullptr) {
      return true;
    }
  }
  return false;
}

bool FoldedNeedle::Equals(std::string_view text) const {
  const char* end = text.data() + text.size();
  return MatchForward(0, text.data(), end) == end;
}

}  // namespace pelmora
