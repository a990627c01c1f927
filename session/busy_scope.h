#pragma once

namespace pelmora {

// Runs an operation at most once at a time: progress dialogs let events through, and a second
// command arriving meanwhile must not start on half-changed state.
class BusyScope {
 public:
  explicit BusyScope(bool& busy) : busy_(busy), entered_(!busy) { busy_ = true; }
  ~BusyScope() {
    if (entered_) {
      busy_ = false;
    }
  }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

  // False when another operation was already running: this one must not start.
  [[nodiscard]] bool Entered() const { return entered_; }

 private:
  bool& busy_;
  bool entered_;
};

}  // namespace pelmora
