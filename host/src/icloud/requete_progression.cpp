/*
 * Reads progress from a live metadata query and uses the same query to request downloads.
 * Whichever of lire and reclamer comes first starts the query and returns zeros; later calls walk
 * its results with updates suspended. The two free functions run those methods on the main loop
 * and carry the result back through a shared, locked answer. On failure they differ: a progress
 * read throws, a sweep answers 0.
 */
#include "requete_progression.hpp"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <optional>

#include "lib/commande.hpp"
#include "lib/execution.hpp"

namespace orbilane {

namespace {

// Updates stay off while a pass reads the results, and come back on however
// the pass ends.
class PassageFige {
 public:
  // Must be built and destroyed within one main-thread pass, and the query must outlive it.
  explicit PassageFige(RequeteICloud& requete) : requete_(requete) { requete_.suspendre(); }
  ~PassageFige() { requete_.reprendre(); }
  PassageFige(const PassageFige&) = delete;
  PassageFige& operator=(const PassageFige&) = delete;

 private:
  RequeteICloud& requete_;
};

// The clamp keeps the part done within the total, whatever percentage is reported. 200 bytes at 25
// percent give 50; a missing percentage gives 0.
std::uint64_t partFaite(double taille, std::optional<double> pourcent) {
  const double p = std::clamp(pourcent.value_or(0.0), 0.0, 100.0);
  return static_cast<std::uint64_t>(std::llround(taille * p / 100.0));
}

// The answer of a hop, kept alive by both sides: the main loop may still run
// the task after the waiting side gave up.
template <class T>
struct Reponse {
  std::mutex mutex;
  // Still empty after the task has run means that it threw, and echec then holds the text.
  std::optional<T> valeur;
  std::string echec;
};

}  // namespace

ProgressionICloud RequeteProgression::lire() {
  if (!requete_) {
    requete_ = plateforme_.demarrerRequete();
    return {};
  }
  ProgressionICloud out;
  out.mesure = !requete_->enCollecte();
  PassageFige fige(*requete_);
  for (const auto& e : requete_->resultats()) {
    // An item without a usable positive size would add nothing or spoil the sums, so it is left
    // out of both directions.
    if (!e.taille || !std::isfinite(*e.taille) || *e.taille <= 0) continue;
    const double taille = *e.taille;
    const auto octets = static_cast<std::uint64_t>(std::llround(taille));
    // An upload state other than true keeps the item in the total, while a download counts only
    // when its state is exactly true. One item can count on both sides.
    if (e.envoye != true) {
      out.envoi.total += octets;
      out.envoi.fait += partFaite(taille, e.pourcentEnvoi);
    }
    if (e.enTelechargement == true) {
      out.reception.total += octets;
      out.reception.fait += partFaite(taille, e.pourcentReception);
    }
  }
  return out;
}

std::uint64_t RequeteProgression::reclamer() {
  if (!requete_) {
    requete_ = plateforme_.demarrerRequete();
    return 0;
  }
  std::uint64_t acceptees = 0;
  PassageFige fige(*requete_);
  for (const auto& e : requete_->resultats()) {
    // Only an item whose status is exactly false and that has a URL is requested.
    if (e.statutCourant != false || !e.url) continue;
    if (requete_->telecharger(*e.url)) ++acceptees;
  }
  return acceptees;
}

ProgressionICloud lireDepuisLeFilPrincipal(Execution& execution,
                                           std::shared_ptr<RequeteProgression> requete) {
  auto reponse = std::make_shared<Reponse<ProgressionICloud>>();
  // The task captures both pointers by value, so if it runs after the wait has ended it still
  // writes to live objects.
  const bool atteint = execution.runOnMainLoop(
      [reponse, requete] {
        std::lock_guard lock(reponse->mutex);
        // The exception is caught here so that it doesn't escape into the main loop; its text is
        // thrown again on the waiting thread.
        try {
          reponse->valeur = requete->lire();
        } catch (const std::exception& e) {
          reponse->echec = e.what();
        }
      },
      kAttenteFilPrincipal);
  if (!atteint) throw CommandError("le fil principal n'a pas répondu à temps");
  std::lock_guard lock(reponse->mutex);
  if (!reponse->valeur) throw CommandError(reponse->echec);
  return *reponse->valeur;
}

std::uint64_t reclamerDepuisLeFilPrincipal(Execution& execution,
                                           std::shared_ptr<RequeteProgression> requete) {
  auto reponse = std::make_shared<Reponse<std::uint64_t>>();
  const bool atteint = execution.runOnMainLoop(
      [reponse, requete] {
        std::lock_guard lock(reponse->mutex);
        try {
          reponse->valeur = requete->reclamer();
        } catch (const std::exception&) {
          reponse->valeur = 0;  // a download request never fails a command
        }
      },
      kAttenteFilPrincipal);
  // 0 doesn't prove that nothing was requested: the task may still run later.
  if (!atteint) return 0;
  std::lock_guard lock(reponse->mutex);
  return reponse->valeur.value_or(0);
}

}  // namespace orbilane
