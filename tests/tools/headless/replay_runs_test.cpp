// The headless runner's recordings and their checks, run as the program itself: a recording is
// in the form the game saves and carries its game; a replay with nothing but --replay ends
// where the recording ended and reproduces it; a changed file or input is reported.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct RunResult {
  int code = -1;
  std::string out, err;
};

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class ReplayRuns : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = (fs::temp_directory_path() / ("vl_replay_runs_" + std::to_string(::getpid()))).string();
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  RunResult Run(const std::string& args) {
    const std::string out = dir_ + "/out.txt", err = dir_ + "/err.txt";
    const std::string command = std::string(VL_GAME_DIR) + "/vesperlance-headless " + args + " >" + out + " 2>" + err;
    const int status = std::system(command.c_str());
    RunResult r;
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = ReadText(out);
    r.err = ReadText(err);
    return r;
  }
  std::string File(const std::string& name) const { return dir_ + "/" + name; }
  std::vector<uint8_t> Bytes(const std::string& name) const {
    const std::string text = ReadText(File(name));
    return std::vector<uint8_t>(text.begin(), text.end());
  }
  void Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    std::ofstream(File(name), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                       static_cast<std::streamsize>(bytes.size()));
  }

  std::string dir_;
};

// Each difficulty, both ships, both boost types and practice: recorded, then played back
// with no option but --replay to the same state line (a wrong difficulty, ship, boost type or
// practice flag shows in the shields, the objects or the hash).
TEST_F(ReplayRuns, HeadersCarryTheirGame) {
  struct Row {
    const char* game;
    uint8_t version;
    bool practiceMark;
  };
  const Row rows[] = {
      {"--stage 0 --difficulty 0 --ship rifle --boost alternate --bot 3", 30, false},
      {"--stage 0 --difficulty 1 --ship blade --boost momentary --bot 4", 30, false},
      {"--stage 0 --difficulty 2 --ship rifle --boost momentary --bot 5", 30, false},
      {"--stage 0 --difficulty 3 --ship blade --boost alternate --bot 6", 28, false},
      {"--stage 2 --difficulty 3 --ship rifle --boost momentary --bot 7", 28, false},
      {"--stage 0 --difficulty 2 --practice --ship blade --boost momentary --bot 8", 30, true},
      {"--stage 3 --difficulty 0 --practice --ship rifle --bot 9", 30, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.game);
    const RunResult rec = Run(std::string(row.game) + " --updates 700 --record " + File("a.vlr"));
    ASSERT_EQ(rec.code, 0) << rec.err;
    const std::vector<uint8_t> file = Bytes("a.vlr");
    ASSERT_GT(file.size(), 100u);
    EXPECT_EQ(file[0], row.version);
    EXPECT_EQ(file.size() >= 5 && std::memcmp(&file[file.size() - 5], "PRAC", 4) == 0, row.practiceMark);
    const RunResult play = Run("--replay " + File("a.vlr"));
    EXPECT_EQ(play.code, 0) << play.err;
    EXPECT_EQ(play.out, rec.out);
  }
  // A command-line value that disagrees with the file is an error; one that agrees is not.
  EXPECT_EQ(Run("--replay " + File("a.vlr") + " --difficulty 1").code, 2);
  EXPECT_EQ(Run("--replay " + File("a.vlr") + " --ship blade").code, 2);
  EXPECT_EQ(Run("--replay " + File("a.vlr") + " --difficulty 0 --practice --ship rifle").code, 0);
}

// A recording stops when its game ends (here: lost, nobody playing), and its replay, even
// without the check file, ends at the same place.
TEST_F(ReplayRuns, RecordingStopsWhereTheGameEnds) {
  const RunResult rec = Run("--stage 0 --difficulty 2 --updates 20000 --record " + File("lost.vlr"));
  ASSERT_EQ(rec.code, 0) << rec.err;
  EXPECT_NE(rec.out.find(" state=3 "), std::string::npos) << rec.out;
  fs::remove(File("lost.vlr.check"));
  const RunResult play = Run("--replay " + File("lost.vlr"));
  EXPECT_EQ(play.code, 0) << play.err;
  EXPECT_EQ(play.out, rec.out);
}

// The check file finds where a replay first goes its own way: the same game with its input
// changed from update 800 on differs at the checkpoint after it.
TEST_F(ReplayRuns, CheckFileReportsTheFirstDifferingUpdate) {
  std::ofstream(File("a.txt")) << "300 r shot\n500 u shot\n900 d shot\n";
  std::ofstream(File("b.txt")) << "300 r shot\n500 u shot\n900 l\n";
  ASSERT_EQ(Run("--stage 0 --difficulty 3 --input " + File("a.txt") + " --updates 1500 --record " + File("a.vlr")).code, 0);
  ASSERT_EQ(Run("--stage 0 --difficulty 3 --input " + File("b.txt") + " --updates 1500 --record " + File("b.vlr")).code, 0);
  const RunResult same = Run("--replay " + File("a.vlr"));
  EXPECT_EQ(same.code, 0) << same.err;
  fs::copy_file(File("b.vlr"), File("a.vlr"), fs::copy_options::overwrite_existing);  // a.vlr.check stays
  const RunResult changed = Run("--replay " + File("a.vlr"));
  EXPECT_EQ(changed.code, 3);
  EXPECT_NE(changed.err.find("stage 1, frame "), std::string::npos) << changed.err;
}

// A zero written over the header's time, or a recording too short to have played anything
// with its check file gone, can no longer pass: the replay plays to its real end and the
// recorded fields disagree.
TEST_F(ReplayRuns, TamperedOrTinyRecordingsFail) {
  ASSERT_EQ(Run("--stage 0 --difficulty 3 --bot 11 --updates 900 --record " + File("a.vlr")).code, 0);
  std::vector<uint8_t> file = Bytes("a.vlr");
  const int32_t zero = 0;
  std::memcpy(&file[37], &zero, 4);  // the time, after the version, the name and the score
  Write("a.vlr", file);
  const RunResult withCheck = Run("--replay " + File("a.vlr"));
  EXPECT_EQ(withCheck.code, 3);
  EXPECT_NE(withCheck.err.find("the time is"), std::string::npos) << withCheck.err;
  fs::remove(File("a.vlr.check"));
  EXPECT_EQ(Run("--replay " + File("a.vlr")).code, 3);

  ASSERT_EQ(Run("--stage 0 --difficulty 3 --bot 11 --updates 120 --record " + File("tiny.vlr")).code, 0);
  EXPECT_EQ(Run("--replay " + File("tiny.vlr")).code, 0) << "with its check file it ends where it was cut";
  fs::remove(File("tiny.vlr.check"));
  EXPECT_EQ(Run("--replay " + File("tiny.vlr")).code, 3);
}

// Frames skipped on a slow machine are recorded as skipped, and a replay watched at another
// frame rate (more or fewer updates per drawn frame) sees the frames the recording saw: it
// ends with the recorded score, time and frame-skip figure.
TEST_F(ReplayRuns, ReplayMatchesAtAnyFrameRate) {
  const RunResult rec =
      Run("--stage 0 --difficulty 2 --bot 3 --frame-cost 40 --updates 20000 --record " + File("slow.vlr"));
  ASSERT_EQ(rec.code, 0) << rec.err;
  for (const char* cost : {"0", "25", "90"}) {
    const RunResult play = Run("--replay " + File("slow.vlr") + " --frame-cost " + cost);
    EXPECT_EQ(play.code, 0) << "frame cost " << cost << ": " << play.err;
  }
}

}  // namespace
