// Files the student picked through the program's file chooser. The page
// receives a token for each, never a path it could name itself: a script
// injected into the page cannot copy an arbitrary file of the computer into
// the vault. Tokens last as long as the program runs.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace orbilane {

struct FichierChoisi {
  std::string jeton;
  std::string nom;  // the file's own name, without its folder
  std::uint64_t taille = 0;
};

struct AvanceeImport {
  std::uint64_t faits = 0;
  std::uint64_t total = 0;
};

class FichiersChoisis {
 public:
  FichierChoisi accorder(const std::filesystem::path& chemin, std::uint64_t taille);
  std::optional<std::filesystem::path> chemin(std::string_view jeton) const;
  // Where the copy of a picked file stands, for the page's progress bar.
  void avancer(std::string_view jeton, AvanceeImport avancee);
  std::optional<AvanceeImport> avancee(std::string_view jeton) const;

 private:
  struct Entree {
    std::filesystem::path chemin;
    std::optional<AvanceeImport> avancee;
  };
  mutable std::mutex mutex_;
  std::map<std::string, Entree, std::less<>> entrees_;
};

}  // namespace orbilane
