#include "base_donnees.hpp"

#include <simdjson.h>

#include <algorithm>
#include <cstdint>
#include <unordered_map>

#include "lib/pont.hpp"
#include "vault/chemins.hpp"
#include "vault/garde_sql.hpp"
#include "vault/hote.hpp"
#include "vault/valeurs_sql.hpp"

namespace orbilane {

namespace {

[[noreturn]] void failWith(sqlite3* db) {
  throw CommandError(GardeSql::texteEchec(db));
}

Statement prepare(sqlite3* db, const std::string& sql, const char** tail = nullptr) {
  sqlite3_stmt* raw = nullptr;
  const char* rest = nullptr;
  GardeSql::Preparation preparation(db);
  if (sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size() + 1), &raw, &rest) != SQLITE_OK)
    failWith(db);
  if (tail) *tail = rest;
  return Statement(raw);
}

// Prepares exactly one statement: a second one in the same text is refused,
// as each call runs one statement.
Statement prepareSingle(sqlite3* db, const std::string& sql) {
  const char* tail = nullptr;
  Statement stmt = prepare(db, sql, &tail);
  if (tail && *tail) {
    sqlite3_stmt* next = nullptr;
    GardeSql::Preparation preparation(db);
    if (sqlite3_prepare_v2(db, tail, -1, &next, nullptr) != SQLITE_OK) failWith(db);
    if (next) {
      sqlite3_finalize(next);
      throw CommandError("Multiple statements provided");
    }
  }
  return stmt;
}

// The rows this statement changed. sqlite3_changes keeps the count of the
// last INSERT, UPDATE or DELETE, so a statement that changes nothing (a
// CREATE TABLE IF NOT EXISTS, a PRAGMA) would repeat the one before it:
// the running total tells whether this one changed any row at all.
std::int64_t stepToEnd(sqlite3* db, sqlite3_stmt* stmt) {
  const std::int64_t totalAvant = sqlite3_total_changes64(db);
  int rc = sqlite3_step(stmt);
  if (rc == SQLITE_ROW) {
    sqlite3_reset(stmt);
    throw CommandError("Execute returned results - did you mean to call query?");
  }
  if (rc != SQLITE_DONE) {
    std::string text = GardeSql::texteEchec(db);
    sqlite3_reset(stmt);
    throw CommandError(text);
  }
  return sqlite3_total_changes64(db) == totalAvant ? 0 : sqlite3_changes64(db);
}

// Steps through every row; the columns are read after the first step, for a
// statement that another process's schema change made SQLite prepare again
// there (a "*" then names the new columns).
template <class Row, class Columns>
void stepRows(sqlite3* db, sqlite3_stmt* stmt, Columns&& columns, Row&& row) {
  int rc = sqlite3_step(stmt);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) failWith(db);
  const RowWriter writer(stmt);
  columns(writer);
  for (bool first = true; rc == SQLITE_ROW; first = false) {
    row(writer, first);
    rc = sqlite3_step(stmt);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) failWith(db);
  }
}

[[noreturn]] void answerTooLarge(std::size_t limit) {
  throw CommandError(formatText("réponse trop volumineuse : plus de {} octets", {std::to_string(limit)}));
}

std::string readAllRows(sqlite3* db, sqlite3_stmt* stmt, std::size_t limit) {
  std::string out = "[";
  stepRows(
      db, stmt, [](const RowWriter&) {},
      [&](const RowWriter& writer, bool first) {
        if (out.size() + writer.tailleMinimale() > limit) answerTooLarge(limit);
        if (!first) out.push_back(',');
        writer.appendRow(out);
        if (out.size() > limit) answerTooLarge(limit);
      });
  out.push_back(']');
  return out;
}

// Column by column: the page then parses a few long lists instead of one
// short list per row, which it would only throw away. A column null in every
// row (deletion marks, versions never written) is sent as one null, not as a
// list of them: the page would parse a million nulls per such column.
//
// With `fixedWidth`, the page keeps the columns as they come and reads a
// row's values only when it reads the row. A column whose values are all
// printable ASCII texts of one length without quotes or backslashes (ids,
// ISO times) is then sent as {"largeur": length, "texte": every value end to
// end}, and one whose values are all numbers or null as {"largeur": the
// longest, "nombres": each value as db_query writes it, padded with spaces to
// that length; a null is all spaces}: the page parses one long text instead
// of a million values.
std::string readAllRowsCompact(sqlite3* db, sqlite3_stmt* stmt, bool fixedWidth, std::size_t limit) {
  enum class Form : char { List, Texts, Numbers };
  // The answer starts with room for the bridge's wrapping: JSON allows the
  // spaces, and the bridge writes over them (see bridgeAnswer) instead of
  // moving tens of megabytes along.
  std::string out = "      {\"colonnes\":";
  std::vector<std::string> columns;
  std::vector<Form> forms;
  // Per listed column: whether a value was written yet, and the nulls before it.
  std::vector<char> started;
  std::vector<std::size_t> nullsBefore;
  // Per column of texts: their length. Per column of numbers: each one's.
  std::vector<std::size_t> width;
  std::vector<std::vector<std::uint8_t>> lengths;
  std::size_t rows = 0;
  // The least the columns will take: counted before each row is written.
  std::size_t atLeast = 0;
  // Back to a list: the values so far, then the rest as they come.
  const auto toList = [&](std::size_t k) {
    std::string& list = columns[k];
    const std::string kept = std::move(list);
    list.clear();
    if (forms[k] == Form::Texts) {
      for (std::size_t at = 0; at < kept.size(); at += width[k]) {
        if (at) list.push_back(',');
        appendJsonString(list, std::string_view(kept).substr(at, width[k]));
      }
    } else {
      std::size_t at = 0;
      for (std::size_t n = 0; n < lengths[k].size(); ++n) {
        if (n) list.push_back(',');
        if (lengths[k][n] == 0) list += "null";
        list.append(kept, at, lengths[k][n]);
        at += lengths[k][n];
      }
      lengths[k] = {};
    }
    forms[k] = Form::List;
    started[k] = 1;
  };
  stepRows(
      db, stmt,
      [&](const RowWriter& writer) {
        writer.appendColumns(out);
        const std::size_t n = writer.columnCount();
        columns.resize(n);
        forms.assign(n, Form::List);
        started.assign(n, 0);
        nullsBefore.assign(n, 0);
        width.assign(n, 0);
        lengths.resize(n);
      },
      [&](const RowWriter& writer, bool first) {
        atLeast += writer.tailleMinimale(false);
        if (atLeast > limit) answerTooLarge(limit);
        ++rows;
        for (std::size_t k = 0; k < columns.size(); ++k) {
          const int type = writer.typeAt(k);
          const bool number = type == SQLITE_INTEGER || type == SQLITE_FLOAT;
          if (fixedWidth && first) {
            if (const auto text = writer.plainTextAt(k, type); text && !text->empty()) {
              forms[k] = Form::Texts;
              width[k] = text->size();
              columns[k] = *text;
              continue;
            }
            if (number) forms[k] = Form::Numbers;
          }
          if (forms[k] == Form::Texts) {
            const auto text = writer.plainTextAt(k, type);
            if (text && text->size() == width[k]) {
              columns[k] += *text;
              continue;
            }
            toList(k);
          } else if (forms[k] == Form::Numbers) {
            if (number) {
              const std::size_t before = columns[k].size();
              writer.appendValueOf(columns[k], k, type);
              lengths[k].push_back(static_cast<std::uint8_t>(columns[k].size() - before));
              continue;
            }
            if (type == SQLITE_NULL) {
              lengths[k].push_back(0);
              continue;
            }
            toList(k);
          }
          if (!started[k]) {
            if (type == SQLITE_NULL) {
              ++nullsBefore[k];
              continue;
            }
            started[k] = 1;
            for (std::size_t n = 0; n < nullsBefore[k]; ++n) columns[k] += "null,";
          } else {
            columns[k].push_back(',');
          }
          writer.appendValueOf(columns[k], k, type);
        }
      });
  // A large answer is written once into room made for all of it, with a few
  // bytes more for the bridge's wrapping (see bridgeAnswer).
  std::size_t room = out.size() + 64;
  for (std::size_t k = 0; k < columns.size(); ++k) {
    room += columns[k].size() + 48;
    if (forms[k] == Form::Numbers) {
      std::size_t longest = 0;
      for (const auto length : lengths[k]) longest = std::max<std::size_t>(longest, length);
      room += longest * lengths[k].size();
    }
  }
  out.reserve(room);
  out += ",\"lignes\":" + std::to_string(rows) + ",\"valeurs\":[";
  for (std::size_t k = 0; k < columns.size(); ++k) {
    if (k) out.push_back(',');
    switch (forms[k]) {
      case Form::Texts:
        // Plain texts: nothing to escape.
        out += "{\"largeur\":" + std::to_string(width[k]) + ",\"texte\":\"";
        out += columns[k];
        out += "\"}";
        continue;
      case Form::Numbers: {
        std::size_t longest = 0;
        for (const auto length : lengths[k]) longest = std::max<std::size_t>(longest, length);
        out += "{\"largeur\":" + std::to_string(longest) + ",\"nombres\":\"";
        // Number texts need no escaping.
        std::size_t at = 0;
        for (const auto length : lengths[k]) {
          out.append(columns[k], at, length);
          out.append(longest - length, ' ');
          at += length;
        }
        out += "\"}";
        continue;
      }
      case Form::List:
        break;
    }
    if (!started[k] && rows > 0) {
      out += "null";
      continue;
    }
    out.push_back('[');
    out += columns[k];
    out.push_back(']');
  }
  out += "]}";
  return out;
}

}  // namespace

Connexion openDb(const std::filesystem::path& path) {
  sqlite3* raw = nullptr;
  // No URI file names: a name is a path, nothing more.
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  int rc = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
  Connexion db(raw);
  if (rc != SQLITE_OK) {
    std::string text = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
    throw CommandError(text);
  }
  durcirConnexion(db.get());
  char* error = nullptr;
  rc = sqlite3_exec(db.get(), "PRAGMA journal_mode=WAL;PRAGMA synchronous=NORMAL;PRAGMA foreign_keys=OFF;",
                    nullptr, nullptr, &error);
  if (rc != SQLITE_OK) {
    std::string text = error ? error : sqlite3_errmsg(db.get());
    sqlite3_free(error);
    throw CommandError(formatText("réglages SQLite refusés : {}", {text}));
  }
  return db;
}

std::int64_t execStatement(sqlite3* db, const std::string& sql, const JsonValue& params) {
  Statement stmt = prepareSingle(db, sql);
  if (!stmt) return 0;  // empty text or only a comment
  bindParams(stmt.get(), params.element());
  return stepToEnd(db, stmt.get());
}

std::string queryRows(sqlite3* db, const std::string& sql, const JsonValue& params, std::size_t limit) {
  Statement stmt = prepareSingle(db, sql);
  if (!stmt) return "[]";
  bindParams(stmt.get(), params.element());
  return readAllRows(db, stmt.get(), limit);
}

std::string queryRowsCompact(sqlite3* db, const std::string& sql, const JsonValue& params, bool fixedWidth,
                             std::size_t limit) {
  Statement stmt = prepareSingle(db, sql);
  if (!stmt) return "{\"colonnes\":[],\"lignes\":0,\"valeurs\":[]}";
  bindParams(stmt.get(), params.element());
  return readAllRowsCompact(db, stmt.get(), fixedWidth, limit);
}

// One transaction around every statement of the batch.
std::int64_t runBatch(sqlite3* db, const JsonElement& stmts) {
  auto rollbackIfOpen = [db] {
    if (sqlite3_get_autocommit(db)) return;
    // A batch stopped at its deadline must still be undone.
    GardeSql::leverLaDuree(db);
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  };
  if (sqlite3_exec(db, "BEGIN DEFERRED", nullptr, nullptr, nullptr) != SQLITE_OK) failWith(db);

  // Within one batch the same text is prepared once: the store sends long
  // runs of identical upserts. Nothing is kept once the batch ends.
  std::unordered_map<std::string_view, Statement> prepared;
  std::string_view lastSql;
  sqlite3_stmt* last = nullptr;
  std::int64_t total = 0;
  for (const JsonElement s : simdjson::dom::array(stmts)) {
    const std::string_view sql(*field(s, "sql"));
    try {
      sqlite3_stmt* stmt = last;
      if (stmt == nullptr || sql != lastSql) {
        auto it = prepared.find(sql);
        if (it == prepared.end()) it = prepared.emplace(sql, prepareSingle(db, std::string(sql))).first;
        stmt = it->second.get();
        lastSql = sql;
        last = stmt;
      }
      if (!stmt) continue;
      // Every parameter is bound again (the count is checked), so the
      // previous row's values cannot leak into this one.
      sqlite3_reset(stmt);
      bindParams(stmt, field(s, "params").value_or(jsonNull()));
      total += stepToEnd(db, stmt);
    } catch (const CommandError& e) {
      prepared.clear();
      rollbackIfOpen();
      throw CommandError(formatText("{} — SQL: {}", {e.what(), sql}));
    }
  }
  prepared.clear();
  if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
    std::string text = GardeSql::texteEchec(db);
    rollbackIfOpen();
    throw CommandError(text);
  }
  rollbackIfOpen();
  return total;
}

std::string queryFile(const std::filesystem::path& file, const std::string& sql, const JsonValue& params,
                      const LimitesPont& limites) {
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
  Connexion db(raw);
  if (rc != SQLITE_OK) {
    std::string text = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
    throw CommandError(formatText("ouverture de {} impossible : {}", {file.string(), text}));
  }
  durcirConnexion(db.get());
  // The file comes from elsewhere (an imported package): its views may be
  // made to run for ever or to answer gigabytes.
  GardeSql garde(db.get(), limites.dureeRequeteSql);
  return queryRows(db.get(), sql, params, limites.tailleReponse);
}

void vacuumInto(sqlite3* db, const std::filesystem::path& destination) {
  execStatement(db, "VACUUM INTO ?1", Json::array({destination.string()}));
}

void registerDatabaseCommands(Host& host) {
  const std::vector<ArgSpec> statementArgs = {{"sql", ArgType::Text}, {"params", ArgType::List}};

  host.registry.add({"db_exec", ExecClass::InterfaceThread, statementArgs, [](const Args& a, Host& h) {
                       return h.vault.withVault([&](Inner& inner) {
                         GardeSql garde(inner.connection.get(), h.limites.dureeRequeteSql);
                         return Reply::of(
                             Json(execStatement(inner.connection.get(), a.text("sql"), a.value("params"))));
                       });
                     }});
  host.registry.add({"db_query", ExecClass::InterfaceThread, statementArgs, [](const Args& a, Host& h) {
                       return h.vault.withVault([&](Inner& inner) {
                         GardeSql garde(inner.connection.get(), h.limites.dureeRequeteSql);
                         return Reply{queryRows(inner.connection.get(), a.text("sql"), a.value("params"),
                                                h.limites.tailleReponse)};
                       });
                     }});
  // Not one of the bridge's own commands: an addition for the store's loads,
  // db_query's rows with each key named once. It runs on the asynchronous
  // pool (holding the vault lock like every database command): the main loop
  // stays free to send the previous answer while the next one is read.
  // `largeurFixe`: fixed-width text columns sent end to end.
  host.registry.add(
      {"db_query_compact",
       ExecClass::Async,
       {{"sql", ArgType::Text}, {"params", ArgType::List}, {"largeurFixe", ArgType::Boolean, true}},
       [](const Args& a, Host& h) {
         return h.vault.withVault([&](Inner& inner) {
           GardeSql garde(inner.connection.get(), h.limites.dureeRequeteSql);
           return Reply{queryRowsCompact(inner.connection.get(), a.text("sql"), a.value("params"),
                                         a.boolean("largeurFixe"), h.limites.tailleReponse)};
         });
       }});
  host.registry.add(
      {"db_batch", ExecClass::InterfaceThread, {{"stmts", ArgType::StmtList}}, [](const Args& a, Host& h) {
         return h.vault.withVault([&](Inner& inner) {
           GardeSql garde(inner.connection.get(), h.limites.dureeRequeteSql);
           return Reply::of(Json(runBatch(inner.connection.get(), a.value("stmts"))));
         });
       }});
  host.registry.add({"sqlite_query_file",
                     ExecClass::InterfaceThread,
                     {{"rel", ArgType::Text}, {"sql", ArgType::Text}, {"params", ArgType::List}},
                     [](const Args& a, Host& h) {
                       auto root = h.vault.root();
                       auto file = safeJoin(root, a.text("rel"));
                       return Reply{queryFile(file, a.text("sql"), a.value("params"), h.limites)};
                     }});
}

}  // namespace orbilane
