// The built program in --serve mode, spoken to over raw HTTP so that every
// header (Host, Origin, the token) is exactly what a test chooses.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <regex>
#include <thread>

#include "support/essai_hote.hpp"

namespace orbilane {
namespace {

// statut stays 0 when the connection fails or the reply is too short to hold a status line.
struct Reponse {
  int statut = 0;
  std::string entetes;
  std::string corps;
};

// One running program serves the whole suite, so its tests share its state, its port and its
// token. lancer is public because the tests outside the fixture start programs of their own with
// it.
class ProgrammeServi : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    temp_ = new essai::DossierTemporaire();
    ASSERT_TRUE(lancer(temp_->chemin(), pid_, port_, jeton_));
  }

  // Waits for the program to end before deleting the folder it uses as its home.
  static void TearDownTestSuite() {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    delete temp_;
  }

 public:
  // Starts `orbilane --serve` with its own HOME; reads the address line.
  static bool lancer(const std::filesystem::path& maison, pid_t& pid, int& port, std::string& jeton,
                     const char* portHabituel = nullptr) {
    int tube[2];
    if (pipe(tube) != 0) return false;
    pid = fork();
    if (pid == 0) {
      dup2(tube[1], STDOUT_FILENO);
      close(tube[0]);
      // The settings and data folders follow the home into the temporary folder, away from those
      // of the user who runs the tests.
      setenv("HOME", maison.c_str(), 1);
      setenv("XDG_CONFIG_HOME", (maison / ".config").c_str(), 1);
      setenv("XDG_DATA_HOME", (maison / ".local/share").c_str(), 1);
      if (portHabituel) setenv("ORBILANE_PORT_ESSAI", portHabituel, 1);
      execl(ORBILANE_PROGRAMME, ORBILANE_PROGRAMME, "--serve", static_cast<char*>(nullptr));
      // Reached only if execl failed. _exit leaves the child without running the exit handlers or
      // flushing the buffers it copied from the test process.
      _exit(127);
    }
    // The parent must give up its write end, or fgets would wait for ever when the child ends
    // without printing a line.
    close(tube[1]);
    FILE* sortie = fdopen(tube[0], "r");
    char ligne[512] = {};
    const bool lu = fgets(ligne, sizeof ligne, sortie) != nullptr;
    // Closes tube[0] as well, since fdopen handed the descriptor to the stream.
    fclose(sortie);
    std::smatch m;
    std::string texte = ligne;
    // The whole line must match, newline included: the port is the first group and the token, 64
    // lowercase hexadecimal digits, the second.
    if (!lu ||
        !std::regex_search(texte, m,
                           std::regex(R"(^Orbilane: http://127\.0\.0\.1:(\d+)/#jeton=([0-9a-f]{64})\n$)"))) {
      ADD_FAILURE() << "ligne d'adresse : " << texte;
      return false;
    }
    port = std::stoi(m[1]);
    jeton = m[2];
    return true;
  }

 protected:
  // Sends the text as it stands and reads one reply. Nothing is added or corrected, so the caller
  // writes every header and the final blank line.
  static Reponse requete(const std::string& brute) {
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in adresse{};
    adresse.sin_family = AF_INET;
    adresse.sin_port = htons(static_cast<uint16_t>(port_));
    inet_pton(AF_INET, "127.0.0.1", &adresse.sin_addr);
    // A server that stays silent for 5 seconds makes recv fail, which ends the loop with whatever
    // has arrived so far.
    timeval attente{5, 0};
    setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &attente, sizeof attente);
    Reponse r;
    if (connect(s, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse) != 0) {
      close(s);
      return r;
    }
    for (std::size_t envoye = 0; envoye < brute.size();) {
      // send may take only part of the text, hence the loop. With MSG_NOSIGNAL, a server that has
      // already closed gives an error here instead of a SIGPIPE that would kill the test process.
      auto n = send(s, brute.data() + envoye, brute.size() - envoye, MSG_NOSIGNAL);
      if (n <= 0) break;
      envoye += static_cast<std::size_t>(n);
    }
    std::string tout;
    char tampon[65536];
    for (;;) {
      auto n = recv(s, tampon, sizeof tampon, 0);
      if (n <= 0) break;
      tout.append(tampon, static_cast<std::size_t>(n));
      // Stop once the headers and the announced body are in: an upgrade or
      // a kept-alive connection would otherwise stay open.
      auto finEntetes = tout.find("\r\n\r\n");
      if (finEntetes == std::string::npos) continue;
      // The reply to an accepted upgrade has no body to wait for.
      if (tout.rfind("HTTP/1.1 101", 0) == 0) break;
      std::smatch m;
      std::string entetes = tout.substr(0, finEntetes);
      // The 4 is the blank line's two line ends: with headers of 100 bytes and a body of 10, the
      // reply is complete at 114.
      if (std::regex_search(entetes, m, std::regex("Content-Length: (\\d+)", std::regex::icase)) &&
          tout.size() >= finEntetes + 4 + std::stoul(m[1]))
        break;
    }
    close(s);
    auto fin = tout.find("\r\n\r\n");
    // The status follows the 9 characters of "HTTP/1.1 ", so it sits at positions 9 to 11.
    if (tout.size() > 12) r.statut = std::stoi(tout.substr(9, 3));
    r.entetes = tout.substr(0, fin);
    if (fin != std::string::npos) r.corps = tout.substr(fin + 4);
    return r;
  }

  static std::string hoteLocal() { return "127.0.0.1:" + std::to_string(port_); }

  // An empty token leaves the header out altogether, which differs from sending a wrong one. plus
  // is inserted as raw header lines, so each needs its own line end. Connection: close lets
  // requete finish when the server hangs up.
  static Reponse appel(const std::string& corps, const std::string& jeton, const std::string& hote,
                       const std::string& plus = "") {
    std::string r = "POST /__invoke HTTP/1.1\r\nHost: " + hote + "\r\nConnection: close\r\n";
    if (!jeton.empty()) r += "X-Orbilane-Jeton: " + jeton + "\r\n";
    r += plus;
    r += "Content-Type: application/json\r\nContent-Length: " + std::to_string(corps.size()) + "\r\n\r\n" +
         corps;
    return requete(r);
  }

  static inline essai::DossierTemporaire* temp_ = nullptr;
  static inline pid_t pid_ = 0;
  static inline int port_ = 0;
  static inline std::string jeton_;
};

TEST_F(ProgrammeServi, RepondAvecLeJeton) {
  auto r = appel(R"({"cmd":"db_query","args":{"sql":"SELECT 1","params":[]}})", jeton_, hoteLocal());
  // A command that fails still answers 200: the HTTP status covers the request itself, and the
  // command's failure travels in err.
  EXPECT_EQ(r.statut, 200);
  EXPECT_EQ(r.corps, R"({"err":"vault non ouvert"})");
  EXPECT_EQ(r.entetes.find("Access-Control"), std::string::npos);
  // localhost is accepted as a host name too, with the same port.
  r = appel(R"({"cmd":"db_query","args":{"sql":"SELECT 1","params":[]}})", jeton_,
            "localhost:" + std::to_string(port_));
  EXPECT_EQ(r.statut, 200);
}

// Async commands answer after the handler returned: the late reply must
// still reach the client, call after call.
TEST_F(ProgrammeServi, LesCommandesAsynchronesRepondentPlusTard) {
  for (int i = 0; i < 5; ++i) {
    auto r = appel(R"({"cmd":"icloud_etat","args":{}})", jeton_, hoteLocal());
    EXPECT_EQ(r.statut, 200);
    EXPECT_EQ(r.corps,
              R"({"ok":{"disponible":false,"conteneur":null,"actif":false,"donneesPresentes":false}})");
    // An async command that fails must come back the same way as one that succeeds.
    r = appel(R"({"cmd":"vault_taille","args":{}})", jeton_, hoteLocal());
    EXPECT_EQ(r.corps, R"({"err":"vault non ouvert"})");
  }
}

TEST_F(ProgrammeServi, RefuseSansJetonAvecUnFauxJetonOuUnAutreHote) {
  const std::string corps = R"({"cmd":"db_query","args":{"sql":"SELECT 1","params":[]}})";
  // A bad token gives 401 and a wrong host 421. The fourth token differs from the real one in its
  // last character alone, and x is never a hexadecimal digit, so it cannot match by chance. The
  // host must carry the right port: another port or none is refused, even with a valid token.
  struct {
    std::string jeton, hote;
    int statut;
  } cas[] = {
      {"", hoteLocal(), 401},
      {"0000", hoteLocal(), 401},
      {std::string(64, '0'), hoteLocal(), 401},
      {jeton_.substr(0, 63) + "x", hoteLocal(), 401},
      {jeton_, "evil.example:" + std::to_string(port_), 421},
      {jeton_, "127.0.0.1:1", 421},
      {jeton_, "127.0.0.1", 421},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.jeton + " @ " + c.hote);
    auto r = appel(corps, c.jeton, c.hote);
    EXPECT_EQ(r.statut, c.statut);
    EXPECT_EQ(r.entetes.find("Access-Control"), std::string::npos);
  }
}

// The request is the preflight a browser sends before a cross-origin POST with a custom header.
// Without an Access-Control reply the browser does not send the POST itself.
TEST_F(ProgrammeServi, NeRepondPasAuxPreRequetesDAutresOrigines) {
  auto r = requete("OPTIONS /__invoke HTTP/1.1\r\nHost: " + hoteLocal() +
                   "\r\nOrigin: http://evil.example\r\nAccess-Control-Request-Method: POST\r\n"
                   "Access-Control-Request-Headers: x-orbilane-jeton\r\nConnection: close\r\n\r\n");
  EXPECT_GE(r.statut, 400);
  EXPECT_EQ(r.entetes.find("Access-Control"), std::string::npos);
}

TEST_F(ProgrammeServi, MauvaisesRequetesEchouentSansArreterLeProgramme) {
  // All four rows pass the token and host checks, so they fail in the message or its arguments and
  // answer 200 with err.
  struct {
    std::string corps;
    int statut;
    std::string debut;
  } cas[] = {
      {"{pas du json", 200, R"({"err":"message invalide)"},
      {R"({"cmd":"inconnue","args":{}})", 200, R"({"err":"command inconnue not found"})"},
      {R"({"cmd":"db_query","args":{"sql":3,"params":[]}})", 200, R"({"err":"invalid args `sql`)"},
      {R"({"cmd":"db_batch","args":{}})", 200, R"({"err":"invalid args `stmts`)"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.corps);
    auto r = appel(c.corps, jeton_, hoteLocal());
    EXPECT_EQ(r.statut, c.statut);
    EXPECT_EQ(r.corps.rfind(c.debut, 0), 0u) << r.corps;
  }
  // A declared length over the limit is refused before the body is read.
  auto r = requete("POST /__invoke HTTP/1.1\r\nHost: " + hoteLocal() + "\r\nX-Orbilane-Jeton: " + jeton_ +
                   "\r\nContent-Length: 999999999999\r\nConnection: close\r\n\r\n{}");
  EXPECT_EQ(r.statut, 413);
  // Still answering.
  r = appel(R"({"cmd":"db_batch","args":{"stmts":[]}})", jeton_, hoteLocal());
  EXPECT_EQ(r.corps, R"({"err":"vault non ouvert"})");
}

TEST_F(ProgrammeServi, LesRoutesDeLInterfaceRepondentLaPageDIndexAvecSaPolitique) {
  for (const char* chemin : {"/", "/planning", "/decks/x/etude"}) {
    SCOPED_TRACE(chemin);
    // No token is sent: the page itself is served without one, unlike the commands.
    auto r = requete(std::string("GET ") + chemin + " HTTP/1.1\r\nHost: " + hoteLocal() +
                     "\r\nConnection: close\r\n\r\n");
    EXPECT_EQ(r.statut, 200);
    EXPECT_NE(r.corps.find("<div id=\"root\">"), std::string::npos);
    EXPECT_NE(r.entetes.find("Content-Security-Policy: "), std::string::npos);
  }
}

TEST_F(ProgrammeServi, LeCanalDEvenementsExigeLeJeton) {
  // The token goes in the address because a browser's WebSocket cannot set headers of its own. 101
  // means that the upgrade was accepted.
  auto poignee = [&](const std::string& requeteCible) {
    return requete(
        "GET " + requeteCible + " HTTP/1.1\r\nHost: " + hoteLocal() +
        "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
        "Sec-WebSocket-Version: 13\r\n\r\n");
  };
  EXPECT_EQ(poignee("/__events").statut, 401);
  EXPECT_EQ(poignee("/__events?jeton=faux").statut, 401);
  EXPECT_EQ(poignee("/__events?jeton=" + jeton_).statut, 101);
}

// Each plain request below goes on its own connection, kept alive by the
// server until the client closes it.
TEST_F(ProgrammeServi, LesConnexionsLaisseesParLeClientSontFermees) {
  // Counts the program's open sockets from outside, through /proc, where the link of a socket
  // descriptor reads "socket:" and a number.
  const auto socketsOuverts = [] {
    int n = 0;
    for (const auto& entree : std::filesystem::directory_iterator("/proc/" + std::to_string(pid_) + "/fd")) {
      // A descriptor may close between the listing and the reading of its link; the error code
      // skips it instead of throwing.
      std::error_code ec;
      auto cible = std::filesystem::read_symlink(entree.path(), ec);
      if (!ec && cible.string().rfind("socket:", 0) == 0) ++n;
    }
    return n;
  };
  const int avant = socketsOuverts();
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(requete("GET / HTTP/1.1\r\nHost: " + hoteLocal() + "\r\n\r\n").statut, 200);
  // Two sweeps of a second each, and some room.
  int apres = socketsOuverts();
  // Polls for at most 40 times 100 ms, about 4 seconds, and stops as soon as the count is back to
  // where it began.
  for (int essai = 0; essai < 40 && apres > avant; ++essai) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    apres = socketsOuverts();
  }
  // Connections left by the tests before this one may go too.
  EXPECT_LE(apres, avant);
  EXPECT_EQ(appel(R"({"cmd":"vault_current","args":{}})", jeton_, hoteLocal()).statut, 200);
}

TEST_F(ProgrammeServi, FichiersServisParPlagesSousUnPrefixeSecret) {
  // The space and the accent are there to test the encoding: they must come back as %20 and %C3%A9
  // in the address.
  const auto fichier = temp_->chemin() / "dossier é" / "doc.txt";
  essai::ecrireFichier(fichier, "0123456789");
  auto r = appel(Json{{"cmd", "adresse_fichier"}, {"args", {{"chemin", fichier.string()}}}}.dump(), jeton_,
                 hoteLocal());
  // An err reply has no ok, so the address becomes empty and the next check stops the test with
  // the body shown.
  auto adresse = Json::parse(r.corps).value("ok", std::string());
  ASSERT_EQ(adresse.rfind("/__fichiers/", 0), 0u) << r.corps;
  EXPECT_NE(adresse.find("/dossier%20%C3%A9/doc.txt"), std::string::npos) << adresse;
  // Keeps the address up to the slash that ends the secret part, so that other paths can be tried
  // behind a valid prefix.
  const auto prefixe = adresse.substr(0, adresse.find('/', std::string("/__fichiers/").size()));

  // No token header here: the secret in the path is what gives access.
  auto obtenir = [&](const std::string& cible, const std::string& plage) {
    return requete("GET " + cible + " HTTP/1.1\r\nHost: " + hoteLocal() + "\r\n" +
                   (plage.empty() ? "" : "Range: " + plage + "\r\n") + "Connection: close\r\n\r\n");
  };
  // Positions count from 0 and both ends are included, so 2-5 gives four bytes. -3 means the last
  // three, and an end past the file is cut to 9. A start past the end gives 416 with the size
  // alone, and a unit other than bytes is ignored, so the whole file comes back.
  struct {
    std::string plage;
    int statut;
    std::string corps, contentRange;
  } cas[] = {
      {"", 200, "0123456789", ""},
      {"bytes=2-5", 206, "2345", "bytes 2-5/10"},
      {"bytes=7-", 206, "789", "bytes 7-9/10"},
      {"bytes=-3", 206, "789", "bytes 7-9/10"},
      {"bytes=8-100", 206, "89", "bytes 8-9/10"},
      {"bytes=20-", 416, "", "bytes */10"},
      {"octets=1-2", 200, "0123456789", ""},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.plage);
    auto f = obtenir(adresse, c.plage);
    EXPECT_EQ(f.statut, c.statut);
    EXPECT_EQ(f.corps, c.corps);
    if (!c.contentRange.empty()) {
      EXPECT_NE(f.entetes.find("Content-Range: " + c.contentRange), std::string::npos) << f.entetes;
    }
  }
  // Outside the scope, or without the secret prefix, nothing is served.
  EXPECT_EQ(obtenir(prefixe + "/etc/hostname", "").statut, 403);
  // A link inside the scope that points out of it does not widen it.
  std::filesystem::create_symlink("/etc", temp_->chemin() / "lien-etc");
  EXPECT_EQ(obtenir(prefixe + (temp_->chemin() / "lien-etc" / "hostname").string(), "").statut, 403);
  // The command that hands out addresses applies the same scope and refuses the link as well.
  r = appel(Json{{"cmd", "adresse_fichier"},
                 {"args", {{"chemin", (temp_->chemin() / "lien-etc" / "hostname").string()}}}}
                .dump(),
            jeton_, hoteLocal());
  EXPECT_EQ(r.corps.rfind(R"({"err":"fichier hors de portée : )", 0), 0u) << r.corps;
  // operator/ does not resolve "..", so the server receives the path with the dots still in it.
  EXPECT_EQ(obtenir(prefixe + (temp_->chemin() / ".." / "x").string(), "").statut, 403);
  const auto cheminEncode = adresse.substr(prefixe.size());
  // A wrong secret gives 404, the same as a missing file, while 403 is for a path out of scope
  // behind the right secret.
  EXPECT_EQ(obtenir("/__fichiers/" + std::string(64, '0') + cheminEncode, "").statut, 404);
  EXPECT_EQ(obtenir(adresse + ".absent", "").statut, 404);
}

// Both programs run at once with the same home, so the different ports and tokens belong to the
// launch and not to the folder.
TEST(ProgrammeServiFin, SigtermTermineProprementEtChaqueLancementASonJeton) {
  essai::DossierTemporaire temp;
  pid_t a = 0, b = 0;
  int portA = 0, portB = 0;
  std::string jetonA, jetonB;
  ASSERT_TRUE(ProgrammeServi::lancer(temp.chemin(), a, portA, jetonA));
  ASSERT_TRUE(ProgrammeServi::lancer(temp.chemin(), b, portB, jetonB));
  EXPECT_NE(jetonA, jetonB);
  EXPECT_NE(portA, portB);
  for (pid_t pid : {a, b}) {
    ASSERT_EQ(kill(pid, SIGTERM), 0);
    int etat = -1;
    waitpid(pid, &etat, 0);
    // True only if the program handled the signal and exited by itself; one killed by SIGTERM
    // would fail here.
    EXPECT_TRUE(WIFEXITED(etat)) << etat;
    EXPECT_EQ(WEXITSTATUS(etat), 0);
  }
}

// The page keeps its settings per origin: a restart must find the same
// address, and a second program the next usual port.
TEST(ProgrammeServiFin, UnNouveauLancementReprendLePortHabituelEtUnSecondPrendLeSuivant) {
  essai::DossierTemporaire temp;
  // Away from the usual ports, so that programs other tests start meanwhile
  // cannot take them, and above the system's ephemeral range, where the
  // outgoing connections of tests running beside this one take theirs.
  const int premier = 61000 + static_cast<int>(getpid() % 1400) * 3;
  const std::string habituel = std::to_string(premier);
  // Waiting for the exit matters: the port must be free again before the third launch asks for it.
  auto arreter = [](pid_t pid) {
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
  };
  pid_t a = 0, b = 0, c = 0;
  int portA = 0, portB = 0, portC = 0;
  std::string jeton;
  ASSERT_TRUE(ProgrammeServi::lancer(temp.chemin(), a, portA, jeton, habituel.c_str()));
  EXPECT_EQ(portA, premier);
  // The first program is still running and holds the usual port, so this one has to move on to the
  // next.
  ASSERT_TRUE(ProgrammeServi::lancer(temp.chemin(), b, portB, jeton, habituel.c_str()));
  EXPECT_EQ(portB, premier + 1);
  arreter(a);
  arreter(b);
  ASSERT_TRUE(ProgrammeServi::lancer(temp.chemin(), c, portC, jeton, habituel.c_str()));
  // Both ports are free by now, and the search starts again from the usual one instead of going on
  // from the last port used.
  EXPECT_EQ(portC, premier);
  arreter(c);
}

}  // namespace
}  // namespace orbilane
