/*
 * Writes a vault file piece by piece into a temporary sibling and renames it over the target at
 * the end. The constructor resolves the target and opens the sibling, ajouter and recopier add
 * bytes, and terminer syncs, closes and renames. Errors met on the way are kept for terminer:
 * echouer stores the text and closes fd_, and a negative fd_ turns the adding calls into no-ops.
 * The vault lock is taken only by the constructor and renommer, so other commands can run while
 * bytes come in.
 */
#include "ecriture_en_flux.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <utility>
#include <vector>

#include "lib/commande.hpp"
#include "vault/chemins.hpp"
#include "vault/ecriture_atomique.hpp"
#include "vault/fichier_de_travail.hpp"
#include "vault/hote.hpp"

namespace orbilane {

namespace {

// Must be called before anything else can change errno; as an argument of echouer it is read
// before the close in there.
std::string texteErrno() {
  return std::error_code(errno, std::generic_category()).message();
}

}  // namespace

EcritureEnFlux::EcritureEnFlux(Host& host, std::string rel) : host_(host), rel_(std::move(rel)) {
  try {
    cible_ = host_.vault.withVault([&](Inner& inner) { return cheminModifiable(inner.root, rel_); });
    temporaire_ = cheminTemporaire(cible_);
    std::error_code ec;
    std::filesystem::create_directories(cible_.parent_path(), ec);
    if (ec) throw CommandError(ec.message());
    fd_ = ::open(temporaire_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd_ < 0) throw CommandError(texteErrno());
    marquerFichierDeTravail(fd_);
  } catch (const std::exception& e) {
    echouer(e.what());
  }
}

EcritureEnFlux::EcritureEnFlux(Host& host, Refus refus) : host_(host) {
  echouer(std::move(refus.texte));
}

EcritureEnFlux::~EcritureEnFlux() {
  if (fd_ >= 0) ::close(fd_);
  retirerTemporaire();
}

void EcritureEnFlux::echouer(std::string texte) {
  // The first failure is the one reported. The text must not be empty, since terminer tells a
  // failure by erreur_ alone.
  if (erreur_.empty()) erreur_ = std::move(texte);
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void EcritureEnFlux::abandonner(std::string texte) {
  echouer(std::move(texte));
}

void EcritureEnFlux::ajouter(std::span<const std::uint8_t> octets) {
  while (fd_ >= 0 && !octets.empty()) {
    const ssize_t n = ::write(fd_, octets.data(), octets.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      echouer(texteErrno());
      return;
    }
    // write may take fewer bytes than it was given; the loop goes on with the rest.
    octets = octets.subspan(static_cast<std::size_t>(n));
  }
}

std::size_t EcritureEnFlux::recopier(int source, std::size_t n) {
  while (fd_ >= 0) {
    // Null offsets make both files advance their own positions, so the read below, or the next
    // call, goes on where this one stopped.
    const ssize_t k = ::copy_file_range(source, nullptr, fd_, nullptr, n, 0);
    if (k >= 0) return static_cast<std::size_t>(k);
    if (errno == EINTR) continue;
    if (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) {
      echouer(texteErrno());
      return 0;
    }
    // Not between these two file systems: through a buffer.
    std::vector<std::uint8_t> tampon(std::min<std::size_t>(n, 1 << 20));
    // One call copies at most 1 MiB this way: for n = 5 MiB the caller gets 1 MiB back and calls
    // again.
    ssize_t lu;
    do lu = ::read(source, tampon.data(), tampon.size());
    while (lu < 0 && errno == EINTR);
    if (lu < 0) {
      echouer(texteErrno());
      return 0;
    }
    ajouter({tampon.data(), static_cast<std::size_t>(lu)});
    // ajouter reports a failed write only through fd_; answering 0 then makes the caller stop.
    return fd_ >= 0 ? static_cast<std::size_t>(lu) : 0;
  }
  return 0;
}

std::string EcritureEnFlux::terminer() {
  // As ecrireAtomiquement: unmarked and on the disk before the rename.
  if (erreur_.empty() && fd_ >= 0) {
    demarquerFichierDeTravail(fd_);
    if (::fsync(fd_) != 0) echouer(texteErrno());
  }
  if (erreur_.empty() && fd_ >= 0 && ::close(fd_) != 0) {
    // The descriptor is gone even when close fails, so it is forgotten before echouer could close
    // the same number again.
    fd_ = -1;
    echouer(texteErrno());
  }
  fd_ = -1;
  // On failure the temporary file goes at once: the caller may keep this
  // object for a while, and the target must not gain a stray sibling.
  if (!erreur_.empty()) {
    retirerTemporaire();
    throw CommandError(erreur_);
  }
  try {
    return renommer();
  } catch (...) {
    retirerTemporaire();
    throw;
  }
}

void EcritureEnFlux::retirerTemporaire() {
  // After a successful rename the temporary name is no longer this object's, so terminee_ keeps it
  // from being unlinked.
  if (!terminee_ && !temporaire_.empty()) ::unlink(temporaire_.c_str());
  temporaire_.clear();
}

std::string EcritureEnFlux::renommer() {
  return host_.vault.withVault([&](Inner& inner) {
    // The vault may have moved while the body came in.
    if (cheminModifiable(inner.root, rel_) != cible_)
      throw CommandError("le coffre a changé pendant l'écriture");
    std::error_code ec;
    std::filesystem::rename(temporaire_, cible_, ec);
    if (ec) throw CommandError(ec.message());
    terminee_ = true;
    return cible_.string();
  });
}

}  // namespace orbilane
