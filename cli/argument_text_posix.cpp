#include <iconv.h>
#include <langinfo.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <type_traits>

#include "cli/argument_text.h"
#include "logmodel/utf8_codec.h"

namespace pelmora {
namespace {

bool IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The C locale's character set is ASCII, which says nothing about the bytes past it: a UTF-8
// terminal sends UTF-8 whatever the locale says.
bool TakenAsUtf8(const char* codeset) {
  for (const char* name : {"UTF-8", "utf8", "ANSI_X3.4-1968", "ASCII", "US-ASCII"}) {
    if (std::strcmp(codeset, name) == 0) {
      return true;
    }
  }
  return false;
}

struct IconvCloser {
  void operator()(std::remove_pointer_t<iconv_t>* converter) const { iconv_close(converter); }
};

std::optional<std::string> Converted(std::string_view text, const char* codeset) {
  iconv_t opened = iconv_open("UTF-8", codeset);
  if (opened == reinterpret_cast<iconv_t>(-1)) {
    return std::nullopt;
  }
  const std::unique_ptr<std::remove_pointer_t<iconv_t>, IconvCloser> converter(opened);
  std::string in(text);
  // A character of any set takes at most four bytes of UTF-8.
  std::string out(text.size() * 4, '\0');
  char* inAt = in.data();
  std::size_t inLeft = in.size();
  char* outAt = out.data();
  std::size_t outLeft = out.size();
  if (iconv(converter.get(), &inAt, &inLeft, &outAt, &outLeft) == static_cast<std::size_t>(-1) ||
      iconv(converter.get(), nullptr, nullptr, &outAt, &outLeft) == static_cast<std::size_t>(-1)) {
    return std::nullopt;
  }
  out.resize(static_cast<std::size_t>(outAt - out.data()));
  return out;
}

}  // namespace

std::optional<std::string> Utf8FromArgumentText(std::string_view text) {
  if (IsAscii(text)) {
    return std::string(text);
  }
  const char* codeset = nl_langinfo(CODESET);
  if (codeset == nullptr || TakenAsUtf8(codeset)) {
    return IsValidUtf8(text) ? std::optional<std::string>(text) : std::nullopt;
  }
  return Converted(text, codeset);
}

}  // namespace pelmora
