/*
 * Sets up the host's shared state, registers the command modules and offers a blocking call on top
 * of the asynchronous dispatch.
 */
#include "hote.hpp"

#include <optional>

#include "icloud/icloud_commandes.hpp"
#include "lib/ouvreur.hpp"
#include "vault/base_donnees.hpp"
#include "vault/coffre.hpp"
#include "vault/journal_commandes.hpp"

namespace orbilane {

Host::Host(std::unique_ptr<PlateformeICloud> p, GMainContext* context)
    : plateforme(std::move(p)), fichiers(*plateforme), execution(context) {}

Outcome Host::call(const std::string& name, const Json& args) {
  // Filled by the callback, which may happen before dispatch returns; the loop below then does not
  // turn at all.
  std::optional<Outcome> answer;
  registry.dispatch(name, args, *this, [&answer](Outcome o) { answer = std::move(o); });
  while (!answer) g_main_context_iteration(execution.context(), TRUE);
  return std::move(*answer);
}

void registerCommands(Host& host) {
  registerDatabaseCommands(host);
  registerVaultCommands(host);
  registerJournalCommands(host);
  registerICloudCommands(host);
  registerServiceCommands(host);
}

}  // namespace orbilane
