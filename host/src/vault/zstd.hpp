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

// Why a decompression stopped.
enum class EchecZstd {
  Limite,    // more than the limit declared or produced
  Decodeur,  // the decoder refused the input (its own text follows)
  Tronquee,  // the input ends inside a frame
  Memoire,   // no decoder could be made
};

// The one decoding loop of the host: every frame of entree, in turn,
// concatenated, never more than limite bytes (the frames' declared sizes are
// checked before any work). On failure calls echouer, which must throw.
using EchecDecompression = void (*)(EchecZstd, std::string_view texte, std::uint64_t limite);
std::string decompresserTrames(std::span<const std::uint8_t> entree, std::uint64_t limite,
                               EchecDecompression echouer);

// Every frame of the input, in turn, concatenated. Throws CommandError
// "décompression zstd échouée : {}".
std::string decompresserZstd(std::span<const std::uint8_t> entree, std::uint64_t sortieMax = kZstdSortieMax);

}  // namespace orbilane
