// Figure (".spr") and motion (".mot") files: valid text, malformed text rejected with a
// message, truncated text keeping its complete records, and loading from the archive in the
// game's order.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "archive/DataArchive.h"
#include "gfx/SpriteFiles.h"
#include "objects/Object.h"
#include "objects/WorldBase.h"

namespace {

// Every line, the last one included, ends in CR LF, so a single "a" becomes "a" followed by CR LF.
std::string Lines(std::initializer_list<std::string> L) {
  std::string s;
  for (const auto& l : L) s += l + "\r\n";
  return s;
}

// One figure part is 20 lines: name, parent, sixteen fixed values, angle and depth;
// ReadsEveryField finds X2 16, Y2 8, PivotX 8 and OffsetY -2 among the fixed ones.
std::string Part(const std::string& Name, int Parent, int Angle = 0, int Depth = 0) {
  return Lines({Name, std::to_string(Parent), "0", "0", "16", "8", "16", "0", "16", "8", "0", "8", "0", "0", "8",
                "4", "3", "-2", std::to_string(Angle), std::to_string(Depth)});
}

// A figure file is the part count, a line holding x, then the part records as given, so the count
// may disagree with the body.
std::string Spr(int Count, const std::string& Body) { return Lines({std::to_string(Count), "x"}) + Body; }

// A motion row is its part count, the word pose, then six lines per part, where the fourth is the
// target angle and the fifth the speed.
std::string MotRow(int Parts, int Speed = 4, const std::string& Angle = "100") {
  std::string s = Lines({std::to_string(Parts), "pose"});
  for (int i = 0; i < Parts; ++i) s += Lines({"p" + std::to_string(i), "0", "0", Angle, std::to_string(Speed), "0"});
  return s;
}

TEST(FigureFile, ReadsEveryField) {
  TSpriteDataList l;
  std::string err;
  ASSERT_TRUE(ParseSpriteData(Spr(2, Part("body", -1, 5, 3) + Part("arm", 0, 4090, -1)), l, &err)) << err;
  ASSERT_EQ(l.Parts.size(), 2u);
  const TSpriteData& a = l.Parts[1];
  EXPECT_EQ(a.Name, "arm");
  EXPECT_EQ(a.Parent, 0);
  EXPECT_EQ(a.X2, 16);
  EXPECT_EQ(a.Y2, 8);
  EXPECT_EQ(a.HitX[0], 16);
  EXPECT_EQ(a.HitY[1], 8);
  EXPECT_TRUE(a.HasHitQuad());
  EXPECT_EQ(a.PivotX, 8);
  EXPECT_EQ(a.OffsetY, -2);
  EXPECT_EQ(a.Angle, 4090);
  EXPECT_EQ(a.DepthStep, -1);
}

// In the 32-bit case, replacing the 1 and the CR of the parent line -1 makes the parent
// -99999999999. Cutting 10 bytes off two leaves part b short, so only a is kept. A count of 60
// keeps the 2 parts actually present.
TEST(FigureFile, MalformedAndTruncatedText) {
  const std::string two = Part("a", -1) + Part("b", 0);
  struct Case {
    const char* what;
    std::string text;
    bool ok;
    size_t parts;
  } cases[] = {
      {"empty", "", false, 0},
      {"count not a number", Spr(0, "").replace(0, 1, "two"), false, 0},
      {"negative count", Spr(-3, two), false, 0},
      {"letters in a value", Spr(2, Part("a", -1) + Part("b", 0).replace(Part("b", 0).find("\r\n16") + 2, 2, "1x")),
       false, 0},
      {"value beyond 32 bits", Spr(1, Part("a", -1).replace(4, 2, "99999999999")), false, 0},
      {"ends inside the second record", Spr(2, two.substr(0, two.size() - 10)), true, 1},
      {"claims more parts than it holds", Spr(60, two), true, 2},
      {"spaces and LF endings", " 1 \nx\n" + Part("a", -1), true, 1},
      {"parent out of range is kept for the builder", Spr(2, Part("a", 99) + Part("b", 1)), true, 2},
  };
  // Each list starts with five stale parts, so the expected sizes show that a successful parse
  // replaces the list rather than adding to it.
  for (const Case& c : cases) {
    TSpriteDataList l;
    l.Parts.resize(5);
    std::string err;
    // A failure must come with a message; the list's state after a failure is not checked here.
    EXPECT_EQ(ParseSpriteData(c.text, l, &err), c.ok) << c.what;
    if (c.ok) EXPECT_EQ(l.Parts.size(), c.parts) << c.what;
    else EXPECT_FALSE(err.empty()) << c.what;
  }
}

TEST(MotionFile, RowsAppendAndBadFilesAddNothing) {
  std::vector<TMotionData> rows;
  std::string err;
  // Two files are parsed in turn: the first adds a 3-part row and a 1-part row with speed 0, the
  // second one 2-part row with speed 8 and angle -5.
  ASSERT_TRUE(ParseMotionData(Lines({"m", "2"}) + MotRow(3) + MotRow(1, 0), rows, &err)) << err;
  ASSERT_TRUE(ParseMotionData(Lines({"m", "1"}) + MotRow(2, 8, "-5"), rows, &err)) << err;
  ASSERT_EQ(rows.size(), 3u);  // numbered across files: the second file's row is row 2
  EXPECT_EQ(rows[0].Parts.size(), 3u);
  EXPECT_EQ(rows[1].Parts[0].Speed, 0);  // kept: a speed of 0 simply never turns the part
  EXPECT_EQ(rows[2].Parts[1].TargetAngle, -5);
  EXPECT_EQ(rows[2].Parts[1].Speed, 8);

  // In the cut case, the first 20 bytes of the second row end at the 1 of its first part's angle
  // 100, so that row is dropped and only the first is kept. A count of 4096 rows is still
  // accepted, while the largest 32-bit count is refused.
  struct Case {
    const char* what;
    std::string text;
    bool ok;
    size_t added;
  } cases[] = {
      {"no motion count", Lines({"m"}), false, 0},
      {"count not a number", Lines({"m", "x"}), false, 0},
      {"negative count", Lines({"m", "-1"}), false, 0},
      {"negative part count", Lines({"m", "1", "-4", "pose"}), false, 0},
      {"angle not a number", Lines({"m", "2"}) + MotRow(2) + MotRow(2, 4, "ten"), false, 0},
      {"ends inside the second row", Lines({"m", "2"}) + MotRow(2) + MotRow(2).substr(0, 20), true, 1},
      {"claims more rows than it holds", Lines({"m", "9"}) + MotRow(2), true, 1},
      // Counts no figure has are damage, refused before anything is set aside for them.
      {"as many rows as any figure may have", Lines({"m", "4096"}) + MotRow(2), true, 1},
      {"absurd motion count", Lines({"m", "2147483647"}) + MotRow(2), false, 0},
      {"absurd part count", Lines({"m", "1", "2000000000", "pose"}) + MotRow(2), false, 0},
  };
  // Each case starts from two existing rows; a failed parse must leave exactly those two, and a
  // successful one may add only its complete rows.
  for (const Case& c : cases) {
    std::vector<TMotionData> r(2);
    std::string e;
    EXPECT_EQ(ParseMotionData(c.text, r, &e), c.ok) << c.what;
    EXPECT_EQ(r.size(), 2 + c.added) << c.what;
    if (!c.ok) {
      EXPECT_FALSE(e.empty()) << c.what;
    }
  }
  std::string e;
  // rows still holds the three rows parsed above; the refusal must name both the count and the
  // limit it exceeds.
  EXPECT_FALSE(ParseMotionData(Lines({"m", "1", "5000", "pose"}), rows, &e));
  EXPECT_NE(e.find("part count 5000 is more than 1024"), std::string::npos) << e;
}

TEST(SpriteArchive, LoadsFiguresAndRowsInGameOrder) {
  // A directory named after the process id keeps concurrent runs from sharing one archive file.
  const auto dir = std::filesystem::temp_directory_path() / ("vl_sprites_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::vector<ArchiveEntry> entries;
  int n = 0;
  // The nth file in SpriteFileOrder gets n + 1 parts, each chained to the one before it (the first
  // with parent -1), and, if it has motion, two rows of n + 1 and 1 parts.
  for (const TSpriteFileEntry& f : SpriteFileOrder()) {
    const std::string spr = Spr(n + 1, [&] {
      std::string b;
      for (int i = 0; i <= n; ++i) b += Part("p", i - 1);
      return b;
    }());
    entries.push_back({std::string(f.Spr) + ".spr", {spr.begin(), spr.end()}});
    if (f.HasMotion) {
      const std::string mot = Lines({"m", "2"}) + MotRow(n + 1) + MotRow(1);
      entries.push_back({std::string(f.Spr) + ".mot", {mot.begin(), mot.end()}});
    }
    ++n;
  }
  auto write = [&](const std::vector<ArchiveEntry>& e) {
    const auto bytes = ArchiveBuild(e, true);
    std::ofstream((dir / "sprites.BIN").string(), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  };
  write(entries);
  std::vector<TSpriteDataList> lists;
  std::vector<TMotionData> rows;
  std::string err;
  ASSERT_TRUE(LoadSpriteArchive((dir / "sprites.BIN").string(), lists, rows, &err)) << err;
  // There are thirteen files: the twelfth, with n = 11, has 12 parts, and ten of them carry motion
  // at two rows each.
  ASSERT_EQ(lists.size(), 13u);
  EXPECT_EQ(lists[11].Name, "friend.spr");
  EXPECT_EQ(lists[11].Parts.size(), 12u);
  EXPECT_EQ(rows.size(), 2u * 10u);
  // Rows 0 and 1 come from the first file; row 2 is the second file's first row, with n + 1 = 2
  // parts.
  EXPECT_EQ(rows[2].Parts.size(), 2u);  // the guard's first row follows the boss's two

  entries.erase(entries.begin() + 7);  // Spider.mot goes missing
  write(entries);
  EXPECT_FALSE(LoadSpriteArchive((dir / "sprites.BIN").string(), lists, rows, &err));
  EXPECT_NE(err.find("Spider.mot"), std::string::npos) << err;
  EXPECT_EQ(lists.size(), 13u);  // untouched by the failed load
  std::filesystem::remove_all(dir);
}

// The game's own figure archive, when the data build has made it.
TEST(SpriteArchive, GameFiguresBuildAndSettleOnTheirPoses) {
  const std::string path = std::string(VL_GAME_DIR) + "/Data/sprites.BIN";
  // The test is skipped, not failed, where the data archive has not been built.
  if (!std::filesystem::exists(path)) GTEST_SKIP() << "no " << path << " (build the data first)";
  TWorldBase world;
  std::string err;
  ASSERT_TRUE(LoadSpriteArchive(path, world.SpriteData, world.MotionData, &err)) << err;
  ASSERT_EQ(world.SpriteData.size(), 13u);
  EXPECT_EQ(world.MotionData.size(), 81u);  // rows 0..80 across the ten motion files
  EXPECT_EQ(world.SpriteData[0].Parts.size(), 21u);
  EXPECT_EQ(world.SpriteData[1].Parts.size(), 13u);
  EXPECT_EQ(world.SpriteData[7].Parts.size(), 13u);
  // The stage-2 boss with its distortion copies fills 42 of the 49 slots.
  TOBJ* boss = world.Spawn<TOBJ>();
  boss->X = 400;
  boss->Y = 200;
  boss->BuildJointsFromSprite(0, nullptr, true, 16000);
  EXPECT_EQ(boss->JointCount, 42);
  EXPECT_EQ(boss->Joints[11]->Parent(), boss->Joints[10].get());  // the claw hangs off its arm
  // Each row is applied 400 times; afterwards every part the row names must sit exactly at its
  // target angle, with joint i matching part i.
  for (int row : {0, 7, 12}) {
    for (int step = 0; step < 400; ++step) boss->AnimatePose(row);
    for (size_t i = 0; i < world.MotionData[row].Parts.size(); ++i)
      EXPECT_EQ(boss->Joints[i]->Angle, world.MotionData[row].Parts[i].TargetAngle) << "row " << row << " part " << i;
  }
}

}  // namespace
