// The built program in --serve mode, with its own HOME, spoken to over raw
// HTTP so that a test chooses every byte of a request.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

#include "lib/commande.hpp"

namespace orbilane::essai {

struct ReponseHttp {
  int statut = 0;
  std::string entetes;
  std::string corps;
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

class ProgrammeServi {
 public:
  // Starts the program; pret() tells whether its address line came.
  explicit ProgrammeServi(const std::filesystem::path& maison);
  ~ProgrammeServi();
  ProgrammeServi(const ProgrammeServi&) = delete;
  ProgrammeServi& operator=(const ProgrammeServi&) = delete;

  bool pret() const { return port_ != 0; }
  int port() const { return port_; }
  const std::string& jeton() const { return jeton_; }
  std::string hote() const { return "127.0.0.1:" + std::to_string(port_); }
  // Ends it at once, as a crash or a kill by the system would.
  void tuer();

  ReponseHttp requete(const std::string& brute) const;
  // POST /__invoke: the answer's JSON ({"ok": …} or {"err": …}).
  Json appel(const std::string& commande, const Json& args) const;
  // POST /__ecrire?rel=relEncode with the body: the answer's JSON.
  Json ecrire(const std::string& relEncode, const std::string& corps) const;
  // The head of a request with a body of that length, for ConnexionHttp.
  std::string enteteEcriture(const std::string& relEncode, std::size_t longueur) const;
  ReponseHttp obtenir(const std::string& cible) const;

 private:
  pid_t pid_ = -1;
  int port_ = 0;
  std::string jeton_;
};

}  // namespace orbilane::essai
