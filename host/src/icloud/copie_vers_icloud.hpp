// Copying an ordinary vault's folders into the iCloud container, and setting
// aside a device database that a new activation would replace.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace orbilane {

struct BilanCopie {
  std::uint64_t fichiers = 0;
  std::uint64_t octets = 0;
  std::uint64_t dejaLa = 0;  // left untouched: the container already had them
};

// Paths never copied, compared component by component.
class Exclusions {
 public:
  Exclusions(const std::filesystem::path& racine, const std::vector<std::string>& rels);
  bool exclut(const std::filesystem::path& chemin) const;

 private:
  std::vector<std::filesystem::path> chemins_;
};

// copier_sauf: source into cible, recursively, without hidden entries and
// excluded paths; a file that exists in cible (or whose placeholder does) is
// counted in dejaLa and left alone. Each file lands under a ".part" name
// first, so an interrupted copy never leaves a truncated file under the
// real name. Throws CommandError "copie de {} : {}" on a failed copy.
void copierSauf(const std::filesystem::path& source, const std::filesystem::path& cible,
                const Exclusions& exclusions, BilanCopie& bilan);

// Creates the device database's folder and, when a database is already
// there, renames it "orbilane-avant-{seconds}.db" (a free name, with its
// write-ahead log beside it). Throws CommandError.
void mettreDeCoteLaBase(const std::filesystem::path& base, std::chrono::system_clock::time_point maintenant);

}  // namespace orbilane
