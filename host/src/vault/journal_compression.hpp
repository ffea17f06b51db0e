// The journal files' content: one UTF-8 text as a Zstandard frame.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace orbilane {

// The most a journal file may hold once decompressed. Packets are a few
// megabytes at most; a frame that claims or yields more is refused rather
// than allowed to exhaust the device's memory.
inline constexpr std::uint64_t kTailleMaxJournal = std::uint64_t{1} << 30;

// Level 3. Throws CommandError with the encoder's text.
std::string compresserJournal(std::string_view texte);

// Every frame of octets, decompressed; more than limite bytes fails before
// they are produced. Throws CommandError with the decoder's text.
std::string decompresserJournal(std::string_view octets, std::uint64_t limite);

// Throws CommandError when texte is not valid UTF-8.
void exigerUtf8(std::string_view texte);

}  // namespace orbilane
