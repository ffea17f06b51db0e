// SQL that comes through the bridge stays inside the vault and within its
// bounds: no attaching, no copy elsewhere, no hand-edited schema, no
// statement that runs for ever or answers gigabytes. The host's own copies
// ("VACUUM INTO ?1") keep working.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

#include "support/essai_hote.hpp"
#include "vault/connexion.hpp"

namespace orbilane {
namespace {

using namespace std::chrono_literals;
using essai::ecrireFichier;

// Ends the test program when a call does not come back: a statement the
// host failed to stop would otherwise hold the suite for ever.
class ChienDeGarde {
 public:
  explicit ChienDeGarde(std::chrono::seconds delai)
      : fil_([this, delai] {
          std::unique_lock lock(mutex_);
          if (!fini_.wait_for(lock, delai, [this] { return arrete_; })) {
            std::fprintf(stderr, "appel jamais revenu après %lld s\n", static_cast<long long>(delai.count()));
            std::_Exit(1);
          }
        }) {}
  ~ChienDeGarde() {
    {
      std::lock_guard lock(mutex_);
      arrete_ = true;
    }
    fini_.notify_all();
    fil_.join();
  }

 private:
  std::mutex mutex_;
  std::condition_variable fini_;
  bool arrete_ = false;
  std::thread fil_;
};

class SqlDuPont : public essai::HoteEssai {
 protected:
  void SetUp() override {
    HoteEssai::SetUp();
    coffre = temp.chemin() / "Orbilane";
    ouvrirCoffre(coffre);
    dehors = temp.chemin() / "dehors";
    std::filesystem::create_directories(dehors);
    reussir("db_exec", {{"sql", "CREATE TABLE t (id TEXT PRIMARY KEY, v)"}, {"params", Json::array()}});
    reussir("db_exec", {{"sql", "INSERT INTO t VALUES ('a', 1)"}, {"params", Json::array()}});
    // A package's collection, placed in the vault as the import does.
    std::filesystem::create_directories(coffre / ".import");
    Connexion autre = openDb(coffre / ".import" / "collection.sqlite");
    execStatement(autre.get(), "CREATE TABLE notes (id, flds)", Json::array());
    execStatement(autre.get(), "INSERT INTO notes VALUES (1, 'a')", Json::array());
  }

  sqlite3* connexion() {
    return hote->vault.withVault([](Inner& inner) { return inner.connection.get(); });
  }

  // The same statement through each bridge entry that takes SQL; the
  // failure text of each (db_batch adds the statement after its em dash).
  std::vector<std::pair<std::string, std::string>> echecsPartout(const std::string& sql) {
    const Json vide = Json::array();
    std::vector<std::pair<std::string, std::string>> textes;
    textes.emplace_back("db_exec", echouer("db_exec", {{"sql", sql}, {"params", vide}}));
    textes.emplace_back("db_query", echouer("db_query", {{"sql", sql}, {"params", vide}}));
    textes.emplace_back("db_query_compact", echouer("db_query_compact", {{"sql", sql}, {"params", vide}}));
    textes.emplace_back("db_batch",
                        echouer("db_batch", {{"stmts", Json::array({{{"sql", sql}, {"params", vide}}})}}));
    textes.emplace_back(
        "sqlite_query_file",
        echouer("sqlite_query_file", {{"rel", ".import/collection.sqlite"}, {"sql", sql}, {"params", vide}}));
    return textes;
  }

  std::filesystem::path coffre, dehors;
};

TEST_F(SqlDuPont, CeQuiSortDuCoffreOuCasseLeSchemaEstRefuseParToutesLesEntrees) {
  const std::string d = dehors.string();
  struct Cas {
    std::string sql;
    std::string motif;                     // the failure text
    std::vector<std::string> jamaisCrees;  // below `dehors`
    std::string dansUnLot = {};            // another text inside db_batch
  } cas[] = {
      {"ATTACH DATABASE '" + d + "/a.db' AS a", "instruction SQL refusée : ATTACH", {"a.db"}},
      {"ATTACH 'file:" + d + "/b.db?mode=rwc' AS b", "instruction SQL refusée : ATTACH", {"b.db"}},
      {"ATTACH ':memory:' AS m", "instruction SQL refusée : ATTACH", {}},
      {"DETACH DATABASE main", "instruction SQL refusée : DETACH", {}},
      // SQLite itself refuses a VACUUM inside the batch's transaction.
      {"VACUUM INTO '" + d + "/copie.db'",
       "instruction SQL refusée : VACUUM INTO",
       {"copie.db"},
       "cannot VACUUM from within a transaction"},
      {"VACUUM main INTO 'file:" + d + "/copie2.db'",
       "instruction SQL refusée : VACUUM INTO",
       {"copie2.db"},
       "cannot VACUUM from within a transaction"},
      {"PRAGMA writable_schema = ON", "instruction SQL refusée : PRAGMA writable_schema", {}},
      {"PRAGMA main.WRITABLE_SCHEMA", "instruction SQL refusée : PRAGMA writable_schema", {}},
      {"UPDATE sqlite_master SET sql = 'n''importe quoi'",
       "instruction SQL refusée : écriture directe dans sqlite_master",
       {}},
      {"INSERT INTO sqlite_schema VALUES ('table', 'x', 'x', 0, 'CREATE TABLE x (y)')",
       "instruction SQL refusée : écriture directe dans sqlite_master",
       {}},
      {"DELETE FROM sqlite_master", "instruction SQL refusée : écriture directe dans sqlite_master", {}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.sql);
    for (const auto& [commande, texte] : echecsPartout(c.sql)) {
      SCOPED_TRACE(commande);
      if (commande == "db_batch")
        EXPECT_EQ(texte, (c.dansUnLot.empty() ? c.motif : c.dansUnLot) + " — SQL: " + c.sql);
      else
        EXPECT_EQ(texte, c.motif);
    }
    for (const auto& nom : c.jamaisCrees) EXPECT_FALSE(std::filesystem::exists(dehors / nom)) << nom;
  }
  // Nothing got attached, and the vault's database still opens and reads.
  EXPECT_EQ(reussir("db_query", {{"sql", "SELECT name FROM pragma_database_list ORDER BY seq"},
                                 {"params", Json::array()}}),
            Json::parse(R"([{"name":"main"}])"));
  Connexion rouverte = openDb(coffre / "orbilane.db");
  EXPECT_EQ(queryRows(rouverte.get(), "SELECT id, v FROM t", Json::array()), R"([{"id":"a","v":1}])");
}

TEST_F(SqlDuPont, LaConnexionEstEnModeDefensif) {
  int actif = -1;
  sqlite3_db_config(connexion(), SQLITE_DBCONFIG_DEFENSIVE, -1, &actif);
  EXPECT_EQ(actif, 1);
  // Even turned on by the host itself, writable_schema cannot be used to
  // rewrite the schema table.
  execStatement(connexion(), "PRAGMA writable_schema = ON", Json::array());
  EXPECT_THROW(execStatement(connexion(), "UPDATE sqlite_master SET sql = 'x'", Json::array()), CommandError);
  execStatement(connexion(), "PRAGMA writable_schema = OFF", Json::array());
  EXPECT_EQ(reussir("db_query", {{"sql", "SELECT count(*) AS n FROM t"}, {"params", Json::array()}}),
            Json::parse(R"([{"n":1}])"));
}

TEST_F(SqlDuPont, CreerEtendreLireLeSchemaEtLesCopiesDeLHoteFonctionnentToujours) {
  const Json vide = Json::array();
  for (const char* sql : {
           "CREATE TABLE IF NOT EXISTS u (id TEXT PRIMARY KEY)",
           "ALTER TABLE u ADD COLUMN extra TEXT",
           "CREATE INDEX IF NOT EXISTS u_extra ON u (extra)",
           "CREATE VIEW IF NOT EXISTS vu AS SELECT id FROM u",
           "DROP VIEW vu",
           "DROP INDEX u_extra",
           "ALTER TABLE u RENAME TO u2",
           "DROP TABLE u2",
           "VACUUM",
           "PRAGMA user_version = 3",
       }) {
    SCOPED_TRACE(sql);
    auto r = appeler("db_exec", {{"sql", sql}, {"params", vide}});
    EXPECT_TRUE(r.ok) << r.value;
  }
  // The store's reading of the schema.
  EXPECT_EQ(reussir("db_query", {{"sql",
                                  "SELECT m.name AS t, p.name AS c FROM sqlite_master AS m LEFT JOIN "
                                  "pragma_table_info(m.name) AS p WHERE m.type IN ('table', 'view')"},
                                 {"params", vide}}),
            Json::parse(R"([{"c":"id","t":"t"},{"c":"v","t":"t"}])"));
  // After refused statements, the host's own copy still runs on the same
  // connection: the guard does not outlive the bridge's call.
  echouer("db_exec", {{"sql", "VACUUM INTO '" + (dehors / "x.db").string() + "'"}, {"params", vide}});
  vacuumInto(connexion(), dehors / "sauvegarde.db");
  Connexion copie = openDb(dehors / "sauvegarde.db");
  EXPECT_EQ(queryRows(copie.get(), "SELECT id FROM t", vide), R"([{"id":"a"}])");
}

// A file with a view that never ends, or answers far more than the page can
// take, gives a clear failure instead of holding the main thread.
TEST_F(SqlDuPont, UneRequeteSansFinOuTropGrosseEchoueAvecUnMotifClair) {
  {
    Connexion piege = openDb(coffre / ".import" / "piege.sqlite");
    for (const char* sql : {
             "CREATE VIEW boucle AS WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r) "
             "SELECT n FROM r",
             "CREATE VIEW enorme AS SELECT zeroblob(300000000) AS b",
             "CREATE VIEW beaucoup AS WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r "
             "WHERE n < 200000) SELECT n, 'une valeur de quelques octets' AS texte FROM r",
         })
      execStatement(piege.get(), sql, Json::array());
  }
  hote->limites.dureeRequeteSql = 300ms;
  hote->limites.tailleReponse = 1 << 20;
  struct Cas {
    std::string commande, sql, motif;
  } cas[] = {
      {"sqlite_query_file", "SELECT count(*) AS n FROM boucle", "requête SQL interrompue : plus de 300 ms"},
      {"sqlite_query_file", "SELECT * FROM enorme", "réponse trop volumineuse : plus de 1048576 octets"},
      {"sqlite_query_file", "SELECT * FROM beaucoup", "réponse trop volumineuse : plus de 1048576 octets"},
      {"db_query",
       "WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r) SELECT count(*) AS n FROM r",
       "requête SQL interrompue : plus de 300 ms"},
      {"db_query_compact", "SELECT zeroblob(100000000) AS b",
       "réponse trop volumineuse : plus de 1048576 octets"},
      {"db_exec",
       "INSERT INTO t SELECT 'x' || n, n FROM (WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM "
       "r) "
       "SELECT n FROM r)",
       "requête SQL interrompue : plus de 300 ms"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.commande + " " + c.sql);
    const ChienDeGarde garde(120s);
    Json args = {{"sql", c.sql}, {"params", Json::array()}};
    if (c.commande == "sqlite_query_file") args["rel"] = ".import/piege.sqlite";
    EXPECT_EQ(echouer(c.commande, args), c.motif);
  }
  // A batch stopped at its deadline leaves nothing behind.
  const Json lot = Json::array({
      {{"sql", "INSERT INTO t VALUES ('b', 2)"}, {"params", Json::array()}},
      {{"sql",
        "WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r) "
        "INSERT INTO t SELECT 'x' || n, n FROM r"},
       {"params", Json::array()}},
  });
  {
    const ChienDeGarde garde(120s);
    EXPECT_EQ(
        echouer("db_batch", {{"stmts", lot}}).rfind("requête SQL interrompue : plus de 300 ms — SQL: ", 0),
        0u);
  }
  EXPECT_EQ(reussir("db_query", {{"sql", "SELECT id FROM t ORDER BY id"}, {"params", Json::array()}}),
            Json::parse(R"([{"id":"a"}])"));
  // Within the bounds, the same file answers.
  hote->limites = LimitesPont{};
  EXPECT_EQ(reussir("sqlite_query_file", {{"rel", ".import/piege.sqlite"},
                                          {"sql", "SELECT count(*) AS n FROM beaucoup"},
                                          {"params", Json::array()}}),
            Json::parse(R"([{"n":200000}])"));
}

}  // namespace
}  // namespace orbilane
