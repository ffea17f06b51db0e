#include "zstd.hpp"

#include <zstd.h>

#include <memory>

#include "lib/commande.hpp"
#include "lib/hote.hpp"
#include "vault/coffre.hpp"
#include "vault/octets_json.hpp"

namespace orbilane {

namespace {

struct LibererDecompression {
  void operator()(ZSTD_DCtx* d) const { ZSTD_freeDCtx(d); }
};

[[noreturn]] void echec(std::string_view texte) {
  throw CommandError(formatText("décompression zstd échouée : {}", {texte}));
}

std::string texteLimite(std::uint64_t sortieMax) {
  return "taille décompressée supérieure à la limite de " + std::to_string(sortieMax) + " octets";
}

// Sums the sizes the frames declare, so that an oversized content fails
// before anything is decompressed. Frames that declare nothing are caught
// while decoding.
void verifierTaillesDeclarees(std::span<const std::uint8_t> entree, std::uint64_t sortieMax) {
  std::uint64_t total = 0;
  std::size_t pos = 0;
  while (pos < entree.size()) {
    const auto* debut = entree.data() + pos;
    const auto reste = entree.size() - pos;
    const auto taille = ZSTD_getFrameContentSize(debut, reste);
    if (taille == ZSTD_CONTENTSIZE_ERROR) return;  // the decoder says why
    if (taille != ZSTD_CONTENTSIZE_UNKNOWN) {
      total += taille;
      if (taille > sortieMax || total > sortieMax) echec(texteLimite(sortieMax));
    }
    const auto longueur = ZSTD_findFrameCompressedSize(debut, reste);
    if (ZSTD_isError(longueur)) return;
    pos += longueur;
  }
}

}  // namespace

std::string decompresserZstd(std::span<const std::uint8_t> entree, std::uint64_t sortieMax) {
  verifierTaillesDeclarees(entree, sortieMax);
  std::unique_ptr<ZSTD_DCtx, LibererDecompression> ctx(ZSTD_createDCtx());
  if (!ctx) echec("mémoire insuffisante");

  std::string sortie;
  std::string tampon(ZSTD_DStreamOutSize(), '\0');
  ZSTD_inBuffer in{entree.data(), entree.size(), 0};
  std::size_t dernier = 0;
  while (in.pos < in.size) {
    ZSTD_outBuffer out{tampon.data(), tampon.size(), 0};
    dernier = ZSTD_decompressStream(ctx.get(), &out, &in);
    if (ZSTD_isError(dernier)) echec(ZSTD_getErrorName(dernier));
    if (sortie.size() + out.pos > sortieMax) echec(texteLimite(sortieMax));
    sortie.append(tampon.data(), out.pos);
  }
  // Flush what the decoder still holds once the input is consumed.
  while (dernier != 0) {
    ZSTD_outBuffer out{tampon.data(), tampon.size(), 0};
    dernier = ZSTD_decompressStream(ctx.get(), &out, &in);
    if (ZSTD_isError(dernier)) echec(ZSTD_getErrorName(dernier));
    if (sortie.size() + out.pos > sortieMax) echec(texteLimite(sortieMax));
    sortie.append(tampon.data(), out.pos);
    if (out.pos == 0) echec("données tronquées (trame incomplète)");
  }
  return sortie;
}

void registerZstdCommands(Host& host) {
  host.registry.add(
      {"zstd_decode", ExecClass::InterfaceThread, {{"bytes", ArgType::Bytes}}, [](const Args& a, Host&) {
         const auto octets = a.bytes("bytes");
         const auto sortie = decompresserZstd(octets);
         return Reply{octetsEnJson({reinterpret_cast<const std::uint8_t*>(sortie.data()), sortie.size()})};
       }});
}

}  // namespace orbilane
