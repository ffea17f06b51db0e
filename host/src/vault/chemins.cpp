/*
 * Turns the relative paths that commands receive into paths below the vault's root, and keeps
 * writes off the program's own files. safeJoin comes first, since the later checks compare its
 * result with the root.
 */
#include "chemins.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "lib/chemin_sans_nul.hpp"
#include "lib/commande.hpp"
#include "vault/emplacement.hpp"

namespace orbilane {

namespace {

// Folds only ASCII letters, whatever the locale; other bytes must match exactly. The size test
// keeps std::equal within b.
bool memeNomSansCasse(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           const auto bas = [](char c) {
             return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
           };
           return bas(x) == bas(y);
         });
}

}  // namespace

std::filesystem::path safeJoin(const std::filesystem::path& root, std::string_view rel) {
  refuserCaractereNul(rel);
  const std::string relText(rel);
  const std::filesystem::path relPath(relText);
  // Appending an absolute path with /= would replace the root instead of extending it.
  if (relPath.has_root_directory() || relPath.has_root_name())
    throw CommandError(formatText("chemin absolu refusé : {}", {relText}));
  std::filesystem::path result = root;
  for (const auto& part : relPath) {
    const auto& p = part.native();
    if (p.empty() || p == ".") continue;  // "a//b" and "./a"
    // Refused even where the result would stay inside, as in "a/../b".
    if (p == "..") throw CommandError(formatText("remontée de dossier refusée : {}", {relText}));
    result /= part;
  }
  return result;
}

bool estFichierInterne(const std::filesystem::path& root, const std::filesystem::path& chemin) {
  const auto relatif = chemin.lexically_relative(root);
  if (relatif.empty() || relatif == ".") return false;
  // Only the first component counts: ".Orbilane/x/y" matches through ".Orbilane", while
  // "notes/orbilane.db" gives "notes" and does not.
  const std::string premier = relatif.begin()->string();
  const std::string base = kNomBase;
  const std::array<std::string, 5> internes = {base, base + "-wal", base + "-shm", base + "-journal",
                                               ".orbilane"};
  return std::any_of(internes.begin(), internes.end(),
                     [&](const std::string& nom) { return memeNomSansCasse(premier, nom); });
}

void refuserFichierInterne(const std::filesystem::path& root, const std::filesystem::path& chemin,
                           std::string_view rel) {
  if (estFichierInterne(root, chemin)) throw CommandError(formatText(kTexteFichierInterne, {rel}));
}

// An empty or "." rel comes back from safeJoin as the root, which estFichierInterne does not
// report, hence the separate test.
std::filesystem::path cheminModifiable(const std::filesystem::path& root, std::string_view rel) {
  auto chemin = safeJoin(root, rel);
  if (memeChemin(chemin, root)) throw CommandError(kTexteRacineRefusee);
  refuserFichierInterne(root, chemin, rel);
  return chemin;
}

}  // namespace orbilane
