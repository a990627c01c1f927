#pragma once

#include <clocale>
#include <string>

namespace pelmora::testing {

// Switches the C locale for one test and puts the previous one back afterwards.
class LocaleScope {
 public:
  explicit LocaleScope(const char* name) {
    const char* previous = std::setlocale(LC_ALL, nullptr);
    previous_ = previous ? previous : "C";
    active_ = std::setlocale(LC_ALL, name) != nullptr;
  }
  ~LocaleScope() { std::setlocale(LC_ALL, previous_.c_str()); }
  LocaleScope(const LocaleScope&) = delete;
  LocaleScope& operator=(const LocaleScope&) = delete;

  bool Active() const { return active_; }

 private:
  std::string previous_;
  bool active_ = false;
};

}  // namespace pelmora::testing
