// A journal writer killed at any moment: readers (other devices) must see the
// old packet or the new one, whole, never a part of one.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/coffre_essai.hpp"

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
  ASSERT_EQ(ok("journal_lire", {{"appareil", "mac"}, {"nom", "0001.zst"}, {"conteneur", false}}), a);
  for (int essai = 0; essai < 10; ++essai) {
    int tube[2];
    ASSERT_EQ(::pipe(tube), 0);
    pid_t enfant = ::fork();
    ASSERT_GE(enfant, 0);
    if (enfant == 0) {
      ::close(tube[0]);
      Host hote(std::make_unique<PlateformeEssai>());
      registerCommands(hote);
      hote.call("vault_open", {{"root", racine.string()}});
      (void)!::write(tube[1], "1", 1);
      for (int i = 0;; ++i)
        hote.call("journal_ecrire", {{"appareil", "mac"}, {"nom", "0001.zst"}, {"texte", i % 2 ? a : b}});
    }
    ::close(tube[1]);
    char pret;
    ASSERT_EQ(::read(tube[0], &pret, 1), 1);
    ::usleep(static_cast<useconds_t>(5000 + 7919 * essai % 60000));
    ::kill(enfant, SIGKILL);
    ::waitpid(enfant, nullptr, 0);
    ::close(tube[0]);

    auto lu = appel("journal_lire", {{"appareil", "mac"}, {"nom", "0001.zst"}, {"conteneur", false}});
    ASSERT_TRUE(lu.ok) << "essai " << essai << " : " << lu.value;
    const auto texte = Json::parse(lu.value).get<std::string>();
    EXPECT_TRUE(texte == a || texte == b)
        << "paquet mêlé après l'essai " << essai << " (" << texte.size() << " octets)";
    // A temporary left by the killed writer is never listed.
    EXPECT_EQ(ok("journal_lister", {{"conteneur", false}}),
              Json::parse(R"([{"appareil":"mac","fichiers":[{"nom":"0001.zst","pret":true}]}])"));
  }
}

}  // namespace
}  // namespace orbilane::essai
