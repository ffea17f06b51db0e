/*
 * Converts an older database in place, with the rename as the last step, so that a failure at an
 * earlier step leaves the file under its old name and a later call can start again.
 */
#include "ancienne_base.hpp"

#include <sqlite3.h>

#include <system_error>

#include "lib/commande.hpp"
#include "vault/emplacement.hpp"

namespace fs = std::filesystem;

namespace orbilane {

void adopterAncienneBase(const fs::path& dossier) {
  const auto ancienne = dossier / kNomAncienneBase;
  std::error_code ec;
  if (!fs::is_regular_file(ancienne, ec)) return;
  // symlink_status does not follow links, so even a dangling link counts as present; a rename
  // would silently replace it.
  if (fs::exists(fs::symlink_status(dossier / kNomBase, ec))) return;

  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(ancienne.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    std::string texte = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close_v2(db);
    throw CommandError(texte);
  }
  char* erreur = nullptr;
  rc = sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE); PRAGMA journal_mode=DELETE;", nullptr, nullptr,
                    &erreur);
  if (rc != SQLITE_OK) {
    std::string texte = erreur ? erreur : sqlite3_errmsg(db);
    sqlite3_free(erreur);
    sqlite3_close_v2(db);
    throw CommandError(
        formatText("conversion de {} impossible (base occupée ?) : {}", {kNomAncienneBase, texte}));
  }
  // Unlike sqlite3_close_v2, sqlite3_close refuses while a statement is still open, so success
  // means the file is released before it is renamed.
  if (sqlite3_close(db) != SQLITE_OK) {
    std::string texte = sqlite3_errmsg(db);
    sqlite3_close_v2(db);
    throw CommandError(texte);
  }

  // SQLite finds a log by its database's name: one left here would be lost to the renamed file.
  for (const char* suffixe : {"-wal", "-shm"}) {
    const std::string cote = std::string(kNomAncienneBase) + suffixe;
    if (fs::exists(fs::symlink_status(dossier / cote, ec)))
      throw CommandError(
          formatText("conversion de {} interrompue : {} n'a pas été vidé", {kNomAncienneBase, cote}));
  }

  fs::rename(ancienne, dossier / kNomBase, ec);
  if (ec) throw CommandError(formatText("renommage de {} impossible : {}", {kNomAncienneBase, ec.message()}));
}

}  // namespace orbilane
