#pragma once
// Where the ranking server keeps its games: the entries of both ranking sets and their
// replays. Two kinds: an SQLite file in the data folder (the default) and a PostgreSQL
// database that several server processes can share. Every statement is parameterised.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Uploads.h"

namespace ranking {

enum class Order { Score, Time };

// One stored game as the lists show it.
struct Entry {
  int64_t id = 0;
  std::array<uint8_t, kNameLength> name{};
  int32_t score = 0;
  int32_t time = 0;  // the time it ranks by, 0 when it is in no time list
  uint8_t boostType = 0;
  uint8_t shipVariant = 0;
  int32_t frameSkip = 0;
  int32_t year = 0, month = 0, day = 0;
  std::array<uint8_t, 12> machineId{};
};

using ReplayDigest = std::array<uint8_t, 32>;  // SHA-256 of the replay bytes

// A checked upload about to be stored.
struct NewGame {
  const Upload* upload = nullptr;
  ReplayDigest digest{};
  int32_t rankedTime = 0;
  int32_t year = 0, month = 0, day = 0;  // of the upload
  std::string address;                   // who sent it
  int64_t uploadedAt = 0;                // seconds since 1970
};

// The stored games of both sets, as either kind of database keeps them.
class GameStore {
 public:
  virtual ~GameStore() = default;
  // Stores the game and, in the same transaction, reads the first `limit` entries of both
  // lists of its category (so the answer shows the lists the game entered). A replay the set
  // already holds is not stored twice: `id` is then the stored game's.
  virtual bool Add(const NewGame& game, size_t limit, int64_t& id, std::vector<Entry>& byScore,
                   std::vector<Entry>& byTime, std::string& error) = 0;
  // The game of the set with this replay; `found` false when there is none.
  virtual bool Find(RankingSet set, const ReplayDigest& digest, int64_t& id, bool& found, std::string& error) = 0;
  // The best `limit` entries of a list: by score (entries above 0), or by time (entries with
  // a time); equal values newest first.
  virtual bool List(RankingSet set, int category, Order order, size_t limit, std::vector<Entry>& out,
                    std::string& error) = 0;
  // The replay of a game of the set; `found` false when the set has no game of that id.
  virtual bool Replay(RankingSet set, int64_t id, std::vector<uint8_t>& out, bool& found, std::string& error) = 0;
};

// `database`: empty (an SQLite file "ranking.sqlite3" in `dataDir`), "sqlite:PATH", or a
// PostgreSQL connection URL ("postgresql://..." or "postgres://..."). `connections` is how
// many requests may use the store at once.
std::unique_ptr<GameStore> OpenGameStore(const std::string& database, const std::string& dataDir, size_t connections,
                                         std::string& error);
std::unique_ptr<GameStore> OpenSqliteStore(const std::string& path, size_t connections, std::string& error);
std::unique_ptr<GameStore> OpenPostgresStore(const std::string& url, size_t connections, std::string& error);

}  // namespace ranking
