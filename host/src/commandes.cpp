/*
 * Fills the host's command registry by passing the host to each module in turn: database, vault,
 * journal, iCloud and service commands.
 */
#include "commandes.hpp"

#include "icloud/icloud_commandes.hpp"
#include "vault/base_donnees.hpp"
#include "vault/coffre.hpp"
#include "vault/hote.hpp"
#include "vault/journal_commandes.hpp"
#include "vault/ouvreur.hpp"

namespace orbilane {

void registerCommands(Host& host) {
  registerDatabaseCommands(host);
  registerVaultCommands(host);
  registerJournalCommands(host);
  registerICloudCommands(host);
  registerServiceCommands(host);
}

}  // namespace orbilane
