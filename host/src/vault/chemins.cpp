#include "chemins.hpp"

#include "lib/commande.hpp"

namespace orbilane {

std::filesystem::path safeJoin(const std::filesystem::path& root, std::string_view rel) {
  const std::string relText(rel);
  const std::filesystem::path relPath(relText);
  if (relPath.has_root_directory() || relPath.has_root_name())
    throw CommandError(formatText("chemin absolu refusé : {}", {relText}));
  std::filesystem::path result = root;
  for (const auto& part : relPath) {
    const auto& p = part.native();
    if (p.empty() || p == ".") continue;  // "a//b" and "./a"
    if (p == "..") throw CommandError(formatText("remontée de dossier refusée : {}", {relText}));
    result /= part;
  }
  return result;
}

}  // namespace orbilane
