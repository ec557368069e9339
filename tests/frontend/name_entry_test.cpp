// The name entry: writing, rubbing out and ending a name with the keys of the glyph grid.
#include <gtest/gtest.h>

#include "FrontRig.h"
#include "frontend/NameEntry.h"
#include "objects/GameText.h"

using namespace fronttest;

namespace {

// Turns the eight codes into one character each, so the checks can compare whole names as strings,
// with unwritten places shown as spaces.
std::string NameOf(const int32_t (&codes)[8]) { return GlyphText(codes); }

TEST(NameEntry, CursorStaysInItsRowAndWrapsOverTheRows) {
  struct Case {
    int32_t from, dir;
    bool vertical;
    int32_t to;
  };
  // The grid has rows of ten cells: horizontal moves wrap inside their row (9 to 0, 49 to 40), and
  // vertical moves wrap over the five rows; for example, 45 one row down would be 55, past cell
  // 49, so it comes back to 5.
  for (const Case c : {Case{9, 1, false, 0}, Case{0, -1, false, 9}, Case{49, 1, false, 40}, Case{40, -1, false, 49},
                       Case{45, 1, true, 5}, Case{5, -1, true, 45}, Case{12, 1, false, 13}}) {
    const int32_t got = c.vertical ? TNameEntry2::MoveVertical(c.from, c.dir) : TNameEntry2::MoveHorizontal(c.from, c.dir);
    EXPECT_EQ(got, c.to) << c.from << (c.vertical ? " vertical " : " horizontal ") << c.dir;
  }
  // A cell's glyph code is not always its index: cell 46 gives 46, but cells 47 and 49 give higher
  // codes.
  EXPECT_EQ(TNameEntry2::GlyphAt(46), 46);
  EXPECT_EQ(TNameEntry2::GlyphAt(47), 48);  // "^"
  EXPECT_EQ(TNameEntry2::GlyphAt(49), 50);  // "|"
}

TEST(NameEntry, WritesRubsOutAndEndsFromTheKeys) {
  Rig r(false);
  // kFromTitle decides where the screen goes once the name is done, which is the title transition
  // checked at the end.
  auto* e = r.Add<TNameEntry2>("TNameEntry2", {TNameEntry2::kFromTitle});
  ASSERT_NE(e, nullptr);
  r.Update();
  // Right once: "1"; down once from there: "b" (11).
  r.Tap(Key::Right);
  // Z writes the glyph under the cursor at NamePos and moves NamePos on by one.
  r.Tap(Key::Z);
  r.Tap(Key::Down);
  r.Tap(Key::Z);
  EXPECT_EQ(NameOf(e->NameCodes), "1b      ");
  EXPECT_EQ(e->NamePos, 2);
  // Cancel rubs out the place and steps back; "~" does the same.
  r.Tap(Key::X);
  // Cancel moved NamePos back by one place; the next rub-out then clears place 0.
  EXPECT_EQ(e->NamePos, 1);
  e->Press(TNameEntry2::kBackKey);
  EXPECT_EQ(NameOf(e->NameCodes), "1       ");
  EXPECT_EQ(e->NamePos, 0);
  e->Press(TNameEntry2::kBackKey);  // on the first place: blanks it and stays
  EXPECT_EQ(NameOf(e->NameCodes), "        ");
  EXPECT_EQ(e->NamePos, 0);
  e->Press(12);  // "c"
  // kAdvanceKey moves on without writing, which leaves place 1 blank and gives "c d".
  e->Press(TNameEntry2::kAdvanceKey);
  e->Press(13);  // "d"
  EXPECT_EQ(NameOf(e->NameCodes), "c d     ");
  EXPECT_EQ(r.W().Settings.PlayerName[0], 47) << "stored only when confirmed";
  e->Press(TNameEntry2::kEndKey);
  EXPECT_TRUE(e->Confirmed);
  EXPECT_EQ(r.W().Settings.PlayerName[0], 12);
  EXPECT_EQ(r.W().Settings.PlayerName[2], 13);
  // Once Confirmed is set, Press changes neither the entry nor the stored name.
  e->Press(14);  // ignored once confirmed
  EXPECT_EQ(r.W().Settings.PlayerName[3], 47);
  // The entry removes itself after kCloseAfter updates; only then does the transition appear.
  r.Update(TNameEntry2::kCloseAfter + 1);
  EXPECT_EQ(r.CountNamed("TNameEntry2"), 0);
  EXPECT_EQ(r.Transitions(), std::vector<TTransition>{TTransition::Title});
}

TEST(NameEntry, EighthGlyphEndsTheName) {
  Rig r(false);
  auto* e = r.Add<TNameEntry2>("TNameEntry2", {TNameEntry2::kFromNetworkQuestion});
  // Seven presses fill places 0 to 6 with codes 10 to 16, and the entry is still not confirmed.
  for (int32_t k = 0; k < 7; ++k) e->Press(10 + k);
  EXPECT_FALSE(e->Confirmed);
  // Filling the eighth place ends the name without kEndKey.
  e->Press(17);
  EXPECT_TRUE(e->Confirmed);
  EXPECT_EQ(NameOf(r.W().Settings.PlayerName), "abcdefgh");
  r.Update(TNameEntry2::kCloseAfter + 1);
  // From the network question the tutorial follows (or, without it, the difficulty choice).
  const bool tutorial = r.CountNamed("TTutorial") == 1;
  EXPECT_TRUE(tutorial || r.Transitions() == std::vector<TTransition>{TTransition::Difficulty});
}

TEST(NameEntry, StoredCodesOutsideTheGlyphsAreSpaces) {
  Rig r(false);
  // -1, 48 and 1000 lie outside the glyph codes and load as spaces; 10 loads as "a", and the
  // trailing 47s count as blanks, so the last glyph is at place 3.
  const int32_t stored[8] = {-1, 48, 1000, 10, 47, 47, 47, 47};
  std::copy(std::begin(stored), std::end(stored), r.W().Settings.PlayerName);
  auto* e = r.Add<TNameEntry2>("TNameEntry2", {0});
  EXPECT_EQ(NameOf(e->NameCodes), "   a    ");
  EXPECT_EQ(e->NamePos, 3) << "the cursor starts on the last glyph";
  e->Press(TNameEntry2::kEndKey);
  // Ending the entry writes back codes only within 0 to 47, so the out-of-range values have been
  // replaced.
  for (int32_t c : r.W().Settings.PlayerName) EXPECT_TRUE(c >= 0 && c <= 47);
}

}  // namespace
