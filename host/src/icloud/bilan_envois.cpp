/*
 * Walks the vault and sorts each file by its upload state into one report. Journal files, those
 * under .orbilane/, are kept out of the counts and only raise a flag when blocked. Entries whose
 * type can't be read and folders that fail to open are passed over, so the report covers what
 * could be read.
 */
#include "bilan_envois.hpp"

#include "platform/etat_fichiers.hpp"
#include "vault/parcours.hpp"

namespace orbilane {

namespace {

constexpr std::size_t kExemples = 5;

// Names that are never uploaded as such: placeholders, files being written
// and the Finder's folder settings.
bool ignoreDansLesEnvois(std::string_view nom) {
  // More than 8 characters means at least one between the leading dot and ".icloud": ".a.icloud"
  // has 9.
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
  // Only blocked files get this far. A full quota has its own flag, so it never takes the place of
  // the first other message.
  if (etat.quota)
    bilan.quotaPlein = true;
  else if (!bilan.message)
    bilan.message = etat.message;
  // Comes after the message is recorded: a blocked journal can still supply the reason.
  if (journal) {
    bilan.journalBloque = true;
    return;
  }
  ++bilan.bloques;
  std::error_code ec;
  const auto taille = entree.file_size(ec);
  // A file whose size can't be read still counts as blocked, but adds no bytes.
  if (!ec) bilan.octetsBloques += taille;
  if (bilan.exemples.size() < kExemples) bilan.exemples.push_back(rel);
}

}  // namespace

BilanEnvois compterEnvois(const EtatFichiers& fichiers, const std::filesystem::path& root) {
  BilanEnvois bilan;
  if (!EtatFichiers::estDansICloud(root)) return bilan;
  // Links are not followed: a link to a parent folder would never end.
  parcourir(
      root,
      [&](const std::filesystem::directory_entry& entree) {
        std::error_code typeEc;
        // The status of the entry itself: a link to a folder is not a directory here and is
        // handled as a file. Answering true makes the walk go down into the folder.
        const auto statut = entree.symlink_status(typeEc);
        if (typeEc) return false;
        if (std::filesystem::is_directory(statut)) return true;
        if (!ignoreDansLesEnvois(entree.path().filename().string()))
          compterFichier(fichiers, root, entree, bilan);
        return false;
      },
      [](const std::filesystem::path&, const std::error_code&) {});
  return bilan;
}

}  // namespace orbilane
