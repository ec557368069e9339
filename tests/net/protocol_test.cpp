// The ranking answers as the screens read them: the specified edge cases and hostile answers
// (short, negative or oversized lengths, huge lists, error pages), and where requests go.
#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "net/MultiThread.h"
#include "net/NetRanking.h"
#include "net/RankingProtocol.h"

namespace {

using rankingnet::ReadList;
using rankingnet::ReadUploadAnswer;
using rankingnet::TNetList;

// Builds answer bytes in little-endian order. Each builder returns *this, so a whole answer can be
// written as one chained expression.
struct Bytes {
  std::vector<uint8_t> b;
  Bytes& I32(int32_t v) {
    // The value is cast to uint32_t before shifting so that a negative value such as -1 is written
    // as its two's-complement bytes, all four 0xFF.
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
    return *this;
  }
  // A record of rank `rank`, score `score`, replay id `id`.
  Bytes& Record(int32_t rank, int32_t score = 1000, int32_t id = 7) {
    I32(rank);
    for (int i = 0; i < 8; ++i) I32(10 + i);
    // The record is the rank, eight fields 10 to 17, then nine more ending in score and id. That
    // is 18 values of 4 bytes, so one record is 72 bytes; the lengths 72, 720 and 100 below are
    // measured against it.
    I32(score).I32(60000).I32(0).I32(1).I32(12).I32(2026).I32(3).I32(7).I32(id);
    return *this;
  }
  Bytes& Records(int n, int firstRank = 1) {
    // Ranks run on from firstRank, so Records(9) gives ranks 1 to 9, each with score 1000 and
    // replay id 7.
    for (int i = 0; i < n; ++i) Record(firstRank + i);
    return *this;
  }
  Bytes& Raw(const std::string& s) {
    b.insert(b.end(), s.begin(), s.end());
    return *this;
  }
  Bytes& Append(const Bytes& o) {
    b.insert(b.end(), o.b.begin(), o.b.end());
    return *this;
  }
};

// status, positions, (own indices), then each list with its byte length.
Bytes UploadAnswer(int32_t posScore, int32_t posTime, const Bytes& byScore, const Bytes& byTime, bool own = true) {
  Bytes a;
  // Status 0 means success; only these bytes decide whether the rest is read.
  a.I32(0).I32(posScore).I32(posTime);
  // These are the own indices that the Sequence check at the end expects back as 3 and -1. The
  // cases read them at difficulties 0, 1 and 2 but not at 3.
  if (own) a.I32(3).I32(-1);
  // Each list is preceded by its byte length. For example, 37 records give 37 × 72 = 2664.
  a.I32(static_cast<int32_t>(byScore.b.size())).Append(byScore);
  a.I32(static_cast<int32_t>(byTime.b.size())).Append(byTime);
  return a;
}

TEST(RankingAnswers, UploadAnswersGiveTheirPageOrFailureCode) {
  struct Case {
    const char* what;
    Bytes answer;
    int32_t difficulty;
    bool failed;
    // A code of -1 skips the code check, for the error page whose status is whatever its first
    // bytes happen to be.
    int32_t code;  // -1: any
    int32_t posScore, posTime;
    size_t scoreRecords;
    int32_t scoreShown;
  };
  Bytes lengthMinusOne;
  // The fields are status 0, positions 0 and 0, own indices -1 and -1, then a score list length of
  // -1.
  lengthMinusOne.I32(0).I32(0).I32(0).I32(-1).I32(-1).I32(-1);
  Bytes lengthPastEnd;
  // The score list claims 720 bytes (ten records), but only two records (144 bytes) follow.
  lengthPastEnd.I32(0).I32(0).I32(0).I32(0).I32(0).I32(720).Records(2);
  Bytes missingTimeList;
  // A complete 72-byte score list with no bytes left for the time list's length.
  missingTimeList.I32(0).I32(0).I32(0).I32(0).I32(0).I32(72).Records(1);
  Bytes partialRecordLength;  // 100 bytes: one record and 28 bytes of another
  // Own indices are 0 and 0. The 28 filler bytes fall inside the declared 100, and the final 0 is
  // the empty time list.
  partialRecordLength.I32(0).I32(1).I32(-1).I32(0).I32(0).I32(100).Records(1).Raw(std::string(28, 'x')).I32(0);
  Bytes html404;
  html404.Raw("<html><body><h1>404 Not Found</h1></body></html>");
  const std::vector<Case> cases = {
      {"empty answer", {}, 1, true, 0, -1, -1, 0, 0},
      {"status 3", Bytes().I32(3), 1, true, 3, -1, -1, 0, 0},
      {"status alone, cut short", Bytes().Raw("\x00\x00"), 1, true, 0, -1, -1, 0, 0},
      {"positions cut short", Bytes().I32(0).I32(5), 1, true, 0, -1, -1, 0, 0},
      {"negative list length", lengthMinusOne, 1, true, 0, -1, -1, 0, 0},
      {"list length past the end", lengthPastEnd, 1, true, 0, -1, -1, 0, 0},
      {"time list missing", missingTimeList, 1, true, 0, -1, -1, 0, 0},
      {"an error page (its first bytes read as a status)", html404, 1, true, -1, -1, -1, 0, 0},
      {"not listed among 37", UploadAnswer(-1, -1, Bytes().Records(37), Bytes()), 1, false, 0, 101, 101, 37, 37},
      {"not listed among 150", UploadAnswer(-5, 2, Bytes().Records(150), Bytes().Records(3)), 1, false, 0, 101, 2, 150,
       100},
      {"a partial record is dropped", partialRecordLength, 1, false, 0, 1, 101, 1, 1},
      {"single episode: no own indices", UploadAnswer(0, -1, Bytes().Records(2), Bytes(), false), 3, false, 0, 0, 101,
       2, 2},
      {"status 0, both lists empty", UploadAnswer(-1, -1, Bytes(), Bytes()), 0, false, 0, 101, 101, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The difficulty is passed along because it decides whether the own indices are part of the
    // layout.
    const auto a = ReadUploadAnswer(c.answer.b, c.difficulty);
    EXPECT_EQ(a.Failed, c.failed);
    if (c.code >= 0) EXPECT_EQ(a.Code, c.code);
    // A failed answer has no positions or lists worth checking.
    if (c.failed) continue;
    // A negative position from the server reads as 101, meaning not listed. For example, -5
    // becomes 101 while 2 is kept.
    EXPECT_EQ(a.Position[0], c.posScore);
    EXPECT_EQ(a.Position[1], c.posTime);
    EXPECT_EQ(a.Lists[0].Records.size(), c.scoreRecords);
    // Shown counts only records ranked up to 100: 150 records are read but 100 are shown.
    EXPECT_EQ(a.Lists[0].Shown, c.scoreShown);
  }
  // Own indices are read for Sequence games only.
  const auto seq = ReadUploadAnswer(UploadAnswer(0, 0, Bytes().Records(1), Bytes().Records(1)).b, 2);
  EXPECT_EQ(seq.OwnIndex[0], 3);
  EXPECT_EQ(seq.OwnIndex[1], -1);
}

TEST(RankingAnswers, ListsAreReadToTheEndWithBoundsAndACap) {
  TNetList list;
  // 720 bytes are ten records; the one ranked 101 is read but not shown.
  Bytes ten;
  // Nine records plus one ranked 101 make 10 × 72 = 720 bytes.
  ten.Records(9).Record(101);
  ASSERT_EQ(ten.b.size(), 720u);
  ASSERT_TRUE(ReadList(ten.b, list));
  EXPECT_EQ(list.Records.size(), 10u);
  EXPECT_EQ(list.Shown, 9);
  EXPECT_EQ(list.Records[9].Rank, 101);
  // ReplayId reads the id field, which the builder sets to 7 by default.
  EXPECT_EQ(rankingnet::ReplayId(list.Records[0]), 7);

  // The same list object is reused, so each call must replace what the previous one read.
  EXPECT_FALSE(ReadList({}, list)) << "an empty list is \"connection failed\"";
  // 71 bytes is one byte short of a 72-byte record.
  EXPECT_FALSE(ReadList(Bytes().Raw(std::string(71, 'a')).b, list)) << "no whole record";
  // Trailing bytes shorter than a record are ignored, not treated as a failure.
  ASSERT_TRUE(ReadList(Bytes().Records(2).Raw("trailing").b, list));
  EXPECT_EQ(list.Records.size(), 2u);

  // A million records (72 MB, more than the client ever lets through) keep the first 10000.
  std::vector<uint8_t> huge(72u * 1000000u, 0);
  ASSERT_TRUE(ReadList(huge, list));
  EXPECT_EQ(list.Records.size(), rankingnet::kMaxRecords);
  EXPECT_EQ(list.Shown, static_cast<int32_t>(rankingnet::kMaxRecords));  // rank 0 counts as shown
}

TEST(RankingAnswers, RequestsGoToTheSetOfTheirCategory) {
  const std::string base = "http://127.0.0.1:8029/";
  // The category picks between the v028 and v029 script sets, and the script name stays the same.
  EXPECT_EQ(rankingnet::UploadUrl(base, 3), base + "ranking/v028/rankingup.cgi");
  EXPECT_EQ(rankingnet::UploadUrl(base, 0), base + "ranking/v029/rankingup.cgi");
  // The third argument picks the list: 0 gives returnscore.cgi and 1 gives returntime.cgi.
  EXPECT_EQ(rankingnet::ListUrl(base, 6, 0), base + "ranking/v029/returnscore.cgi");
  EXPECT_EQ(rankingnet::ListUrl(base, 4, 1), base + "ranking/v028/returntime.cgi");
  EXPECT_EQ(rankingnet::ReplayUrl(base, 7, 1234), base + "ranking/v029/data/1234");
  EXPECT_EQ(rankingnet::ReplayUrl(base, 0, 5), base + "ranking/v028/data/5");
  // The body is one little-endian 32-bit value derived from the category, not the category itself:
  // category 7 sends 2.
  EXPECT_EQ(rankingnet::ListBody(7), (std::vector<uint8_t>{2, 0, 0, 0}));
  EXPECT_EQ(rankingnet::ListBody(4), (std::vector<uint8_t>{4, 0, 0, 0}));
}

TEST(RankingPages, RowsShownAroundTheHighlightedEntry) {
  struct Case {
    // A highlight of 101 means not listed. That case leaves room for six rows plus the own line;
    // otherwise eight rows are shown.
    int32_t count, highlight, own;
    int32_t first, rows;
    bool ownLine;
  };
  const Case cases[] = {
      {10, 99, -1, 2, 8, false},   // no new entry: the last eight
      {10, 0, -1, 0, 8, false},    // new best
      {10, 9, -1, 2, 8, false},
      {37, 20, -1, 16, 8, false},
      {37, 101, -1, 31, 6, true},  // not listed: the last six and the own line
      {37, 101, 20, 18, 6, true},  // not listed, own best at 20: six rows from two above it
      {37, 101, 0, 0, 6, true},
      {37, 101, 36, 31, 6, true},
      {3, 101, 1, 0, 3, true},
      {0, 101, -1, 0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.count << " " << c.highlight << " " << c.own);
    // RankingPageWindow clamps First so the window never runs past count. For example, 37 - 6 = 31
    // for an own best at 36, and 10 - 8 = 2 for a highlight at 9.
    const TPageWindow p = RankingPageWindow(c.count, c.highlight, c.own);
    EXPECT_EQ(p.First, c.first);
    EXPECT_EQ(p.Rows, c.rows);
    EXPECT_EQ(p.OwnLine, c.ownLine);
  }
}

TEST(RankingServerFile, OneLineNamesTheServer) {
  // The process id keeps parallel test runs from sharing a directory.
  const auto dir = std::filesystem::temp_directory_path() / ("vl-net-url-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  auto withFile = [&](const std::string& text) {
    // The temporary ofstream truncates the file and is closed at the end of this statement, so the
    // text is on disk before it is read.
    std::ofstream(dir / kRankingServerFile) << text;
    return ReadRankingServer(dir.string());
  };
  // Removing the file first tests the case where no file exists, which falls back to the default
  // server.
  std::filesystem::remove(dir / kRankingServerFile);
  EXPECT_EQ(ReadRankingServer(dir.string()), "http://127.0.0.1:8029/");
  // Only the first line counts. Surrounding spaces and the CR are trimmed, and a slash is
  // appended.
  EXPECT_EQ(withFile("  http://ranking.example:9000/game \r\nsecond line\n"), "http://ranking.example:9000/game/");
  EXPECT_EQ(withFile("https://x.example/"), "https://x.example/");
  // A scheme other than http or https, a blank line, or a space inside the address all fall back
  // to the default.
  EXPECT_EQ(withFile("ftp://x.example/"), "http://127.0.0.1:8029/");
  EXPECT_EQ(withFile("\n"), "http://127.0.0.1:8029/");
  EXPECT_EQ(withFile("http://a b/"), "http://127.0.0.1:8029/");
  std::filesystem::remove_all(dir);
}

}  // namespace
