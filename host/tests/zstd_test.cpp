// zstd_decode: frames in sequence, the decoder's failures, and the cap on
// the decompressed size.
#include "vault/zstd.hpp"

#include <gtest/gtest.h>
#include <zstd.h>

#include <optional>

#include "support/coffre_essai.hpp"

namespace orbilane::essai {
namespace {

// Makes one complete frame. With tailleDeclaree false its header omits the decompressed size, so a
// decoder can learn it only by decoding.
std::string compresser(const std::string& texte, bool tailleDeclaree = true) {
  std::unique_ptr<ZSTD_CCtx, decltype(&ZSTD_freeCCtx)> ctx(ZSTD_createCCtx(), ZSTD_freeCCtx);
  ZSTD_CCtx_setParameter(ctx.get(), ZSTD_c_compressionLevel, 3);
  ZSTD_CCtx_setParameter(ctx.get(), ZSTD_c_contentSizeFlag, tailleDeclaree ? 1 : 0);
  // ZSTD_compressBound gives the worst-case size, so a single call is enough; the string is cut to
  // the real size afterwards.
  std::string out(ZSTD_compressBound(texte.size()), '\0');
  auto n = ZSTD_compress2(ctx.get(), out.data(), out.size(), texte.data(), texte.size());
  EXPECT_FALSE(ZSTD_isError(n));
  out.resize(n);
  return out;
}

std::span<const std::uint8_t> vue(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// A frame that declares `taille` zero bytes, streamed so that nothing that
// large is ever held in memory.
std::string cadreDeZeros(std::uint64_t taille) {
  std::unique_ptr<ZSTD_CCtx, decltype(&ZSTD_freeCCtx)> ctx(ZSTD_createCCtx(), ZSTD_freeCCtx);
  ZSTD_CCtx_setParameter(ctx.get(), ZSTD_c_compressionLevel, 1);
  // A streamed frame declares its size only if it is pledged before the first byte. Ending it with
  // a different total is an error, so the loop must supply exactly taille bytes.
  ZSTD_CCtx_setPledgedSrcSize(ctx.get(), taille);
  const std::string zeros(1 << 20, '\0');
  std::string out, tampon(ZSTD_CStreamOutSize(), '\0');
  std::uint64_t reste = taille;
  for (;;) {
    const auto morceau = static_cast<std::size_t>(std::min<std::uint64_t>(reste, zeros.size()));
    reste -= morceau;
    ZSTD_inBuffer in{zeros.data(), morceau, 0};
    // The frame is closed with the last piece. A taille of 0 goes straight to ZSTD_e_end with an
    // empty piece and yields an empty frame.
    const auto mode = reste == 0 ? ZSTD_e_end : ZSTD_e_continue;
    std::size_t encore;
    // The output buffer may fill up before zstd is done. In continue mode, the loop runs until the
    // piece is consumed; in end mode, until the call returns 0, meaning that everything has been
    // flushed.
    do {
      ZSTD_outBuffer o{tampon.data(), tampon.size(), 0};
      encore = ZSTD_compressStream2(ctx.get(), &o, &in, mode);
      EXPECT_FALSE(ZSTD_isError(encore));
      out.append(tampon.data(), o.pos);
    } while (mode == ZSTD_e_end ? encore != 0 : in.pos < in.size);
    if (reste == 0) return out;
  }
}

class Zstd : public CoffreEssai {};

TEST_F(Zstd, DecodesFramesInSequenceWithoutAVault) {
  const std::string a = "collection anki " + std::string(1000, 'x');
  const std::string b = "deuxième trame";
  struct Cas {
    std::string entree, sortie;
  };
  // Frames placed end to end decode to their joined contents, whether or not they declare a size.
  // An empty frame and an empty input both give an empty result.
  const std::vector<Cas> cas = {
      {compresser(a), a},
      {compresser(a) + compresser(b, false), a + b},
      {compresser(""), ""},
      {"", ""},
  };
  for (const auto& c : cas) EXPECT_EQ(texteDe(ok("zstd_decode", {{"bytes", octets(c.entree)}})), c.sortie);
}

TEST_F(Zstd, WhatIsNotZstandardFailsWithTheDecodersText) {
  // A fixed sequence of pseudo-random bytes, the same on each run: it compresses poorly, so half
  // of the frame is a real cut through its data. The unsigned arithmetic wraps by definition.
  std::string hasard;
  for (std::uint32_t x = 1; hasard.size() < 5000;)
    hasard.push_back(static_cast<char>((x = x * 1103515245 + 12345) >> 16));
  const auto complet = compresser(hasard);
  const auto tronque = complet.substr(0, complet.size() / 2);
  // Three ways to fail: no frame at all, a frame cut short, and a valid frame followed by bytes
  // that do not start another.
  for (const std::string& entree : {std::string("pas du zstd"), tronque, compresser("a") + "reste"}) {
    const auto texte = echec("zstd_decode", {{"bytes", octets(entree)}});
    EXPECT_TRUE(texte.starts_with("décompression zstd échouée : ")) << texte;
    // The decoder's own text must follow the prefix.
    EXPECT_GT(texte.size(), std::string("décompression zstd échouée : ").size());
  }
}

TEST_F(Zstd, AFrameDeclaringMoreThanOneGibibyteFailsBeforeDecoding) {
  // One byte over the limit. The frame is small itself, since it holds only zeros, but its header
  // declares the full size.
  const auto cadre = cadreDeZeros(kZstdSortieMax + 1);
  EXPECT_EQ(echec("zstd_decode", {{"bytes", octets(cadre)}}),
            "décompression zstd échouée : taille décompressée supérieure à la limite de 1073741824 octets");
}

// A small input may expand to hundreds of megabytes: decoded on a blocking
// worker, never answered as a list of that many integers, and written into
// a vault file when the caller asks for one.
TEST_F(Zstd, ALargeContentIsDecodedOnAWorkerIntoAVaultFileNotAsAList) {
  const auto* commande = host->registry.find("zstd_decode");
  ASSERT_NE(commande, nullptr);
  EXPECT_EQ(commande->exec, ExecClass::AsyncWorker);
  // The caller's loop is free while the work goes on: the answer comes later.
  std::optional<Outcome> reponse;
  host->registry.dispatch("zstd_decode", {{"bytes", octets(compresser("abc"))}}, *host,
                          [&](Outcome o) { reponse = std::move(o); });
  // Checked before this thread runs the context that the loop below iterates to receive the
  // answer.
  EXPECT_FALSE(reponse.has_value());
  while (!reponse) g_main_context_iteration(host->execution.context(), TRUE);
  EXPECT_EQ(reponse->value, "[97,98,99]");

  // 67108864 bytes is 64 MiB, a limit for answers given as a list, separate from the one of 1 GiB
  // on any decoding.
  const std::string tropPourUneListe =
      "décompression zstd échouée : plus de 67108864 octets une fois décompressé, trop pour une liste "
      "d'octets (donne un fichier du coffre dans vers)";
  // 600,000,000 bytes lies between the two limits, so the list limit is the one that must answer.
  const auto grand = cadreDeZeros(600'000'000);
  EXPECT_EQ(echec("zstd_decode", {{"bytes", octets(grand)}}), tropPourUneListe);
  // A frame that declares nothing is stopped once it has produced too much.
  const auto sansTaille = compresser(std::string(70'000'000, 'z'), false);
  EXPECT_EQ(echec("zstd_decode", {{"bytes", octets(sansTaille)}}), tropPourUneListe);
  // Up to the limit, the list stays the answer.
  const std::string juste(1'000'000, 'q');
  EXPECT_EQ(texteDe(ok("zstd_decode", {{"bytes", octets(compresser(juste))}})), juste);

  // Into a file of the vault: the whole content, nothing left beside it.
  const auto coffre = base / "Orbilane";
  std::filesystem::create_directories(coffre);
  // vers is a path relative to the vault, so one has to be open from here on; the calls above did
  // without.
  ouvrir(coffre);
  // Over the list limit on purpose: success shows that this limit does not apply when the content
  // goes to a file.
  const auto moyen = cadreDeZeros(100'000'000);
  EXPECT_EQ(ok("zstd_decode", {{"bytes", octets(moyen)}, {"vers", ".import/collection.anki2"}}),
            (coffre / ".import/collection.anki2").string());
  EXPECT_EQ(std::filesystem::file_size(coffre / ".import/collection.anki2"), 100'000'000u);
  // Finding no byte other than zero, together with the size, proves the content without building a
  // second copy to compare.
  EXPECT_EQ(lire(coffre / ".import/collection.anki2").find_first_not_of('\0'), std::string::npos);
  struct Cas {
    std::string vers, motif;
  } refus[] = {
      {"../dehors.bin", "remontée de dossier refusée : ../dehors.bin"},
      {"/tmp/dehors.bin", "chemin absolu refusé : /tmp/dehors.bin"},
  };
  // The input is valid here, so the refusal can come only from the target path.
  for (const auto& c : refus) {
    SCOPED_TRACE(c.vers);
    EXPECT_EQ(echec("zstd_decode", {{"bytes", octets(compresser("x"))}, {"vers", c.vers}}), c.motif);
  }
  EXPECT_FALSE(existe(base / "dehors.bin"));
  // A broken input leaves the target as it was.
  EXPECT_TRUE(echec("zstd_decode", {{"bytes", octets("pas du zstd")}, {"vers", ".import/collection.anki2"}})
                  .starts_with("décompression zstd échouée : "));
  EXPECT_EQ(std::filesystem::file_size(coffre / ".import/collection.anki2"), 100'000'000u);
  std::vector<std::string> noms;
  // Listed after one success and one failure, so a temporary file left behind by either would show
  // up.
  for (const auto& e : std::filesystem::directory_iterator(coffre / ".import"))
    noms.push_back(e.path().filename().string());
  EXPECT_EQ(noms, std::vector<std::string>{"collection.anki2"});
}

TEST(ZstdLimite, CountsDeclaredAndProducedSizes) {
  const std::string contenu(10000, 'z');
  struct Cas {
    std::string entree;
    std::uint64_t limite;
    bool accepte;
  };
  // The limit is inclusive: 10000 bytes pass at 10000 and fail at 9999. It applies to the sum of
  // the frames, so two of 10000 pass at 20000 and fail at 19999, although each alone would fit.
  const std::vector<Cas> cas = {
      {compresser(contenu), 10000, true},
      {compresser(contenu), 9999, false},         // declared
      {compresser(contenu, false), 9999, false},  // produced
      {compresser(contenu) + compresser(contenu), 19999, false},
      {compresser(contenu, false) + compresser(contenu, false), 20000, true},
  };
  for (const auto& c : cas) {
    try {
      // In the accepted cases the limit equals the full size, so it also serves as the expected
      // length.
      EXPECT_EQ(decompresserZstd(vue(c.entree), c.limite).size(), c.entree.size() > 0 ? c.limite : 0);
      // Reached only when nothing was thrown, so a case meant to be refused fails here.
      EXPECT_TRUE(c.accepte) << c.limite;
    } catch (const CommandError& e) {
      EXPECT_FALSE(c.accepte) << c.limite;
      EXPECT_EQ(std::string(e.what()),
                "décompression zstd échouée : taille décompressée supérieure à la limite de " +
                    std::to_string(c.limite) + " octets");
    }
  }
}

}  // namespace
}  // namespace orbilane::essai
