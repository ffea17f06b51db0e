/*
 * Marks a folder the vault has left by renaming its known subfolders with a suffix and adding a
 * notice, and undoes this when the folder is used again. Both directions walk kDossiersMarques and
 * build the same suffixed name, so changing the suffix would leave folders renamed earlier
 * unrecognised.
 */
#include "marques_ancien.hpp"

#include <fstream>
#include <string>

#include "lib/avertissement.hpp"
#include "lib/commande.hpp"

namespace fs = std::filesystem;

namespace orbilane {

namespace {

// symlink_status does not follow links, so a dangling link still counts as occupying the name.
bool existe(const fs::path& p) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(p, ec));
}

fs::path ancienneCopie(const fs::path& dossier, const char* nom) {
  return dossier / (std::string(nom) + kSuffixeAncienneCopie);
}

}  // namespace

const char* texteAvisAncien() {
  return "Tes cours ont été mis dans iCloud : Orbilane travaille maintenant dans\n"
         "« iCloud Drive > Orbilane », qui reste disponible hors connexion.\n"
         "\n"
         "Ce dossier-ci est une sauvegarde de ce que tu avais avant. Il ne reçoit\n"
         "plus aucune modification, et ce que tu y ajoutes n'apparaîtra pas dans\n"
         "l'application. Pour ajouter un cours, dépose-le dans « iCloud Drive >\n"
         "Orbilane », ou importe-le depuis l'application.\n";
}

void marquerAncien(const fs::path& dossier) {
  bool renomme = false;
  for (const char* nom : kDossiersMarques) {
    const auto source = dossier / nom;
    const auto cible = ancienneCopie(dossier, nom);
    // The target must be free because a POSIX rename can replace an empty folder.
    if (!existe(source) || existe(cible)) continue;
    std::error_code ec;
    fs::rename(source, cible, ec);
    if (ec) {
      avertir(formatText("ancien dossier {} non renommé : {}", {source.string(), ec.message()}));
      continue;
    }
    renomme = true;
  }
  // A second run that renames nothing leaves any existing notice untouched.
  if (!renomme) return;
  std::ofstream avis(dossier / kNomAvisAncien, std::ios::binary | std::ios::trunc);
  avis << texteAvisAncien();
}

void reprendreDossiersAnciens(const fs::path& dossier) {
  for (const char* nom : kDossiersMarques) {
    const auto copie = ancienneCopie(dossier, nom);
    const auto simple = dossier / nom;
    // When both names exist, both folders stay as they are, so neither content hides the other.
    if (!existe(copie) || existe(simple)) continue;
    std::error_code ec;
    fs::rename(copie, simple, ec);
  }
  std::error_code ec;
  fs::remove(dossier / kNomAvisAncien, ec);
}

}  // namespace orbilane
