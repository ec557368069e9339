// Text objects: where a sentence puts its characters, what a character outside the tables
// shows, the counters, and how long the score pop-ups live.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SandboxFlow.h"
#include "hud/Characters.h"
#include "hud/Counters.h"
#include "hud/HudSheetCells.h"
#include "hud/MenuItems.h"
#include "hud/ScorePopups.h"
#include "hud/Sentence.h"
#include "hud/TimeDisplays.h"
#include "objects/ObjectFactory.h"
#include "world/World.h"

namespace {

// These give the left and top of joint j's sprite, taken from its first vertex.
float Left(const TOBJ& o, int j = 0) { return o.Joints[static_cast<size_t>(j)]->Sprite().Vertices[0].X; }
float Top(const TOBJ& o, int j = 0) { return o.Joints[static_cast<size_t>(j)]->Sprite().Vertices[0].Y; }

// Runs one update of every live object and removes the dead, as the world's move pass does.
void Step(TOBJList& w) {
  // Count() is re-read each pass, so objects spawned during a Move are moved in the same step.
  for (int32_t i = 0; i < w.Count(); ++i)
    if (TOBJ* o = w.Item(i); o && !o->Dead) o->Move();
  w.RemoveDead();
}

// Objects that are marked Dead but not yet removed are left out of the count.
int CountNamed(const TOBJList& w, const std::string& name) {
  int n = 0;
  for (int32_t i = 0; i < w.Count(); ++i)
    if (w.Item(i)->Name == name && !w.Item(i)->Dead) ++n;
  return n;
}

// The style picks the character class: 0 and 5 give TMoji, 1 and 3 give TMoji_blight, 2 gives
// TMoji_gothic and 4 gives TMoji_orange. The advance is the class step plus Spacing: "abc" at
// style 0 with spacing 2 lands at 100, 118 and 136, and orange with spacing -4 steps 14.
TEST(Sentence, PlacesOneCharacterObjectPerCharacter) {
  struct Case {
    const char* Text;
    int32_t Style, Spacing;
    const char* Character;
    float Advance;
  };
  const Case cases[] = {
      {"hiscore:9", 1, 0, "TMoji_blight", 18},  // nine bright glyphs 18 apart
      {"abc", 0, 2, "TMoji", 18},
      {"ab", 5, 0, "TMoji", 16},
      {"12th", 2, 0, "TMoji_gothic", 48},
      {"Ab", 4, -4, "TMoji_orange", 14},
      {"go", 3, 4, "TMoji_blight", 22},
  };
  for (const Case& c : cases) {
    TOBJList w(TestWorldOptions());
    auto* s = SpawnIn<TSprSentence>(w, std::string(c.Text), 100, 200, c.Spacing, c.Style);
    ASSERT_EQ(s->Characters.size(), std::string(c.Text).size()) << c.Text;
    for (size_t i = 0; i < s->Characters.size(); ++i) {
      const TOBJ* ch = w.Resolve(s->Characters[i]);
      ASSERT_NE(ch, nullptr);
      EXPECT_EQ(ch->Name, c.Character) << c.Text;
      // In "12th" at style 2, "t" and "h" sit at 100 + 48 * 2 + 8 = 204 and 100 + 48 * 3 + 8 =
      // 252, both at y 216.
      const bool suffix = c.Style == 2 && i >= 2;  // ordinal suffixes sit 8 right, 16 down
      EXPECT_FLOAT_EQ(Left(*ch), 100 + c.Advance * static_cast<float>(i) + (suffix ? 8 : 0)) << c.Text << " " << i;
      EXPECT_FLOAT_EQ(Top(*ch), suffix ? 216 : 200) << c.Text << " " << i;
    }
    s->MoveBy(-0.5f, 0);  // the line moves as one
    EXPECT_FLOAT_EQ(Left(*w.Resolve(s->Characters[0])), 99.5f);
    s->Kill();
    // The handles still resolve after Kill because nothing has been removed yet; each character is
    // only marked Dead.
    for (ObjectHandle h : s->Characters) EXPECT_TRUE(w.Resolve(h)->Dead) << "the characters die with the line";
  }
}

// The standard table maps 'a' to 10 and '{' to 52; upper case and '#' fall back to its space. A
// TMoji index of -1, 53 or 1000 shows glyph 47, as does a bright index of 50 and an orange index
// of 87.
TEST(Characters, AnythingOutsideTheTablesIsASpace) {
  EXPECT_EQ(StandardGlyph('a'), 10);
  EXPECT_EQ(StandardGlyph('A'), hudcells::kStandardSpace) << "no upper case in the standard table";
  EXPECT_EQ(StandardGlyph('#'), hudcells::kStandardSpace);
  EXPECT_EQ(StandardGlyph('{'), 52);
  EXPECT_EQ(OrangeGlyph('A'), 48);
  EXPECT_EQ(OrangeGlyph('\t'), hudcells::kOrangeSpace);
  TOBJList w(TestWorldOptions());
  for (int32_t index : {-1, 53, 1000}) EXPECT_EQ(SpawnIn<TMoji>(w, index, 0, 0, 0, 0, 0)->Glyph, 47);
  EXPECT_EQ(SpawnIn<TMoji_blight>(w, 50, 0, 0, 0)->Glyph, 47) << "no bright key symbols";
  EXPECT_EQ(SpawnIn<TMoji_orange>(w, 87, 0, 0, 141)->Glyph, 47);
}

// The arguments are glyph index, position, pivot and kind, and the corner is the position minus
// the pivot: (100 - 18, 66 - 16) = (82, 50). Key symbol 48 adds 8 more to the pivot, giving 100 -
// 8 = 92. Kind 0 lives one update. Kind 1 drifts 0.5 left per update, reaching 100 - 24.5 after 49
// updates, and ends at update 50.
TEST(Characters, GlyphAnchorAndLifeByKind) {
  TOBJList w(TestWorldOptions());
  auto* line = SpawnIn<TMoji>(w, 10, 100, 66, 18, 16, 0);  // the world's text: pivot (18, 16) on (100, 66)
  EXPECT_FLOAT_EQ(Left(*line), 82);
  EXPECT_FLOAT_EQ(Top(*line), 50);
  auto* key = SpawnIn<TMoji>(w, 48, 100, 50, 0, 0, 9);  // key symbols are 32 wide, pivot 8 further right
  EXPECT_FLOAT_EQ(Left(*key), 92);
  auto* drift = SpawnIn<TMoji>(w, 1, 100, 50, 0, 0, 1);
  const ObjectHandle lineHandle = line->Handle();
  Step(w);
  EXPECT_EQ(w.Resolve(lineHandle), nullptr) << "the world's texts live one update";
  EXPECT_EQ(CountNamed(w, "TMoji"), 2);
  for (int i = 1; i < 49; ++i) Step(w);
  EXPECT_FLOAT_EQ(Left(*drift), 100 - 0.5f * 49);
  EXPECT_FALSE(drift->Dead);
  Step(w);
  EXPECT_EQ(CountNamed(w, "TMoji"), 1) << "the drifting glyph ends at update 50, the sentence glyph stays";
}

// Five digit sprites are right-aligned. Without padding, the unused leading places are hidden, so
// 42 shows only 4 and 2 and zero shows a single 0; with padding they show 0. The value 1234567
// keeps only its last five digits, 34567.
TEST(Counters, GothicCounterRightAlignsAndPads) {
  TOBJList w(TestWorldOptions());
  auto* plain = SpawnIn<TGothic_counter>(w, 0, 0, 100, 5, false);
  auto* padded = SpawnIn<TGothic_counter>(w, 0, 0, 100, 5, true);
  struct Case {
    int32_t Value;
    std::vector<int> Plain, Padded;  // -1: hidden
  };
  const Case cases[] = {{42, {-1, -1, -1, 4, 2}, {0, 0, 0, 4, 2}},
                        {0, {-1, -1, -1, -1, 0}, {0, 0, 0, 0, 0}},
                        {1234567, {3, 4, 5, 6, 7}, {3, 4, 5, 6, 7}}};
  for (const Case& c : cases) {
    plain->SetValue(c.Value);
    padded->SetValue(c.Value);
    for (int i = 0; i < 5; ++i) {
      const TSpriteEX& p = plain->Joints[static_cast<size_t>(i)]->Sprite();
      const TSpriteEX& z = padded->Joints[static_cast<size_t>(i)]->Sprite();
      EXPECT_EQ(p.Visible ? p.Frame : -1, c.Plain[static_cast<size_t>(i)]) << c.Value << " " << i;
      EXPECT_EQ(z.Visible ? z.Frame : -1, c.Padded[static_cast<size_t>(i)]) << c.Value << " " << i;
    }
  }
}

// The digits show TimeLeft / 10 in five places: 179983 shows 17998 and 9990 shows 00999. Counter 5
// is the separator. Setting NoResult removes the clock together with its digit objects.
TEST(Counters, ClockFollowsTheTimeLeft) {
  TOBJList w(TestWorldOptions());
  w.TimeLeft = 180000;
  auto* clock = SpawnIn<TLimitTime>(w, 216, 450);
  auto digits = [&] {
    std::string s;
    for (int i = 0; i < 5; ++i) s += static_cast<char>('0' + w.ResolveAs<TMoji_counter>(clock->Counters[i])->Shown);
    return s;
  };
  EXPECT_EQ(digits(), "18000");
  EXPECT_EQ(w.ResolveAs<TMoji_counter>(clock->Counters[5])->Shown, hudcells::kCounterSeparator);
  const std::pair<int32_t, const char*> times[] = {{179983, "17998"}, {9990, "00999"}, {5, "00000"}, {0, "00000"}};
  for (const auto& [t, want] : times) {
    w.TimeLeft = t;
    Step(w);
    EXPECT_EQ(digits(), want) << t;
  }
  w.NoResult = true;
  Step(w);
  EXPECT_EQ(CountNamed(w, "TMoji_counter"), 0) << "the digits go with the clock";
}

// A new sign 4 right and 2 down from an older one kills the older one, while a sign 60 pixels
// below is kept. After the next update two signs remain.
TEST(Popups, ANewScoreSignReplacesTheOneItWouldOverlap) {
  TOBJList w(TestWorldOptions());
  auto* first = SpawnIn<TEnemyScore>(w, 300, 200, 3000);
  auto* apart = SpawnIn<TEnemyScore>(w, 300, 260, 3000);
  for (int i = 0; i < 6; ++i) Step(w);
  auto* second = SpawnIn<TEnemyScore>(w, 304, 202, 3000);
  EXPECT_TRUE(first->Dead) << "the older sign at the same spot goes";
  EXPECT_FALSE(apart->Dead || second->Dead);
  Step(w);
  EXPECT_EQ(CountNamed(w, "TEnemyScore"), 2);
}

TEST(Popups, LifetimesAndCleanUp) {
  TOBJList w(TestWorldOptions());
  w.PlayerY = 300;
  auto* score = SpawnIn<TEnemyScore>(w, 300, 200, 1500);
  auto* mult = SpawnIn<TMultiple>(w, 4, 300, 152);
  auto* bonus = SpawnIn<TComBonus2>(w, 300, 224, 2000, 3);
  auto* hits = SpawnIn<THitCount>(w, 640, 64);
  const TOBJ* firstDigit = w.Resolve(w.ResolveAs<TSprSentence>(score->Line)->Characters[0]);
  // "1500" is four bright characters 18 apart, so the line starts half of 72 to the left of x, at
  // 264.
  EXPECT_FLOAT_EQ(Left(*firstDigit), 300 - 18 * 4 / 2) << "centred on x";
  for (int i = 0; i < 49; ++i) Step(w);
  EXPECT_FALSE(score->Dead || mult->Dead || bonus->Dead || hits->Dead);
  Step(w);  // update 50
  EXPECT_EQ(CountNamed(w, "TEnemyScore") + CountNamed(w, "TMultiple") + CountNamed(w, "TComBonus2"), 0);
  EXPECT_EQ(CountNamed(w, "TMoji_blight"), 0) << "the lines went with their pop-ups";
  EXPECT_EQ(CountNamed(w, "THitCount"), 1);
  for (int i = 50; i < 149; ++i) Step(w);
  EXPECT_EQ(CountNamed(w, "THitCount"), 1);
  Step(w);
  EXPECT_EQ(CountNamed(w, "THitCount"), 0) << "ends at update 150";

  // A fresh hit counter also ends as soon as KillCount differs from its value at the first update,
  // here on the update after the change from 7 to 8.
  w.KillCount = 7;
  SpawnIn<THitCount>(w, 640, 64);
  Step(w);
  EXPECT_EQ(CountNamed(w, "THitCount"), 1);
  w.KillCount = 8;
  Step(w);
  EXPECT_EQ(CountNamed(w, "THitCount"), 0) << "ends when the hit count changes";
}

// RankSuffix returns the first letter of the English ordinal suffix, so 11 to 13 and 112 take 't'
// while 21, 101 and 93 follow their last digit. SlideStep is the distance divided by Divisor and
// moves at least one unit while the distance is not zero: (0, 2, 3) gives 1 and (-10, 10, 5) gives
// 4.
TEST(MenuItems, RankSuffixesAndSlideSteps) {
  const std::pair<int32_t, char> ranks[] = {{1, 's'}, {2, 'n'}, {3, 'r'}, {4, 't'}, {11, 't'}, {12, 't'},
                                            {13, 't'}, {21, 's'}, {101, 's'}, {112, 't'}, {93, 'r'}};
  for (const auto& [n, want] : ranks) EXPECT_EQ(TMojiAndGlassCursor::RankSuffix(n), want) << n;
  // This local struct hides the Step helper inside this test, so Step(w) cannot be called here.
  struct Step {
    int32_t Current, Target, Divisor, Want;
  };
  const Step steps[] = {{0, 100, 3, 33}, {0, 2, 3, 1}, {5, 0, 5, -1}, {7, 7, 3, 0}, {-10, 10, 5, 4}};
  for (const Step& c : steps) EXPECT_EQ(TMojiAndGlassCursor::SlideStep(c.Current, c.Target, c.Divisor), c.Want);

  TOBJList w(TestWorldOptions());
  auto* item = SpawnIn<TMojiAndGlassCursor>(w, 0, 0, 64, 1);
  item->AddRank(112);
  const auto* line = w.ResolveAs<TSprSentence>(item->Texts[0]);
  ASSERT_EQ(line->Characters.size(), 3u) << "12 and the suffix";
  EXPECT_EQ(w.ResolveAs<TMoji_gothic>(line->Characters[2])->Glyph, StandardGlyph('t'));
}

// The list's offset of -640 starts every item 640 to the left of its place. The centred text is 4
// * 16 + 3 * 2 = 70 wide, so it starts at 320 - 35 - 640. The right-aligned text starts two
// 16-wide characters before the item's 200-pixel right edge.
TEST(MenuItems, ListAlignsTextsAndBringsItemsInAfterTheirDelay) {
  TOBJList w(TestWorldOptions());
  TCursorList list(w, -640, 0);
  auto firstLeft = [&](TMojiAndGlassCursor* item) {
    return Left(*w.Resolve(w.ResolveAs<TSprSentence>(item->Texts[0])->Characters[0]));
  };
  auto* left = list.AddItem("abc", 100, 50, 0, 200, -1, 1, 1, 0);
  EXPECT_FLOAT_EQ(firstLeft(left), 100 - 640 + 18) << "one character in";
  auto* centred = list.AddItem("abcd", 0, 80, 2, 640, -1, 0, 0, 1);
  EXPECT_FLOAT_EQ(firstLeft(centred), 320 - (16 * 4 + 2 * 3) / 2 - 640) << "centred where the item will arrive";
  auto* right = list.AddItem("ab", 100, 110, 0, 200, -1, 0, 1, 2);
  EXPECT_FLOAT_EQ(firstLeft(right), 100 - 640 + 200 - 32);
  auto* sliding = list.AddItem("go", 100, 140, 0, 200, 2, 0, 1, 0);
  EXPECT_EQ(sliding->Alpha, 0);
  // The item with delay 2 waits 5 * 2 = 10 updates at X = 100 - 640 before it starts to slide and
  // fade in.
  for (int i = 0; i < 10; ++i) Step(w);
  EXPECT_EQ(sliding->X, -540) << "still waiting for its 5 x 2 updates";
  for (int i = 0; i < 60; ++i) Step(w);
  EXPECT_EQ(sliding->X, 100);
  EXPECT_EQ(sliding->Y, 140);
  EXPECT_EQ(sliding->Alpha, 255);
  EXPECT_FLOAT_EQ(firstLeft(sliding), 100 + 16) << "its text came along";
  // DismissAll empties the list at once. The items slide off and each one ends on arrival, all
  // within 60 updates.
  list.DismissAll(0, 40);
  EXPECT_EQ(list.Count(), 0u);
  for (int i = 0; i < 60; ++i) Step(w);
  EXPECT_EQ(CountNamed(w, "TMojiAndGlassCursor"), 0) << "the dismissed items end on arrival";
}

}  // namespace
