/*
 * Sends database commands to a host with an open vault and compares the answers, or the exact
 * failure texts, with what SQLite should hold afterwards. The fixture opens a vault for each test,
 * and within a test the order of commands matters, as later ones read the tables that earlier ones
 * left. Rows given by db_query serve as the reference for db_query_compact, whose columns are
 * turned back into rows before comparing. A few tests go below the commands: to the bridge's
 * answer text, to a raw message, to a second connection on the same file, or to the opening of a
 * database.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "lib/pont.hpp"
#include "support/essai_hote.hpp"
#include "vault/connexion.hpp"

namespace orbilane {
namespace {

using essai::ecrireFichier;

// Fixture with an open vault whose database has no table yet; one test relies on this by counting
// 0 entries in sqlite_master.
class BaseDonnees : public essai::HoteEssai {
 protected:
  void SetUp() override {
    HoteEssai::SetUp();
    // The path is kept before opening, because tests later build file names from it.
    coffre = temp.chemin() / "Orbilane";
    ouvrirCoffre(coffre);
  }
  // Root of the open vault: its database is orbilane.db directly below, and files for
  // sqlite_query_file are placed under it.
  std::filesystem::path coffre;
};

// Follows the count through statements that build on each other: 0 for creating a table, 0 again
// when it already exists, 1 for each insert, then 2 for an update of both rows.
TEST_F(BaseDonnees, ExecCompteLesLignesChangees) {
  const Json vide = Json::array();
  EXPECT_EQ(reussir("db_exec",
                    {{"sql", "CREATE TABLE IF NOT EXISTS t (id TEXT PRIMARY KEY, v)"}, {"params", vide}}),
            0);
  EXPECT_EQ(reussir("db_exec",
                    {{"sql", "CREATE TABLE IF NOT EXISTS t (id TEXT PRIMARY KEY, v)"}, {"params", vide}}),
            0);
  EXPECT_EQ(reussir("db_exec", {{"sql", "INSERT INTO t VALUES (?, ?)"}, {"params", {"a", 1}}}), 1);
  // Numbered parameters bind by number and not by place in the text: 2 goes to ?1, the column v,
  // and "b" to ?2, the id. The row is ('b', 2).
  EXPECT_EQ(reussir("db_exec", {{"sql", "INSERT INTO t VALUES (?2, ?1)"}, {"params", {2, "b"}}}), 1);
  EXPECT_EQ(reussir("db_exec", {{"sql", "UPDATE t SET v = v + 1"}, {"params", vide}}), 2);
  // The update added 1 to both values, so 1 became 2 and 2 became 3. ORDER BY fixes the row order,
  // which SQLite does not promise otherwise.
  EXPECT_EQ(reussir("db_query", {{"sql", "SELECT id, v FROM t ORDER BY id"}, {"params", vide}}),
            Json::parse(R"([{"id":"a","v":2},{"id":"b","v":3}])"));
}

TEST_F(BaseDonnees, ExecRefuseUneInstructionQuiRenvoieDesLignesOuEnContientDeux) {
  EXPECT_EQ(echouer("db_exec", {{"sql", "SELECT 1"}, {"params", Json::array()}}),
            "Execute returned results - did you mean to call query?");
  // SQLite compiles one statement at a time from a text. Running the first before noticing the
  // second would leave table a behind, which the count below would show as 1.
  EXPECT_EQ(
      echouer("db_exec", {{"sql", "CREATE TABLE a (x); CREATE TABLE b (x)"}, {"params", Json::array()}}),
      "Multiple statements provided");
  // Nothing of the refused text was run.
  EXPECT_EQ(
      reussir("db_query", {{"sql", "SELECT count(*) AS n FROM sqlite_master"}, {"params", Json::array()}}),
      Json::parse(R"([{"n":0}])"));
}

// The number of parameters must match exactly, in both directions.
TEST_F(BaseDonnees, ParametresEnTropOuManquantsEchouentSansRienEcrire) {
  reussir("db_exec", {{"sql", "CREATE TABLE t (a, b)"}, {"params", Json::array()}});
  // SQLite reads an unbound parameter as NULL, so without this check the row (1, NULL) would be
  // written with no error at all.
  EXPECT_EQ(echouer("db_exec", {{"sql", "INSERT INTO t VALUES (?, ?)"}, {"params", {1}}}),
            "Wrong number of parameters passed to query. Got 1, needed 2");
  EXPECT_EQ(echouer("db_exec", {{"sql", "INSERT INTO t VALUES (?, ?)"}, {"params", {1, 2, 3}}}),
            "Wrong number of parameters passed to query. Got 3, needed 2");
  EXPECT_EQ(reussir("db_query", {{"sql", "SELECT count(*) AS n FROM t"}, {"params", Json::array()}}),
            Json::parse(R"([{"n":0}])"));
}

// JSON → SQL: what each parameter becomes, seen through typeof() and its text.
TEST_F(BaseDonnees, ValeursJsonVersSql) {
  // Each parameter is kept as JSON text so that the parser picks its number type.
  // 9223372036854775807 still fits a signed 64-bit integer; one more becomes a REAL, whose text
  // shows 15 significant digits. 2.0 stays a REAL although it is whole. Arrays and objects are
  // stored as compact JSON text, with object keys sorted: b, a comes out as a, b.
  struct {
    const char* json;
    const char* type;
    const char* texte;  // CAST(v AS TEXT), null for NULL
  } cas[] = {
      {"null", "null", nullptr},
      {"true", "integer", "1"},
      {"false", "integer", "0"},
      {"42", "integer", "42"},
      {"-9223372036854775808", "integer", "-9223372036854775808"},
      {"9223372036854775807", "integer", "9223372036854775807"},
      {"9223372036854775808", "real", "9.22337203685478e+18"},
      {"18446744073709551615", "real", "1.84467440737096e+19"},
      {"1.5", "real", "1.5"},
      {"2.0", "real", "2.0"},
      {"1e3", "real", "1000.0"},
      {"\"texte é\"", "text", "texte é"},
      {"[1,\"a\",null]", "text", "[1,\"a\",null]"},
      {"{\"b\":1,\"a\":[true]}", "text", "{\"a\":[true],\"b\":1}"},
  };
  // Column v has no declared type, so SQLite applies no conversion on storing and typeof() shows
  // the type that was bound. In a TEXT column, 42 would come back as text.
  reussir("db_exec", {{"sql", "CREATE TABLE v (n INTEGER PRIMARY KEY, v)"}, {"params", Json::array()}});
  for (const auto& c : cas) {
    SCOPED_TRACE(c.json);
    // Emptied for each case, so that the query below finds exactly the row just inserted.
    reussir("db_exec", {{"sql", "DELETE FROM v"}, {"params", Json::array()}});
    // The list is built explicitly so that a case which is itself an array stays one parameter:
    // [1,"a",null] is sent as [[1,"a",null]], not as three values.
    reussir("db_exec",
            {{"sql", "INSERT INTO v (v) VALUES (?)"}, {"params", Json::array({Json::parse(c.json)})}});
    auto lignes = reussir("db_query", {{"sql", "SELECT typeof(v) AS t, CAST(v AS TEXT) AS s FROM v"},
                                       {"params", Json::array()}});
    ASSERT_EQ(lignes.size(), 1u);
    EXPECT_EQ(lignes[0]["t"], c.type);
    // A cast of NULL gives NULL, so that case has no text to compare with and is checked for null
    // instead.
    if (c.texte)
      EXPECT_EQ(lignes[0]["s"], c.texte);
    else
      EXPECT_TRUE(lignes[0]["s"].is_null());
  }
}

// SQL → JSON: what each stored value comes back as.
TEST_F(BaseDonnees, ValeursSqlVersJson) {
  // JSON has no infinity, so an overflowing REAL becomes null. A blob becomes the list of its
  // bytes, an empty one an empty list. Bytes that are not valid UTF-8 become U+FFFD: 61 FF 62
  // gives one between a and b; E2 82, the start of a three-byte character, gives one for both
  // bytes; C0 AF gives two, since C0 can start no character and AF cannot stand alone. F0 9F 98 80
  // is valid, and is written here as its surrogate pair.
  struct {
    const char* expression;
    const char* json;
  } cas[] = {
      {"NULL", "null"},
      {"7", "7"},
      {"-9223372036854775808", "-9223372036854775808"},
      {"2.5", "2.5"},
      {"1e308 * 10", "null"},   // infinity
      {"-1e308 * 10", "null"},  // negative infinity
      {"X'010203'", "[1,2,3]"},
      {"X''", "[]"},
      {"'é\"\\\n'", "\"é\\\"\\\\\\n\""},
      {"'ab' || char(1) || char(9) || 'cd' || char(31)", "\"ab\\u0001\\tcd\\u001f\""},
      {"CAST(X'61FF62' AS TEXT)", "\"a\\ufffdb\""},
      {"CAST(X'E282' AS TEXT)", "\"\\ufffd\""},         // truncated sequence: one replacement
      {"CAST(X'C0AF' AS TEXT)", "\"\\ufffd\\ufffd\""},  // overlong form
      {"CAST(X'F09F9880' AS TEXT)", "\"\\ud83d\\ude00\""},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.expression);
    // The expression is placed in the SQL itself, so that SQLite makes the value; a bound
    // parameter would first go through the JSON to SQL conversion.
    auto lignes = reussir(
        "db_query", {{"sql", std::string("SELECT ") + c.expression + " AS v"}, {"params", Json::array()}});
    ASSERT_EQ(lignes.size(), 1u);
    // Both sides are compared as parsed values, so it does not matter whether a character was sent
    // escaped or as it is.
    EXPECT_EQ(lignes[0]["v"], Json::parse(c.json));
  }
}

TEST_F(BaseDonnees, ClesTrieesParOctetsEtDerniereColonneDuMemeNomGagne) {
  // B and b are different keys, while a is given twice, as 2 and then as 4.
  auto lignes = reussir("db_query", {{"sql", "SELECT 1 AS b, 2 AS a, 3 AS B, 4 AS a, 5 AS \"é\", 6 AS z"},
                                     {"params", Json::array()}});
  ASSERT_EQ(lignes.size(), 1u);
  std::vector<std::string> cles;
  for (auto it = lignes[0].begin(); it != lignes[0].end(); ++it) cles.push_back(it.key());
  // Byte order puts capitals first: B is 42 in hexadecimal, a is 61, b is 62, z is 7A, and é
  // starts with C3.
  EXPECT_EQ(cles, (std::vector<std::string>{"B", "a", "b", "z", "é"}));
  EXPECT_EQ(lignes[0]["a"], 4);
  // The text itself carries that order (the interface reads keys in order).
  auto brut = appeler("db_query", {{"sql", "SELECT 1 AS b, 2 AS a, 4 AS a"}, {"params", Json::array()}});
  // Compared as raw text, so that no parsing in between can reorder the keys.
  EXPECT_EQ(brut.value, R"([{"a":4,"b":1}])");
}

// db_query's rows made again from db_query_compact's columns: a list of
// values, null for a column null in every row, fixed-width texts end to end,
// or numbers padded to one width.
Json lignesDesColonnes(const Json& compacte) {
  // Name k in colonnes belongs to entry k in valeurs. The row count is sent apart, as a column
  // given as a single null says nothing about its length.
  const auto& colonnes = compacte["colonnes"];
  const auto& valeurs = compacte["valeurs"];
  const auto lignes = compacte["lignes"].get<std::size_t>();
  // EXPECT and not ASSERT in this helper: a failing ASSERT returns without a value, which does not
  // compile in a function that returns Json.
  EXPECT_EQ(valeurs.size(), colonnes.size());
  Json refaites = Json::array();
  for (std::size_t r = 0; r < lignes; ++r) {
    Json ligne = Json::object();
    for (std::size_t k = 0; k < colonnes.size(); ++k) {
      const auto cle = colonnes[k].get<std::string>();
      // The order of these tests matters: null first, then an object with "texte", then an object
      // taken to hold "nombres", and a plain list last.
      if (valeurs[k].is_null()) {
        ligne[cle] = nullptr;
      } else if (valeurs[k].is_object() && valeurs[k].contains("texte")) {
        const auto largeur = valeurs[k]["largeur"].get<std::size_t>();
        const auto texte = valeurs[k]["texte"].get<std::string>();
        // Width times rows must give the whole length, otherwise the slices below would drift from
        // their rows.
        EXPECT_EQ(texte.size(), largeur * lignes);
        // One UTF-16 unit per byte in the page.
        EXPECT_TRUE(std::all_of(texte.begin(), texte.end(), [](char c) { return (c & 0x80) == 0; })) << texte;
        // Row r starts at r times the width: with width 1 and "abc", row 1 is "b".
        ligne[cle] = texte.substr(r * largeur, largeur);
      } else if (valeurs[k].is_object()) {
        const auto largeur = valeurs[k]["largeur"].get<std::size_t>();
        const auto nombres = valeurs[k]["nombres"].get<std::string>();
        EXPECT_EQ(nombres.size(), largeur * lignes);
        // With width 2, "1   -7" is cut into "1 ", two spaces and "-7", which stand for 1, null
        // and -7.
        auto nombre = nombres.substr(r * largeur, largeur);
        // For a slice of spaces only, find_last_not_of gives npos; adding 1 wraps to 0, so the
        // whole slice is erased and the next line reads it as null.
        nombre.erase(nombre.find_last_not_of(' ') + 1);
        // A slice may also hold the word null, which parses to the same value as an empty one.
        ligne[cle] = nombre.empty() ? Json(nullptr) : Json::parse(nombre);
      } else {
        // A plain list must have one entry for each row, nulls included, since it is read by row
        // number below.
        EXPECT_EQ(valeurs[k].size(), lignes);
        ligne[cle] = valeurs[k][r];
      }
    }
    refaites.push_back(ligne);
  }
  return refaites;
}

// db_query_compact is an addition of ours (the store's first load), not one
// of the bridge's own commands: db_query's rows with each key named once.
TEST_F(BaseDonnees, RequeteCompacteDonneLesLignesDeDbQuery) {
  reussir("db_exec",
          {{"sql", "CREATE TABLE t (id TEXT PRIMARY KEY, n, r, s, b)"}, {"params", Json::array()}});
  // The three rows hold the awkward values: NULL, an infinite REAL, text with a quote and a line
  // feed, invalid UTF-8, an empty text and an empty blob.
  reussir("db_exec", {{"sql",
                       "INSERT INTO t VALUES ('a', 1, 2.5, 'é\"\n', X'0102'), ('b', NULL, 1e308 * 10, "
                       "CAST(X'61FF62' AS TEXT), NULL), ('c', -7, 0.1, '', X'')"},
                      {"params", Json::array()}});
  // Queries chosen for their column shapes; the rows expected are not written here, since db_query
  // provides them.
  struct {
    const char* sql;
    Json params;
  } cas[] = {
      {"SELECT * FROM t ORDER BY id", Json::array()},
      {"SELECT n, s FROM t WHERE id = ?", {"a"}},
      {"SELECT 1 AS b, 2 AS a, 3 AS B, 4 AS a, 5 AS \"é\", 6 AS z", Json::array()},
      {"SELECT * FROM t WHERE 0", Json::array()},
      // Columns null in every row, or only in their first rows.
      {"SELECT NULL AS x", Json::array()},
      {"SELECT id, NULL AS v, CASE WHEN id = 'c' THEN 1 END AS w FROM t ORDER BY id", Json::array()},
      // Texts of one width, and columns that stop being so: a longer text,
      // a null, a number, a text with a non-ASCII byte; an empty text first.
      {"SELECT id, 'x' || id || '\"' AS e, CASE id WHEN 'c' THEN 'cc' ELSE id END AS l, "
       "CASE id WHEN 'b' THEN NULL ELSE id END AS nl, CASE id WHEN 'c' THEN 3 ELSE id END AS nb, "
       "CASE id WHEN 'b' THEN 'é' ELSE id END AS u, CASE id WHEN 'a' THEN '' ELSE id END AS v FROM t ORDER "
       "BY id",
       Json::array()},
      // Texts that a JSON string must escape: a quote, a backslash, a control
      // character, within a value's first eight bytes or after them.
      {"SELECT id, CASE id WHEN 'b' THEN 'abcdefgh\"j' ELSE 'abcdefghij' END AS q, "
       "CASE id WHEN 'a' THEN 'abc\"efghij' ELSE 'abcdefghij' END AS q8, "
       "CASE id WHEN 'c' THEN 'abc' || char(9) || 'efghijklmnop' ELSE 'abcdefghijklmnop' END AS tab, "
       "CASE id WHEN 'a' THEN 'abcdefghijklmno\\' ELSE 'abcdefghijklmnop' END AS bs, "
       "CASE id WHEN 'b' THEN char(31) || 'bcdefgh' ELSE 'abcdefgh' END AS us, "
       "CASE id WHEN 'c' THEN 'abcdéfg' ELSE 'abcdefgh' END AS large, "
       "'a' || char(127) || '~ !#[]' AS bords FROM t ORDER BY id",
       Json::array()},
  };
  for (const auto& c : cas) {
    // Each query runs in both forms, as fixed width changes how a column is packed but must not
    // change the rows.
    for (const bool largeurFixe : {false, true}) {
      SCOPED_TRACE(std::string(c.sql) + (largeurFixe ? " (largeur fixe)" : ""));
      Json args = {{"sql", c.sql}, {"params", c.params}};
      // Asked before largeurFixe is added, so db_query gets only the arguments it shares with the
      // compact command.
      const Json lignesDeDbQuery = reussir("db_query", args);
      if (largeurFixe) args["largeurFixe"] = true;
      EXPECT_EQ(lignesDesColonnes(reussir("db_query_compact", args)), lignesDeDbQuery);
    }
  }
  // A column null in every row is one null; nulls before a column's first
  // value are written out.
  EXPECT_EQ(
      reussir("db_query_compact",
              {{"sql", "SELECT id, NULL AS v, CASE WHEN id = 'c' THEN 1 END AS w FROM t ORDER BY id"},
               {"params", Json::array()}}),
      Json::parse(R"({"colonnes":["id","v","w"],"lignes":3,"valeurs":[["a","b","c"],null,[null,null,1]]})"));
  // Exact answers, as the bridge sends them.
  const auto surLePont = [&](const Json& args) { return bridgeAnswer(appeler("db_query_compact", args)); };
  // Fixed-width texts end to end, as they are; texts to escape and other
  // columns as lists.
  EXPECT_EQ(surLePont({{"sql", "SELECT id, 'x' || id || '\"' AS e, n FROM t ORDER BY id"},
                       {"params", Json::array()},
                       {"largeurFixe", true}}),
            R"({"ok":{"colonnes":["e","id","n"],"lignes":3,"valeurs":[["xa\"","xb\"","xc\""],)"
            R"({"largeur":1,"texte":"abc"},{"largeur":2,"nombres":"1   -7"}]}})");
  // The longest entry sets the width: null takes 4 characters, so 2.5 and 0.1 are each padded with
  // one space. The infinite value of row b is spelled null here, while the NULL in column n above
  // is left as spaces.
  EXPECT_EQ(
      surLePont({{"sql", "SELECT r FROM t ORDER BY id"}, {"params", Json::array()}, {"largeurFixe", true}}),
      R"({"ok":{"colonnes":["r"],"lignes":3,"valeurs":[{"largeur":4,"nombres":"2.5 null0.1 "}]}})");
  // The keys in db_query's order (by bytes, the last of a name kept), also
  // when no row comes back.
  EXPECT_EQ(surLePont({{"sql", "SELECT 1 AS b, 2 AS a, 4 AS a"}, {"params", Json::array()}}),
            R"({"ok":{"colonnes":["a","b"],"lignes":1,"valeurs":[[4],[1]]}})");
  // With no rows, each column is an empty list and not the single null used for a column without
  // values. The keys are sorted too: b comes first though it is the table's last column.
  EXPECT_EQ(reussir("db_query_compact", {{"sql", "SELECT * FROM t WHERE 0"}, {"params", Json::array()}}),
            Json::parse(R"({"colonnes":["b","id","n","r","s"],"lignes":0,"valeurs":[[],[],[],[],[]]})"));
  // The same failures as db_query.
  for (const auto& [sql, params] : std::vector<std::pair<std::string, Json>>{
           {"SELEC 1", Json::array()}, {"SELECT ?", Json::array()}, {"SELECT 1; SELECT 2", Json::array()}}) {
    // A syntax error, a missing parameter and a second statement: the two commands must give the
    // same text for each.
    const Json args = {{"sql", sql}, {"params", params}};
    EXPECT_EQ(echouer("db_query_compact", args), echouer("db_query", args)) << sql;
  }
}

// The bridge's answer text, for a value that leaves room at its start for
// the wrapping and for one that does not.
TEST(ReponseDuPont, EnveloppeLaValeurOuLeMotifDEchec) {
  // The opening {"ok": is 6 characters long. Six leading spaces are replaced by it and vanish from
  // the answer; five are too few, so the value is wrapped whole and its spaces stay. A failure is
  // written as a JSON string, with its quotes escaped.
  const struct {
    Outcome issue;
    const char* attendue;
  } cas[] = {
      {Outcome::success("[1,2]"), R"({"ok":[1,2]})"},
      {Outcome::success("      {\"a\":1}"), R"({"ok":{"a":1}})"},
      {Outcome::success("     7"), R"({"ok":     7})"},
      {Outcome::success("null"), R"({"ok":null})"},
      {Outcome::failure("base \"verrouillée\""), R"({"err":"base \"verrouillée\""})"},
  };
  for (const auto& c : cas) EXPECT_EQ(bridgeAnswer(c.issue), c.attendue);
}

// Another process adds a column after the host read the schema: "*" names
// it from the next query on, in both forms.
TEST_F(BaseDonnees, UneColonneAjouteeAilleursApparaitDansLaRequeteSuivante) {
  reussir("db_exec", {{"sql", "CREATE TABLE t (id TEXT PRIMARY KEY)"}, {"params", Json::array()}});
  reussir("db_exec", {{"sql", "INSERT INTO t VALUES ('a')"}, {"params", Json::array()}});
  // The same text is sent before and after the change, so anything the host kept from the first
  // run must not fix the list of columns.
  const Json tout = {{"sql", "SELECT * FROM t"}, {"params", Json::array()}};
  // This first run makes the host read the schema while the table still has one column.
  EXPECT_EQ(reussir("db_query", tout), Json::parse(R"([{"id":"a"}])"));
  {
    // The block limits the life of the second connection, which plays the other process, to the
    // change itself.
    sqlite3* brut = nullptr;
    ASSERT_EQ(sqlite3_open((coffre / "orbilane.db").c_str(), &brut), SQLITE_OK);
    Connexion autre(brut);
    // sqlite3_exec runs both statements of the text, unlike the host's db_exec, which refuses a
    // second one.
    ASSERT_EQ(sqlite3_exec(autre.get(), "ALTER TABLE t ADD COLUMN v; UPDATE t SET v = 1", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
  }
  EXPECT_EQ(reussir("db_query", tout), Json::parse(R"([{"id":"a","v":1}])"));
  EXPECT_EQ(reussir("db_query_compact", tout),
            Json::parse(R"({"colonnes":["id","v"],"lignes":1,"valeurs":[["a"],[1]]})"));
}

// An empty result is an empty list, not null. The syntax error comes as SQLite words it, without
// the SQL text that db_batch adds to its failures.
TEST_F(BaseDonnees, RequeteSurTableVideEtEchecEnCoursDeLecture) {
  reussir("db_exec", {{"sql", "CREATE TABLE t (x)"}, {"params", Json::array()}});
  EXPECT_EQ(reussir("db_query", {{"sql", "SELECT * FROM t"}, {"params", Json::array()}}), Json::array());
  EXPECT_EQ(echouer("db_query", {{"sql", "SELEC 1"}, {"params", Json::array()}}),
            "near \"SELEC\": syntax error");
}

// A batch is applied whole or not at all, and its failure text names the statement that stopped
// it.
TEST_F(BaseDonnees, LotToutOuRien) {
  reussir("db_exec", {{"sql", "CREATE TABLE t (id TEXT PRIMARY KEY)"}, {"params", Json::array()}});
  // The first statement is correct and the second has a misspelled keyword, so a count of 0
  // afterwards shows that the first insert was undone.
  Json lot = Json::array({
      {{"sql", "INSERT INTO t VALUES (?)"}, {"params", {"a"}}},
      {{"sql", "INSERT INTO t VALUS (?)"}, {"params", {"b"}}},
  });
  EXPECT_EQ(echouer("db_batch", {{"stmts", lot}}),
            "near \"VALUS\": syntax error — SQL: INSERT INTO t VALUS (?)");
  EXPECT_EQ(reussir("db_query", {{"sql", "SELECT count(*) AS n FROM t"}, {"params", Json::array()}}),
            Json::parse(R"([{"n":0}])"));

  // A constraint failure late in a long run of the same statement undoes it all.
  Json longue = Json::array();
  // Inserts the ids 0 to 49, all different; the statement added after the loop repeats 7 and so
  // fails as the 51st.
  for (int i = 0; i < 50; ++i)
    longue.push_back({{"sql", "INSERT INTO t VALUES (?)"}, {"params", {std::to_string(i)}}});
  longue.push_back({{"sql", "INSERT INTO t VALUES (?)"}, {"params", {"7"}}});
  EXPECT_EQ(echouer("db_batch", {{"stmts", longue}}),
            "UNIQUE constraint failed: t.id — SQL: INSERT INTO t VALUES (?)");
  EXPECT_EQ(reussir("db_query", {{"sql", "SELECT count(*) AS n FROM t"}, {"params", Json::array()}}),
            Json::parse(R"([{"n":0}])"));

  // The connection is usable afterwards: no transaction was left open.
  longue.erase(longue.end() - 1);
  // Without the repeated 7, the same 50 inserts succeed. They would fail on the unique key if any
  // row of the failed batch had stayed.
  EXPECT_EQ(reussir("db_batch", {{"stmts", longue}}), 50);
  // An empty batch is a success that counts 0.
  EXPECT_EQ(reussir("db_batch", {{"stmts", Json::array()}}), 0);
  EXPECT_EQ(reussir("db_exec", {{"sql", "INSERT INTO t VALUES ('z')"}, {"params", Json::array()}}), 1);
}

// A batch is bound straight from the message text; an integer beyond 64 bits
// (which that parser refuses) still goes through, as the nearest REAL.
TEST_F(BaseDonnees, LotAvecEntiersAuDelaDe64Bits) {
  reussir("db_exec", {{"sql", "CREATE TABLE t (v)"}, {"params", Json::array()}});
  // Sent as raw message text, because numbers this large are what the direct reading of the
  // message has to cope with. The third statement has no params at all, which counts as 0
  // parameters and makes the batch fail.
  const std::string message =
      R"j({"cmd":"db_batch","args":{"stmts":[{"sql":"INSERT INTO t VALUES (?)","params":[100000000000000000000]},)j"
      R"j({"sql":"INSERT INTO t VALUES (?)","params":[18446744073709551615]},{"sql":"INSERT INTO t VALUES (?)"}]}})j";
  std::optional<Outcome> reponse;
  hote->registry.dispatchMessage(message, *hote, [&](Outcome o) { reponse = o; });
  // The answer must be there as soon as dispatchMessage returns; nothing here waits for it.
  ASSERT_TRUE(reponse.has_value());
  EXPECT_EQ(reponse->value,
            "Wrong number of parameters passed to query. Got 0, needed 1 — SQL: INSERT INTO t VALUES (?)");
  const std::string bon =
      R"j({"cmd":"db_batch","args":{"stmts":[{"sql":"INSERT INTO t VALUES (?)","params":[100000000000000000000]},)j"
      R"j({"sql":"INSERT INTO t VALUES (?)","params":[18446744073709551615]}]}})j";
  // reponse still holds the earlier failure, so finding ok true below also shows that this second
  // message was answered.
  hote->registry.dispatchMessage(bon, *hote, [&](Outcome o) { reponse = o; });
  EXPECT_TRUE(reponse->ok) << reponse->value;
  // Two rows only, so the failed batch left none. The largest unsigned 64-bit integer,
  // 18446744073709551615, is rounded to the nearest double.
  EXPECT_EQ(
      reussir("db_query", {{"sql", "SELECT typeof(v) AS t, v FROM t ORDER BY v"}, {"params", Json::array()}}),
      Json::parse(R"([{"t":"real","v":1.8446744073709552e19},{"t":"real","v":1e20}])"));
}

TEST_F(BaseDonnees, LotRefuseUneInstructionQuiRenvoieDesLignes) {
  reussir("db_exec", {{"sql", "CREATE TABLE t (id)"}, {"params", Json::array()}});
  // The insert comes before the refused SELECT, so the count of 0 below shows that it was undone.
  Json lot = Json::array({{{"sql", "INSERT INTO t VALUES (1)"}, {"params", Json::array()}},
                          {{"sql", "SELECT * FROM t"}, {"params", Json::array()}}});
  EXPECT_EQ(echouer("db_batch", {{"stmts", lot}}),
            "Execute returned results - did you mean to call query? — SQL: SELECT * FROM t");
  EXPECT_EQ(reussir("db_query", {{"sql", "SELECT count(*) AS n FROM t"}, {"params", Json::array()}}),
            Json::parse(R"([{"n":0}])"));
}

// Reads back the settings of the host's own connection. foreign_keys is set per connection, and at
// 0 SQLite does not enforce REFERENCES clauses.
TEST_F(BaseDonnees, LaBaseEstEnModeWal) {
  EXPECT_EQ(reussir("db_query", {{"sql", "PRAGMA journal_mode"}, {"params", Json::array()}}),
            Json::parse(R"([{"journal_mode":"wal"}])"));
  EXPECT_EQ(reussir("db_query", {{"sql", "PRAGMA foreign_keys"}, {"params", Json::array()}}),
            Json::parse(R"([{"foreign_keys":0}])"));
}

TEST_F(BaseDonnees, LectureDUnAutreFichierSansJamaisLeCreer) {
  {
    // SQLite creates a missing file but not a missing folder, so the folder must come first.
    std::filesystem::create_directories(coffre / ".import");
    Connexion autre = openDb(coffre / ".import" / "collection-1.sqlite");
    execStatement(autre.get(), "CREATE TABLE notes (id, flds)", Json::array());
    execStatement(autre.get(), "INSERT INTO notes VALUES (1, 'a')", Json::array());
  }
  // The path is relative to the vault's root, and parameters are bound as in db_query.
  EXPECT_EQ(reussir("sqlite_query_file", {{"rel", ".import/collection-1.sqlite"},
                                          {"sql", "SELECT flds FROM notes WHERE id = ?"},
                                          {"params", {1}}}),
            Json::parse(R"([{"flds":"a"}])"));
  // Read-only: a write is refused.
  EXPECT_NE(echouer("sqlite_query_file", {{"rel", ".import/collection-1.sqlite"},
                                          {"sql", "DELETE FROM notes"},
                                          {"params", Json::array()}}),
            "");

  const auto absent = coffre / "absent.sqlite";
  auto texte = echouer("sqlite_query_file",
                       {{"rel", "absent.sqlite"}, {"sql", "SELECT 1"}, {"params", Json::array()}});
  // rfind from position 0 tests only the start of the text; the reason that follows is not fixed
  // here.
  EXPECT_EQ(texte.rfind("ouverture de " + absent.string() + " impossible : ", 0), 0u) << texte;
  // A plain SQLite open would create the missing file, so its absence is checked after the
  // failure.
  EXPECT_FALSE(std::filesystem::exists(absent));

  // Paths that climb or are absolute are refused with their own texts, not with a failure to open.
  EXPECT_EQ(
      echouer("sqlite_query_file", {{"rel", "../x.sqlite"}, {"sql", "SELECT 1"}, {"params", Json::array()}}),
      "remontée de dossier refusée : ../x.sqlite");
  EXPECT_EQ(echouer("sqlite_query_file",
                    {{"rel", "/etc/x.sqlite"}, {"sql", "SELECT 1"}, {"params", Json::array()}}),
            "chemin absolu refusé : /etc/x.sqlite");
  // This is where ../x.sqlite would lead from the vault's root.
  EXPECT_FALSE(std::filesystem::exists(temp.chemin() / "x.sqlite"));
}

TEST(OuvertureBase, ReglagesRefusesDonnentLeurTexte) {
  essai::DossierTemporaire temp;
  // A folder where the file should be: SQLite cannot open it.
  std::filesystem::create_directories(temp.chemin() / "dossier.db");
  EXPECT_THROW(openDb(temp.chemin() / "dossier.db"), CommandError);
  // A file that is not a database opens, then refuses its settings.
  essai::ecrireFichier(temp.chemin() / "texte.db", std::string(4096, 'x'));
  // Caught by hand, since EXPECT_THROW does not look at the message. SQLite reads the file's
  // header only when first needed, so 4096 letters x pass the opening and fail at the settings.
  try {
    openDb(temp.chemin() / "texte.db");
    ADD_FAILURE() << "ouverte";
  } catch (const CommandError& e) {
    EXPECT_EQ(std::string(e.what()).rfind("réglages SQLite refusés : ", 0), 0u) << e.what();
  }
}

}  // namespace
}  // namespace orbilane
