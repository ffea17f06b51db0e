#include "ecriture_atomique.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "lib/utf8.hpp"
#include "vault/descripteur.hpp"
#include "vault/erreur_systeme.hpp"
#include "vault/fichier_de_travail.hpp"

namespace fs = std::filesystem;

namespace orbilane {

namespace {

void ecrireFichier(const fs::path& chemin, std::span<const std::uint8_t> octets) {
  Descripteur fd(::open(chemin.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
  if (fd.get() < 0) echecErrno();
  marquerFichierDeTravail(fd.get());
  ecrireTout(fd.get(), octets.data(), octets.size());
  // The rename that follows makes it the target: unmarked, and its bytes on
  // the disk before the new name is, so a power cut never leaves the target
  // naming a file whose bytes did not arrive.
  demarquerFichierDeTravail(fd.get());
  if (::fsync(fd.get()) != 0) echecErrno();
  if (fd.fermer() != 0) echecErrno();
}

}  // namespace

fs::path cheminTemporaire(const fs::path& cible) {
  const std::string nom = cible.filename().string();
  const auto point = nom.rfind('.');
  // A leading dot names a hidden file, not an extension.
  if (point == std::string::npos || point == 0) return cible.parent_path() / (nom + ".tmp.part");
  const auto extension = std::string_view(nom).substr(point + 1);
  if (!estUtf8(extension)) return cible.parent_path() / (nom.substr(0, point) + ".tmp.part");
  return cible.parent_path() / (nom + ".part");
}

void ecrireAtomiquement(const fs::path& cible, std::span<const std::uint8_t> octets) {
  std::error_code ec;
  fs::create_directories(cible.parent_path(), ec);
  if (ec) echecSysteme(ec);
  const auto temporaire = cheminTemporaire(cible);
  ecrireFichier(temporaire, octets);
  fs::rename(temporaire, cible, ec);
  if (ec) {
    // It stays, as a working file again: hidden, and gone at the next opening.
    marquerFichierDeTravail(temporaire);
    echecSysteme(ec);
  }
}

}  // namespace orbilane
