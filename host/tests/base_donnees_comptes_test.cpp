// The count of rows changed: a statement that changes no row counts 0, even
// when the statement before it changed some (SQLite keeps the last count of
// an INSERT, UPDATE or DELETE until the next one).
#include <gtest/gtest.h>

#include "support/essai_hote.hpp"

namespace orbilane {
namespace {

class ComptesDeLignes : public essai::HoteEssai {
 protected:
  void SetUp() override {
    HoteEssai::SetUp();
    ouvrirCoffre(temp.chemin() / "coffre");
    reussir("db_exec", {{"sql", "CREATE TABLE t(x)"}, {"params", Json::array()}});
  }
  static Json instr(const std::string& sql) { return {{"sql", sql}, {"params", Json::array()}}; }
};

TEST_F(ComptesDeLignes, AStatementThatChangesNoRowCountsZero) {
  // Batches in turn on the same table, which starts empty.
  const std::vector<std::pair<std::vector<std::string>, std::int64_t>> lots = {
      // 1 + 2 + 3 + 0
      {{"INSERT INTO t VALUES (1)", "INSERT INTO t VALUES (2),(3)", "UPDATE t SET x = x + 10",
        "CREATE TABLE IF NOT EXISTS t(x)"},
       6},
      {{"UPDATE t SET x = 0 WHERE x = 11", "CREATE TABLE IF NOT EXISTS u(y)", "PRAGMA user_version = 3",
        "DELETE FROM t WHERE 0"},
       1},
      {{}, 0},
  };
  for (const auto& [sqls, total] : lots) {
    Json lot = Json::array();
    for (const auto& sql : sqls) lot.push_back(instr(sql));
    EXPECT_EQ(reussir("db_batch", {{"stmts", lot}}), total) << lot.dump();
  }
  // One statement at a time, the table holding three rows.
  const std::vector<std::pair<std::string, std::int64_t>> seuls = {
      {"UPDATE t SET x = 1", 3},       {"CREATE TABLE IF NOT EXISTS t(x)", 0},
      {"INSERT INTO t VALUES (5)", 1}, {"PRAGMA user_version = 4", 0},
      {"CREATE INDEX i ON t(x)", 0},   {"DELETE FROM t WHERE x = 12345", 0},
  };
  for (const auto& [sql, attendu] : seuls)
    EXPECT_EQ(reussir("db_exec", {{"sql", sql}, {"params", Json::array()}}), attendu) << sql;
}

}  // namespace
}  // namespace orbilane
