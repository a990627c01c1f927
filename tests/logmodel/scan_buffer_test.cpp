#include "logmodel/scan_buffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

namespace pelmora {
namespace {

void Fill(const ScanBuffer& buffer, char seed) {
  for (std::size_t i = 0; i < buffer.Size(); ++i) {
    buffer.Data()[i] = static_cast<char>(seed + i % 251);
  }
}

bool Holds(const ScanBuffer& buffer, char seed) {
  for (std::size_t i = 0; i < buffer.Size(); ++i) {
    if (buffer.Data()[i] != static_cast<char>(seed + i % 251)) {
      return false;
    }
  }
  return true;
}

// Sizes on either side of where the system's huge pages take over and of the huge page itself:
// every byte must be writable and keep its value, through moves, and be given back once.
TEST(ScanBuffer, EveryByteIsUsableAndSurvivesMoves) {
  const std::vector<std::size_t> sizes = {1,          4096,           (256u << 10) - 1,
                                          256u << 10, 2049 * 312,     (2u << 20) - 1,
                                          2u << 20,   (2u << 20) + 1, 5u << 20};
  for (const std::size_t size : sizes) {
    ScanBuffer buffer(size);
    ASSERT_NE(buffer.Data(), nullptr) << size;
    ASSERT_EQ(buffer.Size(), size);
    const char seed = static_cast<char>(size % 97);
    Fill(buffer, seed);
    ScanBuffer moved(std::move(buffer));
    EXPECT_EQ(buffer.Data(), nullptr);  // NOLINT(bugprone-use-after-move): defined to be empty
    EXPECT_EQ(buffer.Size(), 0u);
    EXPECT_TRUE(Holds(moved, seed)) << size;
    ScanBuffer assigned(64);
    assigned = std::move(moved);
    EXPECT_TRUE(Holds(assigned, seed)) << size;
    assigned = ScanBuffer(size / 2 + 1);  // the old memory is given back, the new one usable
    Fill(assigned, 3);
    EXPECT_TRUE(Holds(assigned, 3));
  }
}

}  // namespace
}  // namespace pelmora
