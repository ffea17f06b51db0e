#include "zstd.hpp"

#include <zstd.h>

#include <memory>

#include "lib/commande.hpp"
#include "lib/pont.hpp"
#include "vault/coffre.hpp"
#include "vault/ecriture_en_flux.hpp"
#include "vault/hote.hpp"
#include "vault/octets_json.hpp"

namespace orbilane {

namespace {

struct LibererDecompression {
  void operator()(ZSTD_DCtx* d) const { ZSTD_freeDCtx(d); }
};

// Sums the sizes the frames declare, so that an oversized content fails
// before anything is decompressed. Frames that declare nothing are caught
// while decoding.
bool taillesDeclareesAdmises(std::span<const std::uint8_t> entree, std::uint64_t limite) {
  std::uint64_t total = 0;
  std::size_t pos = 0;
  while (pos < entree.size()) {
    const auto* debut = entree.data() + pos;
    const auto reste = entree.size() - pos;
    const auto taille = ZSTD_getFrameContentSize(debut, reste);
    if (taille == ZSTD_CONTENTSIZE_ERROR) return true;  // the decoder says why
    if (taille != ZSTD_CONTENTSIZE_UNKNOWN) {
      total += taille;
      if (taille > limite || total > limite) return false;
    }
    const auto longueur = ZSTD_findFrameCompressedSize(debut, reste);
    if (ZSTD_isError(longueur)) return true;
    pos += longueur;
  }
  return true;
}

// Why a decompression stopped.
enum class EchecZstd {
  Limite,    // more than the limit declared or produced
  Decodeur,  // the decoder refused the input (its own text follows)
  Tronquee,  // the input ends inside a frame
  Memoire,   // no decoder could be made
};

// Every failure text of both uses, side by side.
[[noreturn]] void echouer(UsageZstd usage, EchecZstd genre, std::string_view texte, std::uint64_t limite) {
  if (usage == UsageZstd::Journal) {
    switch (genre) {
      case EchecZstd::Limite:
        throw CommandError(formatText("journal trop volumineux : plus de {} octets une fois décompressé",
                                      {std::to_string(limite)}));
      case EchecZstd::Tronquee:
        throw CommandError("trame zstd tronquée");
      case EchecZstd::Memoire:
        throw CommandError("mémoire insuffisante pour décompresser");
      case EchecZstd::Decodeur:
        break;
    }
    throw CommandError(std::string(texte));
  }
  std::string detail;
  switch (genre) {
    case EchecZstd::Limite:
      detail = "taille décompressée supérieure à la limite de " + std::to_string(limite) + " octets";
      break;
    case EchecZstd::Tronquee:
      detail = "données tronquées (trame incomplète)";
      break;
    case EchecZstd::Memoire:
      detail = "mémoire insuffisante";
      break;
    case EchecZstd::Decodeur:
      detail = std::string(texte);
      break;
  }
  throw CommandError(formatText("décompression zstd échouée : {}", {detail}));
}

[[noreturn]] void tropPourUneListe(std::uint64_t limiteListe) {
  throw CommandError(formatText(
      "décompression zstd échouée : plus de {} octets une fois décompressé, trop pour une liste d'octets "
      "(donne un fichier du coffre dans vers)",
      {std::to_string(limiteListe)}));
}

}  // namespace

std::string decompresserTrames(std::span<const std::uint8_t> entree, std::uint64_t limite, UsageZstd usage) {
  std::string sortie;
  decompresserTramesVers(entree, limite, usage, [&](std::span<const std::uint8_t> bloc) {
    sortie.append(reinterpret_cast<const char*>(bloc.data()), bloc.size());
  });
  return sortie;
}

std::string decompresserPourListe(std::span<const std::uint8_t> entree, std::uint64_t limiteListe) {
  // The host's own limit first, in its own words; then the list's.
  if (!taillesDeclareesAdmises(entree, kZstdSortieMax))
    echouer(UsageZstd::Commande, EchecZstd::Limite, {}, kZstdSortieMax);
  if (!taillesDeclareesAdmises(entree, limiteListe)) tropPourUneListe(limiteListe);
  std::string sortie;
  decompresserTramesVers(entree, kZstdSortieMax, UsageZstd::Commande,
                         [&](std::span<const std::uint8_t> bloc) {
                           if (sortie.size() + bloc.size() > limiteListe) tropPourUneListe(limiteListe);
                           sortie.append(reinterpret_cast<const char*>(bloc.data()), bloc.size());
                         });
  return sortie;
}

void decompresserTramesVers(std::span<const std::uint8_t> entree, std::uint64_t limite, UsageZstd usage,
                            const std::function<void(std::span<const std::uint8_t>)>& recevoir) {
  if (entree.empty()) return;
  if (!taillesDeclareesAdmises(entree, limite)) echouer(usage, EchecZstd::Limite, {}, limite);
  std::unique_ptr<ZSTD_DCtx, LibererDecompression> ctx(ZSTD_createDCtx());
  if (!ctx) echouer(usage, EchecZstd::Memoire, {}, limite);
  std::uint64_t produit = 0;
  std::string tampon(ZSTD_DStreamOutSize(), '\0');
  ZSTD_inBuffer in{entree.data(), entree.size(), 0};
  // The decoder may hold many blocks of output once the input is all in: go
  // on until it reports the last frame complete, and call the input
  // truncated only when a call makes no progress at all.
  for (;;) {
    ZSTD_outBuffer out{tampon.data(), tampon.size(), 0};
    const std::size_t avant = in.pos;
    const std::size_t reste = ZSTD_decompressStream(ctx.get(), &out, &in);
    if (ZSTD_isError(reste)) echouer(usage, EchecZstd::Decodeur, ZSTD_getErrorName(reste), limite);
    produit += out.pos;
    if (produit > limite) echouer(usage, EchecZstd::Limite, {}, limite);
    if (out.pos > 0) recevoir({reinterpret_cast<const std::uint8_t*>(tampon.data()), out.pos});
    if (reste == 0 && in.pos == in.size) break;
    if (out.pos == 0 && in.pos == avant) echouer(usage, EchecZstd::Tronquee, {}, limite);
  }
}

std::string decompresserZstd(std::span<const std::uint8_t> entree, std::uint64_t sortieMax) {
  return decompresserTrames(entree, sortieMax, UsageZstd::Commande);
}

// On a blocking worker: a small input may expand to a gigabyte, which is no
// work for the main thread. `vers` (a vault-relative path, optional): the
// output goes into that file as it is decoded, written as vault_write does,
// and the answer is the file's absolute path; without it the answer is the
// bytes as a JSON list, for contents of a bounded size.
void registerZstdCommands(Host& host) {
  host.registry.add(
      {"zstd_decode",
       ExecClass::AsyncWorker,
       {{"bytes", ArgType::Bytes}, {"vers", ArgType::Text, true}},
       [](const Args& a, Host& h) {
         const auto octets = a.bytes("bytes");
         if (const auto vers = a.optionalText("vers")) {
           EcritureEnFlux ecriture(h, *vers);
           decompresserTramesVers(octets, kZstdSortieMax, UsageZstd::Commande,
                                  [&](std::span<const std::uint8_t> bloc) { ecriture.ajouter(bloc); });
           std::string json;
           appendJsonString(json, ecriture.terminer());
           return Reply{json};
         }
         const auto sortie = decompresserPourListe(octets, h.limites.zstdEnListe);
         return Reply{octetsEnJson({reinterpret_cast<const std::uint8_t*>(sortie.data()), sortie.size()})};
       }});
}

}  // namespace orbilane
