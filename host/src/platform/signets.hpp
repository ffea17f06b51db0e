// Security-scoped bookmarks of the vault folder: how a sandboxed program
// keeps its right to the folder across starts. Only macOS has them; on other
// systems nothing is ever sandboxed and these answer nothing.
#pragma once

#include <filesystem>
#include <optional>

namespace orbilane::signets {

// conserver: writes the bookmark of dossier into fichier. Throws CommandError.
void conserver(const std::filesystem::path& dossier, const std::filesystem::path& fichier);

// reprendre: the folder the bookmark file stands for, with access started;
// none when the file is missing or does not resolve.
std::optional<std::filesystem::path> reprendre(const std::filesystem::path& fichier);

}  // namespace orbilane::signets
