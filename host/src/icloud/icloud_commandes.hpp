// The iCloud commands of the bridge.
#pragma once

namespace orbilane {

class Host;
void registerICloudCommands(Host& host);

}  // namespace orbilane
