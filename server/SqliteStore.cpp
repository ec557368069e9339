// The SQLite kind of game store: one file, write-ahead logging, one transaction per upload.
#include <sqlite3.h>

#include <cstring>

#include "ConnectionPool.h"
#include "GameStore.h"

namespace ranking {
namespace {

// Each listed game is one row of games; its replay bytes are kept in replays under the same id, so
// the list queries never read them. The unique digest index keeps a replay to one row per ranking
// set, which the insert's ON CONFLICT relies on. The two other indexes follow the WHERE and ORDER
// BY clauses of the score and time lists.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS games (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  ranking_set INTEGER NOT NULL,
  category INTEGER NOT NULL,
  name BLOB NOT NULL,
  score INTEGER NOT NULL,
  ranked_time INTEGER NOT NULL,
  boost_type INTEGER NOT NULL,
  ship_variant INTEGER NOT NULL,
  frame_skip INTEGER NOT NULL,
  year INTEGER NOT NULL,
  month INTEGER NOT NULL,
  day INTEGER NOT NULL,
  machine_id BLOB NOT NULL,
  address TEXT NOT NULL,
  uploaded_at INTEGER NOT NULL,
  replay_digest BLOB NOT NULL
);
CREATE TABLE IF NOT EXISTS replays (
  id INTEGER PRIMARY KEY REFERENCES games(id),
  bytes BLOB NOT NULL
);
CREATE INDEX IF NOT EXISTS games_by_score ON games (ranking_set, category, score DESC, id DESC);
CREATE INDEX IF NOT EXISTS games_by_time ON games (ranking_set, category, ranked_time DESC, id DESC);
CREATE UNIQUE INDEX IF NOT EXISTS games_by_replay ON games (ranking_set, replay_digest);
)sql";

constexpr const char* kColumns =
    "id, name, score, ranked_time, boost_type, ship_variant, frame_skip, year, month, day, machine_id";

// Games scoring 0 or less are left out. Equal scores put the higher id, the later insert, first,
// and ?3 caps the row count.
const std::string kByScore = std::string("SELECT ") + kColumns +
                             " FROM games WHERE ranking_set = ?1 AND category = ?2 AND score > 0"
                             " ORDER BY score DESC, id DESC LIMIT ?3";
// A ranked time of 0 means the game is not ranked by time, so those rows never appear in this
// list.
const std::string kByTime = std::string("SELECT ") + kColumns +
                            " FROM games WHERE ranking_set = ?1 AND category = ?2 AND ranked_time > 0"
                            " ORDER BY ranked_time DESC, id DESC LIMIT ?3";
// A duplicate digest inserts nothing and returns no row (SQLITE_DONE) rather than failing; Add
// then fetches the existing id through kFindReplay.
constexpr const char* kInsertGame =
    "INSERT INTO games (ranking_set, category, name, score, ranked_time, boost_type, ship_variant, frame_skip,"
    " year, month, day, machine_id, address, uploaded_at, replay_digest)"
    " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15)"
    " ON CONFLICT (ranking_set, replay_digest) DO NOTHING RETURNING id";
constexpr const char* kFindReplay = "SELECT id FROM games WHERE ranking_set = ?1 AND replay_digest = ?2";
constexpr const char* kInsertReplay = "INSERT INTO replays (id, bytes) VALUES (?1, ?2)";
// The join on ranking_set means an id from one ranking set cannot fetch a replay stored under the
// other.
constexpr const char* kSelectReplay =
    "SELECT r.bytes FROM replays r JOIN games g ON g.id = r.id WHERE r.id = ?1 AND g.ranking_set = ?2";

// A prepared statement, reset and unbound when the use ends.
class Statement {
 public:
  // The wrapper does not own the statement; Connection finalizes it. SQLITE_STATIC bindings point
  // into the caller's buffers, so those buffers must outlive this object, which unbinds them when
  // destroyed.
  explicit Statement(sqlite3_stmt* s) : s_(s) {}
  // Resetting and unbinding here leaves the shared prepared statement clean for whichever caller
  // uses it next.
  ~Statement() {
    sqlite3_reset(s_);
    sqlite3_clear_bindings(s_);
  }
  sqlite3_stmt* operator*() const { return s_; }

 private:
  sqlite3_stmt* s_;
};

// One SQLite connection with its prepared statements.
struct Connection {
  sqlite3* db = nullptr;
  sqlite3_stmt* byScore = nullptr;
  sqlite3_stmt* byTime = nullptr;
  sqlite3_stmt* insertGame = nullptr;
  sqlite3_stmt* insertReplay = nullptr;
  sqlite3_stmt* selectReplay = nullptr;
  sqlite3_stmt* findReplay = nullptr;

  ~Connection() {
    // Statements are finalized before the connection closes. Finalizing or closing a null pointer
    // does nothing, so a partly built Connection can be destroyed.
    for (sqlite3_stmt* s : {byScore, byTime, insertGame, insertReplay, selectReplay, findReplay}) sqlite3_finalize(s);
    sqlite3_close_v2(db);
  }
  std::string Error() const { return db ? sqlite3_errmsg(db) : "no database"; }
  bool Exec(const char* sql, std::string& error) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    // When SQLite supplies a message it is allocated by SQLite, so it is copied first and then
    // freed with sqlite3_free.
    error = message ? message : Error();
    sqlite3_free(message);
    return false;
  }
};

std::unique_ptr<Connection> Connect(const std::string& path, bool createSchema, std::string& error) {
  auto c = std::make_unique<Connection>();
  // NOMUTEX disables SQLite's own per-connection locking, so a connection must never be used by
  // two threads at once.
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  if (sqlite3_open_v2(path.c_str(), &c->db, flags, nullptr) != SQLITE_OK) {
    error = path + ": " + c->Error();
    return nullptr;
  }
  // A connection that finds the database locked retries for up to 10 seconds before it fails with
  // SQLITE_BUSY.
  sqlite3_busy_timeout(c->db, 10000);
  // Write-ahead logging lets the lists be read while an upload is written; every commit
  // reaches the disk before the upload is answered.
  if (!c->Exec("PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL; PRAGMA foreign_keys = ON;", error)) return nullptr;
  // Only the first connection creates the schema; the later ones prepare their statements against
  // tables that already exist.
  if (createSchema && !c->Exec(kSchema, error)) return nullptr;
  const std::pair<const std::string, sqlite3_stmt**> statements[] = {
      {kByScore, &c->byScore},         {kByTime, &c->byTime},           {kInsertGame, &c->insertGame},
      {kInsertReplay, &c->insertReplay}, {kSelectReplay, &c->selectReplay}, {kFindReplay, &c->findReplay}};
  for (const auto& [sql, slot] : statements) {
    // If preparing fails, dropping `c` finalizes the statements already prepared.
    if (sqlite3_prepare_v3(c->db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, slot, nullptr) != SQLITE_OK) {
      error = c->Error();
      return nullptr;
    }
  }
  return c;
}

template <size_t N>
void ColumnBytes(sqlite3_stmt* s, int column, std::array<uint8_t, N>& out) {
  // Short blobs are zero-padded and long ones truncated to N bytes. For example, a 3-byte blob
  // read into an 8-byte array gives 3 bytes followed by 5 zeros.
  out.fill(0);
  const void* p = sqlite3_column_blob(s, column);
  const int n = sqlite3_column_bytes(s, column);
  if (p && n > 0) std::memcpy(out.data(), p, std::min<size_t>(N, static_cast<size_t>(n)));
}

// 1 found, 0 not found, -1 failed.
int FindId(Connection& c, RankingSet set, const ReplayDigest& digest, int64_t& id) {
  Statement st(c.findReplay);
  sqlite3_bind_int(*st, 1, static_cast<int>(set));
  sqlite3_bind_blob(*st, 2, digest.data(), static_cast<int>(digest.size()), SQLITE_STATIC);
  const int rc = sqlite3_step(*st);
  if (rc == SQLITE_ROW) {
    id = sqlite3_column_int64(*st, 0);
    return 1;
  }
  return rc == SQLITE_DONE ? 0 : -1;
}

// On failure, `out` may still hold the rows read before the error.
bool ReadList(Connection& c, RankingSet set, int category, Order order, size_t limit, std::vector<Entry>& out,
              std::string& error) {
  out.clear();
  Statement st(order == Order::Score ? c.byScore : c.byTime);
  sqlite3_bind_int(*st, 1, static_cast<int>(set));
  sqlite3_bind_int(*st, 2, category);
  sqlite3_bind_int64(*st, 3, static_cast<sqlite3_int64>(limit));
  int rc;
  while ((rc = sqlite3_step(*st)) == SQLITE_ROW) {
    Entry e;
    e.id = sqlite3_column_int64(*st, 0);
    ColumnBytes(*st, 1, e.name);
    e.score = sqlite3_column_int(*st, 2);
    e.time = sqlite3_column_int(*st, 3);
    e.boostType = static_cast<uint8_t>(sqlite3_column_int(*st, 4));
    e.shipVariant = static_cast<uint8_t>(sqlite3_column_int(*st, 5));
    e.frameSkip = sqlite3_column_int(*st, 6);
    e.year = sqlite3_column_int(*st, 7);
    e.month = sqlite3_column_int(*st, 8);
    e.day = sqlite3_column_int(*st, 9);
    ColumnBytes(*st, 10, e.machineId);
    out.push_back(e);
  }
  if (rc != SQLITE_DONE) {
    error = c.Error();
    return false;
  }
  return true;
}

// The store on an SQLite file.
class SqliteStore final : public GameStore {
 public:
  bool Open(const std::string& path, size_t connections, std::string& error) {
    // At least one connection is opened, even when 0 is asked for.
    for (size_t i = 0; i < std::max<size_t>(connections, 1); ++i) {
      std::unique_ptr<Connection> c = Connect(path, i == 0, error);
      if (!c) return false;
      pool_.Add(std::move(c));
    }
    return true;
  }

  // Runs as one transaction: insert the game, or find the earlier copy of the same replay, store
  // the replay bytes only for a new game, then read both lists. Reading the lists in the same
  // transaction means they include the new game. Any failure rolls everything back.
  bool Add(const NewGame& g, size_t limit, int64_t& id, std::vector<Entry>& byScore, std::vector<Entry>& byTime,
           std::string& error) override {
    auto c = pool_.Take();
    // BEGIN IMMEDIATE takes the write lock at once, so concurrent uploads wait on the busy timeout
    // instead of failing when a read lock is upgraded partway through.
    if (!c->Exec("BEGIN IMMEDIATE", error)) return false;
    const Upload& u = *g.upload;
    bool ok;
    bool added = false;
    {
      Statement st(c->insertGame);
      sqlite3_bind_int(*st, 1, static_cast<int>(u.set));
      sqlite3_bind_int(*st, 2, u.Category());
      sqlite3_bind_blob(*st, 3, u.name.data(), static_cast<int>(u.name.size()), SQLITE_STATIC);
      sqlite3_bind_int(*st, 4, u.score);
      sqlite3_bind_int(*st, 5, g.rankedTime);
      sqlite3_bind_int(*st, 6, u.boostType);
      sqlite3_bind_int(*st, 7, u.shipVariant);
      sqlite3_bind_int(*st, 8, u.frameSkip);
      sqlite3_bind_int(*st, 9, g.year);
      sqlite3_bind_int(*st, 10, g.month);
      sqlite3_bind_int(*st, 11, g.day);
      sqlite3_bind_blob(*st, 12, u.machineId.data(), static_cast<int>(u.machineId.size()), SQLITE_STATIC);
      sqlite3_bind_text(*st, 13, g.address.c_str(), static_cast<int>(g.address.size()), SQLITE_STATIC);
      sqlite3_bind_int64(*st, 14, g.uploadedAt);
      sqlite3_bind_blob(*st, 15, g.digest.data(), static_cast<int>(g.digest.size()), SQLITE_STATIC);
      const int rc = sqlite3_step(*st);
      // A row means the game was inserted; SQLITE_DONE means the digest was already stored.
      if (rc == SQLITE_ROW) {
        id = sqlite3_column_int64(*st, 0);
        added = true;
      }
      ok = rc == SQLITE_ROW || rc == SQLITE_DONE;
    }
    if (ok && !added) ok = FindId(*c, u.set, g.digest, id) == 1;  // the same replay, stored before
    if (ok && added) {
      Statement st(c->insertReplay);
      sqlite3_bind_int64(*st, 1, id);
      sqlite3_bind_blob(*st, 2, u.replay.data(), static_cast<int>(u.replay.size()), SQLITE_STATIC);
      ok = sqlite3_step(*st) == SQLITE_DONE;
    }
    // The message is taken now, before a ROLLBACK can replace it. When `ok` is false the lists are
    // not read.
    if (!ok) error = c->Error();
    ok = ok && ReadList(*c, u.set, u.Category(), Order::Score, limit, byScore, error) &&
         ReadList(*c, u.set, u.Category(), Order::Time, limit, byTime, error);
    if (ok && c->Exec("COMMIT", error)) return true;
    // The rollback's own error is discarded, so `error` keeps the message of the step that failed.
    std::string ignored;
    c->Exec("ROLLBACK", ignored);
    return false;
  }

  bool List(RankingSet set, int category, Order order, size_t limit, std::vector<Entry>& out,
            std::string& error) override {
    auto c = pool_.Take();
    return ReadList(*c, set, category, order, limit, out, error);
  }

  bool Find(RankingSet set, const ReplayDigest& digest, int64_t& id, bool& found, std::string& error) override {
    auto c = pool_.Take();
    const int r = FindId(*c, set, digest, id);
    found = r == 1;
    if (r < 0) error = c->Error();
    // Returns false only when the lookup itself failed; "not found" is a success with `found`
    // false.
    return r >= 0;
  }

  bool Replay(RankingSet set, int64_t id, std::vector<uint8_t>& out, bool& found, std::string& error) override {
    auto c = pool_.Take();
    Statement st(c->selectReplay);
    sqlite3_bind_int64(*st, 1, id);
    sqlite3_bind_int(*st, 2, static_cast<int>(set));
    const int rc = sqlite3_step(*st);
    found = rc == SQLITE_ROW;
    out.clear();
    if (found) {
      const auto* p = static_cast<const uint8_t*>(sqlite3_column_blob(*st, 0));
      const int n = sqlite3_column_bytes(*st, 0);
      // The blob pointer is valid only until the statement is reset, so it is copied while `st` is
      // still alive. An empty stored replay yields `found` with an empty `out`.
      if (p && n > 0) out.assign(p, p + n);
      return true;
    }
    if (rc == SQLITE_DONE) return true;
    error = c->Error();
    return false;
  }

 private:
  ConnectionPool<Connection> pool_;
};

}  // namespace

// Returns null with `error` set when any connection fails to open or prepare.
std::unique_ptr<GameStore> OpenSqliteStore(const std::string& path, size_t connections, std::string& error) {
  auto store = std::make_unique<SqliteStore>();
  if (!store->Open(path, connections, error)) return nullptr;
  return store;
}

}  // namespace ranking
