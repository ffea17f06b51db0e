// The device journal commands of the bridge.
#pragma once

namespace orbilane {

class Host;
void registerJournalCommands(Host& host);

}  // namespace orbilane
