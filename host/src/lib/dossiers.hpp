// Where the program keeps its own small files outside the vault.
#pragma once

#include <filesystem>
#include <optional>

namespace orbilane {

// The application identifier (a build setting) names both folders.
const char* applicationId();

// dossier_personnel: HOME, else USERPROFILE, else HOMEDRIVE + HOMEPATH.
std::optional<std::filesystem::path> dossierPersonnel();

// The per-user configuration folder: XDG_CONFIG_HOME (or ~/.config) / id.
std::filesystem::path dossierConfiguration();

// The per-user local data folder: XDG_DATA_HOME (or ~/.local/share) / id.
std::filesystem::path dossierDonnees();

// The device database of a vault in iCloud Drive: ORBILANE_BASE_ESSAI when
// set, else "nuage/orbilane.db" in the local data folder.
std::filesystem::path baseDuNuage();

}  // namespace orbilane
