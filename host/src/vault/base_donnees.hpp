// The revision database service: opening a configured connection and
// running statements, queries and transactional batches on it.
#pragma once

#include <filesystem>
#include <string>

#include "lib/commande.hpp"
#include "lib/limites_pont.hpp"
#include "vault/connexion.hpp"

namespace orbilane {

// open_db: read-write, created when missing, WAL journal, no URI names,
// SQLite's defensive mode. Throws CommandError.
Connexion openDb(const std::filesystem::path& path);

// Runs one statement that returns no row; answers the rows changed.
std::int64_t execStatement(sqlite3* db, const std::string& sql, const JsonValue& params);

// No limit on an answer's size (the host's own queries).
inline constexpr std::size_t kSansLimite = static_cast<std::size_t>(-1);

// Runs one query and answers its rows as JSON text (a list of objects); an
// answer longer than `limit` bytes fails with "réponse trop volumineuse".
std::string queryRows(sqlite3* db, const std::string& sql, const JsonValue& params,
                      std::size_t limit = kSansLimite);

// The same rows in the compact form {"colonnes": [keys], "lignes": count,
// "valeurs": [[values of the first key], [values of the second key], …]}:
// keys in db_query's order (by bytes, the last column of a name kept), each
// list in row order; a column null in every row (and at least one row) is
// given as null. With `fixedWidth`, a column whose values are all texts of
// printable ASCII bytes of one length without quotes or backslashes is given
// as {"largeur": length, "texte": the values end to end}, and one whose
// values are all numbers or null as {"largeur": the longest, "nombres": the
// values padded with spaces to that length, a null all spaces}.
std::string queryRowsCompact(sqlite3* db, const std::string& sql, const JsonValue& params,
                             bool fixedWidth = false, std::size_t limit = kSansLimite);

// Runs every statement in one transaction; all or nothing.
std::int64_t runBatch(sqlite3* db, const JsonElement& stmts);

// Reads another SQLite file, read-only, never creating it, within the
// bridge's limits (its statements are the bridge's).
std::string queryFile(const std::filesystem::path& file, const std::string& sql, const JsonValue& params,
                      const LimitesPont& limites = {});

// "VACUUM INTO ?1": a consistent copy of the database at destination.
void vacuumInto(sqlite3* db, const std::filesystem::path& destination);

class Host;
void registerDatabaseCommands(Host& host);

}  // namespace orbilane
