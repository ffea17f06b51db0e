// Closes the connections a client has left while they sat idle between two
// requests. libsoup 3.2 keeps such a connection open, in CLOSE-WAIT, when the
// client goes away after its first request: one file descriptor lost each
// time, for as long as the program runs.
#pragma once

#include <libsoup/soup.h>

#include <chrono>
#include <unordered_map>

namespace orbilane {

class BalayeurDeConnexions {
 public:
  BalayeurDeConnexions() = default;
  ~BalayeurDeConnexions();
  BalayeurDeConnexions(const BalayeurDeConnexions&) = delete;
  BalayeurDeConnexions& operator=(const BalayeurDeConnexions&) = delete;

  // Follows the server's requests and looks at its connections every
  // intervalle milliseconds; one whose request has sent nothing for delai
  // milliseconds before being read whole, or that sat idle that long
  // between requests, is shut down.
  void suivre(SoupServer* server, unsigned intervalle, unsigned delai);

 private:
  static void surDebut(SoupServer*, SoupServerMessage* msg, gpointer self);
  static void surFin(SoupServer*, SoupServerMessage* msg, gpointer self);
  static void surLu(SoupServer*, SoupServerMessage* msg, gpointer self);
  static void surOctets(SoupServerMessage* msg, gpointer self);
  static void surMorceau(SoupServerMessage* msg, GBytes*, gpointer self);
  static gboolean balayer(gpointer self);
  void oublier(GSocket* socket);

  using Horloge = std::chrono::steady_clock;
  struct Suivi {
    int enCours = 0;                                // requests under way: looked at only between two
    bool partiVu = false;                           // the client was seen gone at the last sweep
    bool enLecture = false;                         // a request started and not yet read whole
    Horloge::time_point activite = Horloge::now();  // last bytes or answer
    bool coupe = false;                             // shut down for its delay, closed at a later sweep
  };
  void marquer(SoupServerMessage* msg);
  std::unordered_map<GSocket*, Suivi> connexions_;
  guint source_ = 0;
  std::chrono::milliseconds delai_{30000};
};

}  // namespace orbilane
