// The loopback shell: the interface and the command bridge served over HTTP
// on 127.0.0.1 only, every call guarded by a random per-run token.
#pragma once

#include <libsoup/soup.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "balayeur_connexions.hpp"
#include "vault/hote.hpp"

namespace orbilane {

struct LoopbackOptions {
  // Tried in order before `port`: the program's usual ports, so that its
  // address (and the page's storage, kept per origin) stays the same from
  // one run to the next.
  std::vector<std::uint16_t> portsPreferes;
  std::uint16_t port = 0;  // 0: any free port
  std::size_t maxBody = 512ull * 1024 * 1024;
  unsigned balayageMs = 1000;  // how often connections left by their client are looked for
  // A request not fully read this long after its last bytes, or a
  // connection idle this long between requests, is dropped.
  unsigned delaiMs = 30000;
};

// The largest text one page may send on the event socket: the relay copies
// it once for every other page.
inline constexpr std::size_t kTrameEvenementMax = 128 * 1024;
// What the relay hands over to a page whose connection takes no more bytes,
// before it gives up on that page.
inline constexpr std::size_t kRetardEvenementsMax = 512 * 1024;

class LoopbackServer : public ServicesShell {
 public:
  LoopbackServer(Host& host, LoopbackOptions options);
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  // Starts listening; throws std::runtime_error with the system's text.
  void start();
  std::uint16_t port() const { return port_; }
  const std::string& token() const { return token_; }
  // "http://127.0.0.1:PORT/#jeton=TOKEN": the page takes the token from it.
  std::string address() const;

  // The loopback shell has no dialog and no second window: the page falls
  // back on what the browser offers.
  void choisirDossier(const std::string& titre,
                      std::function<void(std::optional<std::string>)> done) override;
  void ouvrirFenetre(const std::string& label, const std::string& adresse, const std::string& titre) override;
  // "/__fichiers/SECRET/…": an unguessable per-run prefix, since images and
  // PDF readers cannot send the token header.
  std::string adresseFichier(const std::filesystem::path& chemin) override;

 private:
  static void onRequest(SoupServer*, SoupServerMessage*, const char*, GHashTable*, gpointer self);
  static void onEarly(SoupServer*, SoupServerMessage*, const char*, GHashTable*, gpointer self);
  static void onWebSocket(SoupServer*, SoupServerMessage*, const char*, SoupWebsocketConnection*,
                          gpointer self);
  static void onSocketMessage(SoupWebsocketConnection*, gint, GBytes*, gpointer self);
  static void onSocketClosed(SoupWebsocketConnection*, gpointer self);
  static gboolean rendreLaMemoire(gpointer self);

  bool hostAllowed(SoupServerMessage* msg) const;
  bool tokenMatches(const char* given) const;
  void serveResource(SoupServerMessage* msg, const char* path);
  void serveInvoke(SoupServerMessage* msg);
  void serveWrite(SoupServerMessage* msg);
  void beginStreamedWrite(SoupServerMessage* msg);
  void serveFile(SoupServerMessage* msg, const char* path);

  Host& host_;
  LoopbackOptions options_;
  std::string token_;
  std::string filePrefix_;
  std::uint16_t port_ = 0;
  bool listenOn(std::uint16_t port, GError** error);
  SoupServer* server_ = nullptr;
  std::vector<SoupWebsocketConnection*> sockets_;
  guint rendreMemoire_ = 0;  // a pending hand-back of freed memory
  // Per event socket: the bytes handed to libsoup since its connection was
  // last seen taking more (libsoup keeps them until it can write them).
  std::unordered_map<SoupWebsocketConnection*, std::size_t> enRetard_;
  BalayeurDeConnexions balayeur_;
};

// Runs the loopback shell until SIGTERM or SIGINT; prints the address line.
int runLoopback(Host& host, LoopbackOptions options);

}  // namespace orbilane
