// The loopback shell facing hostile or careless clients: doubled Host
// headers, bodies nested without end, command names of megabytes, clients
// that trickle or never read, pages that flood the event socket.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

#include "lib/commande.hpp"
#include "support/essai_hote.hpp"
#include "support/programme_servi.hpp"

namespace orbilane::essai {
namespace {

using namespace std::chrono_literals;

class PontHttp : public ::testing::Test {
 protected:
  void SetUp() override {
    programme = std::make_unique<ProgrammeLance>(
        temp.chemin(), std::vector<std::string>{"--delai-connexion", "1500"}, temp.chemin() / "erreurs.txt");
    ASSERT_TRUE(programme->pret());
  }
  DossierTemporaire temp;
  std::unique_ptr<ProgrammeLance> programme;
};

TEST_F(PontHttp, DeuxEntetesHostDontUnEtrangerSontRefuses) {
  const std::string corps = R"({"cmd":"vault_current","args":{}})";
  const std::string bon = programme->hote();
  struct {
    std::string entetesHost;
    int statut;
  } cas[] = {
      {"Host: evil.example:" + std::to_string(programme->port()) + "\r\nHost: " + bon + "\r\n", 421},
      {"Host: " + bon + "\r\nHost: evil.example\r\n", 421},
      {"Host: " + bon + "\r\nHost: " + bon + "\r\n", 421},
      {"Host: " + bon + "\r\n", 200},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.entetesHost);
    auto r = programme->requete(
        "POST /__invoke HTTP/1.1\r\n" + c.entetesHost + "X-Orbilane-Jeton: " + programme->jeton() +
        "\r\nConnection: close\r\nContent-Length: " + std::to_string(corps.size()) + "\r\n\r\n" + corps);
    EXPECT_EQ(r.statut, c.statut);
  }
}

// Malformed bodies get a JSON failure, and the program goes on answering.
TEST_F(PontHttp, LesCorpsMalFormesRecoiventUnEchecJsonSansArreterLeProgramme) {
  struct {
    std::string corps, debut;
    std::size_t tailleMax;  // of the answer's body
  } cas[] = {
      {std::string(100000, '['), R"({"err":"message invalide : plus de 512 niveaux d'imbrication"})", 200},
      {std::string(100000, '[') + std::string(100000, ']'),
       R"({"err":"message invalide : plus de 512 niveaux d'imbrication"})", 200},
      {R"({"cmd":")" + std::string(50 * 1024 * 1024, 'x') + R"(","args":{}})",
       R"({"err":"command )" + std::string(64, 'x') + "… not found\"}", 200},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.corps.substr(0, 40));
    auto r = programme->appel(c.corps);
    EXPECT_EQ(r.statut, 200);
    EXPECT_EQ(r.corps, c.debut);
    EXPECT_LE(r.corps.size(), c.tailleMax);
  }
  EXPECT_TRUE(programme->vivant());
  EXPECT_EQ(programme->appel(R"({"cmd":"vault_current","args":{}})").corps, R"({"ok":null})");
}

// A 416 has no body: libsoup must not be handed an empty block (it logs an
// assertion failure for it).
TEST_F(PontHttp, UnePlageHorsDuFichierRepond416SansAlerteDeLibsoup) {
  ecrireFichier(temp.chemin() / "doc.txt", "0123456789");
  auto r = programme->appel(
      Json{{"cmd", "adresse_fichier"}, {"args", {{"chemin", (temp.chemin() / "doc.txt").string()}}}}.dump());
  const auto adresse = Json::parse(r.corps).value("ok", std::string());
  ASSERT_FALSE(adresse.empty()) << r.corps;
  for (const char* plage : {"bytes=20-", "bytes=10-", "bytes=99-100"}) {
    SCOPED_TRACE(plage);
    auto f = programme->requete("GET " + adresse + " HTTP/1.1\r\nHost: " + programme->hote() +
                                "\r\nRange: " + plage + "\r\nConnection: close\r\n\r\n");
    EXPECT_EQ(f.statut, 416);
    EXPECT_EQ(f.corps, "");
  }
  EXPECT_EQ(programme->appel(R"({"cmd":"vault_current","args":{}})").statut, 200);
  const auto erreurs = lireFichier(temp.chemin() / "erreurs.txt");
  EXPECT_EQ(erreurs.find("CRITICAL"), std::string::npos) << erreurs;
  EXPECT_EQ(erreurs.find("assertion"), std::string::npos) << erreurs;
}

// Whether the program closed the connection within the wait (it read
// nothing more, and the stream ended).
bool fermeeParLeProgramme(int s, std::chrono::seconds attente) {
  timeval t{static_cast<time_t>(attente.count()), 0};
  setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &t, sizeof t);
  char tampon[4096];
  for (;;) {
    auto n = recv(s, tampon, sizeof tampon, 0);
    if (n == 0) return true;
    if (n < 0) return errno != EAGAIN && errno != EWOULDBLOCK;
  }
}

TEST_F(PontHttp, UneConnexionLenteOuOisiveEstFermeeApresSonDelai) {
  const std::string debut = "POST /__invoke HTTP/1.1\r\nHost: " + programme->hote();
  // Headers begun and never ended.
  int lente = programme->connecter();
  ASSERT_GE(lente, 0);
  envoyerTout(lente, debut + "\r\nX-Orbilane-Jeton: ");
  // A body announced and never sent.
  int sansCorps = programme->connecter();
  ASSERT_GE(sansCorps, 0);
  envoyerTout(sansCorps, debut + "\r\nX-Orbilane-Jeton: " + programme->jeton() +
                             "\r\nContent-Length: 100\r\n\r\n{\"cmd\"");
  // A kept-alive connection with nothing more to ask.
  int oisive = programme->connecter();
  ASSERT_GE(oisive, 0);
  envoyerTout(oisive, "GET / HTTP/1.1\r\nHost: " + programme->hote() + "\r\n\r\n");
  EXPECT_EQ(lireReponse(oisive, 10s).statut, 200);
  for (int s : {lente, sansCorps, oisive}) {
    EXPECT_TRUE(fermeeParLeProgramme(s, 20s));
    close(s);
  }
  // A body that keeps coming, slowly, within the delay each time, is served.
  const std::string corps = R"({"cmd":"vault_current","args":{}}                                        )";
  int patiente = programme->connecter();
  ASSERT_GE(patiente, 0);
  envoyerTout(patiente, debut + "\r\nX-Orbilane-Jeton: " + programme->jeton() +
                            "\r\nConnection: close\r\nContent-Length: " + std::to_string(corps.size()) +
                            "\r\n\r\n");
  for (std::size_t i = 0; i < corps.size(); i += 10) {
    std::this_thread::sleep_for(400ms);
    envoyerTout(patiente, corps.substr(i, 10));
  }
  auto r = lireReponse(patiente, 10s);
  close(patiente);
  EXPECT_EQ(r.statut, 200);
  EXPECT_EQ(r.corps, R"({"ok":null})");
}

// Pages that stop reading are dropped instead of having every message kept
// for them; the one that reads still gets them, and memory comes back.
TEST_F(PontHttp, LeRelaisDEvenementsNeGardePasSansFinPourUnePageQuiNeLitPas) {
  const std::size_t avant = programme->memoireResidente();
  ASSERT_GT(avant, 0u);
  int lecteur = programme->ouvrirEvenements();
  ASSERT_GE(lecteur, 0);
  std::vector<int> muets;
  for (int i = 0; i < 100; ++i) {
    int s = programme->ouvrirEvenements(4096);
    ASSERT_GE(s, 0);
    muets.push_back(s);
  }
  int emetteur = programme->ouvrirEvenements();
  ASSERT_GE(emetteur, 0);

  // The reader takes every message as it comes.
  std::size_t recus = 0;
  std::thread lecture([&] {
    while (auto trame = lireTrame(lecteur)) {
      if (trame->first == 0x1) ++recus;
      if (trame->first == 0x1 && trame->second == "fin") break;
    }
  });
  const std::string message =
      "{\"nom\":\"orbilane:pont\",\"charge\":\"" + std::string(120 * 1024, 'x') + "\"}";
  ASSERT_LT(message.size(), 128u * 1024);
  std::size_t pic = avant;
  for (int i = 0; i < 37; ++i) {
    envoyerTout(emetteur, trameTexte(message));
    std::this_thread::sleep_for(20ms);
    pic = std::max(pic, programme->memoireResidente());
  }
  envoyerTout(emetteur, trameTexte("fin"));
  // A ping answered means every frame before it was handled.
  envoyerTout(emetteur, trameControle(0x9, "sonde"));
  for (;;) {
    auto trame = lireTrame(emetteur);
    ASSERT_TRUE(trame.has_value());
    if (trame->first == 0xA) break;
  }
  pic = std::max(pic, programme->memoireResidente());
  lecture.join();
  EXPECT_EQ(recus, 38u);
  // Without a bound, 37 messages of 120 KB for 100 pages are 440 MB.
  EXPECT_LT(pic, avant + 150u * 1024 * 1024) << "avant " << avant << ", pic " << pic;

  for (int s : muets) close(s);
  close(lecteur);
  close(emetteur);
  std::size_t apres = programme->memoireResidente();
  for (int essai = 0; essai < 100 && apres > avant + 40u * 1024 * 1024; ++essai) {
    std::this_thread::sleep_for(100ms);
    apres = programme->memoireResidente();
  }
  EXPECT_LT(apres, avant + 40u * 1024 * 1024) << "avant " << avant << ", après " << apres;
  EXPECT_EQ(programme->appel(R"({"cmd":"vault_current","args":{}})").corps, R"({"ok":null})");
}

}  // namespace
}  // namespace orbilane::essai
