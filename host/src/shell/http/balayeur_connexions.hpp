// Closes the connections a client has left while they sat idle between two
// requests. libsoup 3.2 keeps such a connection open, in CLOSE-WAIT, when the
// client goes away after its first request: one file descriptor lost each
// time, for as long as the program runs.
#pragma once

#include <libsoup/soup.h>

#include <unordered_map>

namespace orbilane {

class BalayeurDeConnexions {
 public:
  BalayeurDeConnexions() = default;
  ~BalayeurDeConnexions();
  BalayeurDeConnexions(const BalayeurDeConnexions&) = delete;
  BalayeurDeConnexions& operator=(const BalayeurDeConnexions&) = delete;

  // Follows the server's requests and looks at its idle connections every
  // intervalle milliseconds.
  void suivre(SoupServer* server, unsigned intervalle);

 private:
  static void surDebut(SoupServer*, SoupServerMessage* msg, gpointer self);
  static void surFin(SoupServer*, SoupServerMessage* msg, gpointer self);
  static gboolean balayer(gpointer self);
  void oublier(GSocket* socket);

  struct Suivi {
    int enCours = 0;       // requests under way: looked at only between two
    bool partiVu = false;  // the client was seen gone at the last sweep
  };
  std::unordered_map<GSocket*, Suivi> connexions_;
  guint source_ = 0;
};

}  // namespace orbilane
