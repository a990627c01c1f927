// Processors without x86 kernels scan with the portable loop of description_scanner.cpp.
#include "logmodel/description_scan_plan.h"

namespace pelmora {

ScanManyFunction SimdScanKernel(ScanKernel) {
  return nullptr;
}

bool SimdKernelSupported(ScanKernel) {
  return false;
}

}  // namespace pelmora
