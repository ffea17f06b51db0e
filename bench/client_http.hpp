// A minimal keep-alive HTTP client for the loopback shell's benchmarks.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

// One connected socket serves one request after another: a call writes a whole request, then
// blocks until the whole answer is read, so two threads must not share an instance. A failure
// during an exchange throws and may leave half a message in the stream, after which the connection
// can't carry another request.
class Client {
 public:
  Client(int port, std::string jeton) : jeton_(std::move(jeton)), port_(port) {
    s_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
    // Headers and body go out in two writes: without this, Nagle's rule and
    // the peer's delayed acknowledgement add 40 ms to small calls.
    int un = 1;
    setsockopt(s_, IPPROTO_TCP, TCP_NODELAY, &un, sizeof un);
    if (connect(s_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) throw std::runtime_error("connexion");
  }
  ~Client() { close(s_); }
  // The destructor closes s_: a copy would close the same descriptor twice.
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  std::string appeler(const std::string& corps) { return envoyer("POST", "/__invoke", corps); }

  // Any request; answers the body.
  std::string envoyer(const std::string& methode, const std::string& cible, const std::string& corps) {
    std::string r = methode + " " + cible + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port_) +
                    "\r\nX-Orbilane-Jeton: " + jeton_ +
                    "\r\nContent-Length: " + std::to_string(corps.size()) + "\r\n\r\n";
    envoyerTout(r);
    envoyerTout(corps);
    std::string tout;
    std::size_t finEntetes = std::string::npos, longueur = 0;
    char tampon[1 << 16];
    for (;;) {
      // The headers are looked for until found, then left alone; npos means that they are still
      // incomplete.
      if (finEntetes == std::string::npos) {
        finEntetes = tout.find("\r\n\r\n");
        if (finEntetes != std::string::npos) {
          auto cl = tout.find("Content-Length: ");
          // A match past the blank line would be text of the body, not a header. The 16 below is
          // the length of "Content-Length: ".
          if (cl == std::string::npos || cl > finEntetes) throw std::runtime_error("réponse sans longueur");
          longueur = std::stoul(tout.substr(cl + 16));
          tout.reserve(finEntetes + 4 + longueur);
        }
      }
      // With headers ending at 80 and a length of 20, the answer is complete at 104 bytes.
      if (finEntetes != std::string::npos && tout.size() >= finEntetes + 4 + longueur)
        return tout.substr(finEntetes + 4, longueur);
      auto n = recv(s_, tampon, sizeof tampon, 0);
      // Zero means that the peer closed, here before the announced length was reached.
      if (n <= 0) throw std::runtime_error("réponse coupée");
      tout.append(tampon, static_cast<std::size_t>(n));
    }
  }

 private:
  // send may take only part of the text, hence the loop; an empty text sends nothing. MSG_NOSIGNAL
  // turns a broken connection into an error instead of a fatal SIGPIPE.
  void envoyerTout(const std::string& texte) {
    for (std::size_t n = 0; n < texte.size();) {
      auto k = send(s_, texte.data() + n, texte.size() - n, MSG_NOSIGNAL);
      if (k <= 0) throw std::runtime_error("envoi coupé");
      n += static_cast<std::size_t>(k);
    }
  }

  std::string jeton_;
  int port_;
  int s_;
};
