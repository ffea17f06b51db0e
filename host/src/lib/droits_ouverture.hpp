// The opener's grants: the folders whose files the interface's windows
// ("main" and every "fenetre-…") may open in the system's default
// application. Each opened vault adds one grant; grants are never taken back
// while the program runs. The shells consult this record before opening a
// path; web, mail and telephone addresses are their own rule.
#pragma once

#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

namespace orbilane {

struct AccordOuverture {
  std::string nom;                // "coffre-" + hash of the folder
  std::filesystem::path dossier;  // links resolved where they exist
};

class DroitsOuverture {
 public:
  // Grants every path strictly below dossier ("{dossier}/**").
  void accorder(const std::string& nom, const std::filesystem::path& dossier);
  // True when path, with its links resolved, lies strictly below a granted
  // folder: a link inside the vault that points out of it is refused.
  bool permet(const std::filesystem::path& path) const;
  std::vector<AccordOuverture> accords() const;

 private:
  mutable std::mutex mutex_;
  std::vector<AccordOuverture> accords_;
};

}  // namespace orbilane
