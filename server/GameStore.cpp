/*
 * Picks the store kind from the database string's prefix: a PostgreSQL URL, an SQLite path after
 * "sqlite:", or, when the string is empty, an SQLite file in the data folder, which is created
 * first. Any other string is refused with an error message.
 */
#include "GameStore.h"

#include <filesystem>

namespace ranking {

std::unique_ptr<GameStore> OpenGameStore(const std::string& database, const std::string& dataDir, size_t connections,
                                         std::string& error) {
  if (database.rfind("postgresql://", 0) == 0 || database.rfind("postgres://", 0) == 0)
    return OpenPostgresStore(database, connections, error);
  if (database.rfind("sqlite:", 0) == 0) return OpenSqliteStore(database.substr(7), connections, error);
  if (!database.empty()) {
    error = "unknown database " + database + " (postgresql://... or sqlite:FILE)";
    return nullptr;
  }
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  if (ec) {
    error = dataDir + ": " + ec.message();
    return nullptr;
  }
  return OpenSqliteStore(dataDir + "/ranking.sqlite3", connections, error);
}

}  // namespace ranking
