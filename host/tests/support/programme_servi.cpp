/*
 * Starts the built program as a child process, learns its port and token from the first line it
 * prints, then talks to it over loopback sockets. Requests are assembled as text, sent by
 * envoyerTout and read back by lireReponse. The event socket is upgraded by hand, after which
 * trameTexte and trameControle build the frames to send and lireTrame reads those received. The
 * constructor reports no error itself, so pret() has to be checked before the port or token is
 * used.
 */
#include "support/programme_servi.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <regex>

namespace orbilane::essai {

ProgrammeLance::ProgrammeLance(const std::filesystem::path& maison, const std::vector<std::string>& plus,
                               const std::filesystem::path& erreurs) {
  int tube[2];
  if (pipe(tube) != 0) return;
  pid_ = fork();
  if (pid_ == 0) {
    dup2(tube[1], STDOUT_FILENO);
    close(tube[0]);
    if (!erreurs.empty()) {
      if (FILE* f = std::fopen(erreurs.c_str(), "w")) dup2(fileno(f), STDERR_FILENO);
    }
    // Set after the fork, so the test process keeps its own environment.
    setenv("HOME", maison.c_str(), 1);
    setenv("TMPDIR", maison.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (maison / ".config").c_str(), 1);
    setenv("XDG_DATA_HOME", (maison / ".local/share").c_str(), 1);
    if (chdir(maison.c_str()) != 0) _exit(126);
    std::vector<std::string> args = {ORBILANE_PROGRAMME, "--serve"};
    args.insert(args.end(), plus.begin(), plus.end());
    // These pointers refer to the strings in args, which must not change from here to execv; the
    // final null marks the end of the list.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(ORBILANE_PROGRAMME, argv.data());
    // Reached only if execv fails. _exit skips the exit handlers and the stdio buffers inherited
    // from the test process, which exit would run and flush a second time.
    _exit(127);
  }
  // Without this, the parent would keep the pipe's write end open, and fgets would wait for ever
  // on a child that ended without printing.
  close(tube[1]);
  FILE* sortie = fdopen(tube[0], "r");
  char ligne[512] = {};
  const bool lu = fgets(ligne, sizeof ligne, sortie) != nullptr;
  fclose(sortie);
  std::smatch m;
  std::string texte = ligne;
  // Any other first line, or none, leaves port_ at 0 and thus pret() false.
  if (lu && std::regex_search(texte, m,
                              std::regex(R"(^Orbilane: http://127\.0\.0\.1:(\d+)/#jeton=([0-9a-f]{64}))"))) {
    port_ = std::stoi(m[1]);
    jeton_ = m[2];
  }
}

ProgrammeLance::~ProgrammeLance() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
}

void ProgrammeLance::tuer() {
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
  // Keeps the destructor from signalling a process number that the system may have given to
  // another process since.
  pid_ = 0;
}

bool ProgrammeLance::vivant() const {
  int etat = 0;
  // With WNOHANG, waitpid gives 0 only while the child is still running.
  return pid_ > 0 && waitpid(pid_, &etat, WNOHANG) == 0;
}

int ProgrammeLance::connecter(std::optional<int> tamponReception) const {
  int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (s < 0) return -1;
  // Set before connecting: the window the client offers follows it.
  if (tamponReception) setsockopt(s, SOL_SOCKET, SO_RCVBUF, &*tamponReception, sizeof(int));
  sockaddr_in adresse{};
  adresse.sin_family = AF_INET;
  adresse.sin_port = htons(static_cast<uint16_t>(port_));
  inet_pton(AF_INET, "127.0.0.1", &adresse.sin_addr);
  if (connect(s, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse) != 0) {
    close(s);
    return -1;
  }
  return s;
}

void envoyerTout(int s, const std::string& octets) {
  for (std::size_t envoye = 0; envoye < octets.size();) {
    // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a connection closed
    // by the program into an error, where SIGPIPE would end the test process.
    auto n = send(s, octets.data() + envoye, octets.size() - envoye, MSG_NOSIGNAL);
    if (n <= 0) break;
    envoye += static_cast<std::size_t>(n);
  }
}

ReponseHttp lireReponse(int s, std::chrono::seconds attente) {
  // The delay bounds each recv, not the whole answer: a server that keeps sending small pieces can
  // take longer.
  timeval t{static_cast<time_t>(attente.count()), 0};
  setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &t, sizeof t);
  std::string tout;
  char tampon[65536];
  for (;;) {
    auto finEntetes = tout.find("\r\n\r\n");
    if (finEntetes != std::string::npos) {
      // An upgrade answer has no body, and what follows its headers is WebSocket frames.
      if (tout.rfind("HTTP/1.1 101", 0) == 0) break;
      std::smatch m;
      const std::string entetes = tout.substr(0, finEntetes);
      // Without a Content-Length, reading stops at the end of the headers. Otherwise, with the
      // blank line found at 80 and a length of 20, the answer is complete at 80 + 4 + 20 = 104
      // bytes.
      if (!std::regex_search(entetes, m, std::regex("Content-Length: (\\d+)", std::regex::icase)) ||
          tout.size() >= finEntetes + 4 + std::stoul(m[1]))
        break;
    }
    auto n = recv(s, tampon, sizeof tampon, 0);
    if (n <= 0) break;
    tout.append(tampon, static_cast<std::size_t>(n));
  }
  ReponseHttp r;
  auto fin = tout.find("\r\n\r\n");
  // The status is the three characters after the nine of "HTTP/1.1 "; a shorter or different start
  // leaves it at 0.
  if (tout.size() > 12 && tout.rfind("HTTP/1.1 ", 0) == 0) r.statut = std::atoi(tout.substr(9, 3).c_str());
  // If the headers never ended, fin is npos: the partial text all goes into entetes and corps
  // stays empty.
  r.entetes = tout.substr(0, fin);
  if (fin != std::string::npos) r.corps = tout.substr(fin + 4);
  return r;
}

ReponseHttp ProgrammeLance::requete(const std::string& brute, std::chrono::seconds attente) const {
  int s = connecter();
  if (s < 0) return {};
  envoyerTout(s, brute);
  auto r = lireReponse(s, attente);
  close(s);
  return r;
}

ReponseHttp ProgrammeLance::appel(const std::string& corps) const {
  return requete("POST /__invoke HTTP/1.1\r\nHost: " + hote() + "\r\nX-Orbilane-Jeton: " + jeton_ +
                 "\r\nConnection: close\r\nContent-Type: application/json\r\nContent-Length: " +
                 std::to_string(corps.size()) + "\r\n\r\n" + corps);
}

int ProgrammeLance::ouvrirEvenements(std::optional<int> tamponReception) const {
  int s = connecter(tamponReception);
  if (s < 0) return -1;
  envoyerTout(s, "GET /__events?jeton=" + jeton_ + " HTTP/1.1\r\nHost: " + hote() +
                     "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Key: "
                     "dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n");
  // Byte by byte up to the end of the headers: a frame may follow at once.
  std::string entetes;
  // No receive timeout is set on this socket, so the loop waits until the headers end or the
  // connection does.
  char c = 0;
  while (entetes.find("\r\n\r\n") == std::string::npos && recv(s, &c, 1, 0) == 1) entetes.push_back(c);
  if (entetes.rfind("HTTP/1.1 101", 0) != 0) {
    close(s);
    return -1;
  }
  return s;
}

std::size_t ProgrammeLance::memoireResidente() const {
  std::ifstream etat("/proc/" + std::to_string(pid_) + "/status");
  // The kernel gives this value in kB: "VmRSS: 2048 kB" returns 2097152. stoull skips the blanks
  // before the number and stops at the unit. The result is 0 when the line or the process is gone.
  std::string ligne;
  while (std::getline(etat, ligne))
    if (ligne.rfind("VmRSS:", 0) == 0) return std::stoull(ligne.substr(6)) * 1024;
  return 0;
}

namespace {

// The second byte carries the mask bit (0x80) and the length, or 126 or 127 to announce 2 or 8
// length bytes, high byte first. A payload of 5 gives 0x85; one of 300 gives 0xFE 0x01 0x2C.
std::string trame(unsigned char premier, const std::string& charge) {
  std::string t;
  t.push_back(static_cast<char>(premier));
  const std::size_t n = charge.size();
  if (n < 126) {
    t.push_back(static_cast<char>(0x80 | n));
  } else if (n < 65536) {
    t.push_back(static_cast<char>(0x80 | 126));
    t.push_back(static_cast<char>(n >> 8));
    t.push_back(static_cast<char>(n & 0xFF));
  } else {
    t.push_back(static_cast<char>(0x80 | 127));
    for (int i = 7; i >= 0; --i) t.push_back(static_cast<char>((n >> (8 * i)) & 0xFF));
  }
  const unsigned char masque[4] = {0x12, 0x34, 0x56, 0x78};
  for (unsigned char m : masque) t.push_back(static_cast<char>(m));
  // WebSocket requires clients to mask their payload. The key is fixed, so the same text gives the
  // same bytes on each run.
  for (std::size_t i = 0; i < n; ++i) t.push_back(static_cast<char>(charge[i] ^ masque[i % 4]));
  return t;
}

// recv may return less than asked, so it is repeated until n bytes are in. An end of stream, error
// or timeout midway gives false.
bool lireExactement(int s, char* p, std::size_t n) {
  while (n > 0) {
    auto lu = recv(s, p, n, 0);
    if (lu <= 0) return false;
    p += lu;
    n -= static_cast<std::size_t>(lu);
  }
  return true;
}

}  // namespace

std::string trameTexte(const std::string& texte) {
  // 0x81 is the final-fragment bit with opcode 1, text.
  return trame(0x81, texte);
}

std::string trameControle(unsigned char code, const std::string& charge) {
  // The final bit is added to the opcode, so a close (8) becomes 0x88. The length of charge is not
  // checked against the protocol's limit of 125 for control frames.
  return trame(static_cast<unsigned char>(0x80 | code), charge);
}

std::optional<std::pair<unsigned char, std::string>> lireTrame(int s) {
  unsigned char tete[2];
  if (!lireExactement(s, reinterpret_cast<char*>(tete), 2)) return std::nullopt;
  // Drops the mask bit: frames from a server are not masked, so the payload is taken as it comes.
  std::uint64_t n = tete[1] & 0x7F;
  if (n == 126 || n == 127) {
    unsigned char longueur[8];
    const int octets = n == 126 ? 2 : 8;
    if (!lireExactement(s, reinterpret_cast<char*>(longueur), static_cast<std::size_t>(octets)))
      return std::nullopt;
    n = 0;
    // High byte first: 0x01 then 0x2C gives 1 * 256 + 44 = 300.
    for (int i = 0; i < octets; ++i) n = (n << 8) | longueur[i];
  }
  std::string charge(static_cast<std::size_t>(n), '\0');
  if (n > 0 && !lireExactement(s, charge.data(), charge.size())) return std::nullopt;
  // Only the opcode is kept. The final bit is dropped, so a fragment is returned like a whole
  // frame.
  return std::make_pair(static_cast<unsigned char>(tete[0] & 0x0F), charge);
}

ConnexionHttp::ConnexionHttp(int port) : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
  sockaddr_in adresse{};
  adresse.sin_family = AF_INET;
  adresse.sin_port = htons(static_cast<uint16_t>(port));
  inet_pton(AF_INET, "127.0.0.1", &adresse.sin_addr);
  timeval attente{5, 0};
  setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &attente, sizeof attente);
  if (::connect(fd_, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse) != 0) {
    ::close(fd_);
    // Marks the connection as unusable: envoyer then returns false and recevoir an empty answer.
    fd_ = -1;
  }
}

ConnexionHttp::~ConnexionHttp() {
  if (fd_ >= 0) ::close(fd_);
}

bool ConnexionHttp::envoyer(const std::string& octets) {
  if (fd_ < 0) return false;
  envoyerTout(fd_, octets);
  return true;
}

ReponseHttp ConnexionHttp::recevoir() {
  if (fd_ < 0) return {};
  return lireReponse(fd_, std::chrono::seconds(5));
}

namespace {

Json enJson(const ReponseHttp& r) {
  try {
    return Json::parse(r.corps);
  } catch (const std::exception&) {
    // A body that is not JSON becomes a string led by the status, such as "404 " and the text, so
    // a failed comparison shows what the server said.
    return Json(std::to_string(r.statut) + " " + r.corps);
  }
}

}  // namespace

Json ProgrammeServi::appel(const std::string& commande, const Json& args) const {
  // The single-string overload is the inherited one, visible here through the using declaration in
  // the class.
  return enJson(appel(Json{{"cmd", commande}, {"args", args}}.dump()));
}

// relEncode goes into the address as it is, so the caller must have percent-encoded it. longueur
// is only announced, which lets a test send a shorter body and leave the request unfinished.
std::string ProgrammeServi::enteteEcriture(const std::string& relEncode, std::size_t longueur) const {
  return "POST /__ecrire?rel=" + relEncode + " HTTP/1.1\r\nHost: " + hote() +
         "\r\nX-Orbilane-Jeton: " + jeton() +
         "\r\nContent-Type: application/octet-stream\r\nContent-Length: " + std::to_string(longueur) +
         "\r\nConnection: close\r\n\r\n";
}

Json ProgrammeServi::ecrire(const std::string& relEncode, const std::string& corps) const {
  return enJson(requete(enteteEcriture(relEncode, corps.size()) + corps));
}

ReponseHttp ProgrammeServi::obtenir(const std::string& cible) const {
  return requete("GET " + cible + " HTTP/1.1\r\nHost: " + hote() + "\r\nConnection: close\r\n\r\n");
}

}  // namespace orbilane::essai
