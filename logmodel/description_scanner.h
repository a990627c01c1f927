#pragma once

#include <cstddef>
#include <cstdint>

#include "logmodel/description_scan_plan.h"
#include "logmodel/folded_needle.h"
#include "logmodel/log_record.h"

namespace pelmora {

// Looks for a needle in Description fields on their raw bytes: a SIMD prefilter on the bytes that
// may begin and end a run of the needle's characters, then a check of every candidate against the
// characters' forms (folded_needle.h). Exactly the plain rule's answer, for any usable needle.
class DescriptionScanner {
 public:
  using Kernel = ScanKernel;

  // `needle` must be usable. An unsupported kernel falls back to kScalar.
  explicit DescriptionScanner(const FoldedNeedle& needle, Kernel kernel = BestKernel());
  DescriptionScanner(const DescriptionScanner&) = delete;
  DescriptionScanner& operator=(const DescriptionScanner&) = delete;

  static Kernel BestKernel();
  static bool KernelSupported(Kernel kernel);

  // Whether the field at `field` holds the needle; may read up to ReadSlack() bytes after it.
  bool Scan(const char* field) const;
  // Scans `count` fields `stride` bytes apart, writing 1 (found) or 0 per field into `results`;
  // may read up to ReadSlack() bytes after each field.
  void ScanMany(const char* firstField, std::size_t stride, std::size_t count,
                uint8_t* results) const {
    scanMany_(firstField, stride, count, results, plan_);
  }
  // Scans the field without reading past it (for the last record of a mapping).
  bool ScanBounded(const char* field) const;
  std::size_t ReadSlack() const { return plan_.lastOffset; }

 private:
  FoldedNeedle needle_;
  ScanPlan plan_;
  ScanManyFunction scanMany_ = nullptr;
};

}  // namespace pelmora
