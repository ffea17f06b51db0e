// The guard around SQL that comes through the bridge (db_exec, db_query,
// db_batch, db_query_compact, sqlite_query_file): while it lives, the
// connection refuses what would reach outside the vault or break the
// database for good, and stops a statement that runs past its deadline. The
// host's own statements ("VACUUM INTO ?1" for copies) run without it.
#pragma once

#include <sqlite3.h>

#include <chrono>
#include <optional>
#include <string>

namespace orbilane {

class GardeSql {
 public:
  GardeSql(sqlite3* db, std::chrono::milliseconds duree);
  ~GardeSql();
  GardeSql(const GardeSql&) = delete;
  GardeSql& operator=(const GardeSql&) = delete;

  // Marks the prepare of one statement: what the statement itself asks for
  // is judged there; the same request made later by SQLite's own work (the
  // temporary database of a plain VACUUM) is not the statement's.
  class Preparation {
   public:
    explicit Preparation(sqlite3* db);
    ~Preparation();
    Preparation(const Preparation&) = delete;
    Preparation& operator=(const Preparation&) = delete;

   private:
    GardeSql* garde_;
  };

  // The failure text of the last SQLite failure on db: the guard's own
  // reason when it refused or stopped the statement, else SQLite's text.
  static std::string texteEchec(sqlite3* db);

  // For a rollback after a failure: the deadline no longer interrupts.
  static void leverLaDuree(sqlite3* db);

 private:
  static int autoriser(void* self, int action, const char* a, const char* b, const char* base,
                       const char* declencheur);
  static int progresser(void* self);
  static GardeSql* active(sqlite3* db);

  sqlite3* db_;
  std::chrono::steady_clock::time_point limite_;
  std::chrono::milliseconds duree_;
  GardeSql* precedente_;
  bool enPreparation_ = false;
  std::optional<std::string> refus_;
};

// SQLite's defensive mode on a connection the bridge's SQL reaches: no
// deliberate corruption by SQL (writable_schema, schema_version, journal off).
void durcirConnexion(sqlite3* db);

}  // namespace orbilane
