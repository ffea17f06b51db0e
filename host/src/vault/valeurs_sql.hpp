// The two value mappings between the bridge's JSON and SQLite, and the JSON
// text writer used for query results.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "lib/commande.hpp"
#include "vault/connexion.hpp"

namespace orbilane {

// Binds params, in order, to the statement (json_to_sql). Fails with the
// wrapper's text when the count differs from the statement's.
void bindParams(sqlite3_stmt* stmt, const Json& params);

// The same mapping, reading the parameters straight from a parsed message.
void bindParams(sqlite3_stmt* stmt, const simdjson::dom::element& params);

// Appends s as a JSON string; byte sequences that are not UTF-8 become U+FFFD.
void appendJsonString(std::string& out, std::string_view s);

// What a JSON-only route answers for a binary outcome.
inline constexpr const char* kReponseBinaire = "réponse binaire : à demander par la route /__invoke";

// The bridge's answer text: {"ok": value} or {"err": text}; a binary outcome
// becomes the failure above.
std::string bridgeAnswer(Outcome outcome);

// A query's columns as every answer form gives them: sorted by the bytes of
// their names, only the last column of each name kept (name, index).
std::vector<std::pair<std::string, int>> answerColumns(sqlite3_stmt* stmt);

// Writes result rows as a JSON list of objects straight into out.
class RowWriter {
 public:
  explicit RowWriter(sqlite3_stmt* stmt);
  void appendRow(std::string& out) const;  // the statement's current row

 private:
  sqlite3_stmt* stmt_;
  // Columns in output order: by name bytes, only the last of each name.
  std::vector<int> order_;
  std::vector<std::string> keys_;  // the quoted keys, ready to append
  void appendValue(std::string& out, int column) const;
};

}  // namespace orbilane
