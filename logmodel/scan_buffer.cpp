/*
 * Each buffer takes its memory from Reserve when the platform gives it and from the heap
 * otherwise. reserved_ records which one was used: only a non-zero reserved_ is handed back to
 * Unreserve, and heap_ frees itself.
 */
#include "logmodel/scan_buffer.h"

#include <utility>

namespace pelmora {

ScanBuffer::ScanBuffer(std::size_t bytes) : size_(bytes) {
  data_ = Reserve(bytes, reserved_);
  if (data_ == nullptr) {
    reserved_ = 0;
    // make_unique_for_overwrite leaves the bytes uninitialised, as mapped memory would be left to
    // the scan to fill.
    heap_ = std::make_unique_for_overwrite<char[]>(bytes);
    data_ = heap_.get();
  }
}

ScanBuffer::~ScanBuffer() {
  if (reserved_ != 0) {
    Unreserve(data_, reserved_);
  }
}

ScanBuffer::ScanBuffer(ScanBuffer&& other) noexcept
    : heap_(std::move(other.heap_)),
      data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      reserved_(std::exchange(other.reserved_, 0)) {}

ScanBuffer& ScanBuffer::operator=(ScanBuffer&& other) noexcept {
  if (this != &other) {
    // The old reservation goes back before the fields are taken over; the source is left null and
    // zero-sized so its destructor does nothing.
    if (reserved_ != 0) {
      Unreserve(data_, reserved_);
    }
    heap_ = std::move(other.heap_);
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    reserved_ = std::exchange(other.reserved_, 0);
  }
  return *this;
}

}  // namespace pelmora
