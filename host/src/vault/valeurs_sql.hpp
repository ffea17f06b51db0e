// The two value mappings between the bridge's JSON and SQLite, and the
// writer of query results as JSON text.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lib/commande.hpp"
#include "vault/connexion.hpp"

namespace orbilane {

// Binds params, in order, to the statement (json_to_sql); texts are bound in
// place, so params must outlive the statement's steps. Fails with the
// wrapper's text when the count differs from the statement's.
void bindParams(sqlite3_stmt* stmt, const JsonElement& params);

// Writes result rows as a JSON list of objects straight into out.
class RowWriter {
 public:
  explicit RowWriter(sqlite3_stmt* stmt);
  void appendRow(std::string& out) const;  // the statement's current row
  // For the compact form: the keys once, as a list, and the current row's
  // value of the k-th key.
  void appendColumns(std::string& out) const;
  std::size_t columnCount() const { return order_.size(); }
  // The k-th key's SQLite type in the current row, read once and handed to
  // the calls below (a load asks it of millions of values).
  int typeAt(std::size_t k) const { return sqlite3_column_type(stmt_, order_[k]); }
  void appendValueOf(std::string& out, std::size_t k) const { appendValue(out, order_[k], typeAt(k)); }
  void appendValueOf(std::string& out, std::size_t k, int type) const { appendValue(out, order_[k], type); }
  // The k-th key's value when it is a text of printable ASCII bytes other
  // than a quote or a backslash: one UTF-16 unit each in the page, and
  // written into a JSON string as it is. `type` is its typeAt.
  std::optional<std::string_view> plainTextAt(std::size_t k, int type) const;
  // The fewest bytes the current row's values take once written (a blob's
  // bytes one digit each, with their commas): an answer that would pass its
  // limit is refused before a huge value is written out.
  // Without the keys for the compact form, which writes them once.
  std::size_t tailleMinimale(bool avecCles = true) const;

 private:
  sqlite3_stmt* stmt_;
  // Columns in output order: by name bytes, only the last of each name.
  std::vector<int> order_;
  std::vector<std::string> keys_;  // the quoted keys, ready to append
  void appendValue(std::string& out, int column, int type) const;
};

}  // namespace orbilane
