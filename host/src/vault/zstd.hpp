// Zstandard decompression for the interface (compressed Anki collections
// and media).
#pragma once

#include <cstdint>
#include <functional>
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

// The same loop, handing each decoded block to recevoir as it comes instead
// of gathering the whole output.
void decompresserTramesVers(std::span<const std::uint8_t> entree, std::uint64_t limite, UsageZstd usage,
                            const std::function<void(std::span<const std::uint8_t>)>& recevoir);

// zstd_decode's answer as a JSON list of integers: at most limiteListe bytes
// (declared or produced), since each byte costs about four of text and the
// page parses them one by one. Larger contents fail with a text that points
// to the `vers` argument, which writes them into a vault file instead.
std::string decompresserPourListe(std::span<const std::uint8_t> entree, std::uint64_t limiteListe);

// Every frame of the input, in turn, concatenated. Throws CommandError
// "décompression zstd échouée : {}".
std::string decompresserZstd(std::span<const std::uint8_t> entree, std::uint64_t sortieMax = kZstdSortieMax);

}  // namespace orbilane
