/*
 * Waits for a file by polling on the caller's thread, which stays blocked up to the limit plus the
 * time of a running sweep. The request is made once; the sweep is repeated while nothing bears the
 * file's name.
 */
#include "attente_icloud.hpp"

#include <algorithm>
#include <thread>

#include "platform/etat_fichiers.hpp"

namespace orbilane {

namespace {

bool presentEtAJour(const EtatFichiers& fichiers, const std::filesystem::path& chemin) {
  std::error_code ec;
  return std::filesystem::is_regular_file(chemin, ec) && fichiers.aJour(chemin);
}

}  // namespace

std::chrono::seconds limiteDAttente(std::optional<std::int64_t> secondes) {
  if (!secondes) return kAttenteParDefaut;
  return std::chrono::seconds(std::clamp<std::int64_t>(*secondes, 0, kAttenteMax.count()));
}

bool attendreFichier(const EtatFichiers& fichiers, const std::filesystem::path& chemin,
                     std::chrono::seconds limite, const std::function<void()>& balayer) {
  using Horloge = std::chrono::steady_clock;
  fichiers.demander(chemin);
  const auto debut = Horloge::now();
  std::optional<Horloge::time_point> dernierBalayage;
  while (Horloge::now() - debut < limite) {
    // No sweep has run on the first pass, so a missing file triggers one at once.
    if (!EtatFichiers::existe(chemin) &&
        (!dernierBalayage || Horloge::now() - *dernierBalayage >= kIntervalleBalayage)) {
      balayer();
      dernierBalayage = Horloge::now();
    }
    if (presentEtAJour(fichiers, chemin)) return true;
    const auto reste = limite - (Horloge::now() - debut);
    // The last sleep is cut to what remains: a limit of 1 s gives 300, 300, 300, then about 100
    // ms.
    std::this_thread::sleep_for(std::min<Horloge::duration>(kIntervalleSondage, reste));
  }
  // With a limit of zero the loop never runs, and this is the only check.
  return presentEtAJour(fichiers, chemin);
}

}  // namespace orbilane
