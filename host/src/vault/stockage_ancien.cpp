/*
 * Recovers vault folders remembered by the earlier application in its web view's local storage. It
 * looks for storage files under three base folders, reads one key from each through SQLite,
 * decodes the value and cleans it into a path. A file that cannot be read or decoded is passed
 * over, so the result may be empty. The paths are not checked here; the caller must test whether
 * they are vaults.
 */
#include "stockage_ancien.hpp"

#include <sqlite3.h>

#include <algorithm>
#include <optional>
#include <string>
#include <system_error>

#include "lib/utf8.hpp"
#include "vault/connexion.hpp"
#include "vault/emplacement.hpp"
#include "vault/memoire.hpp"

namespace fs = std::filesystem;

namespace orbilane {

namespace {

// Limits that keep the search short: the starting folder counts as depth 1, so folders down to
// seven levels below it are listed.
constexpr int kProfondeurMax = 8;
constexpr std::size_t kFichiersMax = 8;
constexpr const char* kCle = "vantrel.vaultRoot";

bool estFichierDeStockage(const std::string& nom) {
  return nom.ends_with(".localstorage") || nom == "localstorage.sqlite3";
}

// Depth-first, entries in name order; stops at kFichiersMax files.
void chercherFichiers(const fs::path& dossier, int profondeur, std::vector<fs::path>& out) {
  std::error_code ec;
  fs::directory_iterator it(dossier, ec), end;
  if (ec) return;
  std::vector<fs::directory_entry> entrees;
  for (; it != end; it.increment(ec)) {
    if (ec) break;
    entrees.push_back(*it);
  }
  // The system lists entries in no fixed order; sorting makes the choice of files, and the order
  // of the values, the same on each run once the limit cuts the search short.
  std::sort(entrees.begin(), entrees.end(), [](const auto& a, const auto& b) { return a.path() < b.path(); });
  for (const auto& e : entrees) {
    if (out.size() >= kFichiersMax) return;
    std::error_code typeEc;
    // Links are not followed, so a link back to a parent folder cannot make the search loop.
    auto type = e.symlink_status(typeEc).type();
    if (type == fs::file_type::directory) {
      if (profondeur < kProfondeurMax) chercherFichiers(e.path(), profondeur + 1, out);
    } else if (type == fs::file_type::regular && estFichierDeStockage(e.path().filename().string())) {
      out.push_back(e.path());
    }
  }
}

// Joins surrogate pairs: D83D then DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A half
// without its partner makes the whole value unreadable rather than yielding a damaged path.
std::optional<std::string> depuisUtf16Le(std::string_view octets) {
  std::string out;
  for (std::size_t i = 0; i + 1 < octets.size(); i += 2) {
    char32_t u = static_cast<unsigned char>(octets[i]) | (static_cast<unsigned char>(octets[i + 1]) << 8);
    if (u >= 0xD800 && u <= 0xDBFF) {
      if (i + 3 >= octets.size()) return std::nullopt;
      char32_t bas =
          static_cast<unsigned char>(octets[i + 2]) | (static_cast<unsigned char>(octets[i + 3]) << 8);
      if (bas < 0xDC00 || bas > 0xDFFF) return std::nullopt;
      u = 0x10000 + ((u - 0xD800) << 10) + (bas - 0xDC00);
      i += 2;
    } else if (u >= 0xDC00 && u <= 0xDFFF) {
      return std::nullopt;
    }
    ajouterUtf8(out, u);
  }
  return out;
}

// The earlier web views kept values as UTF-16 (with zero bytes in every
// ASCII character) or as UTF-8.
std::optional<std::string> decoderValeur(std::string_view octets) {
  // A zero byte with an even length is taken as UTF-16. With an odd length the bytes are tried as
  // UTF-8, and a NUL left in the text is refused later by valeursStockageAncien.
  if (octets.find('\0') != std::string_view::npos && octets.size() % 2 == 0) return depuisUtf16Le(octets);
  if (!estUtf8(octets)) return std::nullopt;
  return std::string(octets);
}

std::optional<std::string> lireValeur(const fs::path& fichier) {
  sqlite3* raw = nullptr;
  // Read-only, so the earlier application's file is not altered and a missing one is not created.
  int rc = sqlite3_open_v2(fichier.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
  // Takes the handle before the result is tested, because SQLite usually provides one to close
  // even when opening fails.
  Connexion db(raw);
  if (rc != SQLITE_OK) return std::nullopt;
  sqlite3_stmt* rawStmt = nullptr;
  if (sqlite3_prepare_v2(db.get(), "SELECT value FROM ItemTable WHERE key = ?1", -1, &rawStmt, nullptr) !=
      SQLITE_OK)
    return std::nullopt;
  Statement stmt(rawStmt);
  sqlite3_bind_text(stmt.get(), 1, kCle, -1, SQLITE_STATIC);
  if (sqlite3_step(stmt.get()) != SQLITE_ROW) return std::nullopt;
  // The bytes belong to the statement and last only until it is stepped or finalized;
  // decoderValeur copies them into its own string before stmt goes out of scope.
  const void* data = sqlite3_column_blob(stmt.get(), 0);
  const int taille = sqlite3_column_bytes(stmt.get(), 0);
  if (data == nullptr) return std::nullopt;
  return decoderValeur({static_cast<const char*>(data), static_cast<std::size_t>(taille)});
}

}  // namespace

std::vector<fs::path> valeursStockageAncien(const fs::path& maison) {
  std::vector<fs::path> fichiers;
  for (const char* base : {"Library/WebKit", ".local/share", ".config"}) {
    // The limit is shared by the three bases: files found under the first leave fewer places for
    // the next.
    if (fichiers.size() >= kFichiersMax) break;
    chercherFichiers(maison / base / ancienApplicationId(), 1, fichiers);
  }
  std::vector<fs::path> valeurs;
  for (const auto& f : fichiers) {
    auto valeur = lireValeur(f);
    if (!valeur) continue;
    auto texte = rognerEspaces(*valeur);
    // A value may have been stored as JSON text: "/v/notes" with its quotes becomes /v/notes. Text
    // made of nothing but quotes, or empty, is skipped.
    auto debut = texte.find_first_not_of('"');
    if (debut == std::string::npos) continue;
    texte = texte.substr(debut, texte.find_last_not_of('"') - debut + 1);
    if (texte.empty() || texte.find('\0') != std::string::npos) continue;
    valeurs.push_back(developperTilde(texte));
  }
  return valeurs;
}

}  // namespace orbilane
