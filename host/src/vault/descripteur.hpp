// An open file descriptor, closed when dropped; and the write loop the atomic
// writers share.
#pragma once

#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <utility>

#include "vault/erreur_systeme.hpp"

namespace orbilane {

class Descripteur {
 public:
  explicit Descripteur(int fd) : fd_(fd) {}
  ~Descripteur() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descripteur(const Descripteur&) = delete;
  Descripteur& operator=(const Descripteur&) = delete;
  int get() const { return fd_; }
  // Closes now, for a writer that must know the close succeeded (the last
  // write errors can surface only there); the close's own result.
  int fermer() { return ::close(std::exchange(fd_, -1)); }

 private:
  int fd_;
};

// Writes every byte, going on after interruptions. Throws CommandError with
// the system's text.
inline void ecrireTout(int fd, const void* octets, std::size_t taille) {
  const auto* debut = static_cast<const char*>(octets);
  std::size_t fait = 0;
  while (fait < taille) {
    const ssize_t n = ::write(fd, debut + fait, taille - fait);
    if (n < 0) {
      if (errno == EINTR) continue;
      echecErrno();
    }
    fait += static_cast<std::size_t>(n);
  }
}

}  // namespace orbilane
