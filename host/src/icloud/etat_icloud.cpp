/*
 * Takes a fresh look at the disk and the open vault on each call and keeps nothing between calls.
 */
#include "etat_icloud.hpp"

#include "platform/etat_fichiers.hpp"
#include "vault/hote.hpp"

namespace orbilane {

bool dossierNonVide(const std::filesystem::path& dossier) {
  std::error_code ec;
  std::filesystem::directory_iterator it(dossier, ec), fin;
  // A folder that is missing or can't be read counts as empty, not as an error.
  if (ec) return false;
  for (; it != fin; it.increment(ec)) {
    if (ec) return false;
    if (!it->path().filename().string().starts_with(".DS_")) return true;
  }
  return false;
}

EtatICloud lireEtatICloud(Host& host) {
  EtatICloud etat;
  etat.conteneur = host.fichiers.conteneur();
  // The slot is empty when no vault is open, which reads as not active.
  etat.actif = host.vault.withLock(
      [](std::optional<Inner>& slot) { return slot.has_value() && EtatFichiers::estDansICloud(slot->root); });
  if (etat.conteneur) {
    const auto& c = *etat.conteneur;
    etat.donneesPresentes = dossierNonVide(c / ".orbilane" / "journal") || dossierNonVide(c / "Cours");
  }
  return etat;
}

}  // namespace orbilane
