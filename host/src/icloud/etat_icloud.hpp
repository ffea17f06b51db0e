// Whether iCloud is available, whether the open vault lives there, and
// whether the container already holds another device's data.
#pragma once

#include <filesystem>
#include <optional>

namespace orbilane {

class Host;

struct EtatICloud {
  std::optional<std::filesystem::path> conteneur;  // disponible when set
  bool actif = false;
  bool donneesPresentes = false;
};

// dossier_non_vide: readable, with one readable entry not named ".DS_…".
bool dossierNonVide(const std::filesystem::path& dossier);

// Reads the root as stored (no root guard): a vault that moved away still
// tells where it was.
EtatICloud lireEtatICloud(Host& host);

}  // namespace orbilane
