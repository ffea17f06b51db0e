#include "bilan_envois.hpp"

#include "platform/etat_fichiers.hpp"

namespace orbilane {

namespace {

constexpr std::size_t kExemples = 5;

// Names that are never uploaded as such: placeholders, files being written
// and the Finder's folder settings.
bool ignoreDansLesEnvois(std::string_view nom) {
  const bool substitut = nom.size() > 8 && nom.front() == '.' && nom.ends_with(".icloud");
  return substitut || nom.ends_with(".part") || nom == ".DS_Store";
}

std::string cheminRelatif(const std::filesystem::path& root, const std::filesystem::path& chemin) {
  std::string rel = chemin.lexically_relative(root).generic_string();
  for (auto& c : rel)
    if (c == '\\') c = '/';
  return rel;
}

void compterFichier(const EtatFichiers& fichiers, const std::filesystem::path& root,
                    const std::filesystem::directory_entry& entree, BilanEnvois& bilan) {
  const auto rel = cheminRelatif(root, entree.path());
  const bool journal = rel.starts_with(".orbilane/");
  const auto etat = fichiers.etatEnvoi(entree.path());
  switch (etat.genre) {
    case EtatEnvoi::Genre::HorsICloud:
      return;
    case EtatEnvoi::Genre::Envoye:
      if (!journal) ++bilan.envoyes;
      return;
    case EtatEnvoi::Genre::EnCours:
      if (!journal) ++bilan.enCours;
      return;
    case EtatEnvoi::Genre::Bloque:
      break;
  }
  if (etat.quota)
    bilan.quotaPlein = true;
  else if (!bilan.message)
    bilan.message = etat.message;
  if (journal) {
    bilan.journalBloque = true;
    return;
  }
  ++bilan.bloques;
  std::error_code ec;
  const auto taille = entree.file_size(ec);
  if (!ec) bilan.octetsBloques += taille;
  if (bilan.exemples.size() < kExemples) bilan.exemples.push_back(rel);
}

void parcourir(const EtatFichiers& fichiers, const std::filesystem::path& root,
               const std::filesystem::path& dossier, BilanEnvois& bilan) {
  std::error_code ec;
  std::filesystem::directory_iterator it(dossier, ec), fin;
  if (ec) return;
  for (; it != fin; it.increment(ec)) {
    if (ec) return;
    std::error_code typeEc;
    // Links are not followed: a link to a parent folder would never end.
    const auto statut = it->symlink_status(typeEc);
    if (typeEc) continue;
    if (std::filesystem::is_directory(statut)) {
      parcourir(fichiers, root, it->path(), bilan);
    } else if (!ignoreDansLesEnvois(it->path().filename().string())) {
      compterFichier(fichiers, root, *it, bilan);
    }
  }
}

}  // namespace

BilanEnvois compterEnvois(const EtatFichiers& fichiers, const std::filesystem::path& root) {
  BilanEnvois bilan;
  if (!EtatFichiers::estDansICloud(root)) return bilan;
  parcourir(fichiers, root, root, bilan);
  return bilan;
}

}  // namespace orbilane
