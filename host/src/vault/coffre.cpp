/*
 * Installs the check that VaultState runs before withVault hands over the open vault, then calls
 * each command group's registration. The guard captures host by reference, so host must outlive
 * any use of it.
 */
#include "coffre.hpp"

#include "vault/deplacement.hpp"
#include "vault/fichiers.hpp"
#include "vault/hote.hpp"
#include "vault/import_fichiers.hpp"
#include "vault/memoire.hpp"
#include "vault/ouverture.hpp"
#include "vault/recherche.hpp"

namespace orbilane {

void registerVaultCommands(Host& host) {
  host.vault.setRootGuard([&host](Inner& inner) { assurerRacine(host, inner); });
  registerRechercheCommands(host);
  registerOuvertureCommands(host);
  registerDeplacementCommands(host);
  registerMigrationCommands(host);
  registerFichiersCommands(host);
  registerTailleCommands(host);
  registerZstdCommands(host);
  registerImportCommands(host);
}

}  // namespace orbilane
