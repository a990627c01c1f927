#include "session/frame_restore.h"

#include <gtest/gtest.h>

namespace pelmora {
namespace {

// A title bar 20 px high, a 5 px bottom border and 1 px sides, as one window manager draws them.
constexpr FrameMargins kDecorated{1, 20, 1, 5};
constexpr WindowRect kWanted{199, 130, 1101, 755};

TEST(FrameMargins, ConvertBetweenOutsideAndInside) {
  const WindowRect client = ClientForFrame(kWanted, kDecorated);
  EXPECT_EQ(client, (WindowRect{200, 150, 1100, 750}));
  EXPECT_EQ(FrameForClient(client, kDecorated), kWanted);
  EXPECT_EQ(MarginsBetween(kWanted, client), kDecorated);
  EXPECT_TRUE(MarginsBetween(client, client).IsNone());
  EXPECT_EQ(ClientForFrame(kWanted, FrameMargins{}), kWanted);
}

TEST(FrameRestore, TheFramedWindowIsCorrectedOnceToTheWantedOutside) {
  FrameRestore restore(kWanted, std::nullopt);
  // Margins never seen: the inside gets the whole stored size.
  const WindowRect first = restore.FirstClient().value();
  EXPECT_EQ(first, kWanted);
  // Shown but not framed yet: nothing to do, and what it reports is not the user's.
  EXPECT_FALSE(restore.Observe(first, first));
  EXPECT_TRUE(restore.Pending());
  // Framed around that inside: 2 px wider and 25 px taller than wanted, moved by the margins.
  const WindowRect framed = FrameForClient(first, kDecorated);
  const std::optional<WindowRect> corrected = restore.Observe(framed, first);
  ASSERT_TRUE(corrected);
  EXPECT_EQ(*corrected, (WindowRect{200, 150, 1100, 750}));
  EXPECT_EQ(FrameForClient(*corrected, kDecorated), kWanted);
  EXPECT_FALSE(restore.Pending());
  // Over: a window manager that places it elsewhere is not fought.
  EXPECT_FALSE(restore.Observe(framed, first));
}

TEST(FrameRestore, MarginsKnownBeforehandNeedNoCorrection) {
  FrameRestore restore(kWanted, kDecorated);
  const WindowRect first = restore.FirstClient().value();
  EXPECT_EQ(first, (WindowRect{200, 150, 1100, 750}));
  EXPECT_FALSE(restore.Observe(FrameForClient(first, kDecorated), first));
  EXPECT_FALSE(restore.Pending());
}

TEST(FrameRestore, AbandonedWhenNothingFramesTheWindow) {
  FrameRestore restore(kWanted, std::nullopt);
  EXPECT_FALSE(restore.Observe(kWanted, kWanted));
  restore.Abandon();
  EXPECT_FALSE(restore.Pending());
  // A frame appearing later is a change of its own, not the restore's.
  EXPECT_FALSE(restore.Observe(FrameForClient(kWanted, kDecorated), kWanted));
}

TEST(FrameRestore, WithNothingStoredItOnlyWaitsForTheFrame) {
  FrameRestore firstStart;
  EXPECT_FALSE(firstStart.FirstClient());
  const WindowRect shown{100, 177, 1161, 768};
  EXPECT_FALSE(firstStart.Observe(shown, shown));
  EXPECT_TRUE(firstStart.Pending());
  // Framed where it was put: nothing to correct, and from now on its moves are the user's.
  EXPECT_FALSE(firstStart.Observe(FrameForClient(shown, kDecorated), shown));
  EXPECT_FALSE(firstStart.Pending());
  EXPECT_EQ(firstStart.Margins(), kDecorated);
}

TEST(FrameRestore, TheNormalFrameUsesTheMarginsSeenWhenFramed) {
  FrameRestore restore(kWanted, std::nullopt);
  const WindowRect inside = ClientForFrame(kWanted, kDecorated);
  ASSERT_FALSE(restore.Observe(kWanted, inside));
  // Back from maximised, the toolkit still reports the maximised window's margins (no borders,
  // a thinner title): the outer rectangle is the inside with the margins seen before.
  const WindowRect moved{300, 220, 1000, 700};
  const FrameMargins maximised{0, 19, 0, 0};
  EXPECT_EQ(restore.NormalFrame(moved, FrameForClient(moved, maximised)),
            FrameForClient(moved, kDecorated));
  // Never framed (no window manager): what the toolkit reports.
  FrameRestore unframed(kWanted, std::nullopt);
  unframed.Abandon();
  EXPECT_EQ(unframed.NormalFrame(moved, moved), moved);
}

TEST(FrameRestore, MarginsFromDamagedSettingsAreNotUsed) {
  EXPECT_EQ(FrameRestore(kWanted, FrameMargins{-5, 20, 1, 5}).FirstClient(), kWanted);
  EXPECT_EQ(FrameRestore(kWanted, FrameMargins{1, 100000, 1, 5}).FirstClient(), kWanted);
  EXPECT_EQ(FrameRestore(kWanted, FrameMargins{}).Margins(), std::nullopt);
  EXPECT_EQ(FrameRestore(kWanted, kDecorated).Margins(), kDecorated);
}

}  // namespace
}  // namespace pelmora
