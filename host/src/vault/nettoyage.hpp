// Clean-up of folders that moves or deletions left empty: a folder that holds
// only junk files (and folders of junk) is removed.
#pragma once

#include <filesystem>
#include <string_view>

namespace orbilane {

// ".DS_Store", any name beginning with "._", and "Icon" + carriage return:
// files the system leaves behind, which do not keep a folder alive.
bool estRebut(std::string_view nom);

// retirer_si_vide: removes the folder when everything below it is junk or
// empty folders. Checks the whole tree before removing anything, so a folder
// that must stay is left exactly as it was. Answers whether it was removed.
bool retirerSiVide(const std::filesystem::path& dossier);

// prune_empty_dirs: from the start folder upward, removes folders left empty;
// never the root nor its direct sub-folders ("Cours", "Decks"…).
void elaguerVersLeHaut(const std::filesystem::path& racine, std::filesystem::path depart);

}  // namespace orbilane
