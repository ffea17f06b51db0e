// Byte contents as the bridge carries them: a JSON list of integers 0..255.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace orbilane {

// Written straight into its text: a byte list is the largest answer the
// bridge carries, and a JSON tree of it would cost several times its size.
std::string octetsEnJson(std::span<const std::uint8_t> octets);

}  // namespace orbilane
