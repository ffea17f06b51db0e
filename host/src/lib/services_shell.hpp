// What the commands ask of the shell that carries them (window or loopback):
// the folder picker, secondary windows and display addresses of files.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace orbilane {

class ServicesShell {
 public:
  virtual ~ServicesShell() = default;
  // Shows the folder picker; done gets the chosen folder, or nothing when
  // cancelled, later on the main loop. Throws CommandError when unavailable.
  virtual void choisirDossier(const std::string& titre,
                              std::function<void(std::optional<std::string>)> done) = 0;
  // Shows the chooser of files to open; done gets the chosen files (one or
  // several), or nothing when cancelled. A shell without one throws.
  virtual void choisirFichiers(const std::string& titre, bool plusieurs,
                               std::function<void(std::optional<std::vector<std::string>>)> done);
  // Opens (or brings forward) a second window of the interface on an
  // address inside the application. Throws CommandError when unavailable.
  virtual void ouvrirFenetre(const std::string& label, const std::string& adresse,
                             const std::string& titre) = 0;
  // The address under which the page can display or fetch this file.
  virtual std::string adresseFichier(const std::filesystem::path& chemin) = 0;
};

}  // namespace orbilane
