// Opening a vault: finding the folder, converting the earlier edition's
// layout, opening its database and installing it as the open vault.
#pragma once

namespace orbilane {

class Host;

// vault_open and vault_adopter_reprise.
void registerOuvertureCommands(Host& host);

}  // namespace orbilane
