// Vault-relative paths.
#pragma once

#include <filesystem>
#include <string_view>

namespace orbilane {

inline constexpr const char* kTexteRacineRefusee = "opération refusée sur le dossier du coffre lui-même";
inline constexpr const char* kTexteFichierInterne = "fichier interne d'Orbilane protégé : {}";

// The absolute path of a vault-relative path; refuses a NUL, absolute paths
// and any ".." component before touching the disk. Throws CommandError.
std::filesystem::path safeJoin(const std::filesystem::path& root, std::string_view rel);

// True when the path (below root, as safeJoin gives it) is one of the
// program's own files: the revision database and its side files at the
// root, or anything in the ".orbilane" folder (the device journals). Letters
// are compared without case, for the disks that ignore it.
bool estFichierInterne(const std::filesystem::path& root, const std::filesystem::path& chemin);

// Refuses a path estFichierInterne recognises, showing rel.
void refuserFichierInterne(const std::filesystem::path& root, const std::filesystem::path& chemin,
                           std::string_view rel);

// safeJoin for a command that writes, moves or removes: the vault folder
// itself (its temporary sibling would land beside the vault; removing it
// would remove the open database) and the program's own files are refused.
std::filesystem::path cheminModifiable(const std::filesystem::path& root, std::string_view rel);

}  // namespace orbilane
