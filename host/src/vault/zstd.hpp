// Zstandard decompression for the interface (compressed Anki collections
// and media).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace orbilane {

// The most a decompression may produce: a frame that declares or yields
// more fails instead of exhausting memory.
inline constexpr std::uint64_t kZstdSortieMax = 1ULL << 30;

// Whose decompression it is: the bridge's zstd_decode and the device
// journals fail in their own words (the interface translates both).
enum class UsageZstd { Commande, Journal };

// The one decoding loop of the host: every frame of entree, in turn,
// concatenated, never more than limite bytes (the frames' declared sizes are
// checked before any work). Throws CommandError in the words of usage.
std::string decompresserTrames(std::span<const std::uint8_t> entree, std::uint64_t limite, UsageZstd usage);

// Every frame of the input, in turn, concatenated. Throws CommandError
// "décompression zstd échouée : {}".
std::string decompresserZstd(std::span<const std::uint8_t> entree, std::uint64_t sortieMax = kZstdSortieMax);

}  // namespace orbilane
