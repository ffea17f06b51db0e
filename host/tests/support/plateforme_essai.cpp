/*
 * Simulates the iCloud services from one state block, which a test fills through the setters and
 * the code under test reads through the PlateformeICloud overrides. Each access to the block holds
 * its mutex, because calls arrive from several threads. A query made by demarrerRequete shares the
 * block, so what a test sets after the start still reaches it, and what it records stays readable
 * from the platform. Paths are normalized when they serve as keys, while the recorded lists keep
 * them as received.
 */
#include "support/plateforme_essai.hpp"

namespace orbilane::essai {

namespace {

using Chemin = PlateformeEssai::Chemin;

// Purely textual, so it works for paths absent from the disk: a/./b and a/x/../b both give a/b.
// Symbolic links are not resolved, and a trailing slash still makes a different key.
Chemin cle(const Chemin& chemin) {
  return chemin.lexically_normal();
}

class RequeteEssai final : public RequeteICloud {
 public:
  explicit RequeteEssai(std::shared_ptr<PlateformeEssai::Etat> etat) : etat_(std::move(etat)) {}

  bool enCollecte() override {
    std::lock_guard lock(etat_->mutex);
    noterFil();
    // Counts down per call: set to 2, the answers are true, true, then false from there on.
    if (etat_->lecturesEnCollecte > 0) {
      --etat_->lecturesEnCollecte;
      return true;
    }
    return false;
  }
  void suspendre() override {
    std::lock_guard lock(etat_->mutex);
    noterFil();
    fige_ = true;
  }
  void reprendre() override {
    std::lock_guard lock(etat_->mutex);
    noterFil();
    fige_ = false;
  }
  std::vector<ElementICloud> resultats() override {
    std::lock_guard lock(etat_->mutex);
    noterFil();
    // An unfrozen read is counted rather than refused, so the caller carries on and the test
    // checks the counter afterwards.
    if (!fige_) ++etat_->lecturesNonFigees;
    return etat_->elements;
  }
  bool telecharger(const Chemin& url) override {
    std::lock_guard lock(etat_->mutex);
    noterFil();
    // A refused download leaves no trace in telechargements, which therefore lists accepted ones
    // only.
    if (etat_->refuses.contains(cle(url))) return false;
    etat_->telechargements.push_back(url);
    return true;
  }

 private:
  // The caller must already hold the mutex, which is not recursive: locking it here again would be
  // undefined behaviour.
  void noterFil() { etat_->fils.insert(std::this_thread::get_id()); }
  std::shared_ptr<PlateformeEssai::Etat> etat_;
  bool fige_ = false;
};

}  // namespace

PlateformeEssai::PlateformeEssai() : etat_(std::make_shared<Etat>()) {}

void PlateformeEssai::fixerConteneur(std::optional<Chemin> dossier) {
  std::lock_guard lock(etat_->mutex);
  etat_->conteneurSysteme = std::move(dossier);
}

void PlateformeEssai::marquerPasAJour(const Chemin& chemin, int sondages) {
  std::lock_guard lock(etat_->mutex);
  etat_->pasAJour[cle(chemin)] = sondages;
}

void PlateformeEssai::marquerAJour(const Chemin& chemin) {
  std::lock_guard lock(etat_->mutex);
  etat_->pasAJour.erase(cle(chemin));
}

void PlateformeEssai::fixerEnvoi(const Chemin& chemin, EtatEnvoi etat) {
  std::lock_guard lock(etat_->mutex);
  etat_->envois[cle(chemin)] = std::move(etat);
}

void PlateformeEssai::definirElements(std::vector<ElementICloud> elements) {
  std::lock_guard lock(etat_->mutex);
  etat_->elements = std::move(elements);
}

void PlateformeEssai::collecteDurantLesLectures(int lectures) {
  std::lock_guard lock(etat_->mutex);
  etat_->lecturesEnCollecte = lectures;
}

void PlateformeEssai::refuserTelechargement(const Chemin& url) {
  std::lock_guard lock(etat_->mutex);
  etat_->refuses.insert(cle(url));
}

std::vector<Chemin> PlateformeEssai::demandes() const {
  std::lock_guard lock(etat_->mutex);
  return etat_->demandes;
}

void PlateformeEssai::oublierDemandes() {
  std::lock_guard lock(etat_->mutex);
  etat_->demandes.clear();
}

std::vector<Chemin> PlateformeEssai::telechargementsLances() const {
  std::lock_guard lock(etat_->mutex);
  return etat_->telechargements;
}

std::vector<Chemin> PlateformeEssai::etatsEnvoiLus() const {
  std::lock_guard lock(etat_->mutex);
  return etat_->etatsEnvoiLus;
}

int PlateformeEssai::requetesDemarrees() const {
  std::lock_guard lock(etat_->mutex);
  return etat_->requetes;
}

std::set<std::thread::id> PlateformeEssai::filsDeLaRequete() const {
  std::lock_guard lock(etat_->mutex);
  return etat_->fils;
}

int PlateformeEssai::lecturesNonFigees() const {
  std::lock_guard lock(etat_->mutex);
  return etat_->lecturesNonFigees;
}

std::optional<Chemin> PlateformeEssai::conteneurSysteme() {
  std::lock_guard lock(etat_->mutex);
  return etat_->conteneurSysteme;
}

bool PlateformeEssai::aJour(const Chemin& chemin) {
  std::lock_guard lock(etat_->mutex);
  auto it = etat_->pasAJour.find(cle(chemin));
  if (it == etat_->pasAJour.end()) return true;
  // Tested before the countdown, so the marker itself is never decremented.
  if (it->second == kToujours) return false;
  // Marked with 2, a file answers false twice (2 to 1, 1 to 0), then true on the third call, where
  // its entry is dropped.
  if (it->second == 0) {
    etat_->pasAJour.erase(it);
    return true;
  }
  --it->second;
  return false;
}

void PlateformeEssai::demander(const Chemin& chemin) {
  std::lock_guard lock(etat_->mutex);
  // Only records the request: a file marked kToujours stays out of date until marquerAJour or a
  // new count.
  etat_->demandes.push_back(chemin);
}

EtatEnvoi PlateformeEssai::etatEnvoi(const Chemin& chemin) {
  std::lock_guard lock(etat_->mutex);
  // Recorded before the lookup, so reads of files without a set state are listed too.
  etat_->etatsEnvoiLus.push_back(chemin);
  auto it = etat_->envois.find(cle(chemin));
  return it == etat_->envois.end() ? EtatEnvoi{} : it->second;
}

std::unique_ptr<RequeteICloud> PlateformeEssai::demarrerRequete() {
  std::lock_guard lock(etat_->mutex);
  ++etat_->requetes;
  etat_->fils.insert(std::this_thread::get_id());
  return std::make_unique<RequeteEssai>(etat_);
}

}  // namespace orbilane::essai
