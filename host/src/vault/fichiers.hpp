// The vault's file commands: resolve, read, write, list, scan, move and
// remove files named by their vault-relative path.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace orbilane {

class Host;

// vault_write's path, for the shells' binary request bodies too: the lock,
// the rel resolved inside the vault, the atomic write. Answers the target's
// absolute path. Throws CommandError.
std::string ecrireDansCoffre(Host& host, std::string_view rel, std::span<const std::uint8_t> octets);

// vault_path … vault_scan.
void registerFichiersCommands(Host& host);

}  // namespace orbilane
