// The earlier edition's database: "vantrel.db" becomes "orbilane.db".
#pragma once

#include <filesystem>

namespace orbilane {

// adopter_ancienne_base: only when the folder holds "vantrel.db" and no
// "orbilane.db". Folds the write-ahead log into the file, leaves WAL mode,
// then renames it. Throws CommandError; the file keeps its name on failure.
void adopterAncienneBase(const std::filesystem::path& dossier);

}  // namespace orbilane
