#include "session/normal_frame_memory.h"

#include <gtest/gtest.h>

namespace pelmora {
namespace {

const std::vector<WindowRect> kScreens = {{0, 0, 1280, 1000}, {1280, 0, 3200, 1080}};

TEST(NormalFrameMemory, TheNewestNormalFrameUnlessItFillsAScreen) {
  NormalFrameMemory memory;
  EXPECT_EQ(memory.BehindMaximised(kScreens), std::nullopt);  // nothing seen yet
  memory.Remember({10, 10, 810, 610});
  EXPECT_EQ(memory.BehindMaximised(kScreens), (WindowRect{10, 10, 810, 610}));
  memory.Remember({300, 200, 1100, 800});  // moved
  memory.Remember({300, 200, 1100, 800});  // the same frame again is no new one
  EXPECT_EQ(memory.BehindMaximised(kScreens), (WindowRect{300, 200, 1100, 800}));
  // Framed at the second screen's full size before the maximised state was reported.
  memory.Remember({1280, 0, 3200, 1080});
  EXPECT_EQ(memory.BehindMaximised(kScreens), (WindowRect{300, 200, 1100, 800}));
  // Wide as a screen but not as tall is still a normal frame.
  memory.Remember({0, 0, 1280, 700});
  EXPECT_EQ(memory.BehindMaximised(kScreens), (WindowRect{0, 0, 1280, 700}));
}

}  // namespace
}  // namespace pelmora
