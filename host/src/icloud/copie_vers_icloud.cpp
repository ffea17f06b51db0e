/*
 * Copies folders into the container and clears the place for a new database. The copy goes down
 * folder by folder, adding to one shared report, and stops with a CommandError at the first
 * failure. What was already copied stays, and a later run counts it as present instead of copying
 * it again.
 */
#include "copie_vers_icloud.hpp"

#include <system_error>

#include "lib/commande.hpp"
#include "platform/etat_fichiers.hpp"

namespace orbilane {

namespace fs = std::filesystem;

namespace {

// Exclusions are compared as text, so both sides go through here: "Decks/x/../Anglais/" and
// "Decks/Anglais" become equal.
fs::path normaliser(const fs::path& chemin) {
  auto n = chemin.lexically_normal();
  if (!n.empty() && n.filename().empty()) n = n.parent_path();  // "Decks/Anglais/"
  return n;
}

[[noreturn]] void echecCopie(const fs::path& source, const std::error_code& ec) {
  throw CommandError(formatText("copie de {} : {}", {source.string(), ec.message()}));
}

// The copy is written beside its target and renamed once complete, so a file under its final name
// is never half written by this code. A ".part" left by an interrupted run is overwritten.
void copierFichier(const fs::path& source, const fs::path& cible, BilanCopie& bilan) {
  auto temporaire = cible;
  temporaire += ".part";
  std::error_code ec;
  fs::copy_file(source, temporaire, fs::copy_options::overwrite_existing, ec);
  if (!ec) fs::rename(temporaire, cible, ec);
  if (ec) {
    // A separate code, so that the cleanup doesn't hide the error to report.
    std::error_code ignore;
    fs::remove(temporaire, ignore);
    echecCopie(source, ec);
  }
  const auto taille = fs::file_size(cible, ec);
  bilan.fichiers += 1;
  bilan.octets += ec ? 0 : taille;
}

}  // namespace

Exclusions::Exclusions(const fs::path& racine, const std::vector<std::string>& rels) {
  for (const auto& rel : rels) chemins_.push_back(normaliser(racine / rel));
}

// Matches the exact path only; what lies below an excluded folder is left out because copierSauf
// doesn't enter it.
bool Exclusions::exclut(const fs::path& chemin) const {
  const auto n = normaliser(chemin);
  for (const auto& c : chemins_)
    if (c == n) return true;
  return false;
}

void copierSauf(const fs::path& source, const fs::path& cible, const Exclusions& exclusions,
                BilanCopie& bilan) {
  std::error_code ec;
  if (!fs::is_directory(source, ec) || exclusions.exclut(source)) return;
  fs::create_directories(cible, ec);
  if (ec) throw CommandError(ec.message());
  fs::directory_iterator it(source, ec), fin;
  if (ec) throw CommandError(ec.message());
  for (; it != fin; it.increment(ec)) {
    if (ec) throw CommandError(ec.message());
    const auto nom = it->path().filename();
    // Names starting with a dot are skipped at every level, iCloud placeholders and .orbilane
    // included.
    if (nom.string().starts_with(".") || exclusions.exclut(it->path())) continue;
    // Links to folders are not entered, so a loop of links can't make the recursion endless.
    const auto statut = it->symlink_status(ec);
    if (ec) throw CommandError(ec.message());
    if (fs::is_directory(statut)) {
      copierSauf(it->path(), cible / nom, exclusions, bilan);
    } else if (EtatFichiers::existe(cible / nom)) {
      bilan.dejaLa += 1;
    } else {
      copierFichier(it->path(), cible / nom, bilan);
    }
  }
  // A failed increment turns the iterator into the end one and leaves the loop, so its error is
  // caught here.
  if (ec) throw CommandError(ec.message());
}

void mettreDeCoteLaBase(const fs::path& base, std::chrono::system_clock::time_point maintenant) {
  std::error_code ec;
  fs::create_directories(base.parent_path(), ec);
  if (ec) throw CommandError(ec.message());
  // Nothing to set aside, but the folder now exists for the database to come.
  if (!fs::exists(fs::symlink_status(base, ec))) return;

  // Two activations within the same second must not overwrite the first
  // copy: the next free second is taken instead.
  auto secondes = std::chrono::duration_cast<std::chrono::seconds>(maintenant.time_since_epoch()).count();
  fs::path cote;
  do {
    cote = base.parent_path() / ("orbilane-avant-" + std::to_string(secondes++) + ".db");
  } while (fs::exists(fs::symlink_status(cote, ec)));
  fs::rename(base, cote, ec);
  if (ec) throw CommandError(formatText("mise de côté de l'ancienne base impossible : {}", {ec.message()}));

  // The write-ahead log may hold the last committed changes: it goes with
  // the copy set aside. The shared-memory index is rebuilt from it.
  auto suffixe = [](fs::path p, const char* s) { return p += s; };
  // SQLite finds the log by the database's name plus "-wal", so both must take the same new name.
  fs::rename(suffixe(base, "-wal"), suffixe(cote, "-wal"), ec);
  // A log left under the old name would sit beside the new database and be taken for its own.
  if (ec) fs::remove(suffixe(base, "-wal"), ec);
  fs::remove(suffixe(base, "-shm"), ec);
}

}  // namespace orbilane
