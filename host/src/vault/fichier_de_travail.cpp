/*
 * Keeps the program's working files apart from the user's own by an extended attribute, so that
 * the cleanup deletes only what carries it.
 */
#include "fichier_de_travail.hpp"

#include <sys/xattr.h>

#include <system_error>

namespace fs = std::filesystem;

namespace orbilane {

namespace {

constexpr const char* kMarque = "user.orbilane.travail";

}  // namespace

void marquerFichierDeTravail(int fd) {
  ::fsetxattr(fd, kMarque, "1", 1, 0);
}

void marquerFichierDeTravail(const fs::path& chemin) {
  ::lsetxattr(chemin.c_str(), kMarque, "1", 1, 0);
}

void demarquerFichierDeTravail(int fd) {
  ::fremovexattr(fd, kMarque);
}

bool estFichierDeTravail(const fs::path& chemin) {
  if (!std::string_view(chemin.filename().native()).ends_with(".part")) return false;
  char valeur[1];
  // One byte of room is enough for the stored "1"; a longer value makes the call fail and counts
  // as no mark.
  return ::lgetxattr(chemin.c_str(), kMarque, valeur, sizeof valeur) >= 0;
}

void retirerFichiersDeTravail(const fs::path& dossier) {
  std::error_code ec;
  fs::recursive_directory_iterator it(dossier, fs::directory_options::skip_permission_denied, ec), fin;
  for (; !ec && it != fin; it.increment(ec)) {
    // is_regular_file follows links, so is_symlink has to be asked as well.
    std::error_code typeEc;
    if (it->is_regular_file(typeEc) && !it->is_symlink(typeEc) && estFichierDeTravail(it->path()))
      fs::remove(it->path(), typeEc);
  }
}

}  // namespace orbilane
