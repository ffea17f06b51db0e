/*
 * Turns a journal's text into one Zstandard frame and back, and checks that text is valid UTF-8.
 * Decompression does not check the encoding itself, so a reader must call exigerUtf8 on the
 * result.
 */
#include "journal_compression.hpp"

#include <zstd.h>

#include "lib/commande.hpp"
#include "vault/zstd.hpp"

namespace orbilane {

namespace {

constexpr int kNiveau = 3;

// Length of the valid UTF-8 sequence starting at s[i], or 0.
std::size_t longueurSequence(std::string_view s, std::size_t i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  // Tests the k-th byte after s[i]; past the end it is false, so a sequence cut short counts as
  // invalid. The narrower bounds below refuse overlong forms (E0 80 80) and values above U+10FFFF
  // (F4 90 80 80).
  auto suite = [&](std::size_t k, unsigned char lo = 0x80, unsigned char hi = 0xBF) {
    if (i + k >= s.size()) return false;
    const auto b = static_cast<unsigned char>(s[i + k]);
    return b >= lo && b <= hi;
  };
  if (b0 < 0x80) return 1;
  if (b0 >= 0xC2 && b0 <= 0xDF) return suite(1) ? 2 : 0;
  if (b0 == 0xE0) return suite(1, 0xA0) && suite(2) ? 3 : 0;
  if (b0 == 0xED) return suite(1, 0x80, 0x9F) && suite(2) ? 3 : 0;  // no surrogates
  if (b0 >= 0xE1 && b0 <= 0xEF) return suite(1) && suite(2) ? 3 : 0;
  if (b0 == 0xF0) return suite(1, 0x90) && suite(2) && suite(3) ? 4 : 0;
  if (b0 >= 0xF1 && b0 <= 0xF3) return suite(1) && suite(2) && suite(3) ? 4 : 0;
  if (b0 == 0xF4) return suite(1, 0x80, 0x8F) && suite(2) && suite(3) ? 4 : 0;
  return 0;
}

}  // namespace

std::string compresserJournal(std::string_view texte) {
  // The bound is the worst case for this input size, so the encoder cannot run out of room; the
  // string is then cut to the bytes written.
  std::string out(ZSTD_compressBound(texte.size()), '\0');
  const std::size_t n = ZSTD_compress(out.data(), out.size(), texte.data(), texte.size(), kNiveau);
  if (ZSTD_isError(n)) throw CommandError(ZSTD_getErrorName(n));
  out.resize(n);
  return out;
}

std::string decompresserJournal(std::string_view octets, std::uint64_t limite) {
  return decompresserTrames({reinterpret_cast<const std::uint8_t*>(octets.data()), octets.size()}, limite,
                            UsageZstd::Journal);
}

void exigerUtf8(std::string_view texte) {
  // n is at least 1 here, so the loop always advances. For "é" followed by a lone byte 80, i goes
  // from 0 to 2 and the error names byte 2.
  for (std::size_t i = 0; i < texte.size();) {
    const std::size_t n = longueurSequence(texte, i);
    if (n == 0) throw CommandError(formatText("texte UTF-8 invalide à l'octet {}", {std::to_string(i)}));
    i += n;
  }
}

}  // namespace orbilane
