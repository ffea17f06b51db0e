// The vault's commands: its location and layout, and its files.
#pragma once

namespace orbilane {

class Host;

// Registers every vault command and installs assurer_racine as the root
// guard run by each of them.
void registerVaultCommands(Host& host);

void registerTailleCommands(Host& host);
void registerZstdCommands(Host& host);

}  // namespace orbilane
