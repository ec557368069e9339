// Uploads as the game packs them: parsed with bounds, turned into the replay the game
// downloads, and judged against what the re-simulation showed.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "Uploads.h"
#include "input/Replay.h"

using namespace ranking;

namespace {

// A recording with movement, fire and skipped frames, different per seed.
void FillInput(TReplay& r, int seed) {
  // Starts every call from an empty recording, so the second use of the same replay object in
  // SequenceBytes records only the frames of the stage it is about to pack.
  r.ClearAll();
  // Each of the 2500 frames takes its stick values from the frame number and the seed; for
  // example, with seed 1, frame 0 gives vertical (0+1)%3-1 = 0 and frame 37 gives (1+1)%3-1 = 1,
  // while the horizontal period of 53+seed frames makes each seed differ on both axes.
  for (int f = 0; f < 2500; ++f) {
    r.Current.Vertical = static_cast<int8_t>(((f / 37 + seed) % 3) - 1);
    r.Current.Horizontal = static_cast<int8_t>(((f / (53 + seed)) % 3) - 1);
    // Button 0 toggles every 7 frames, button 1 is pressed only on frames 0, 500, 1000, 1500 and
    // 2000, and button 2 toggles every 120 frames, so the button channel holds both long and short
    // runs.
    r.Current.Buttons[0] = (f / 7) % 2;
    r.Current.Buttons[1] = f % 500 == 0;
    r.Current.Buttons[2] = (f / 120) % 2;
    r.Record(f);
    // Every 11th frame from frame 0 is marked not drawn: 228 of the 2500 frames. This gives the
    // drawn channel content for SameChannels to compare.
    if (f % 11 == 0) r.MarkNotDrawn(f);
  }
}

// Glyphs 0, 5, ..., 35 all lie below 48, the first glyph the damage cases refuse; glyph 3 is 15,
// which the parse check expects back. Time 0 stands for a game that was not cleared.
TResultBlock Header(uint8_t lastStage, int32_t difficulty) {
  TResultBlock h;
  for (int i = 0; i < 8; ++i) h.PlayerName[i] = i * 5;
  h.Score = 123400;
  h.Time = 0;
  h.BoostType = 1;
  h.ShipVariant = 1;
  h.FrameSkip = 17;
  h.LastStage = lastStage;
  h.Difficulty = difficulty;
  return h;
}

// Seed 1, last stage 2, difficulty 3; the parse test expects category 2 and a replay recorded at
// difficulty 3.
std::vector<uint8_t> EpisodeBytes(TReplay& r) {
  FillInput(r, 1);
  plat::MemoryStream s;
  r.WritePackedStage(s, Header(2, 3));
  return s.Bytes();
}

// Stages 0 to 2 are each recorded with their own seed and packed, so the object's live channels
// are left holding stage 2's input.
std::vector<uint8_t> SequenceBytes(TReplay& r) {
  for (int s = 0; s < 3; ++s) {
    FillInput(r, s);
    r.PackStage(s, Header(static_cast<uint8_t>(s), 1));
  }
  // Values 1000 to 1024, then indices 20 to 22 are overwritten with 8, 7 and 6; index 24 keeps
  // 1024, which the parse test reads back.
  for (int i = 0; i < 25; ++i) r.StageValues[i] = 1000 + i;
  for (int s = 0; s < 3; ++s) r.StageValues[20 + s] = 8 - s;  // missiles a game can hold
  plat::MemoryStream s;
  r.PackForUpload(s, 1, "abcdef012345", Header(2, 1));
  return s.Bytes();
}

// Compares all four input channels byte for byte.
bool SameChannels(const TReplay& a, const TReplay& b) {
  return std::memcmp(a.Vertical, b.Vertical, sizeof a.Vertical) == 0 &&
         std::memcmp(a.Horizontal, b.Horizontal, sizeof a.Horizontal) == 0 &&
         std::memcmp(a.Button, b.Button, sizeof a.Button) == 0 && std::memcmp(a.Drawn, b.Drawn, sizeof a.Drawn) == 0;
}

// Writes in host byte order through memcpy, so no aligned access is needed at odd offsets such as
// 33 or 37.
void Poke32(std::vector<uint8_t>& b, size_t at, int32_t v) { std::memcpy(&b[at], &v, 4); }
void Poke64(std::vector<uint8_t>& b, size_t at, int64_t v) { std::memcpy(&b[at], &v, 8); }

}  // namespace

TEST(server_records, GameUploadsParseIntoReplaysTheGameLoads) {
  auto source = std::make_unique<TReplay>();
  auto loaded = std::make_unique<TReplay>();

  const std::vector<uint8_t> episode = EpisodeBytes(*source);
  Upload u;
  std::string why;
  ASSERT_EQ(ParseUpload(RankingSet::Episode, episode.data(), episode.size(), u, why), UploadFault::None) << why;
  EXPECT_EQ(u.score, 123400);
  EXPECT_EQ(u.frameSkip, 17);
  EXPECT_EQ(u.Category(), 2);
  EXPECT_EQ(u.name[3], 15);
  EXPECT_FALSE(u.HasMachineId());
  plat::MemoryStream es(u.replay);
  ASSERT_TRUE(loaded->LoadFromStream(es, false));
  // The episode replay loads as version 28 and the Sequence replay as version 30; both are rebuilt
  // from the upload rather than copied from it.
  EXPECT_EQ(loaded->FileVersion, 28);
  EXPECT_EQ(loaded->RecDifficulty, 3);
  EXPECT_EQ(loaded->RecBoostType, 1);
  EXPECT_EQ(loaded->RecShipVariant, 1);
  EXPECT_TRUE(SameChannels(*source, *loaded));

  const std::vector<uint8_t> sequence = SequenceBytes(*source);
  ASSERT_EQ(ParseUpload(RankingSet::Sequence, sequence.data(), sequence.size(), u, why), UploadFault::None) << why;
  EXPECT_EQ(u.Category(), 1);
  EXPECT_EQ(u.lastStage, 2);
  EXPECT_EQ(std::string(u.machineId.begin(), u.machineId.end()), "abcdef012345");
  EXPECT_EQ(u.stageValues[24], 1024);
  plat::MemoryStream ss(u.replay);
  ASSERT_TRUE(loaded->LoadFromStream(ss, false));
  EXPECT_EQ(loaded->FileVersion, 30);
  EXPECT_EQ(loaded->RecDifficulty, 1);
  EXPECT_EQ(std::memcmp(loaded->StageValues, source->StageValues, sizeof source->StageValues), 0);
  // Each stage's packed stream arrives unchanged, byte for byte.
  for (int s = 0; s < 3; ++s) EXPECT_EQ(loaded->StageStreams[s].Bytes(), source->StageStreams[s].Bytes()) << s;
  ASSERT_TRUE(loaded->UnpackStage(2));
  EXPECT_TRUE(SameChannels(*source, *loaded));  // the source's live channels are stage 2's
}

// Two bodies are made from the same replay object; the Sequence one runs last, so the object is
// left with the state of the Sequence game.
TEST(server_records, DamagedUploadsAreRefusedWithTheirFault) {
  auto r = std::make_unique<TReplay>();
  const std::vector<uint8_t> episode = EpisodeBytes(*r);
  const std::vector<uint8_t> sequence = SequenceBytes(*r);
  Upload u;
  std::string why;
  // Every cut short body.
  for (size_t n = 0; n < episode.size(); ++n)
    ASSERT_EQ(ParseUpload(RankingSet::Episode, episode.data(), n, u, why), UploadFault::Malformed) << n;
  // Every shorter prefix, from 0 bytes to one byte short, has to be refused as malformed, so no
  // cut can land on a boundary that happens to parse.
  for (size_t n = 0; n < sequence.size(); ++n)
    ASSERT_EQ(ParseUpload(RankingSet::Sequence, sequence.data(), n, u, why), UploadFault::Malformed) << n;

  // Header offsets: version 0, name 1, score 33, time 37, boost 41, ship 42, frame skip 43,
  // last stage 47; episode result fields 48, channels 72; Sequence difficulty 48, stage
  // values 76, machine 176, first stage length 188, first stage 196.
  struct Case {
    const char* what;
    RankingSet set;
    std::function<void(std::vector<uint8_t>&)> change;
    UploadFault fault;
  };
  // Glyph offsets are 1+4*i, so offset 5 is the second glyph and offset 29 the eighth. The last
  // stage byte 5 names a sixth episode, and 3 claims one more Sequence stage than the three
  // packed.
  const Case cases[] = {
      {"version 29", RankingSet::Episode, [](auto& b) { b[0] = 29; }, UploadFault::Malformed},
      {"glyph 48", RankingSet::Episode, [](auto& b) { Poke32(b, 5, 48); }, UploadFault::BadName},
      {"glyph -1", RankingSet::Sequence, [](auto& b) { Poke32(b, 29, -1); }, UploadFault::BadName},
      {"negative time", RankingSet::Episode, [](auto& b) { Poke32(b, 37, -1); }, UploadFault::BadField},
      {"boost type 2", RankingSet::Episode, [](auto& b) { b[41] = 2; }, UploadFault::BadField},
      {"ship 2", RankingSet::Sequence, [](auto& b) { b[42] = 2; }, UploadFault::BadField},
      {"frame skip 1001", RankingSet::Episode, [](auto& b) { Poke32(b, 43, 1001); }, UploadFault::BadField},
      {"episode 6", RankingSet::Episode, [](auto& b) { b[47] = 5; }, UploadFault::BadField},
      {"difficulty 3 in a Sequence game", RankingSet::Sequence, [](auto& b) { Poke32(b, 48, 3); }, UploadFault::BadField},
      {"run of 0", RankingSet::Episode, [](auto& b) { b[73] = 0; b[74] = 0; }, UploadFault::Malformed},
      {"run past the channel", RankingSet::Episode, [](auto& b) { b[73] = 0xFF; b[74] = 0x7F; }, UploadFault::Malformed},
      {"stick value 7", RankingSet::Episode, [](auto& b) { b[72] = 7; }, UploadFault::Malformed},
      {"byte after the end", RankingSet::Episode, [](auto& b) { b.push_back(0); }, UploadFault::Malformed},
      {"byte after the end", RankingSet::Sequence, [](auto& b) { b.push_back(0); }, UploadFault::Malformed},
      {"stage length -1", RankingSet::Sequence, [](auto& b) { Poke64(b, 188, -1); }, UploadFault::Malformed},
      {"stage length 2^40", RankingSet::Sequence, [](auto& b) { Poke64(b, 188, int64_t{1} << 40); }, UploadFault::Malformed},
      {"stage length 71", RankingSet::Sequence, [](auto& b) { Poke64(b, 188, 71); }, UploadFault::Malformed},
      {"stage of an unknown version", RankingSet::Sequence, [](auto& b) { b[196] = 28; }, UploadFault::Malformed},
      {"more stages than sent", RankingSet::Sequence, [](auto& b) { b[47] = 3; }, UploadFault::Malformed},
      {"stage index 5", RankingSet::Sequence, [](auto& b) { b[47] = 5; }, UploadFault::BadField},
  };
  for (const Case& c : cases) {
    // Each case changes a fresh copy of the intact body.
    std::vector<uint8_t> b = c.set == RankingSet::Episode ? episode : sequence;
    c.change(b);
    EXPECT_EQ(ParseUpload(c.set, b.data(), b.size(), u, why), c.fault) << c.what;
    // The same Upload is reused in every case, so this also requires that a refused parse leaves
    // no replay behind.
    EXPECT_TRUE(u.replay.empty()) << c.what;
  }
  // A Sequence upload is not an episode upload, nor the other way round.
  EXPECT_NE(ParseUpload(RankingSet::Episode, sequence.data(), sequence.size(), u, why), UploadFault::None);
  EXPECT_NE(ParseUpload(RankingSet::Sequence, episode.data(), episode.size(), u, why), UploadFault::None);
}

TEST(server_records, ClaimsMustMatchTheReplay) {
  Upload episode;
  episode.set = RankingSet::Episode;
  episode.score = 5000;
  episode.time = 1200;
  episode.lastStage = 1;
  ReplayOutcome cleared;
  cleared.lastStage = 1;
  cleared.cleared = true;
  cleared.score = 5000;
  cleared.timeLeft = 1200;
  // A single default start for the one stage an episode plays.
  cleared.starts = {StageStart{}};

  Upload sequence = episode;
  sequence.set = RankingSet::Sequence;
  sequence.difficulty = 1;
  sequence.lastStage = 4;
  sequence.time = 9000;
  // Indices 10+s, 15+s and 20+s hold stage s's starting shield, mothership and missiles, in the
  // order the outcome's starts list them.
  for (int s = 0; s < 5; ++s) {
    sequence.stageValues[10 + s] = 6000 - s;
    sequence.stageValues[15 + s] = 8000 - s;
    sequence.stageValues[20 + s] = 8 - s;
  }
  ReplayOutcome whole = cleared;
  whole.lastStage = 4;
  whole.sequenceTime = 9000;
  // Rebuilt with one start for each of the five stages 0 to 4, equal to the claimed stage values.
  whole.starts.clear();
  for (int s = 0; s < 5; ++s) whole.starts.push_back({6000 - s, 8000 - s, 8 - s});

  struct Case {
    const char* what;
    const Upload* upload;
    std::function<void(Upload&, ReplayOutcome&)> change;
    bool accepted;
    int32_t rankedTime;
  };
  // The ranked time is the time left on a cleared episode, 1200; a lost game ranks 0, even when it
  // claims a time. A whole Sequence game ranks its sequence time, 9000.
  const Case cases[] = {
      {"an honest cleared episode", &episode, [](Upload&, ReplayOutcome&) {}, true, 1200},
      {"score raised by one", &episode, [](Upload& u, ReplayOutcome&) { u.score += 1; }, false, 0},
      {"time changed", &episode, [](Upload& u, ReplayOutcome&) { u.time -= 17; }, false, 0},
      {"cleared episode claiming no time", &episode, [](Upload& u, ReplayOutcome&) { u.time = 0; }, false, 0},
      {"another episode", &episode, [](Upload& u, ReplayOutcome&) { u.lastStage = 2; }, false, 0},
      {"lost episode with its time", &episode, [](Upload&, ReplayOutcome& o) { o.cleared = false; }, true, 0},
      {"lost episode with no time", &episode, [](Upload& u, ReplayOutcome& o) { u.time = 0; o.cleared = false; }, true, 0},
      {"an honest whole Sequence game", &sequence, [](Upload&, ReplayOutcome&) {}, true, 9000},
      {"Sequence time from the last stage only", &sequence, [](Upload& u, ReplayOutcome&) { u.time = 1200; }, false, 0},
      {"stage 3 started with more shield", &sequence, [](Upload& u, ReplayOutcome&) { u.stageValues[13] += 1; }, false, 0},
      {"stage 0 started with more missiles", &sequence, [](Upload& u, ReplayOutcome&) { u.stageValues[20] = 9; }, false, 0},
      {"a stage missing from the replay", &sequence, [](Upload&, ReplayOutcome& o) { o.starts.pop_back(); }, false, 0},
      {"Sequence game lost in stage 3", &sequence,
       [](Upload& u, ReplayOutcome& o) {
         // Losing in stage 3 means the replay shows starts only for stages 0 to 3, so the fifth
         // start is dropped, and no time is claimed.
         u.lastStage = 3;
         u.time = 0;
         o.lastStage = 3;
         o.cleared = false;
         o.starts.pop_back();
       },
       true, 0},
  };
  for (const Case& c : cases) {
    Upload u = *c.upload;
    // Each case starts from the honest outcome of its own set.
    ReplayOutcome o = u.set == RankingSet::Episode ? cleared : whole;
    c.change(u, o);
    // Starts at -1, so an accepted case has to set it explicitly to pass.
    int32_t rankedTime = -1;
    std::string why;
    EXPECT_EQ(OutcomeMatches(u, o, rankedTime, why), c.accepted) << c.what << ": " << why;
    if (c.accepted) {
      EXPECT_EQ(rankedTime, c.rankedTime) << c.what;
    }
  }
}

// A formatted report is parsed back and formatted again; matching text shows that every field
// survives the round trip.
TEST(server_records, OutcomeReportsReadBackAndRefuseGarbage) {
  ReplayOutcome o;
  o.lastStage = 2;
  o.cleared = true;
  // A negative score has to survive the round trip.
  o.score = -5;
  o.timeLeft = 17;
  o.sequenceTime = 99;
  o.updates = 123456;
  // Three starts, each with shield, mothership and missiles.
  o.starts = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
  ReplayOutcome back;
  ASSERT_TRUE(ParseOutcome(FormatOutcome(o), back));
  EXPECT_EQ(FormatOutcome(back), FormatOutcome(o));
  // Six stage lines are one more than a Sequence game's five stages.
  std::string six;
  for (int i = 0; i < 6; ++i) six += "stage shield 1 mothership 1 missiles 1\n";
  // Refused: empty text, stage lines with no end line, too many stages, stage 7, a score that is
  // not a number, and an unknown line.
  for (const std::string& bad : {std::string(""), std::string("stage shield 1 mothership 1 missiles 1\n"),
                                 six + "end stage 0 cleared 0 score 1 time 0 sequence 0 updates 1\n",
                                 std::string("end stage 7 cleared 0 score 1 time 0 sequence 0 updates 1\n"),
                                 std::string("end stage 0 cleared 0 score x time 0 sequence 0 updates 1\n"),
                                 std::string("hello\n")})
    EXPECT_FALSE(ParseOutcome(bad, back)) << bad;
}
