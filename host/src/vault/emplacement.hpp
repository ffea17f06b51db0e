// Where a vault is: what makes a folder a vault, the home locations where
// one is looked for, and how a vault that moved or got another name is
// found again.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orbilane {

inline constexpr const char* kNomBase = "orbilane.db";
inline constexpr const char* kNomAncienneBase = "vantrel.db";

// The home locations table, in search order, each below the home folder.
inline constexpr std::array<const char*, 12> kEmplacementsPersonnels = {
    "ORBILANE",           "Orbilane",           "VANTREL",           "Vantrel",
    "Documents/ORBILANE", "Documents/Orbilane", "Documents/VANTREL", "Documents/Vantrel",
    "Desktop/ORBILANE",   "Desktop/VANTREL",    "Bureau/ORBILANE",   "Bureau/VANTREL"};

// est_un_coffre: the folder holds a file "orbilane.db" or "vantrel.db".
bool estUnCoffre(const std::filesystem::path& dossier);

// shellexpand_home: "~/x" becomes the home folder joined with "x"; any other
// text (including "~" alone) stays as it is.
std::filesystem::path developperTilde(std::string_view texte);

// Trims Unicode white space from both ends.
std::string rognerEspaces(std::string_view texte);

// The path without "." and empty components (a trailing separator, "a//b"),
// ".." kept: the form the vault's root is kept in.
std::filesystem::path sansComposantsVides(const std::filesystem::path& chemin);

// Component by component, ignoring "." and empty components.
bool memeChemin(const std::filesystem::path& a, const std::filesystem::path& b);
// enfant equals parent or lies below it, component by component.
bool commencePar(const std::filesystem::path& enfant, const std::filesystem::path& parent);

// The path as text for the interface (bytes that are not UTF-8 become U+FFFD
// when the answer is written).
inline std::string cheminTexte(const std::filesystem::path& p) {
  return p.string();
}

// coffres_a_proximite: vaults at most three levels below the home folder,
// in the order found (at most four; 3,000 folders examined at most).
std::vector<std::filesystem::path> coffresAProximite(const std::filesystem::path& maison);

// coffre_apres_deplacement: the vault a path now stands for, or none.
std::optional<std::filesystem::path> coffreApresDeplacement(const std::filesystem::path& chemin);

}  // namespace orbilane
