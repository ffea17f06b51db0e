// Which vault to open: the one open now, the folder proposed for a new one,
// and a vault found again from what this program and the earlier edition
// remember.
#pragma once

namespace orbilane {

class Host;

// vault_current, vault_default_root and vault_find_existing.
void registerRechercheCommands(Host& host);

}  // namespace orbilane
