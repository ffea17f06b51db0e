// icloud_activer: the open ordinary vault moves into the iCloud container;
// its database stays on the device.
#pragma once

#include <string>
#include <vector>

#include "lib/commande.hpp"

namespace orbilane {

class Host;

// BilanActivation. Holds the vault lock from its check of the open vault to
// the end; changes the open vault only at its last step.
OrderedJson activerICloud(Host& host, const std::vector<std::string>& exclure);

}  // namespace orbilane
