#include "garde_sql.hpp"

#include <strings.h>

#include <string_view>

#include "lib/commande.hpp"

namespace orbilane {

namespace {

// The guards alive on this thread, newest first: a bridge call runs its
// statements on the thread that made its guard.
thread_local GardeSql* tl_gardes = nullptr;

constexpr const char* kRefus = "instruction SQL refusée : {}";

// SQLite's own refusal of a direct write to the schema table (writable_schema
// being off), told in the same words as the guard's.
bool refusDEcritureDuSchema(std::string_view texte) {
  return texte.starts_with("table sqlite_") && texte.ends_with(" may not be modified");
}

std::string duree(std::chrono::milliseconds ms) {
  if (ms.count() % 1000 == 0) return std::to_string(ms.count() / 1000) + " s";
  return std::to_string(ms.count()) + " ms";
}

}  // namespace

GardeSql::GardeSql(sqlite3* db, std::chrono::milliseconds duree)
    : db_(db), limite_(std::chrono::steady_clock::now() + duree), duree_(duree), precedente_(tl_gardes) {
  tl_gardes = this;
  sqlite3_set_authorizer(db_, autoriser, this);
  // Every thousand virtual machine steps: cheap, and well under a
  // millisecond between two looks at the clock.
  sqlite3_progress_handler(db_, 1000, progresser, this);
}

GardeSql::~GardeSql() {
  sqlite3_set_authorizer(db_, nullptr, nullptr);
  sqlite3_progress_handler(db_, 0, nullptr, nullptr);
  tl_gardes = precedente_;
}

GardeSql* GardeSql::active(sqlite3* db) {
  for (GardeSql* g = tl_gardes; g; g = g->precedente_)
    if (g->db_ == db) return g;
  return nullptr;
}

// Direct writes to the schema table need no rule here: SQLite refuses them
// while writable_schema is off, which the rule on that pragma and the
// defensive mode keep (texteEchec gives the refusal the guard's words).
// Nor could the authorizer tell them apart: creating a table, and even
// reading a table-valued pragma, report writes to the schema table too.
int GardeSql::autoriser(void* data, int action, const char* a, const char*, const char*, const char*) {
  auto* self = static_cast<GardeSql*>(data);
  const auto refuser = [&](std::string_view quoi) {
    if (!self->refus_) self->refus_ = formatText(kRefus, {quoi});
    return SQLITE_DENY;
  };
  switch (action) {
    case SQLITE_ATTACH:
      // A statement of the bridge never attaches. SQLite's own VACUUM
      // attaches its temporary copy while it runs, by an empty name, and
      // VACUUM INTO its destination: that one writes wherever it says.
      if (self->enPreparation_) return refuser("ATTACH");
      if (a && *a) return refuser("VACUUM INTO");
      return SQLITE_OK;
    case SQLITE_DETACH:
      if (self->enPreparation_) return refuser("DETACH");
      return SQLITE_OK;
    case SQLITE_PRAGMA:
      if (a && strcasecmp(a, "writable_schema") == 0) return refuser("PRAGMA writable_schema");
      return SQLITE_OK;
    default:
      return SQLITE_OK;
  }
}

int GardeSql::progresser(void* data) {
  auto* self = static_cast<GardeSql*>(data);
  if (std::chrono::steady_clock::now() < self->limite_) return 0;
  if (!self->refus_) self->refus_ = formatText("requête SQL interrompue : plus de {}", {duree(self->duree_)});
  return 1;
}

GardeSql::Preparation::Preparation(sqlite3* db) : garde_(active(db)) {
  if (garde_) garde_->enPreparation_ = true;
}

GardeSql::Preparation::~Preparation() {
  if (garde_) garde_->enPreparation_ = false;
}

std::string GardeSql::texteEchec(sqlite3* db) {
  std::string texte = sqlite3_errmsg(db);
  if (GardeSql* garde = active(db)) {
    if (garde->refus_) return *garde->refus_;
    if (refusDEcritureDuSchema(texte)) return formatText(kRefus, {"écriture directe dans sqlite_master"});
  }
  return texte;
}

void GardeSql::leverLaDuree(sqlite3* db) {
  if (active(db)) sqlite3_progress_handler(db, 0, nullptr, nullptr);
}

void durcirConnexion(sqlite3* db) {
  sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
}

}  // namespace orbilane
