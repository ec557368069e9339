/*
 * Parses the one-value-per-line text of figure layouts and motion tables, and loads a fixed list
 * of them from one archive. LineReader hands out lines and counts them for messages. ReadInt and
 * ReadText pull single values, and ReadPart and ReadMotionPart pull whole records; each reports
 * Ok, End (the text ran out) or Bad (not a number). The parsers turn End into a stop that keeps
 * the complete records and turn Bad into failure with a message. LoadSpriteArchive extracts and
 * parses each entry and gives results to the caller only once every file has succeeded.
 */
#include "gfx/SpriteFiles.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

#include "archive/DataArchive.h"

namespace {

// Walks the lines of a text (CR LF or LF endings).
class LineReader {
 public:
  explicit LineReader(std::string_view Text) : text_(Text) {}
  bool AtEnd() const { return pos_ >= text_.size(); }
  // AtEnd is checked first because pos_ sits one past the size after a last line without '\n',
  // where the subtraction would wrap.
  size_t BytesLeft() const { return AtEnd() ? 0 : text_.size() - pos_; }
  int Line() const { return line_; }
  // The returned view points into the text, so it is valid only while that text lives. A text
  // ending in '\n' yields no extra empty line: for "a\n", pos_ becomes 2, which equals the size.
  bool Next(std::string_view& Out) {
    if (AtEnd()) return false;
    size_t e = text_.find('\n', pos_);
    if (e == std::string_view::npos) e = text_.size();
    Out = text_.substr(pos_, e - pos_);
    if (!Out.empty() && Out.back() == '\r') Out.remove_suffix(1);
    pos_ = e + 1;
    ++line_;
    return true;
  }

 private:
  std::string_view text_;
  size_t pos_ = 0;
  int line_ = 0;
};

enum class ReadResult { Ok, End, Bad };

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// A decimal 32-bit integer with an optional sign.
ReadResult ReadInt(LineReader& R, int32_t& Out, std::string* Error, const char* What) {
  std::string_view line;
  if (!R.Next(line)) return ReadResult::End;
  std::string_view t = Trim(line);
  // One leading '+' is dropped because std::from_chars accepts '-' but not '+'.
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  const auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), Out);
  // Rejects an empty line, a value outside int32 (from_chars then reports result_out_of_range) and
  // trailing characters such as "12a". The message quotes at most the first 40 characters of the
  // untrimmed line.
  if (t.empty() || ec != std::errc() || p != t.data() + t.size()) {
    if (Error)
      *Error = "line " + std::to_string(R.Line()) + ": '" + std::string(line.substr(0, 40)) + "' is not a number (" +
               What + ")";
    return ReadResult::Bad;
  }
  return ReadResult::Ok;
}

ReadResult ReadText(LineReader& R, std::string& Out) {
  std::string_view line;
  if (!R.Next(line)) return ReadResult::End;
  Out.assign(line);
  return ReadResult::Ok;
}

bool NegativeCount(int32_t N, const LineReader& R, std::string* Error, const char* What) {
  if (N >= 0) return false;
  if (Error) *Error = "line " + std::to_string(R.Line()) + ": " + What + " " + std::to_string(N) + " is negative";
  return true;
}

// Far above any figure's motions or parts; a larger count is damage, not a figure.
constexpr int32_t kMaxMotions = 4096;
constexpr int32_t kMaxMotionParts = 1024;

bool CountTooLarge(int32_t N, int32_t Max, const LineReader& R, std::string* Error, const char* What) {
  if (N <= Max) return false;
  if (Error)
    *Error = "line " + std::to_string(R.Line()) + ": " + What + " " + std::to_string(N) + " is more than " +
             std::to_string(Max);
  return true;
}

// Room for N records of at least MinBytes each, as far as the rest of the text can hold them
// (a cut file keeps its count but not its records).
size_t Room(int32_t N, const LineReader& R, size_t MinBytes) {
  // At most BytesLeft / MinBytes more records can fit, plus one. For example, a count of 4000 with
  // 29 bytes left and MinBytes 3 gives min(4000, 10) = 10, so a damaged count cannot make reserve
  // allocate a huge block.
  return std::min(static_cast<size_t>(N), R.BytesLeft() / MinBytes + 1);
}

// One part record; End when the file stops inside it.
ReadResult ReadPart(LineReader& R, TSpriteData& P, std::string* Error) {
  // A text that ends before the name line gives End, so a record that never started is not an
  // error.
  if (ReadText(R, P.Name) == ReadResult::End) return ReadResult::End;
  // The 19 numbers follow the name in this fixed order. The first End or Bad stops the record, and
  // the caller drops the half-filled P.
  int32_t* fields[] = {&P.Parent,   &P.X1,      &P.Y1,      &P.X2,      &P.Y2,      &P.HitX[0], &P.HitY[0],
                       &P.HitX[1],  &P.HitY[1], &P.HitX[2], &P.HitY[2], &P.HitX[3], &P.HitY[3], &P.PivotX,
                       &P.PivotY,   &P.OffsetX, &P.OffsetY, &P.Angle,   &P.DepthStep};
  for (int32_t* f : fields) {
    const ReadResult r = ReadInt(R, *f, Error, "a part value");
    if (r != ReadResult::Ok) return r;
  }
  return ReadResult::Ok;
}

ReadResult ReadMotionPart(LineReader& R, TPartsMotionData& P, std::string* Error) {
  if (ReadText(R, P.Name) == ReadResult::End) return ReadResult::End;
  int32_t* fields[] = {&P.Value1, &P.Value2, &P.TargetAngle, &P.Speed, &P.Mode};
  for (int32_t* f : fields) {
    const ReadResult r = ReadInt(R, *f, Error, "a motion value");
    if (r != ReadResult::Ok) return r;
  }
  return ReadResult::Ok;
}

}  // namespace

bool ParseSpriteData(std::string_view Text, TSpriteDataList& Out, std::string* Error) {
  LineReader r(Text);
  int32_t n = 0;
  std::string skip;
  const ReadResult head = ReadInt(r, n, Error, "the part count");
  if (head == ReadResult::Bad) return false;
  if (head == ReadResult::End) {
    if (Error) *Error = "empty file";
    return false;
  }
  if (NegativeCount(n, r, Error, "part count")) return false;
  // The result is ignored: a text that ends here makes the first ReadPart return End, which gives
  // an empty list and success.
  ReadText(r, skip);
  std::vector<TSpriteData> parts;
  // n has no upper bound here, so the reservation is capped at 256, and the vector grows past that
  // only as parts are actually read.
  parts.reserve(static_cast<size_t>(std::min<int32_t>(n, 256)));
  for (int32_t i = 0; i < n; ++i) {
    TSpriteData p;
    const ReadResult res = ReadPart(r, p, Error);
    if (res == ReadResult::Bad) return false;
    if (res == ReadResult::End) break;  // truncated: keep the complete parts
    parts.push_back(std::move(p));
  }
  // Only Parts is replaced: Out.Name stays as the caller set it, and every failure returns before
  // Out is touched.
  Out.Parts = std::move(parts);
  return true;
}

bool ParseMotionData(std::string_view Text, std::vector<TMotionData>& Rows, std::string* Error) {
  LineReader r(Text);
  std::string skip;
  int32_t m = 0;
  ReadText(r, skip);
  const ReadResult head = ReadInt(r, m, Error, "the motion count");
  if (head == ReadResult::Bad) return false;
  if (head == ReadResult::End) {
    if (Error) *Error = "file ends before the motion count";
    return false;
  }
  if (NegativeCount(m, r, Error, "motion count") || CountTooLarge(m, kMaxMotions, r, Error, "motion count"))
    return false;
  std::vector<TMotionData> rows;
  // A motion takes at least its part count and name lines ("0\n\n").
  rows.reserve(Room(m, r, 3));
  for (int32_t i = 0; i < m; ++i) {
    int32_t p = 0;
    const ReadResult c = ReadInt(r, p, Error, "a motion's part count");
    if (c == ReadResult::Bad) return false;
    if (c == ReadResult::End) break;
    if (NegativeCount(p, r, Error, "part count") || CountTooLarge(p, kMaxMotionParts, r, Error, "part count"))
      return false;
    TMotionData row;
    // A text that ends at the name drops this motion, because the row has not been stored yet.
    if (ReadText(r, row.Name) == ReadResult::End) break;
    // A part takes at least six lines, five of them numbers.
    row.Parts.reserve(Room(p, r, 11));
    bool complete = true;
    for (int32_t j = 0; j < p; ++j) {
      TPartsMotionData part;
      const ReadResult res = ReadMotionPart(r, part, Error);
      if (res == ReadResult::Bad) return false;
      if (res == ReadResult::End) {
        complete = false;
        break;
      }
      row.Parts.push_back(std::move(part));
    }
    if (!complete) break;  // truncated: keep the complete rows
    rows.push_back(std::move(row));
  }
  // Rows receives the motions only here, after every check has passed, so an error partway leaves
  // the caller's table as it was. Rows already in it stay ahead of the new ones.
  for (auto& row : rows) Rows.push_back(std::move(row));
  return true;
}

const std::vector<TSpriteFileEntry>& SpriteFileOrder() {
  static const std::vector<TSpriteFileEntry> order = {
      {"stage2boss1", true}, {"stage2guard", true}, {"guardbws", false},     {"stage2boss2", false},
      {"Spider", true},      {"stage3boss", true},  {"stage4boss2", true},   {"stage4guard", false},
      {"stage5boss1", true}, {"stage5boss2", true}, {"stage5boss3", true},   {"friend", true},
      {"stage5boss2_2", true}};
  return order;
}

namespace {
bool Extract(const std::string& Archive, const std::string& Entry, std::string& Text, std::string* Error) {
  std::unique_ptr<plat::MemoryStream> s;
  try {
    // ArchiveExtract can fail by throwing or by returning null. Both cases become a message that
    // names the entry.
    s = ArchiveExtract(Archive, Entry);
  } catch (const std::exception& e) {
    if (Error) *Error = Entry + ": " + e.what();
    return false;
  }
  if (!s) {
    if (Error) *Error = Entry + ": not in " + Archive;
    return false;
  }
  // Replaces Text's previous content, so one buffer serves every entry.
  Text.assign(reinterpret_cast<const char*>(s->Bytes().data()), s->Size());
  return true;
}
}  // namespace

bool LoadSpriteArchive(const std::string& ArchivePath, std::vector<TSpriteDataList>& Lists,
                       std::vector<TMotionData>& Rows, std::string* Error) {
  std::vector<TSpriteDataList> lists;
  std::vector<TMotionData> rows;
  std::string text, why;
  for (const TSpriteFileEntry& e : SpriteFileOrder()) {
    const std::string spr = std::string(e.Spr) + ".spr";
    TSpriteDataList list;
    list.Name = spr;
    // Extract writes its own entry-prefixed message into Error, while parse errors come back in
    // why and get the prefix here.
    if (!Extract(ArchivePath, spr, text, Error)) return false;
    if (!ParseSpriteData(text, list, &why)) {
      if (Error) *Error = spr + ": " + why;
      return false;
    }
    lists.push_back(std::move(list));
    if (!e.HasMotion) continue;
    const std::string mot = std::string(e.Spr) + ".mot";
    if (!Extract(ArchivePath, mot, text, Error)) return false;
    if (!ParseMotionData(text, rows, &why)) {
      if (Error) *Error = mot + ": " + why;
      return false;
    }
  }
  // The caller's vectors change only here, so an early return leaves them as they were.
  Lists = std::move(lists);
  Rows = std::move(rows);
  return true;
}
