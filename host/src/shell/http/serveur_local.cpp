#include "serveur_local.hpp"

#include <fcntl.h>
#include <glib-unix.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>

#include "lib/fichiers_servis.hpp"
#include "lib/jeton.hpp"
#include "lib/parametre_requete.hpp"
#include "lib/pont.hpp"
#include "lib/ressources.hpp"
#include "vault/ecriture_en_flux.hpp"
#include "vault/fichiers.hpp"

namespace orbilane {

namespace {

constexpr const char* kTokenHeader = "X-Orbilane-Jeton";
// The event socket's own connection, kept to see whether its client reads.
constexpr const char* kSocketEvenements = "orbilane-socket-evenements";

void answer(SoupServerMessage* msg, guint status, const char* type, std::string body) {
  soup_server_message_set_status(msg, status, nullptr);
  auto* headers = soup_server_message_get_response_headers(msg);
  soup_message_headers_replace(headers, "Cache-Control", "no-store");
  soup_message_headers_replace(headers, "X-Content-Type-Options", "nosniff");
  soup_server_message_set_response(msg, type, SOUP_MEMORY_COPY, body.data(), body.size());
}

std::string errorBody(std::string_view text) {
  return bridgeAnswer(Outcome::failure(std::string(text)));
}

// The answer's text is handed to the server as is, not copied once more.
void answerOutcome(SoupServerMessage* msg, Outcome outcome) {
  auto body = std::make_unique<std::string>(bridgeAnswer(std::move(outcome)));
  soup_server_message_set_status(msg, SOUP_STATUS_OK, nullptr);
  auto* headers = soup_server_message_get_response_headers(msg);
  soup_message_headers_replace(headers, "Cache-Control", "no-store");
  soup_message_headers_replace(headers, "X-Content-Type-Options", "nosniff");
  soup_server_message_set_response(msg, "application/json", SOUP_MEMORY_COPY, nullptr, 0);
  GBytes* bytes = g_bytes_new_with_free_func(
      body->data(), body->size(), [](gpointer texte) { delete static_cast<std::string*>(texte); },
      body.get());
  body.release();  // now the bytes' own
  soup_message_body_append_bytes(soup_server_message_get_response_body(msg), bytes);
  g_bytes_unref(bytes);
}

// The server would read the whole announced body before answering: for an
// oversized one, answer on the raw connection and close it instead.
void refuseBeforeBody(SoupServerMessage* msg, const std::string& body) {
  GIOStream* stream = soup_server_message_steal_connection(msg);
  if (stream == nullptr) return;
  std::string raw = "HTTP/1.1 413 Payload Too Large\r\nContent-Type: application/json\r\nContent-Length: " +
                    std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
  g_output_stream_write_all(g_io_stream_get_output_stream(stream), raw.data(), raw.size(), nullptr, nullptr,
                            nullptr);
  g_io_stream_close(stream, nullptr, nullptr);
  g_object_unref(stream);
}

// A reply that may come after the handler returned: the message stays
// referenced until then, and is not touched once the client went away.
// Everything the completion reads lives here, never on the handler's stack:
// an async command completes after the handler returned.
struct PendingReply {
  SoupServerMessage* msg;
  bool finished = false;
  gulong handler = 0;
  bool synchronous = true;
  bool answered = false;
};

void onFinished(SoupServerMessage*, gpointer data) {
  static_cast<PendingReply*>(data)->finished = true;
}

// The system socket under an event socket: the message has handed its
// connection over by now, and libsoup keeps the socket on the stream it gave.
GSocket* socketDe(SoupServerMessage* msg, SoupWebsocketConnection* connection) {
  if (GSocket* socket = soup_server_message_get_socket(msg)) return socket;
  GIOStream* flux = soup_websocket_connection_get_io_stream(connection);
  if (flux == nullptr) return nullptr;
  if (auto* socket = static_cast<GSocket*>(g_object_get_data(G_OBJECT(flux), "GSocket"))) return socket;
  if (G_IS_SOCKET_CONNECTION(flux)) return g_socket_connection_get_socket(G_SOCKET_CONNECTION(flux));
  return nullptr;
}

}  // namespace

LoopbackServer::LoopbackServer(Host& host, LoopbackOptions options)
    : host_(host), options_(options), token_(randomToken()), filePrefix_("/__fichiers/" + randomToken()) {}

void LoopbackServer::choisirDossier(const std::string&, std::function<void(std::optional<std::string>)>) {
  throw CommandError("choix de dossier indisponible dans le navigateur");
}

void LoopbackServer::ouvrirFenetre(const std::string&, const std::string&, const std::string&) {
  throw CommandError("fenêtres secondaires indisponibles dans le navigateur");
}

std::string LoopbackServer::adresseFichier(const std::filesystem::path& chemin) {
  return filePrefix_ + cheminEncode(chemin);
}

LoopbackServer::~LoopbackServer() {
  if (rendreMemoire_ != 0) g_source_remove(rendreMemoire_);
  for (auto* socket : sockets_) {
    g_signal_handlers_disconnect_by_data(socket, this);
    g_object_unref(socket);
  }
  if (server_) {
    g_signal_handlers_disconnect_by_data(server_, &balayeur_);
    soup_server_disconnect(server_);
    g_object_unref(server_);
  }
}

void LoopbackServer::start() {
  server_ = soup_server_new("server-header", "Orbilane", nullptr);
  // Early handlers are per path: the event socket's own path needs one too.
  soup_server_add_early_handler(server_, nullptr, onEarly, this, nullptr);
  soup_server_add_early_handler(server_, "/__events", onEarly, this, nullptr);
  soup_server_add_websocket_handler(server_, "/__events", nullptr, nullptr, onWebSocket, this, nullptr);
  soup_server_add_handler(server_, nullptr, onRequest, this, nullptr);
  balayeur_.suivre(server_, options_.balayageMs, options_.delaiMs);

  GError* error = nullptr;
  bool ok = false;
  for (std::uint16_t prefere : options_.portsPreferes) {
    if ((ok = listenOn(prefere, nullptr))) break;
  }
  if (!ok) ok = listenOn(options_.port, &error);
  if (!ok) {
    std::string text = error ? error->message : "écoute impossible";
    g_clear_error(&error);
    throw std::runtime_error(text);
  }
  GSList* uris = soup_server_get_uris(server_);
  if (uris) port_ = static_cast<std::uint16_t>(g_uri_get_port(static_cast<GUri*>(uris->data)));
  g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
}

bool LoopbackServer::listenOn(std::uint16_t port, GError** error) {
  auto* address = g_inet_socket_address_new_from_string("127.0.0.1", port);
  gboolean ok = soup_server_listen(server_, address, static_cast<SoupServerListenOptions>(0), error);
  g_object_unref(address);
  return ok;
}

std::string LoopbackServer::address() const {
  return "http://127.0.0.1:" + std::to_string(port_) + "/#jeton=" + token_;
}

bool LoopbackServer::hostAllowed(SoupServerMessage* msg) const {
  // Every Host header, joined: two of them (one foreign) never match.
  const char* host = soup_message_headers_get_list(soup_server_message_get_request_headers(msg), "Host");
  if (host == nullptr) return false;
  const std::string port = ":" + std::to_string(port_);
  return host == "127.0.0.1" + port || host == "localhost" + port;
}

bool LoopbackServer::tokenMatches(const char* given) const {
  return given && sameToken(given, token_);
}

// Checks made before any body is read: the Host header, preflights, the
// token of the event socket and the size of a call.
void LoopbackServer::onEarly(SoupServer*, SoupServerMessage* msg, const char* path, GHashTable*,
                             gpointer data) {
  auto* self = static_cast<LoopbackServer*>(data);
  if (!self->hostAllowed(msg)) {
    answer(msg, SOUP_STATUS_MISDIRECTED_REQUEST, "application/json", errorBody("hôte refusé"));
    return;
  }
  const char* method = soup_server_message_get_method(msg);
  if (g_strcmp0(method, "OPTIONS") == 0) {
    // No cross-origin access is ever granted: a preflight gets no CORS header.
    answer(msg, SOUP_STATUS_FORBIDDEN, "application/json", errorBody("requête d'une autre origine refusée"));
    return;
  }
  auto* headers = soup_server_message_get_request_headers(msg);
  if (g_strcmp0(path, "/__events") == 0) {
    GUri* uri = soup_server_message_get_uri(msg);
    const char* query = g_uri_get_query(uri);
    GHashTable* form = query ? g_uri_parse_params(query, -1, "&", G_URI_PARAMS_NONE, nullptr) : nullptr;
    const char* jeton = form ? static_cast<const char*>(g_hash_table_lookup(form, "jeton")) : nullptr;
    bool ok = self->tokenMatches(jeton);
    if (form) g_hash_table_unref(form);
    if (!ok) answer(msg, SOUP_STATUS_UNAUTHORIZED, "application/json", errorBody("jeton manquant ou faux"));
    return;
  }
  if (g_str_has_prefix(path, "/__fichiers/")) return;  // guarded by its secret prefix
  if (g_str_has_prefix(path, "/__")) {
    if (!self->tokenMatches(soup_message_headers_get_one(headers, kTokenHeader))) {
      answer(msg, SOUP_STATUS_UNAUTHORIZED, "application/json", errorBody("jeton manquant ou faux"));
      return;
    }
    const goffset length = soup_message_headers_get_content_length(headers);
    if (soup_message_headers_get_encoding(headers) == SOUP_ENCODING_CHUNKED) {
      answer(msg, SOUP_STATUS_LENGTH_REQUIRED, "application/json", errorBody("longueur du corps requise"));
    } else if (length > static_cast<goffset>(self->options_.maxBody)) {
      refuseBeforeBody(msg, errorBody("requête trop volumineuse : " + std::to_string(length) + " octets"));
    } else if (g_strcmp0(path, "/__ecrire") == 0 && g_strcmp0(method, "POST") == 0) {
      self->beginStreamedWrite(msg);
    }
  }
}

void LoopbackServer::onRequest(SoupServer*, SoupServerMessage* msg, const char* path, GHashTable*,
                               gpointer data) {
  auto* self = static_cast<LoopbackServer*>(data);
  if (soup_server_message_get_status(msg) != 0) return;  // answered early
  const char* method = soup_server_message_get_method(msg);
  if (g_strcmp0(path, "/__invoke") == 0) {
    if (g_strcmp0(method, "POST") != 0) {
      answer(msg, SOUP_STATUS_METHOD_NOT_ALLOWED, "application/json", errorBody("POST attendu"));
      return;
    }
    self->serveInvoke(msg);
    return;
  }
  if (g_strcmp0(path, "/__ecrire") == 0) {
    if (g_strcmp0(method, "POST") != 0) {
      answer(msg, SOUP_STATUS_METHOD_NOT_ALLOWED, "application/json", errorBody("POST attendu"));
      return;
    }
    self->serveWrite(msg);
    return;
  }
  if (g_str_has_prefix(path, (self->filePrefix_ + "/").c_str()) &&
      (g_strcmp0(method, "GET") == 0 || g_strcmp0(method, "HEAD") == 0)) {
    self->serveFile(msg, path + self->filePrefix_.size());
    return;
  }
  if (g_str_has_prefix(path, "/__")) {
    answer(msg, SOUP_STATUS_NOT_FOUND, "application/json", errorBody("route inconnue"));
    return;
  }
  if (g_strcmp0(method, "GET") != 0 && g_strcmp0(method, "HEAD") != 0) {
    answer(msg, SOUP_STATUS_METHOD_NOT_ALLOWED, "text/plain", "");
    return;
  }
  self->serveResource(msg, path);
}

void LoopbackServer::serveResource(SoupServerMessage* msg, const char* path) {
  auto resource = findResource(path);
  if (!resource) {
    answer(msg, SOUP_STATUS_NOT_FOUND, "text/plain", "");
    return;
  }
  soup_server_message_set_status(msg, SOUP_STATUS_OK, nullptr);
  auto* headers = soup_server_message_get_response_headers(msg);
  soup_message_headers_replace(headers, "Content-Security-Policy", contentSecurityPolicy());
  soup_message_headers_replace(headers, "X-Content-Type-Options", "nosniff");
  soup_message_headers_replace(headers, "Cache-Control", "no-cache");
  soup_server_message_set_response(msg, resource->mime.c_str(), SOUP_MEMORY_COPY, nullptr, 0);
  soup_message_body_append_bytes(soup_server_message_get_response_body(msg), resource->bytes.get());
}

void LoopbackServer::serveFile(SoupServerMessage* msg, const char* encoded) {
  std::optional<std::filesystem::path> chemin;
  try {
    chemin = cheminDecode(encoded);
  } catch (const CommandError& e) {
    answer(msg, SOUP_STATUS_BAD_REQUEST, "text/plain; charset=utf-8", e.what());
    return;
  }
  // The resolved path is the one served: what was checked is what opens.
  auto resolu = chemin ? host_.fileScope.resolvedWithin(*chemin) : std::nullopt;
  if (!resolu) {
    answer(msg, SOUP_STATUS_FORBIDDEN, "text/plain", "");
    return;
  }
  auto* headers = soup_server_message_get_request_headers(msg);
  FichierServi fichier = servirFichier(*resolu, soup_message_headers_get_one(headers, "Range"));
  if (fichier.statut == 404) {
    answer(msg, SOUP_STATUS_NOT_FOUND, "text/plain", "");
    return;
  }
  soup_server_message_set_status(msg, fichier.statut, nullptr);
  auto* reponse = soup_server_message_get_response_headers(msg);
  soup_message_headers_replace(reponse, "Accept-Ranges", "bytes");
  soup_message_headers_replace(reponse, "Cache-Control", "no-store");
  soup_message_headers_replace(reponse, "X-Content-Type-Options", "nosniff");
  if (!fichier.plageEnvoyee.empty())
    soup_message_headers_replace(reponse, "Content-Range", fichier.plageEnvoyee.c_str());
  soup_server_message_set_response(msg, fichier.type.c_str(), SOUP_MEMORY_COPY, nullptr, 0);
  // libsoup refuses (and logs) an empty block: a 416 has no body at all.
  if (g_bytes_get_size(fichier.corps.get()) > 0)
    soup_message_body_append_bytes(soup_server_message_get_response_body(msg), fichier.corps.get());
}

// Large files travel as a binary body, not as a JSON list of integers. The
// body is not gathered in memory: each chunk goes straight into the target's
// ".part" sibling as it arrives, and the rename over the target happens once
// the whole body is in, under the vault lock, as vault_write does.
namespace {

constexpr const char* kEcritureEnFlux = "orbilane-ecriture";

void onWriteChunk(SoupServerMessage* msg, GBytes* chunk, gpointer) {
  auto* ecriture = static_cast<EcritureEnFlux*>(g_object_get_data(G_OBJECT(msg), kEcritureEnFlux));
  if (ecriture == nullptr) return;
  gsize taille = 0;
  const auto* octets = static_cast<const std::uint8_t*>(g_bytes_get_data(chunk, &taille));
  ecriture->ajouter(std::span<const std::uint8_t>(octets, taille));
}

std::optional<std::string> relDe(SoupServerMessage* msg) {
  return parametreDecode(g_uri_get_query(soup_server_message_get_uri(msg)), "rel");
}

}  // namespace

void LoopbackServer::beginStreamedWrite(SoupServerMessage* msg) {
  auto rel = relDe(msg);
  auto ecriture =
      rel ? std::make_unique<EcritureEnFlux>(host_, *rel)
          : std::make_unique<EcritureEnFlux>(
                host_, EcritureEnFlux::Refus{
                           "invalid args `rel` for command `vault_write`: missing required key rel"});
  soup_message_body_set_accumulate(soup_server_message_get_request_body(msg), FALSE);
  g_signal_connect(msg, "got-chunk", G_CALLBACK(onWriteChunk), nullptr);
  g_object_set_data_full(G_OBJECT(msg), kEcritureEnFlux, ecriture.release(),
                         [](gpointer p) { delete static_cast<EcritureEnFlux*>(p); });
}

void LoopbackServer::serveWrite(SoupServerMessage* msg) {
  auto* ecriture = static_cast<EcritureEnFlux*>(g_object_get_data(G_OBJECT(msg), kEcritureEnFlux));
  if (ecriture == nullptr) {
    answerOutcome(msg, Outcome::failure("écriture interrompue"));
    return;
  }
  Outcome outcome = Outcome::failure("");
  try {
    std::string json;
    appendJsonString(json, ecriture->terminer());
    outcome = Outcome::success(json);
  } catch (const std::exception& e) {
    outcome = Outcome::failure(e.what());
  }
  answerOutcome(msg, std::move(outcome));
}

void LoopbackServer::serveInvoke(SoupServerMessage* msg) {
  auto* body = soup_server_message_get_request_body(msg);
  GBytes* bytes = soup_message_body_flatten(body);
  gsize size = 0;
  const auto* data = static_cast<const char*>(g_bytes_get_data(bytes, &size));
  std::string_view text(data ? data : "", size);

  auto* pending = new PendingReply{msg};
  g_object_ref(msg);
  pending->handler = g_signal_connect(msg, "finished", G_CALLBACK(onFinished), pending);
  host_.registry.dispatchMessage(text, host_, [pending](Outcome outcome) {
    if (!pending->finished) {
      answerOutcome(pending->msg, std::move(outcome));
      if (!pending->synchronous) soup_server_message_unpause(pending->msg);
    }
    pending->answered = true;
    if (!pending->synchronous) {
      g_signal_handler_disconnect(pending->msg, pending->handler);
      g_object_unref(pending->msg);
      delete pending;
    }
  });
  g_bytes_unref(bytes);
  if (pending->answered) {
    g_signal_handler_disconnect(msg, pending->handler);
    g_object_unref(msg);
    delete pending;
    return;
  }
  pending->synchronous = false;
  soup_server_message_pause(msg);
}

void LoopbackServer::onWebSocket(SoupServer*, SoupServerMessage* msg, const char*,
                                 SoupWebsocketConnection* connection, gpointer data) {
  auto* self = static_cast<LoopbackServer*>(data);
  if (GSocket* socket = socketDe(msg, connection))
    g_object_set_data_full(G_OBJECT(connection), kSocketEvenements, g_object_ref(socket), g_object_unref);
  soup_websocket_connection_set_max_incoming_payload_size(connection, kTrameEvenementMax);
  self->sockets_.push_back(static_cast<SoupWebsocketConnection*>(g_object_ref(connection)));
  g_signal_connect(connection, "message", G_CALLBACK(onSocketMessage), self);
  g_signal_connect(connection, "closed", G_CALLBACK(onSocketClosed), self);
}

// A page's message reaches every other open page (the windows' channel).
// libsoup queues what it cannot write at once, without bound: a page that
// does not read would make the host hold every message for it. While a
// page's connection takes no more bytes, what it is handed is counted; past
// kRetardEvenementsMax the page is closed instead (it has stopped reading),
// and libsoup lets go of what it held for it. A connection seen taking bytes
// again starts from zero: libsoup writes its queue out as soon as it can.
void LoopbackServer::onSocketMessage(SoupWebsocketConnection* from, gint type, GBytes* message,
                                     gpointer data) {
  auto* self = static_cast<LoopbackServer*>(data);
  if (type != SOUP_WEBSOCKET_DATA_TEXT) return;
  const std::size_t taille = g_bytes_get_size(message);
  std::vector<SoupWebsocketConnection*> trop;
  for (auto* socket : self->sockets_) {
    if (socket == from || soup_websocket_connection_get_state(socket) != SOUP_WEBSOCKET_STATE_OPEN) continue;
    auto* brut = static_cast<GSocket*>(g_object_get_data(G_OBJECT(socket), kSocketEvenements));
    std::size_t& retard = self->enRetard_[socket];
    if (brut == nullptr || (g_socket_condition_check(brut, G_IO_OUT) & G_IO_OUT) != 0) {
      retard = 0;
    } else if (retard + taille > kRetardEvenementsMax) {
      trop.push_back(socket);
      continue;
    }
    retard += taille;
    soup_websocket_connection_send_message(socket, SOUP_WEBSOCKET_DATA_TEXT, message);
  }
  for (auto* socket : trop)
    soup_websocket_connection_close(socket, SOUP_WEBSOCKET_CLOSE_POLICY_VIOLATION, "page trop lente à lire");
}

void LoopbackServer::onSocketClosed(SoupWebsocketConnection* connection, gpointer data) {
  auto* self = static_cast<LoopbackServer*>(data);
  auto it = std::find(self->sockets_.begin(), self->sockets_.end(), connection);
  self->enRetard_.erase(connection);
  if (it != self->sockets_.end()) {
    self->sockets_.erase(it);
    g_signal_handlers_disconnect_by_data(connection, self);
    g_object_unref(connection);
  }
  // Messages of about a hundred kilobytes land in the heap, which keeps the
  // pages it freed: handed back once a burst of closings is over.
  if (self->rendreMemoire_ == 0) self->rendreMemoire_ = g_timeout_add(200, rendreLaMemoire, self);
}

gboolean LoopbackServer::rendreLaMemoire(gpointer data) {
  auto* self = static_cast<LoopbackServer*>(data);
  self->rendreMemoire_ = 0;
#ifdef __GLIBC__
  malloc_trim(0);
#endif
  return G_SOURCE_REMOVE;
}

int runLoopback(Host& host, LoopbackOptions options) {
  GMainLoop* loop = g_main_loop_new(host.execution.context(), FALSE);
  LoopbackServer server(host, options);
  host.shell = &server;
  try {
    server.start();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "Orbilane : serveur local impossible : %s\n", e.what());
    g_main_loop_unref(loop);
    return 1;
  }
  auto quit = +[](gpointer l) -> gboolean {
    g_main_loop_quit(static_cast<GMainLoop*>(l));
    return G_SOURCE_REMOVE;
  };
  g_unix_signal_add(SIGTERM, quit, loop);
  g_unix_signal_add(SIGINT, quit, loop);
  std::printf("Orbilane: %s\n", server.address().c_str());
  std::fflush(stdout);
  g_main_loop_run(loop);
  g_main_loop_unref(loop);
  host.shell = nullptr;
  return 0;
}

}  // namespace orbilane
