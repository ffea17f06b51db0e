// The host's managed state: everything a command may use, created once at
// start-up and shared by every shell.
#pragma once

#include <memory>

#include "lib/droits_ouverture.hpp"
#include "lib/execution.hpp"
#include "lib/limites_pont.hpp"
#include "lib/portee_fichiers.hpp"
#include "lib/registre.hpp"
#include "lib/services_shell.hpp"
#include "platform/etat_fichiers.hpp"
#include "platform/plateforme.hpp"
#include "vault/coffre_etat.hpp"
#include "vault/fichiers_choisis.hpp"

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
  // What one bridge call may cost (tests shorten them).
  LimitesPont limites;
  VaultState vault;
  FileScope fileScope;
  // What the opener may open: the folders of the vaults opened so far.
  DroitsOuverture droitsOuverture;
  // The files picked through the chooser, which the import command copies.
  FichiersChoisis fichiersChoisis;
  // Set by the shell that runs (not owned): the picker, windows, file addresses.
  ServicesShell* shell = nullptr;
  std::unique_ptr<PlateformeICloud> plateforme;
  EtatFichiers fichiers;
  // Declared last so it is torn down first: its pools finish their tasks
  // while the state they use still exists.
  Execution execution;
};

}  // namespace orbilane
