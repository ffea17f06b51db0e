// One SQLite connection, closed when dropped.
#pragma once

#include <sqlite3.h>

#include <memory>

namespace orbilane {

// sqlite3_close_v2 puts the close off until the last statement is finalised, so a Connexion may be
// dropped before its Statements.
struct SqliteCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StatementFinaliser {
  void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};

using Connexion = std::unique_ptr<sqlite3, SqliteCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinaliser>;

}  // namespace orbilane
