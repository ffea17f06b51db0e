// Setting a device database aside before an activation replaces it.
#include "icloud/copie_vers_icloud.hpp"

#include <gtest/gtest.h>

#include "support/essai_hote.hpp"
#include "vault/base_donnees.hpp"

namespace orbilane::essai {
namespace {

namespace fs = std::filesystem;

// Checks that mettreDeCoteLaBase moves a device database away under a name built from the given
// time, without losing an earlier copy or changes still in the write-ahead log. Tests pass a fixed
// time, so the resulting file names are known.
TEST(MiseDeCote, NothingToSetAsideOnlyCreatesTheFolder) {
  DossierTemporaire temp;
  const auto base = temp.chemin() / "nuage" / "orbilane.db";
  mettreDeCoteLaBase(base, std::chrono::system_clock::time_point(std::chrono::seconds(1700000000)));
  EXPECT_TRUE(fs::is_directory(base.parent_path()));
  EXPECT_TRUE(fs::is_empty(base.parent_path()));
}

TEST(MiseDeCote, KeepsEveryEarlierCopyAndItsUncheckpointedChanges) {
  DossierTemporaire temp;
  const auto base = temp.chemin() / "orbilane.db";
  const auto t = std::chrono::system_clock::time_point(std::chrono::seconds(1700000000));
  for (const char* valeur : {"premiere", "seconde"}) {
    {
      // A connection left open at the copy: its last change is only in the
      // write-ahead log.
      auto db = openDb(base);
      // Turns off automatic folding of the log, so the inserted row stays there.
      queryRows(db.get(), "PRAGMA wal_autocheckpoint=0", Json::array());
      execStatement(db.get(), "CREATE TABLE t (v TEXT)", Json::array());
      execStatement(db.get(), "INSERT INTO t VALUES (?1)", Json::array({valeur}));
      // Copied while the connection is open, because closing it would fold the log and remove the
      // file.
      fs::copy_file(base, temp.chemin() / "copie.db", fs::copy_options::overwrite_existing);
      fs::copy_file(fs::path(base.string() + "-wal"), temp.chemin() / "copie.db-wal",
                    fs::copy_options::overwrite_existing);
    }
    fs::rename(temp.chemin() / "copie.db", base);
    fs::rename(temp.chemin() / "copie.db-wal", fs::path(base.string() + "-wal"));
    ecrireFichier(fs::path(base.string() + "-shm"), "");
    // Second 1700000000 is already taken in the second round, so that copy is named with
    // 1700000001 instead of overwriting the first.
    mettreDeCoteLaBase(base, t);  // the same second twice
  }
  EXPECT_FALSE(fs::exists(base));
  EXPECT_FALSE(fs::exists(base.string() + "-wal"));
  EXPECT_FALSE(fs::exists(base.string() + "-shm"));
  // Reading the row back proves that the log was kept along with the database.
  EXPECT_EQ(queryFile(temp.chemin() / "orbilane-avant-1700000000.db", "SELECT v FROM t", Json::array()),
            R"([{"v":"premiere"}])");
  EXPECT_EQ(queryFile(temp.chemin() / "orbilane-avant-1700000001.db", "SELECT v FROM t", Json::array()),
            R"([{"v":"seconde"}])");
}

}  // namespace
}  // namespace orbilane::essai
