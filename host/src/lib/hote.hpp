// The host's managed state: everything a command may use, created once at
// start-up and shared by every shell.
#pragma once

#include <memory>

#include "coffre_etat.hpp"
#include "droits_ouverture.hpp"
#include "execution.hpp"
#include "icloud/etat_fichiers.hpp"
#include "icloud/plateforme.hpp"
#include "portee_fichiers.hpp"
#include "registre.hpp"
#include "services_shell.hpp"

namespace orbilane {

class Host {
 public:
  explicit Host(std::unique_ptr<PlateformeICloud> plateforme, GMainContext* context = nullptr);
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  // Runs one call and waits for its answer, turning the main loop while an
  // async command works (the caller must own the loop's context).
  Outcome call(const std::string& name, const Json& args);

  Registry registry;
  VaultState vault;
  FileScope fileScope;
  // What the opener may open: the folders of the vaults opened so far.
  DroitsOuverture droitsOuverture;
  // Set by the shell that runs (not owned): the picker, windows, file addresses.
  ServicesShell* shell = nullptr;
  std::unique_ptr<PlateformeICloud> plateforme;
  EtatFichiers fichiers;
  // Declared last so it is torn down first: its pools finish their tasks
  // while the state they use still exists.
  Execution execution;
};

// Registers every command whose body is built (the registry grows with the
// host's modules).
void registerCommands(Host& host);

}  // namespace orbilane
