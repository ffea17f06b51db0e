/*
 * Works on the text of paths and names alone: the disk is not read and links are not resolved.
 * placeholderTarget undoes placeholderNameFor, except for names that are empty or start with a
 * dot.
 */
#include "chemins.hpp"

#include "lib/commande.hpp"

namespace orbilane {

namespace {
constexpr std::string_view kSuffix = ".icloud";
}

std::filesystem::path safeJoin(const std::filesystem::path& root, std::string_view rel) {
  const std::string relText(rel);
  const std::filesystem::path relPath(relText);
  // Checked before joining, because appending an absolute path with /= would replace root instead
  // of extending it.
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

bool isPlaceholderName(std::string_view name) {
  return name.size() > 8 && name.front() == '.' && name[1] != '.' &&
         name.substr(name.size() - kSuffix.size()) == kSuffix;
}

std::optional<std::string> placeholderTarget(std::string_view name) {
  if (!isPlaceholderName(name)) return std::nullopt;
  // ".poly.pdf.icloud" has 16 characters: 16 - 1 - 7 = 8 are kept from index 1, "poly.pdf".
  return std::string(name.substr(1, name.size() - 1 - kSuffix.size()));
}

std::string placeholderNameFor(std::string_view name) {
  return "." + std::string(name) + std::string(kSuffix);
}

}  // namespace orbilane
