/*
 * Turns the game's upload bodies into Upload records whose replay is rebuilt in the form the game
 * downloads, then judges a re-simulated outcome against the upload. ParseUpload sends Episode
 * bodies to ParseEpisode and Sequence bodies to ParseSequence. Both read the header, check its
 * fields with CheckHeader and walk every input channel with SkipChannels before copying any bytes
 * into the replay. OutcomeMatches compares the outcome with the claimed stage, score, time and
 * stage starts, and yields the ranked time. FormatOutcome writes an outcome as text lines that
 * ParseOutcome reads back.
 */
#include "Uploads.h"

#include <sstream>

#include "ByteStream.h"

namespace ranking {
namespace {

constexpr uint8_t kPackedVersion = 30;   // packed stages and Sequence uploads
constexpr uint8_t kEpisodeReplayVersion = 28;
constexpr uint8_t kSequenceReplayVersion = 30;
constexpr int kChannels = 6;  // vertical, horizontal, three buttons, drawn frames
constexpr int kResultFields = 6;

// The header every upload and packed stage starts with, after its version byte.
struct GameHeader {
  // Each name glyph arrives as a 32-bit value and is narrowed to a byte only after CheckHeader
  // finds it inside the glyph table.
  int32_t name[kNameLength] = {};
  int32_t score = 0, time = 0;
  uint8_t boost = 0, ship = 0;
  int32_t frameSkip = 0;
  uint8_t lastStage = 0;
};

bool ReadHeader(ByteReader& r, GameHeader& h) {
  for (int32_t& g : h.name)
    if (!r.Read(g)) return false;
  return r.Read(h.score) && r.Read(h.time) && r.Read(h.boost) && r.Read(h.ship) && r.Read(h.frameSkip) &&
         r.Read(h.lastStage);
}

void WriteHeader(ByteWriter& w, uint8_t version, const Upload& u) {
  w.Write(version);
  // Glyphs are widened back to 32 bits, so the rebuilt replay header keeps the same layout as the
  // uploaded one.
  for (uint8_t g : u.name) w.Write(int32_t{g});
  w.Write(u.score);
  w.Write(u.time);
  w.Write(u.boostType);
  w.Write(u.shipVariant);
  w.Write(u.frameSkip);
  w.Write(u.lastStage);
}

// Walks the six run-length coded channels: each must fill exactly its entries with runs above
// 0, the stick channels holding -1, 0 or 1 and the others 0 or 1.
bool SkipChannels(ByteReader& r) {
  for (int k = 0; k < kChannels; ++k) {
    int filled = 0;
    // Each channel must add up to exactly kReplayUpdates entries. Because a run is 16-bit, a long
    // channel needs several runs.
    while (filled < kReplayUpdates) {
      uint8_t value = 0;
      int16_t run = 0;
      if (!r.Read(value) || !r.Read(run)) return false;
      // On the two stick channels, 0xFF is the byte form of -1.
      const bool valid = k < 2 ? (value <= 1 || value == 0xFF) : value <= 1;
      // A run longer than the entries still unfilled is refused, so `filled` can never pass
      // kReplayUpdates and each channel ends exactly on its count.
      if (!valid || run <= 0 || run > kReplayUpdates - filled) return false;
      filled += run;
    }
  }
  return true;
}

UploadFault Fail(UploadFault fault, std::string& why, const char* text) {
  why = text;
  return fault;
}

UploadFault CheckHeader(const GameHeader& h, Upload& out, std::string& why) {
  for (int i = 0; i < kNameLength; ++i) {
    if (h.name[i] < 0 || h.name[i] >= kGlyphCount) return Fail(UploadFault::BadName, why, "name outside the glyph table");
    out.name[i] = static_cast<uint8_t>(h.name[i]);
  }
  if (h.boost > 1 || h.ship > 1) return Fail(UploadFault::BadField, why, "unknown boost type or ship");
  if (h.frameSkip < 0 || h.frameSkip > kFrameSkipMax) return Fail(UploadFault::BadField, why, "frame-skip figure out of range");
  if (h.time < 0) return Fail(UploadFault::BadField, why, "negative time");
  if (h.lastStage >= kStages) return Fail(UploadFault::BadField, why, "stage index out of range");
  // The score is not range-checked here; only OutcomeMatches tests it, against the re-simulation.
  out.score = h.score;
  out.time = h.time;
  out.boostType = h.boost;
  out.shipVariant = h.ship;
  out.frameSkip = h.frameSkip;
  out.lastStage = h.lastStage;
  return UploadFault::None;
}

// A single episode: one packed stage (version, header, result fields, channels).
UploadFault ParseEpisode(ByteReader& r, Upload& out, std::string& why) {
  uint8_t version = 0;
  GameHeader h;
  // The result fields are skipped and not kept, because the rebuilt replay has no place for them.
  if (!r.Read(version) || !ReadHeader(r, h) || !r.Skip(kResultFields * 4))
    return Fail(UploadFault::Malformed, why, "short header");
  if (version != kPackedVersion) return Fail(UploadFault::Malformed, why, "unknown version");
  if (const UploadFault f = CheckHeader(h, out, why); f != UploadFault::None) return f;
  // The start of the channels is kept so that, once validated, they can be copied into the replay
  // byte for byte.
  const uint8_t* channels = r.Here();
  if (!SkipChannels(r)) return Fail(UploadFault::Malformed, why, "damaged input channels");
  const size_t channelBytes = static_cast<size_t>(r.Here() - channels);
  if (r.Remaining() != 0) return Fail(UploadFault::Malformed, why, "bytes after the upload");
  // Episode uploads carry no difficulty; 3 is also the difficulty CheckReplay starts a
  // non-Sequence replay with.
  out.difficulty = 3;
  ByteWriter w;
  WriteHeader(w, kEpisodeReplayVersion, out);
  w.Append(channels, channelBytes);
  out.replay = w.Take();
  return UploadFault::None;
}

// A Sequence game: header, difficulty, result fields, stage values, machine identifier, then
// per stage a 64-bit length and the packed stage.
UploadFault ParseSequence(ByteReader& r, Upload& out, std::string& why) {
  uint8_t version = 0;
  GameHeader h;
  int32_t difficulty = 0;
  if (!r.Read(version) || !ReadHeader(r, h) || !r.Read(difficulty) || !r.Skip(kResultFields * 4))
    return Fail(UploadFault::Malformed, why, "short header");
  for (int32_t& v : out.stageValues)
    if (!r.Read(v)) return Fail(UploadFault::Malformed, why, "short stage values");
  if (!r.Copy(out.machineId.data(), out.machineId.size())) return Fail(UploadFault::Malformed, why, "short header");
  if (version != kPackedVersion) return Fail(UploadFault::Malformed, why, "unknown version");
  if (const UploadFault f = CheckHeader(h, out, why); f != UploadFault::None) return f;
  if (difficulty < 0 || difficulty > 2) return Fail(UploadFault::BadField, why, "difficulty out of range");
  out.difficulty = difficulty;
  ByteWriter w;
  WriteHeader(w, kSequenceReplayVersion, out);
  w.Write(difficulty);
  for (int32_t v : out.stageValues) w.Write(v);
  // One stage is read for each stage up to lastStage. For example, lastStage 2 means three
  // length-prefixed stages.
  for (int s = 0; s <= out.lastStage; ++s) {
    int64_t length = 0;
    if (!r.Read(length)) return Fail(UploadFault::Malformed, why, "missing stage");
    // Because the length is bounded by the bytes left, the size_t casts and the sub-reader cannot
    // reach past the body.
    if (length < static_cast<int64_t>(kStageFixedSize) || static_cast<uint64_t>(length) > r.Remaining())
      return Fail(UploadFault::Malformed, why, "stage length out of range");
    const uint8_t* stage = r.Here();
    ByteReader sr(stage, static_cast<size_t>(length));
    uint8_t stageVersion = 0;
    // Each stage must hold its version, its fixed part and complete channels, and end exactly at
    // its stated length.
    if (!sr.Read(stageVersion) || stageVersion != kPackedVersion || !sr.Skip(kStageFixedSize - 1) ||
        !SkipChannels(sr) || sr.Remaining() != 0)
      return Fail(UploadFault::Malformed, why, "damaged stage");
    // This skip cannot fail, since the length was checked against Remaining.
    r.Skip(static_cast<size_t>(length));
    // The downloaded form stores each stage length in 32 bits, while the upload uses 64.
    w.Write(static_cast<int32_t>(length));
    w.Append(stage, static_cast<size_t>(length));
  }
  if (r.Remaining() != 0) return Fail(UploadFault::Malformed, why, "bytes after the upload");
  out.replay = w.Take();
  return UploadFault::None;
}

}  // namespace

// Episode categories are indexed by the last stage; Sequence categories are indexed by difficulty,
// which ParseSequence limits to 0–2.
int CategoryCount(RankingSet set) { return set == RankingSet::Episode ? 5 : 3; }

const char* SetPath(RankingSet set) { return set == RankingSet::Episode ? "v028" : "v029"; }

int Upload::Category() const { return set == RankingSet::Episode ? lastStage : difficulty; }

// An all-zero identifier counts as absent. Episode uploads never read one, so for them this is
// false.
bool Upload::HasMachineId() const {
  for (uint8_t b : machineId)
    if (b != 0) return true;
  return false;
}

UploadFault ParseUpload(RankingSet set, const uint8_t* body, size_t size, Upload& out, std::string& why) {
  out = Upload{};
  out.set = set;
  ByteReader r(body, size);
  const UploadFault f = set == RankingSet::Episode ? ParseEpisode(r, out, why) : ParseSequence(r, out, why);
  // Clearing the replay on failure ensures a rejected upload never carries a half-built replay.
  if (f != UploadFault::None) out.replay.clear();
  return f;
}

bool OutcomeMatches(const Upload& u, const ReplayOutcome& o, int32_t& rankedTime, std::string& why) {
  if (o.lastStage != u.lastStage) {
    why = "the replay ends in stage " + std::to_string(o.lastStage) + ", the upload says " + std::to_string(u.lastStage);
    return false;
  }
  if (o.score != u.score) {
    why = "the replay scores " + std::to_string(o.score) + ", the upload says " + std::to_string(u.score);
    return false;
  }
  const bool sequence = u.set == RankingSet::Sequence;
  // A whole game means an Episode upload cleared its stage, or a Sequence upload cleared the last
  // stage.
  const bool wholeGame = o.cleared && (!sequence || o.lastStage == kStages - 1);
  const int32_t played = sequence ? o.sequenceTime : o.timeLeft;
  // A game not cleared to its end ranks by no time: it may report the time it had, or none.
  if (u.time != played && !(u.time == 0 && !wholeGame)) {
    why = "the replay's time is " + std::to_string(played) + ", the upload says " + std::to_string(u.time);
    return false;
  }
  if (sequence) {
    // The re-simulation must have recorded one start for each stage the upload claims to have
    // played.
    if (o.starts.size() != static_cast<size_t>(u.lastStage) + 1) {
      why = "the replay did not play every stage";
      return false;
    }
    for (size_t s = 0; s < o.starts.size(); ++s) {
      const StageStart& st = o.starts[s];
      // Entries 10+s, 15+s and 20+s of stageValues must equal the shield, mothership shield and
      // missiles that the re-simulation began stage s with.
      if (u.stageValues[10 + s] != st.shield || u.stageValues[15 + s] != st.mothership ||
          u.stageValues[20 + s] != st.missiles) {
        why = "stage " + std::to_string(s) + " starts with other shields or missiles than the game left";
        return false;
      }
    }
  }
  rankedTime = wholeGame ? played : 0;
  return true;
}

// Writes one "stage" line for each stage start, then a single "end" line; ParseOutcome accepts
// exactly this layout.
std::string FormatOutcome(const ReplayOutcome& o) {
  std::ostringstream out;
  for (const StageStart& s : o.starts)
    out << "stage shield " << s.shield << " mothership " << s.mothership << " missiles " << s.missiles << "\n";
  out << "end stage " << o.lastStage << " cleared " << (o.cleared ? 1 : 0) << " score " << o.score << " time "
      << o.timeLeft << " sequence " << o.sequenceTime << " updates " << o.updates << "\n";
  return out.str();
}

bool ParseOutcome(const std::string& text, ReplayOutcome& out) {
  out = ReplayOutcome{};
  std::istringstream in(text);
  std::string line;
  bool ended = false;
  // Keywords must match. Stage lines are taken only before the end line, and at most kStages of
  // them. Any other non-blank line, or anything after the end line, is refused.
  while (std::getline(in, line)) {
    std::istringstream l(line);
    std::string kind, k1, k2, k3, k4, k5, k6;
    l >> kind;
    if (kind == "stage" && !ended) {
      StageStart s;
      if (!(l >> k1 >> s.shield >> k2 >> s.mothership >> k3 >> s.missiles) || k1 != "shield" ||
          k2 != "mothership" || k3 != "missiles" || out.starts.size() >= kStages)
        return false;
      out.starts.push_back(s);
    } else if (kind == "end" && !ended) {
      int cleared = 0;
      if (!(l >> k1 >> out.lastStage >> k2 >> cleared >> k3 >> out.score >> k4 >> out.timeLeft >> k5 >>
            out.sequenceTime >> k6 >> out.updates) ||
          k1 != "stage" || k2 != "cleared" || k3 != "score" || k4 != "time" || k5 != "sequence" || k6 != "updates")
        return false;
      out.cleared = cleared != 0;
      ended = true;
    } else if (!line.empty()) {
      return false;
    }
  }
  // Without an end line, or when the last stage is out of range, the text is rejected.
  return ended && out.lastStage >= 0 && out.lastStage < kStages;
}

}  // namespace ranking
