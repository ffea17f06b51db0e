// A journal writer killed at any moment: readers (other devices) must see the
// old packet or the new one, whole, never a part of one.
#include <gtest/gtest.h>

#include "support/coffre_essai.hpp"
#include "support/ecrivain_interrompu.hpp"

namespace orbilane::essai {
namespace {

class JournalInterrompu : public CoffreEssai {};

std::string paquet(char remplissage, std::size_t taille) {
  // Different bytes every few positions so the compressed frame stays large.
  std::string texte(taille, remplissage);
  for (std::size_t i = 0; i < taille; i += 7) texte[i] = static_cast<char>('a' + (i * 31 + remplissage) % 26);
  return texte;
}

TEST_F(JournalInterrompu, UnLecteurVoitLAncienOuLeNouveauPaquetJamaisUnMorceau) {
  const auto racine = base / "Orbilane";
  std::filesystem::create_directories(racine);
  ouvrir(racine);
  const std::string a = paquet('A', 6u << 20), b = paquet('B', 6u << 20);
  ok("journal_ecrire", {{"appareil", "mac"}, {"nom", "0001.zst"}, {"texte", a}});
  ASSERT_TRUE(ok("journal_lire", {{"appareil", "mac"}, {"nom", "0001.zst"}, {"conteneur", false}}) == a);
  tuerUnEcrivain(
      racine, 10, 5000, 60000,
      [&](Host& hote, int i) {
        hote.call("journal_ecrire", {{"appareil", "mac"}, {"nom", "0001.zst"}, {"texte", i % 2 ? a : b}});
      },
      [&](int essai) {
        auto lu = appel("journal_lire", {{"appareil", "mac"}, {"nom", "0001.zst"}, {"conteneur", false}});
        ASSERT_TRUE(lu.ok) << "essai " << essai << " : " << lu.value.substr(0, 200);
        const auto texte = Json::parse(lu.value).get<std::string>();
        EXPECT_TRUE(texte == a || texte == b)
            << "paquet mêlé après l'essai " << essai << " (" << texte.size() << " octets)";
        // A temporary left by the killed writer is never listed.
        EXPECT_EQ(ok("journal_lister", {{"conteneur", false}}),
                  Json::parse(R"([{"appareil":"mac","fichiers":[{"nom":"0001.zst","pret":true}]}])"));
      });
}

}  // namespace
}  // namespace orbilane::essai
