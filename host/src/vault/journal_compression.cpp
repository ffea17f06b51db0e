#include "journal_compression.hpp"

#include <zstd.h>

#include <memory>
#include <vector>

#include "lib/commande.hpp"

namespace orbilane {

namespace {

struct DCtxFree {
  void operator()(ZSTD_DCtx* ctx) const { ZSTD_freeDCtx(ctx); }
};

constexpr int kNiveau = 3;

[[noreturn]] void tropVolumineux(std::uint64_t limite) {
  throw CommandError(formatText("journal trop volumineux : plus de {} octets une fois décompressé",
                                {std::to_string(limite)}));
}

// Length of the valid UTF-8 sequence starting at s[i], or 0.
std::size_t longueurSequence(std::string_view s, std::size_t i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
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
  std::string out(ZSTD_compressBound(texte.size()), '\0');
  const std::size_t n = ZSTD_compress(out.data(), out.size(), texte.data(), texte.size(), kNiveau);
  if (ZSTD_isError(n)) throw CommandError(ZSTD_getErrorName(n));
  out.resize(n);
  return out;
}

std::string decompresserJournal(std::string_view octets, std::uint64_t limite) {
  if (octets.empty()) return {};
  // A frame that announces more than the limit is refused before any work.
  const unsigned long long annonce = ZSTD_getFrameContentSize(octets.data(), octets.size());
  if (annonce != ZSTD_CONTENTSIZE_UNKNOWN && annonce != ZSTD_CONTENTSIZE_ERROR && annonce > limite)
    tropVolumineux(limite);

  std::unique_ptr<ZSTD_DCtx, DCtxFree> ctx(ZSTD_createDCtx());
  if (!ctx) throw CommandError("mémoire insuffisante pour décompresser");
  std::vector<char> morceau(ZSTD_DStreamOutSize());
  ZSTD_inBuffer entree{octets.data(), octets.size(), 0};
  std::string out;
  // The decoder takes in the whole (small) input at once and may still hold
  // many blocks of output: go on until it reports the frame complete, and
  // call the input truncated only when a call makes no progress at all.
  for (;;) {
    ZSTD_outBuffer sortie{morceau.data(), morceau.size(), 0};
    const std::size_t avant = entree.pos;
    const std::size_t reste = ZSTD_decompressStream(ctx.get(), &sortie, &entree);
    if (ZSTD_isError(reste)) throw CommandError(ZSTD_getErrorName(reste));
    if (out.size() + sortie.pos > limite) tropVolumineux(limite);
    out.append(morceau.data(), sortie.pos);
    if (reste == 0 && entree.pos == entree.size) break;
    if (sortie.pos == 0 && entree.pos == avant) throw CommandError("trame zstd tronquée");
  }
  return out;
}

void exigerUtf8(std::string_view texte) {
  for (std::size_t i = 0; i < texte.size();) {
    const std::size_t n = longueurSequence(texte, i);
    if (n == 0) throw CommandError(formatText("texte UTF-8 invalide à l'octet {}", {std::to_string(i)}));
    i += n;
  }
}

}  // namespace orbilane
