// What iCloud has not been able to upload yet, over the whole vault.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace orbilane {

class EtatFichiers;

struct BilanEnvois {
  std::uint64_t envoyes = 0;
  std::uint64_t enCours = 0;
  std::uint64_t bloques = 0;  // outside the journals
  std::uint64_t octetsBloques = 0;
  bool quotaPlein = false;
  bool journalBloque = false;
  std::optional<std::string> message;  // the first blocked file's, quota aside
  std::vector<std::string> exemples;   // the first 5 blocked files outside the journals
};

// compter_envois: every file below root, depth first; a root outside iCloud
// Drive gives the empty report without walking anything.
BilanEnvois compterEnvois(const EtatFichiers& fichiers, const std::filesystem::path& root);

}  // namespace orbilane
