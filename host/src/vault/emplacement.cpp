/*
 * Compares and tidies paths, and looks for a vault that is no longer where it was.
 * coffreApresDeplacement tries the given path, then the folders beside it, then the usual places
 * in the home folder, and last coffresAProximite, a bounded walk below the home folder. A folder
 * counts as a vault when estUnCoffre finds a database file in it, by name and without opening it.
 * Path comparisons use components alone and do not ask the disk, so links are not resolved.
 */
#include "emplacement.hpp"

#include <algorithm>
#include <system_error>
#include <utility>

#include "lib/dossiers.hpp"

namespace fs = std::filesystem;

namespace orbilane {

namespace {

// Levels below the starting folder: ~/a/b/c is still examined, ~/a/b/c/d is not.
constexpr int kProfondeurProximite = 3;
constexpr int kDossiersExaminesMax = 3000;
constexpr std::size_t kCoffresProximiteMax = 3;  // stop once more were found

constexpr std::array<std::string_view, 8> kDossiersEvites = {
    "Movies", "Photos", "Applications", "node_modules", "Library", "AppData", "Pictures", "Music"};

bool estFichier(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}

bool estDossier(const fs::path& p) {
  std::error_code ec;
  return fs::is_directory(p, ec);
}

// The sub-folders of a folder (links not followed), sorted by name so that
// the search does not depend on the order the disk lists them in.
std::vector<fs::path> sousDossiers(const fs::path& dossier) {
  std::vector<fs::path> out;
  std::error_code ec;
  fs::directory_iterator it(dossier, ec), end;
  // A folder that cannot be read counts as having no sub-folders, so it does not stop the search.
  if (ec) return out;
  for (; it != end; it.increment(ec)) {
    if (ec) break;
    std::error_code typeEc;
    if (it->symlink_status(typeEc).type() == fs::file_type::directory) out.push_back(it->path());
  }
  std::sort(out.begin(), out.end());
  return out;
}

// Decodes one UTF-8 code point at i; answers it and advances i, or answers
// nothing (and leaves i) for an invalid sequence.
std::optional<char32_t> pointDeCode(std::string_view s, std::size_t& i) {
  auto b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) return ++i, b0;
  int len = (b0 & 0xE0) == 0xC0 ? 2 : (b0 & 0xF0) == 0xE0 ? 3 : (b0 & 0xF8) == 0xF0 ? 4 : 0;
  if (len == 0 || i + len > s.size()) return std::nullopt;
  // For the bytes C2 A0 the length is 2 and the mask 0x1F: C2 leaves 2, then 2 << 6 | 0x20 gives
  // 0xA0, the no-break space.
  char32_t cp = b0 & (0x7F >> len);
  for (int k = 1; k < len; ++k) {
    auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) return std::nullopt;
    cp = (cp << 6) | (b & 0x3F);
  }
  i += len;
  return cp;
}

// The code points with Unicode's White_Space property, which is wider than what isspace accepts in
// the C locale.
bool estEspace(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

// "/a//b/./c/" gives "/", "a", "b", "c". A ".." is kept, as only the disk could tell where it
// leads through a link.
std::vector<fs::path> composantsUtiles(const fs::path& p) {
  std::vector<fs::path> out;
  for (const auto& c : p) {
    if (c.empty() || c == ".") continue;
    out.push_back(c);
  }
  return out;
}

}  // namespace

bool estUnCoffre(const fs::path& dossier) {
  return estFichier(dossier / kNomBase) || estFichier(dossier / kNomAncienneBase);
}

fs::path developperTilde(std::string_view texte) {
  // A lone "~" or "~nom/x" is left as it stands, and so is the whole text when the home folder is
  // unknown.
  if (texte.size() > 1 && texte.starts_with("~/")) {
    if (auto maison = dossierPersonnel()) return *maison / std::string(texte.substr(2));
  }
  return fs::path(std::string(texte));
}

std::string rognerEspaces(std::string_view texte) {
  std::size_t debut = 0;
  while (debut < texte.size()) {
    std::size_t i = debut;
    auto cp = pointDeCode(texte, i);
    if (!cp || !estEspace(*cp)) break;
    debut = i;
  }
  // The end: walk forward remembering where the last non-space ended.
  std::size_t fin = debut;
  std::size_t i = debut;
  while (i < texte.size()) {
    auto cp = pointDeCode(texte, i);
    if (!cp) {
      ++i;  // an invalid byte is not white space
      fin = i;
    } else if (!estEspace(*cp)) {
      fin = i;
    }
  }
  // For " a b  " debut is 1 and fin is 4, which gives "a b" with its inner space. With nothing but
  // white space fin equals debut and the result is empty.
  return std::string(texte.substr(debut, fin - debut));
}

fs::path sansComposantsVides(const fs::path& chemin) {
  fs::path out;
  for (const auto& c : chemin) {
    if (c.empty() || c == ".") continue;
    out /= c;
  }
  // A path such as "." would lose all its components; it is given back unchanged rather than
  // empty.
  return out.empty() ? chemin : out;
}

bool memeChemin(const fs::path& a, const fs::path& b) {
  return composantsUtiles(a) == composantsUtiles(b);
}

bool commencePar(const fs::path& enfant, const fs::path& parent) {
  auto e = composantsUtiles(enfant);
  auto p = composantsUtiles(parent);
  // Whole components are compared, so /a/bc is not inside /a/b, while a path does start with
  // itself. The size test comes first because std::equal would otherwise read past the end of e.
  return p.size() <= e.size() && std::equal(p.begin(), p.end(), e.begin());
}

std::vector<fs::path> coffresAProximite(const fs::path& maison) {
  std::vector<fs::path> trouves;
  std::vector<std::pair<fs::path, int>> pile{{maison, kProfondeurProximite}};
  int examines = 0;
  while (!pile.empty()) {
    auto [dossier, profondeur] = std::move(pile.back());
    pile.pop_back();
    for (auto& sous : sousDossiers(dossier)) {
      if (examines >= kDossiersExaminesMax) return trouves;
      // Counted before the name is filtered, so hidden and avoided folders use up the limit too.
      ++examines;
      const auto nom = sous.filename().string();
      if (nom.starts_with(".") ||
          std::find(kDossiersEvites.begin(), kDossiersEvites.end(), nom) != kDossiersEvites.end())
        continue;
      if (estUnCoffre(sous)) {
        trouves.push_back(std::move(sous));
        // The fourth vault ends the walk: coffreApresDeplacement accepts a single result only, so
        // further ones would change nothing.
        if (trouves.size() > kCoffresProximiteMax) return trouves;
        // A vault's own sub-folders are not searched.
        continue;
      }
      if (profondeur > 1) pile.emplace_back(std::move(sous), profondeur - 1);
    }
  }
  return trouves;
}

std::optional<fs::path> coffreApresDeplacement(const fs::path& chemin) {
  if (estUnCoffre(chemin)) return chemin;

  std::vector<fs::path> voisins;
  std::error_code ec;
  fs::directory_iterator it(chemin.parent_path(), ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    // estDossier follows links, so a linked folder counts here, unlike in sousDossiers.
    if (estDossier(it->path()) && estUnCoffre(it->path())) voisins.push_back(it->path());
  }
  if (voisins.size() == 1) return voisins.front();
  if (voisins.size() > 1) return std::nullopt;  // ambiguous: better none than the wrong one

  auto maison = dossierPersonnel();
  if (!maison) return std::nullopt;
  for (const char* lieu : kEmplacementsPersonnels) {
    auto candidat = *maison / lieu;
    // Here the order of the list decides and the first hit wins, whereas several vaults among the
    // neighbours or in the walk give no answer.
    if (estUnCoffre(candidat)) return candidat;
  }
  auto proches = coffresAProximite(*maison);
  if (proches.size() == 1) return proches.front();
  return std::nullopt;
}

}  // namespace orbilane
