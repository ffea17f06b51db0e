// The built program in --serve mode, for tests that speak raw HTTP and
// WebSocket to it: each header and frame is exactly what the test chooses.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "lib/commande.hpp"

namespace orbilane::essai {

struct ReponseHttp {
  int statut = 0;  // 0: no answer
  std::string entetes;
  std::string corps;
};

class ProgrammeLance {
 public:
  // Starts `orbilane --serve` with its own HOME (and temporary folder) in
  // maison, the extra arguments, and its standard error into erreurs when
  // given; reads the address line. Ends it with SIGTERM when dropped.
  ProgrammeLance(const std::filesystem::path& maison, const std::vector<std::string>& plus = {},
                 const std::filesystem::path& erreurs = {});
  ~ProgrammeLance();
  ProgrammeLance(const ProgrammeLance&) = delete;
  ProgrammeLance& operator=(const ProgrammeLance&) = delete;

  bool pret() const { return port_ != 0; }
  bool vivant() const;
  pid_t pid() const { return pid_; }
  int port() const { return port_; }
  const std::string& jeton() const { return jeton_; }
  std::string hote() const { return "127.0.0.1:" + std::to_string(port_); }

  // A connected socket to the program (-1 on failure).
  int connecter(std::optional<int> tamponReception = std::nullopt) const;
  // Sends the raw request on a new connection and reads one answer.
  ReponseHttp requete(const std::string& brute,
                      std::chrono::seconds attente = std::chrono::seconds(10)) const;
  // POST /__invoke with the token and the right Host.
  ReponseHttp appel(const std::string& corps) const;

  // The event socket: a connection upgraded with the token (-1 on failure).
  int ouvrirEvenements(std::optional<int> tamponReception = std::nullopt) const;

  // The program's resident memory, in bytes, from /proc.
  std::size_t memoireResidente() const;
  // Ends it at once, as a crash or a kill by the system would.
  void tuer();

 private:
  pid_t pid_ = 0;
  int port_ = 0;
  std::string jeton_;
};

// A connection left open: a body sent in part, then the program stopped.
class ConnexionHttp {
 public:
  explicit ConnexionHttp(int port);
  ~ConnexionHttp();
  ConnexionHttp(const ConnexionHttp&) = delete;
  ConnexionHttp& operator=(const ConnexionHttp&) = delete;
  bool envoyer(const std::string& octets);
  // Everything the server sends until it closes or stops for 5 s.
  ReponseHttp recevoir();

 private:
  int fd_ = -1;
};

// The program spoken to through its commands and its write route, answers
// read as JSON.
class ProgrammeServi : public ProgrammeLance {
 public:
  explicit ProgrammeServi(const std::filesystem::path& maison) : ProgrammeLance(maison) {}
  using ProgrammeLance::appel;
  // POST /__invoke: the answer's JSON ({"ok": …} or {"err": …}).
  Json appel(const std::string& commande, const Json& args) const;
  // POST /__ecrire?rel=relEncode with the body: the answer's JSON.
  Json ecrire(const std::string& relEncode, const std::string& corps) const;
  // The head of a request with a body of that length, for ConnexionHttp.
  std::string enteteEcriture(const std::string& relEncode, std::size_t longueur) const;
  ReponseHttp obtenir(const std::string& cible) const;
};

// Reads one answer from a connected socket (status, headers, the body of
// its announced length); the socket stays open.
ReponseHttp lireReponse(int socket, std::chrono::seconds attente);
void envoyerTout(int socket, const std::string& octets);

// WebSocket frames as a client sends them (masked).
std::string trameTexte(const std::string& texte);
std::string trameControle(unsigned char code, const std::string& charge = {});
// Reads one frame's opcode and payload; nothing at the end of the stream.
std::optional<std::pair<unsigned char, std::string>> lireTrame(int socket);

}  // namespace orbilane::essai
