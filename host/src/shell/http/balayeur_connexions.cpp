#include "balayeur_connexions.hpp"

#include <sys/socket.h>

#include <cerrno>
#include <vector>

namespace orbilane {

namespace {

constexpr const char* kSocket = "orbilane-socket";

// True when the peer has closed its side and sent nothing more: reading would
// give end of stream at once.
bool clientParti(GSocket* socket) {
  char octet = 0;
  const ssize_t n = ::recv(g_socket_get_fd(socket), &octet, 1, MSG_PEEK | MSG_DONTWAIT);
  if (n == 0) return true;
  return n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR;
}

}  // namespace

BalayeurDeConnexions::~BalayeurDeConnexions() {
  if (source_ != 0) g_source_remove(source_);
  for (auto& [socket, suivi] : connexions_) g_object_unref(socket);
}

void BalayeurDeConnexions::suivre(SoupServer* server, unsigned intervalle, unsigned delai) {
  delai_ = std::chrono::milliseconds(delai);
  // The server's owner disconnects these (by this object) before letting go.
  g_signal_connect(server, "request-started", G_CALLBACK(surDebut), this);
  g_signal_connect(server, "request-read", G_CALLBACK(surLu), this);
  g_signal_connect(server, "request-finished", G_CALLBACK(surFin), this);
  g_signal_connect(server, "request-aborted", G_CALLBACK(surFin), this);
  source_ = g_timeout_add(intervalle, balayer, this);
}

void BalayeurDeConnexions::surDebut(SoupServer*, SoupServerMessage* msg, gpointer data) {
  auto* self = static_cast<BalayeurDeConnexions*>(data);
  GSocket* socket = soup_server_message_get_socket(msg);
  if (socket == nullptr) return;
  g_object_set_data_full(G_OBJECT(msg), kSocket, g_object_ref(socket), g_object_unref);
  auto [it, nouveau] = self->connexions_.try_emplace(socket);
  if (nouveau) g_object_ref(socket);
  ++it->second.enCours;
  it->second.partiVu = false;
  it->second.enLecture = true;
  it->second.activite = Horloge::now();
  // The message dies before this object (the server goes first).
  g_signal_connect(msg, "got-headers", G_CALLBACK(surOctets), self);
  g_signal_connect(msg, "got-chunk", G_CALLBACK(surMorceau), self);
}

void BalayeurDeConnexions::marquer(SoupServerMessage* msg) {
  auto* socket = static_cast<GSocket*>(g_object_get_data(G_OBJECT(msg), kSocket));
  if (socket == nullptr) return;
  auto it = connexions_.find(socket);
  if (it != connexions_.end()) it->second.activite = Horloge::now();
}

void BalayeurDeConnexions::surOctets(SoupServerMessage* msg, gpointer data) {
  static_cast<BalayeurDeConnexions*>(data)->marquer(msg);
}

void BalayeurDeConnexions::surMorceau(SoupServerMessage* msg, GBytes*, gpointer data) {
  static_cast<BalayeurDeConnexions*>(data)->marquer(msg);
}

void BalayeurDeConnexions::surLu(SoupServer*, SoupServerMessage* msg, gpointer data) {
  auto* self = static_cast<BalayeurDeConnexions*>(data);
  auto* socket = static_cast<GSocket*>(g_object_get_data(G_OBJECT(msg), kSocket));
  if (socket == nullptr) return;
  auto it = self->connexions_.find(socket);
  if (it == self->connexions_.end()) return;
  it->second.enLecture = false;
  it->second.activite = Horloge::now();
}

void BalayeurDeConnexions::surFin(SoupServer*, SoupServerMessage* msg, gpointer data) {
  auto* self = static_cast<BalayeurDeConnexions*>(data);
  auto* socket = static_cast<GSocket*>(g_object_get_data(G_OBJECT(msg), kSocket));
  if (socket == nullptr) return;
  // An upgraded connection (the event socket) watches its own end.
  if (soup_server_message_get_status(msg) == SOUP_STATUS_SWITCHING_PROTOCOLS) {
    self->oublier(socket);
    return;
  }
  auto it = self->connexions_.find(socket);
  if (it == self->connexions_.end()) return;
  if (it->second.enCours > 0) --it->second.enCours;
  it->second.enLecture = false;
  it->second.activite = Horloge::now();
}

void BalayeurDeConnexions::oublier(GSocket* socket) {
  auto it = connexions_.find(socket);
  if (it == connexions_.end()) return;
  connexions_.erase(it);
  g_object_unref(socket);
}

gboolean BalayeurDeConnexions::balayer(gpointer data) {
  auto* self = static_cast<BalayeurDeConnexions*>(data);
  std::vector<GSocket*> finis;
  const auto maintenant = Horloge::now();
  for (auto& [socket, suivi] : self->connexions_) {
    const bool enRetard = maintenant - suivi.activite > self->delai_;
    if (g_socket_is_closed(socket)) {
      finis.push_back(socket);
    } else if (!suivi.coupe && enRetard && (suivi.enLecture || suivi.enCours == 0)) {
      // A request trickling in, or a connection kept for nothing: both
      // directions are shut, so that libsoup, if it still watches the
      // connection, ends it as it ends one its client closed; the sweeps
      // below close it if it does not.
      ::shutdown(g_socket_get_fd(socket), SHUT_RDWR);
      suivi.coupe = true;
    } else if (suivi.enCours == 0 && clientParti(socket)) {
      // Seen gone at two sweeps in a row: libsoup, which would have closed
      // a connection it still watched in the meantime, has left this one.
      if (suivi.partiVu) {
        g_socket_close(socket, nullptr);
        finis.push_back(socket);
      }
      suivi.partiVu = true;
    } else {
      suivi.partiVu = false;
    }
  }
  for (GSocket* socket : finis) self->oublier(socket);
  return G_SOURCE_CONTINUE;
}

}  // namespace orbilane
