#include "support/programme_servi.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <regex>

namespace orbilane::essai {

ConnexionHttp::ConnexionHttp(int port) : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
  sockaddr_in adresse{};
  adresse.sin_family = AF_INET;
  adresse.sin_port = htons(static_cast<uint16_t>(port));
  inet_pton(AF_INET, "127.0.0.1", &adresse.sin_addr);
  timeval attente{5, 0};
  setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &attente, sizeof attente);
  if (::connect(fd_, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse) != 0) {
    ::close(fd_);
    fd_ = -1;
  }
}

ConnexionHttp::~ConnexionHttp() {
  if (fd_ >= 0) ::close(fd_);
}

bool ConnexionHttp::envoyer(const std::string& octets) {
  for (std::size_t fait = 0; fd_ >= 0 && fait < octets.size();) {
    auto n = ::send(fd_, octets.data() + fait, octets.size() - fait, MSG_NOSIGNAL);
    if (n <= 0) return false;
    fait += static_cast<std::size_t>(n);
  }
  return fd_ >= 0;
}

ReponseHttp ConnexionHttp::recevoir() {
  std::string tout;
  char tampon[65536];
  while (fd_ >= 0) {
    auto n = ::recv(fd_, tampon, sizeof tampon, 0);
    if (n <= 0) break;
    tout.append(tampon, static_cast<std::size_t>(n));
    // Stop once the announced body is in: the server keeps connections alive.
    auto fin = tout.find("\r\n\r\n");
    std::smatch m;
    const std::string entetes = tout.substr(0, fin);
    if (fin != std::string::npos &&
        std::regex_search(entetes, m, std::regex("Content-Length: (\\d+)", std::regex::icase)) &&
        tout.size() >= fin + 4 + std::stoul(m[1]))
      break;
  }
  ReponseHttp r;
  const auto fin = tout.find("\r\n\r\n");
  if (tout.size() > 12) r.statut = std::stoi(tout.substr(9, 3));
  r.entetes = tout.substr(0, fin);
  if (fin != std::string::npos) r.corps = tout.substr(fin + 4);
  return r;
}

ProgrammeServi::ProgrammeServi(const std::filesystem::path& maison) {
  int tube[2];
  if (::pipe(tube) != 0) return;
  pid_ = ::fork();
  if (pid_ == 0) {
    ::dup2(tube[1], STDOUT_FILENO);
    ::close(tube[0]);
    setenv("HOME", maison.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (maison / ".config").c_str(), 1);
    setenv("XDG_DATA_HOME", (maison / ".local/share").c_str(), 1);
    execl(ORBILANE_PROGRAMME, ORBILANE_PROGRAMME, "--serve", static_cast<char*>(nullptr));
    _exit(127);
  }
  ::close(tube[1]);
  FILE* sortie = fdopen(tube[0], "r");
  char ligne[512] = {};
  const bool lu = fgets(ligne, sizeof ligne, sortie) != nullptr;
  fclose(sortie);
  std::smatch m;
  const std::string texte = ligne;
  if (lu && std::regex_search(texte, m,
                              std::regex(R"(^Orbilane: http://127\.0\.0\.1:(\d+)/#jeton=([0-9a-f]+)\n$)"))) {
    port_ = std::stoi(m[1]);
    jeton_ = m[2];
  }
}

ProgrammeServi::~ProgrammeServi() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  ::waitpid(pid_, nullptr, 0);
}

void ProgrammeServi::tuer() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGKILL);
  ::waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

ReponseHttp ProgrammeServi::requete(const std::string& brute) const {
  ConnexionHttp connexion(port_);
  if (!connexion.envoyer(brute)) return {};
  return connexion.recevoir();
}

namespace {

Json enJson(const ReponseHttp& r) {
  try {
    return Json::parse(r.corps);
  } catch (const std::exception&) {
    return Json(std::to_string(r.statut) + " " + r.corps);
  }
}

}  // namespace

Json ProgrammeServi::appel(const std::string& commande, const Json& args) const {
  const auto corps = Json{{"cmd", commande}, {"args", args}}.dump();
  return enJson(requete("POST /__invoke HTTP/1.1\r\nHost: " + hote() + "\r\nX-Orbilane-Jeton: " + jeton_ +
                        "\r\nContent-Type: application/json\r\nContent-Length: " +
                        std::to_string(corps.size()) + "\r\nConnection: close\r\n\r\n" + corps));
}

std::string ProgrammeServi::enteteEcriture(const std::string& relEncode, std::size_t longueur) const {
  return "POST /__ecrire?rel=" + relEncode + " HTTP/1.1\r\nHost: " + hote() +
         "\r\nX-Orbilane-Jeton: " + jeton_ +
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
