/*
 * Records resolved folders and tests resolved paths against them, under one mutex.
 */
#include "droits_ouverture.hpp"

#include "portee_fichiers.hpp"

namespace orbilane {

void DroitsOuverture::accorder(const std::string& nom, const std::filesystem::path& dossier) {
  auto resolved = resolvePath(dossier);
  std::lock_guard lock(mutex_);
  // Opening the same vault again adds no second entry.
  for (const auto& a : accords_)
    if (a.nom == nom && a.dossier == resolved) return;
  accords_.push_back({nom, std::move(resolved)});
}

bool DroitsOuverture::permet(const std::filesystem::path& path) const {
  auto resolved = resolvePath(path);
  std::lock_guard lock(mutex_);
  for (const auto& a : accords_)
    if (resolved != a.dossier && isWithin(resolved, a.dossier)) return true;
  return false;
}

std::vector<AccordOuverture> DroitsOuverture::accords() const {
  std::lock_guard lock(mutex_);
  // Returns a copy, so the caller can read it without the lock.
  return accords_;
}

}  // namespace orbilane
