// The marks left in a folder the vault moved away from (into iCloud Drive),
// and their removal when that folder is opened as a vault again.
#pragma once

#include <array>
#include <filesystem>

namespace orbilane {

inline constexpr const char* kSuffixeAncienneCopie = " (ancienne copie, avant iCloud)";
inline constexpr const char* kNomAvisAncien = "Ce dossier n'est plus utilisé par Orbilane.txt";
inline constexpr std::array<const char*, 3> kDossiersMarques = {"Cours", "Documents", "Decks"};

// The notice's text (408 bytes).
const char* texteAvisAncien();

// marquer_ancien: renames "Cours", "Documents" and "Decks" out of the way and
// leaves the notice when at least one was renamed. Never fails.
void marquerAncien(const std::filesystem::path& dossier);

// Brings the renamed folders back under their names (where the plain name is
// free) and removes the notice. Never fails.
void reprendreDossiersAnciens(const std::filesystem::path& dossier);

}  // namespace orbilane
