/*
 * Works out where the iCloud container is and whether files are present, from an environment
 * variable, the shape of paths, placeholder names and the platform object held by reference.
 * exigerPresent chains these checks: a root outside iCloud passes at once, while an existing file
 * that is not current gets a download request and an exception.
 */
#include "etat_fichiers.hpp"

#include <cstdlib>
#include <vector>

#include "lib/commande.hpp"
#include "lib/portee_fichiers.hpp"
#include "platform/placeholders.hpp"

namespace orbilane {

namespace {

// An empty variable counts as unset.
std::optional<std::filesystem::path> variableEssai() {
  const char* value = std::getenv(kVariableICloudEssai);
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::filesystem::path(value);
}

}  // namespace

std::optional<std::filesystem::path> EtatFichiers::conteneur() const {
  if (auto essai = variableEssai()) return essai;
  if (auto systeme = plateforme_.conteneurSysteme()) return *systeme / "Documents";
  return std::nullopt;
}

bool EtatFichiers::estDansICloud(const std::filesystem::path& path) {
  if (auto essai = variableEssai()) {
    if (isWithin(path, *essai)) return true;
  }
  // Whole components are compared, so a folder "Mobile Documents 2" does not match.
  for (const auto& part : path)
    if (part == "Mobile Documents") return true;
  return false;
}

bool EtatFichiers::existe(const std::filesystem::path& path) {
  std::error_code ec;
  // symlink_status does not follow links, so a link whose target is gone still exists here.
  if (std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return true;
  auto placeholder = path.parent_path() / placeholderNameFor(path.filename().string());
  return std::filesystem::exists(std::filesystem::symlink_status(placeholder, ec));
}

std::uint64_t EtatFichiers::toutDemander(const std::filesystem::path& folder) const {
  std::uint64_t count = 0;
  std::vector<std::filesystem::path> stack{folder};
  while (!stack.empty()) {
    auto current = std::move(stack.back());
    stack.pop_back();
    std::error_code ec;
    std::filesystem::directory_iterator it(current, ec), end;
    // A folder that cannot be opened is skipped and the rest of the tree goes on.
    if (ec) continue;
    for (; it != end; it.increment(ec)) {
      if (ec) break;
      const auto& entry = *it;
      std::error_code typeEc;
      const auto name = entry.path().filename().string();
      if (entry.is_directory(typeEc)) {
        // The 7 below is the length of ".icloud": ".poly.pdf.icloud" has 16 characters, and the 8
        // after the dot give "poly.pdf".
        stack.push_back(entry.path());
      } else if (name.size() > 8 && name.front() == '.' && name.ends_with(".icloud")) {
        // Any name shaped like a placeholder asks for the file it stands for.
        plateforme_.demander(current / name.substr(1, name.size() - 1 - 7));
        ++count;
      } else if (!plateforme_.aJour(entry.path())) {
        plateforme_.demander(entry.path());
        ++count;
      }
    }
  }
  return count;
}

void EtatFichiers::exigerPresent(const std::filesystem::path& root, const std::filesystem::path& file) const {
  if (!estDansICloud(root)) return;
  std::error_code ec;
  const bool present = std::filesystem::exists(std::filesystem::symlink_status(file, ec));
  if (present && plateforme_.aJour(file)) return;
  // With neither file nor placeholder there is nothing to download, so the caller's own read meets
  // the absence.
  if (!existe(file)) return;
  plateforme_.demander(file);
  throw CommandError(formatText("{} : {} arrive d'iCloud", {kCodeEnTelechargement, file.string()}));
}

}  // namespace orbilane
