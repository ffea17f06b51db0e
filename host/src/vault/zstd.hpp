// Zstandard decompression for the interface (compressed Anki collections
// and media).
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace orbilane {

// The most a decompression may produce: a frame that declares or yields
// more fails instead of exhausting memory.
inline constexpr std::uint64_t kZstdSortieMax = 1ULL << 30;

// Every frame of the input, in turn, concatenated. Throws CommandError
// "décompression zstd échouée : {}".
std::string decompresserZstd(std::span<const std::uint8_t> entree, std::uint64_t sortieMax = kZstdSortieMax);

}  // namespace orbilane
