/*
 * Exercises the archive reader and its pair coding: ArchiveBuild and ArchivePairPack make archives
 * and packed bodies in memory, the helpers below patch header and directory fields at fixed
 * offsets, and Extract or ArchiveExpand must return the data or throw EQDAError. The tests rely on
 * a 256-byte header (flag at 0, magic including bytes 4 and 6, entry count at 8) followed by
 * 268-byte directory records (data offset, packed size, unpacked size, then a 256-byte ID), with
 * entry data after the last record. PlainExpand is a step-by-step decoder that ArchiveExpand is
 * compared against on damaged input.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "archive/DataArchive.h"
#include "platform/sys/Fs.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes FromText(const std::string& s) { return Bytes(s.begin(), s.end()); }

// A fixed seed gives the same bytes every run, so failures repeat; only the low 8 bits of each
// draw are kept.
Bytes RandomBytes(size_t n, uint32_t seed) {
  std::mt19937 rng(seed);
  Bytes b(n);
  for (auto& v : b) v = static_cast<uint8_t>(rng());
  return b;
}

// Patch or read a 32-bit field at a byte offset through memcpy, so unaligned offsets such as 256 +
// 8 are fine.
void Put32(Bytes& f, size_t at, uint32_t v) { std::memcpy(f.data() + at, &v, 4); }
uint32_t Get32(const Bytes& f, size_t at) {
  uint32_t v;
  std::memcpy(&v, f.data() + at, 4);
  return v;
}

// Besides returning the bytes, checks that the extracted stream comes back at position 0, so a
// caller reads it from the start.
Bytes Extract(const Bytes& archive, const std::string& id) {
  plat::MemoryStream s(archive);
  auto out = ArchiveExtractFromStream(s, id);
  EXPECT_EQ(out->Position(), 0u);
  return out->Bytes();
}

// An archive with one entry whose pair-coded body is given by hand.
Bytes HandPacked(const Bytes& body, uint32_t unpacked) {
  // Builds a stored archive with a zero body of the right size to get the layout, then makes it
  // packed: flag 1 at offset 0 marks packing, the unpacked size goes to the first record's field
  // at 256 + 8, and the body overwrites the data that starts right after the single 268-byte
  // record.
  Bytes a = ArchiveBuild({{"e", Bytes(body.size())}}, false);
  Put32(a, 0, 1);
  Put32(a, 256 + 8, unpacked);
  std::memcpy(a.data() + 256 + 268, body.data(), body.size());
  return a;
}

TEST(PairCoding, RoundTripsEveryKindOfInput) {
  Bytes all256;  // every byte value occurs, so no code is free for a pair
  for (int r = 0; r < 40; ++r)
    for (int i = 0; i < 256; ++i) all256.push_back(static_cast<uint8_t>((i * 7 + r) & 0xFF));
  std::string text;
  for (int i = 0; i < 800; ++i) text += "ZakoGene, " + std::to_string(i * 37) + ", 0, 1, 320, 240, false\r\n";
  Bytes smooth;  // a gradient image row pattern, like a sky texture
  for (int i = 0; i < 60000; ++i) smooth.push_back(static_cast<uint8_t>(i / 300 + (i % 3) * 40));
  const struct {
    const char* name;
    Bytes data;
  } cases[] = {
      {"empty", {}},
      {"one byte", {42}},
      {"all one byte", Bytes(100000, 0xAB)},
      {"two alternating", [] { Bytes b; for (int i = 0; i < 9000; ++i) b.push_back(i & 1 ? 0 : 255); return b; }()},
      {"random", RandomBytes(50000, 7)},
      {"text", FromText(text)},
      {"all 256 codes used", all256},
      {"smooth", smooth},
      {"block boundary", RandomBytes(8192 * 2 + 1, 9)},
  };
  for (const auto& c : cases) {
    // Each case must survive pack then expand at its exact size, and packing twice must give
    // identical bytes; the block boundary case is 16385 random bytes, one past two spans of 8192.
    const Bytes packed = ArchivePairPack(c.data);
    EXPECT_EQ(ArchiveExpand(packed, static_cast<uint32_t>(c.data.size())), c.data) << c.name;
    EXPECT_EQ(packed, ArchivePairPack(c.data)) << c.name << ": packing must be deterministic";
  }
  // Size bounds: 100000 copies of one byte must pack below 2000 bytes, and the repeated text below
  // half its length, so packing has to form pairs rather than copy literals.
  EXPECT_LT(ArchivePairPack(Bytes(100000, 0xAB)).size(), 2000u);
  EXPECT_LT(ArchivePairPack(FromText(text)).size(), text.size() / 2);
}

TEST(Archive, LookupRules) {
  const Bytes first = FromText("first"), second = FromText("second"), other = FromText("other data");
  // Every lookup rule is checked on both stored and packed archives.
  for (bool packed : {false, true}) {
    const Bytes a = ArchiveBuild({{"Effects1.bmp", first}, {"map.txt", other}, {"EFFECTS1.BMP", second}}, packed);
    // Two IDs differ only in case; lookup ignores case and returns the earlier record's data.
    EXPECT_EQ(Extract(a, "effects1.BMP"), first) << "case is ignored; the first record wins";
    EXPECT_EQ(Extract(a, "MAP.TXT"), other);
    EXPECT_THROW(Extract(a, "effects1"), EQDAError) << "whole names only";
  }
  // An archive with no entries still has a valid header, so every lookup in it fails with the
  // not-found error, whose message names the ID.
  const Bytes empty = ArchiveBuild({}, true);
  for (const char* id : {"", "a", "map.txt"}) EXPECT_THROW(Extract(empty, id), EQDAError);
  try {
    Extract(empty, "Zako.BMP");
    FAIL();
  } catch (const EQDAError& e) {
    EXPECT_STREQ(e.what(), "アーカイブ内には指定されたID 'Zako.BMP' を持つデータが見つかりません");
  }
  Bytes bad = empty;
  // Changing byte 6 breaks the magic, which gives the invalid-archive message instead of
  // not-found.
  bad[6] = 'X';
  try {
    Extract(bad, "a");
    FAIL();
  } catch (const EQDAError& e) {
    EXPECT_STREQ(e.what(), "Quadruple D Archiveの扱えるデータではありません");
  }
  // ArchiveHeaderValid needs both the magic and enough bytes: a 3-byte stream fails.
  plat::MemoryStream good(empty), wrong(bad), tiny(Bytes{1, 2, 3});
  EXPECT_TRUE(ArchiveHeaderValid(good));
  EXPECT_FALSE(ArchiveHeaderValid(wrong));
  EXPECT_FALSE(ArchiveHeaderValid(tiny));
  // A record whose data offset is 0 counts as not found.
  Bytes zero = ArchiveBuild({{"a", FromText("x")}}, false);
  Put32(zero, 256, 0);
  EXPECT_THROW(Extract(zero, "a"), EQDAError);
}

TEST(Archive, StoredEntriesUseTheUnpackedSize) {
  Bytes a = ArchiveBuild({{"a", FromText("abcdef")}, {"b", FromText("ghij")}}, false);
  Put32(a, 256 + 4, 1);      // packed size disagrees: ignored when stored
  Put32(a, 0, 7);            // any flag other than 1 means stored
  EXPECT_EQ(Extract(a, "a"), FromText("abcdef"));
  // With the unpacked size lowered to 3 the stored entry is cut to its first three bytes, so that
  // field alone sets the stored length.
  Put32(a, 256 + 8, 3);
  EXPECT_EQ(Extract(a, "a"), FromText("abc"));
}

TEST(PairCoding, TableRunForms) {
  // Skip 128 literals, one literal entry (128), then 127 entries up to 255 where code 255 is
  // the pair "AB": the run ends exactly at 256, so the length follows without a count byte.
  Bytes t1 = {255, 128, 126};
  // Codes 129 to 254 are literals, 126 bytes filling the run before code 255 takes the two-byte
  // pair.
  for (int c = 129; c < 255; ++c) t1.push_back(static_cast<uint8_t>(c));
  t1.insert(t1.end(), {'A', 'B', 2, 0, 0, 0, 255, 255});
  EXPECT_EQ(ArchiveExpand(t1, 4), FromText("ABAB"));

  // A count above 127 skips (count - 127) codes and is followed by exactly one entry.
  const Bytes t2 = {200, 'x', 'y', 255, 202, 180, 1, 0, 0, 0, 73};
  EXPECT_EQ(ArchiveExpand(t2, 2), FromText("xy"));

  // Two blocks; nested pairs expand left half first.
  Bytes t4 = {127 + 1, 'a', 'b'};  // skip code 0; code 1 = "ab"
  t4.push_back(0);                     // one entry: code 2 = (1, 1) = "abab"
  t4.insert(t4.end(), {1, 1});
  t4.push_back(127 + 128);  // skip 3..130
  t4.push_back(131);        // literal
  t4.push_back(127 + 124);  // skip to 256
  t4.insert(t4.end(), {2, 0, 0, 0, 2, 'z'});
  t4.insert(t4.end(), {255, 128, 254, 1, 0, 0, 0, 'q'});  // second block, literals only
  EXPECT_EQ(ArchiveExpand(t4, 6), FromText("ababzq"));

  // Fewer bytes than the unpacked size: the stream still has the full size.
  EXPECT_EQ(ArchiveExpand(t4, 9).size(), 9u);
  EXPECT_EQ(Extract(HandPacked(t1, 10), "e").size(), 10u);
}

TEST(Archive, DamagedArchivesRaiseErrors) {
  // One entry is repetitive and one random, so damage can hit pair tables and literal runs alike.
  const Bytes good = ArchiveBuild({{"a", FromText("hello hello hello")}, {"b", RandomBytes(3000, 1)}}, true);
  const Bytes literalsOnly = {255, 128, 254};
  // Appends a block's 4-byte little-endian data length and its data to a pair table.
  auto block = [](Bytes table, Bytes data) {
    const uint32_t n = static_cast<uint32_t>(data.size());
    table.insert(table.end(), {uint8_t(n), uint8_t(n >> 8), uint8_t(n >> 16), uint8_t(n >> 24)});
    table.insert(table.end(), data.begin(), data.end());
    return table;
  };
  const struct {
    const char* name;
    std::function<Bytes()> make;
    const char* id;
  } cases[] = {
      {"shorter than the header", [&] { return Bytes(good.begin(), good.begin() + 100); }, "a"},
      {"negative count", [&] { Bytes f = good; Put32(f, 8, 0xFFFFFFFFu); return f; }, "a"},
      {"count of a million", [&] { Bytes f = good; Put32(f, 8, 1000000); return f; }, "a"},
      {"directory cut off", [&] { return Bytes(good.begin(), good.begin() + 256 + 268 + 100); }, "a"},
      {"offset past the end", [&] { Bytes f = good; Put32(f, 256, 0x7FFFFFF0u); return f; }, "a"},
      {"size past the end", [&] { Bytes f = good; Put32(f, 256 + 4, 0x7FFFFFF0u); return f; }, "a"},
      {"data cut off", [&] { return Bytes(good.begin(), good.end() - 10); }, "b"},
      {"skip past 256", [&] { return HandPacked(block({255, 128, 255, 129, 255}, {}), 1); }, "e"},
      {"pair table runs past 256", [&] {
         Bytes t = {255, 128, 127};  // 128 entries from code 129 would end at 257
         for (int c = 129; c < 256; ++c) t.push_back(static_cast<uint8_t>(c));
         t.push_back(0);
         return HandPacked(block(t, {}), 1);
       }, "e"},
      {"pairs nest without end", [&] {
         Bytes t = {0, 1, 1};  // code 0 = (1, 1)
         t.insert(t.end(), {0, 0, 0});  // code 1 = (0, 0): a cycle
         // Skip from code 2 to 130, keep 130 as a literal, then skip 125 codes to 256; the single
         // data byte 0 expands forever and must be stopped by the depth limit.
         t.insert(t.end(), {127 + 128, 130, 127 + 125});
         return HandPacked(block(t, {0}), 100);
       }, "e"},
      {"expansion past the unpacked size", [&] { return HandPacked(block(literalsOnly, {1, 2, 3, 4}), 3); }, "e"},
      {"data length past the input", [&] {
         // Writing at offset 4 overwrites the upper three length bytes and the first data byte, so
         // the length far exceeds the two bytes present.
         Bytes b = block(literalsOnly, {1, 2});
         Put32(b, 4, 1000);
         return HandPacked(b, 2);
       }, "e"},
      {"table cut off", [&] { return HandPacked({255, 128, 0}, 2); }, "e"},
      {"length cut off", [&] { return HandPacked({255, 128, 254, 1, 0}, 2); }, "e"},
      {"entry larger than any game file", [&] { return HandPacked(block(literalsOnly, {1}), 0xF0000000u); }, "e"},
  };
  // Each case must throw EQDAError from Extract; any other exception or a crash fails the test.
  for (const auto& c : cases) {
    const Bytes f = c.make();
    EXPECT_THROW(Extract(f, c.id), EQDAError) << c.name;
  }
  // An ID filling all 256 bytes without a terminating zero is read as 256 characters.
  Bytes longId = ArchiveBuild({{"a", FromText("x")}}, false);
  // Fills the first record's whole 256-byte ID field at 256 + 12, leaving no terminator; the
  // upper-case lookup shows all 256 characters are compared, ignoring case.
  std::memset(longId.data() + 256 + 12, 'k', 256);
  EXPECT_EQ(Extract(longId, std::string(256, 'K')), FromText("x"));
}

TEST(Archive, RandomDamageNeverCrashes) {
  std::string text;
  for (int i = 0; i < 200; ++i) text += "line " + std::to_string(i) + "\n";
  const Bytes good = ArchiveBuild({{"a", FromText(text)}, {"b", RandomBytes(500, 3)}, {"c", Bytes(2000, 9)}}, true);
  std::mt19937 rng(1234);
  for (int round = 0; round < 3000; ++round) {
    Bytes f = good;
    const int flips = 1 + static_cast<int>(rng() % 4);
    for (int k = 0; k < flips; ++k) {
      // Mostly damage the entry data; sometimes the header and directory.
      const size_t at = rng() % 4 ? 256 + 3 * 268 + rng() % (f.size() - 256 - 3 * 268) : rng() % (256 + 3 * 268);
      f[at] = static_cast<uint8_t>(rng());
    }
    // One round in eight also truncates the file to a random shorter length, possibly zero.
    if (rng() % 8 == 0) f.resize(rng() % f.size());
    for (const char* id : {"a", "b", "c"}) {
      try {
        Bytes out = Extract(f, id);
        // Returning without a throw is acceptable; the test only requires that damage never
        // crashes or throws anything but EQDAError.
        EXPECT_LE(out.size(), 0xFFFFFFFFu);
      } catch (const EQDAError&) {
      }
    }
  }
}

// The plain expansion, one stack step per pair: what the game's faster expansion must match
// byte for byte, and fault for fault.
Bytes PlainExpand(const Bytes& packed, uint32_t unpackedSize) {
  // The output starts zero-filled at the full unpacked size, so input that expands to fewer bytes
  // leaves a zero tail.
  Bytes out(unpackedSize);
  size_t in = 0, pos = 0;
  // Every table and length byte goes through this reader, so input that ends early throws instead
  // of reading past the buffer.
  auto byte = [&] {
    if (in >= packed.size()) throw EQDAError("cut off");
    return packed[in++];
  };
  // left[c] == c marks code c as a literal; otherwise code c stands for the pair left[c],
  // right[c]. right keeps its values across blocks, and stack holds codes still to expand.
  uint8_t left[256], right[256] = {}, stack[256];
  // Each pass decodes one block: a pair table, a 4-byte length, then that many coded bytes.
  while (in < packed.size()) {
    for (int i = 0; i < 256; ++i) left[i] = static_cast<uint8_t>(i);
    // A count above 127 skips count - 127 codes, which stay literals, then reads one entry; a
    // count up to 127 reads count + 1 entries. Example: 255 at c = 0 skips to 128.
    for (int c = 0, count = byte();;) {
      if (count > 127) {
        c += count - 127;
        count = 0;
        if (c > 256) throw EQDAError("skip");
      }
      if (c == 256) break;
      // A run that would pass code 255 throws rather than writing outside the tables.
      for (int i = 0; i <= count; ++i, ++c) {
        if (c >= 256) throw EQDAError("table");
        left[c] = byte();
        // A literal entry takes one byte, a pair two.
        if (left[c] != c) right[c] = byte();
      }
      // Reaching exactly 256 ends the table with no further count byte.
      if (c == 256) break;
      count = byte();
    }
    uint32_t n = 0;
    for (int i = 0; i < 4; ++i) n |= static_cast<uint32_t>(byte()) << (8 * i);
    // Compared against the remaining input, so a huge length cannot overflow in + n.
    if (packed.size() - in < n) throw EQDAError("length");
    size_t sp = 0;
    for (size_t end = in + n;;) {
      uint8_t code;
      // Pending codes on the stack come before the next input byte, so a pair finishes expanding
      // before later input is read.
      if (sp) {
        code = stack[--sp];
      } else {
        if (in == end) break;
        code = packed[in++];
      }
      if (left[code] == code) {
        if (pos >= unpackedSize) throw EQDAError("past");
        out[pos++] = code;
      } else {
        // 256 pending codes is the depth limit; a cyclic table reaches it and throws.
        if (sp + 2 > sizeof stack) throw EQDAError("deep");
        // Pushing right first leaves left on top, so the left half expands first.
        stack[sp++] = right[code];
        stack[sp++] = left[code];
      }
    }
  }
  return out;
}

TEST(PairCoding, ExpansionMatchesThePlainWayOnDamagedData) {
  std::string text;
  for (int i = 0; i < 3000; ++i) text += "sky row " + std::to_string(i % 97) + " colour " + std::to_string(i * 7 % 13) + "\n";
  Bytes image;  // long runs make long strings (copied whole) beside short ones
  for (int i = 0; i < 40000; ++i) image.push_back(static_cast<uint8_t>(i % 4000 < 2000 ? 0 : (i / 8) & 0x3F));
  std::mt19937 rng(77);
  for (const Bytes& data : {FromText(text), image}) {
    const Bytes good = ArchivePairPack(data);
    for (int round = 0; round < 400; ++round) {
      Bytes packed = good;
      const int flips = round == 0 ? 0 : 1 + static_cast<int>(rng() % 3);
      for (int k = 0; k < flips; ++k) packed[rng() % packed.size()] = static_cast<uint8_t>(rng());
      // Unpacked sizes around the true one: a zero tail, an exact fit and too little room.
      const uint32_t size = static_cast<uint32_t>(data.size()) + static_cast<uint32_t>(rng() % 41) - 20;
      bool plainFailed = false, fastFailed = false;
      Bytes plain, fast;
      // Only whether each decoder throws is compared, not the message.
      try { plain = PlainExpand(packed, size); } catch (const EQDAError&) { plainFailed = true; }
      try { fast = ArchiveExpand(packed, size); } catch (const EQDAError&) { fastFailed = true; }
      // ASSERT stops at the first mismatch, so the reported round identifies the failing damage.
      ASSERT_EQ(fastFailed, plainFailed) << "round " << round;
      ASSERT_EQ(fast, plain) << "round " << round;
    }
  }
}

TEST(Archive, FilesAreFoundWithoutRegardToCase) {
  // mkdtemp replaces the XXXXXX with a unique name and creates the directory.
  char tmpl[] = "/tmp/vl-arc-test-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const std::string dir = tmpl;
  ASSERT_TRUE(plat::MakeDir(dir + "/Data"));
  const Bytes a = ArchiveBuild({{"meshlist.txt", FromText("// none\n")}}, true);
  ASSERT_TRUE(plat::WriteFileAtomic(dir + "/Data/map.BIN", a.data(), a.size()));
  // The file is written as Data/map.BIN but opened as Data/map.bin and data/MAP.BIN, so the
  // folder, the file name and the entry ID are all matched regardless of case.
  EXPECT_EQ(ArchiveExtract(dir + "/Data/map.bin", "MeshList.txt")->Bytes(), FromText("// none\n"));
  EXPECT_EQ(ArchiveExtract(dir + "/data/MAP.BIN", "meshlist.txt")->Size(), 8u);
  EXPECT_THROW(ArchiveExtract(dir + "/Data/nothere.BIN", "a"), EArchiveOpenError);
  // A missing file or a directory throws EArchiveOpenError, the open failure, not the EQDAError
  // used for bad contents.
  EXPECT_THROW(ArchiveExtract(dir + "/Data", "a"), EArchiveOpenError) << "a folder is not an archive";

  // The file reader checks the same things as the in-memory one.
  const Bytes stored = ArchiveBuild({{"x.txt", FromText("stored bytes")}}, false);
  const struct {
    const char* name;
    Bytes file;
    bool ok;
  } files[] = {
      {"stored", stored, true},
      {"short header", Bytes(stored.begin(), stored.begin() + 40), false},
      {"count of a million", [&] { Bytes f = stored; Put32(f, 8, 1000000); return f; }(), false},
      {"negative count", [&] { Bytes f = stored; Put32(f, 8, 0x80000000u); return f; }(), false},
      {"offset past the end", [&] { Bytes f = stored; Put32(f, 256, Get32(f, 256) + 100); return f; }(), false},
      {"data cut off", Bytes(stored.begin(), stored.end() - 1), false},
      {"wrong magic", [&] { Bytes f = stored; f[4] = 'X'; return f; }(), false},
  };
  // Each case overwrites the same t.BIN, then reads it back through the file path.
  for (const auto& c : files) {
    ASSERT_TRUE(plat::WriteFileAtomic(dir + "/Data/t.BIN", c.file.data(), c.file.size()));
    if (c.ok) EXPECT_EQ(ArchiveExtract(dir + "/Data/t.bin", "X.TXT")->Bytes(), FromText("stored bytes")) << c.name;
    else EXPECT_THROW(ArchiveExtract(dir + "/Data/t.bin", "x.txt"), EQDAError) << c.name;
  }
  // Files go first, since rmdir deletes only empty directories.
  std::remove((dir + "/Data/t.BIN").c_str());
  std::remove((dir + "/Data/map.BIN").c_str());
  rmdir((dir + "/Data").c_str());
  rmdir(dir.c_str());
}

}  // namespace
