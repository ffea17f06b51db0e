/*
 * Maps random tokens to picked files and the progress of their copy; one mutex guards the map, and
 * lookups return copies, usable after it is released.
 */
#include "fichiers_choisis.hpp"

#include "lib/jeton.hpp"

namespace orbilane {

FichierChoisi FichiersChoisis::accorder(const std::filesystem::path& chemin, std::uint64_t taille) {
  FichierChoisi choix{randomToken().substr(0, 32), chemin.filename().string(), taille};
  std::lock_guard verrou(mutex_);
  entrees_[choix.jeton] = Entree{chemin, std::nullopt};
  return choix;
}

std::optional<std::filesystem::path> FichiersChoisis::chemin(std::string_view jeton) const {
  std::lock_guard verrou(mutex_);
  const auto it = entrees_.find(jeton);
  if (it == entrees_.end()) return std::nullopt;
  return it->second.chemin;
}

void FichiersChoisis::avancer(std::string_view jeton, AvanceeImport avancee) {
  std::lock_guard verrou(mutex_);
  // An unknown token is ignored; no entry is created for it.
  if (const auto it = entrees_.find(jeton); it != entrees_.end()) it->second.avancee = avancee;
}

std::optional<AvanceeImport> FichiersChoisis::avancee(std::string_view jeton) const {
  std::lock_guard verrou(mutex_);
  const auto it = entrees_.find(jeton);
  // The caller gets the same empty answer for an unknown token and for a copy with no progress
  // reported yet.
  if (it == entrees_.end()) return std::nullopt;
  return it->second.avancee;
}

}  // namespace orbilane
