// The one place that knows every command module: the host's registry is
// filled here, above the modules, so that none of them reaches up to it.
#pragma once

namespace orbilane {

class Host;

// Registers every command whose body is built.
void registerCommands(Host& host);

}  // namespace orbilane
