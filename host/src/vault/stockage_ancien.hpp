// The vault root the earlier edition kept in its web view's local storage.
#pragma once

#include <filesystem>
#include <vector>

namespace orbilane {

// chercher_stockage_local: the "vantrel.vaultRoot" values found in the
// earlier edition's local-storage databases below the home folder, each
// trimmed, unquoted and tilde-expanded. Every failure only skips a file.
std::vector<std::filesystem::path> valeursStockageAncien(const std::filesystem::path& maison);

}  // namespace orbilane
