// Files picked through the program's chooser and copied into the vault by
// the host itself: their bytes never cross into the page.
#pragma once

namespace orbilane {

class Host;

void registerImportCommands(Host& host);

}  // namespace orbilane
