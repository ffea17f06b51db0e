#include "nettoyage.hpp"

#include <system_error>
#include <vector>

#include "vault/emplacement.hpp"

namespace fs = std::filesystem;

namespace orbilane {

namespace {

struct Inventaire {
  std::vector<fs::path> rebuts;
  std::vector<fs::path> dossiers;  // deepest first
};

// Notes what removing the folder would delete; false as soon as something
// that is not junk (or cannot be read) is met.
bool seulementDesRebuts(const fs::path& dossier, Inventaire& inventaire) {
  std::error_code ec;
  fs::directory_iterator it(dossier, ec), end;
  if (ec) return false;
  for (; it != end; it.increment(ec)) {
    if (ec) return false;
    const auto type = it->symlink_status(ec).type();
    if (ec) return false;
    if (type == fs::file_type::directory) {
      if (!seulementDesRebuts(it->path(), inventaire)) return false;
    } else if (estRebut(it->path().filename().native())) {
      inventaire.rebuts.push_back(it->path());
    } else {
      return false;
    }
  }
  if (ec) return false;
  inventaire.dossiers.push_back(dossier);
  return true;
}

}  // namespace

bool estRebut(std::string_view nom) {
  return nom == ".DS_Store" || nom.starts_with("._") || nom == "Icon\r";
}

bool retirerSiVide(const fs::path& dossier) {
  Inventaire inventaire;
  if (!seulementDesRebuts(dossier, inventaire)) return false;
  std::error_code ec;
  for (const auto& f : inventaire.rebuts) fs::remove(f, ec);
  bool retire = false;
  for (const auto& d : inventaire.dossiers) retire = fs::remove(d, ec) && !ec;
  return retire;  // the last one is the folder itself
}

void elaguerVersLeHaut(const fs::path& racine, fs::path depart) {
  while (!memeChemin(depart, racine) && !memeChemin(depart.parent_path(), racine) &&
         commencePar(depart, racine) && retirerSiVide(depart))
    depart = depart.parent_path();
}

}  // namespace orbilane
