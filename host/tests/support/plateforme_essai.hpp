// A stand-in for the system's iCloud services, for tests: files that are not
// up to date (for ever, or for a number of polls), recorded download
// requests, per-file upload states, a system container, and a metadata
// query whose items, gathering and accepted downloads are set by the test.
// Thread-safe: commands call it from their workers.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <vector>

#include "platform/plateforme.hpp"

namespace orbilane::essai {

class PlateformeEssai final : public PlateformeICloud {
 public:
  using Chemin = std::filesystem::path;
  static constexpr int kToujours = -1;

  PlateformeEssai();

  // --- What the test sets up ---
  void fixerConteneur(std::optional<Chemin> dossier);
  // The file reads as not up to date for the next `sondages` calls of aJour
  // (kToujours: until told otherwise), then as current: a download that
  // completes after that many polls.
  void marquerPasAJour(const Chemin& chemin, int sondages = kToujours);
  void marquerAJour(const Chemin& chemin);
  void fixerEnvoi(const Chemin& chemin, EtatEnvoi etat);
  // The query's items, and how many of its first enCollecte() calls answer
  // true (still gathering).
  void definirElements(std::vector<ElementICloud> elements);
  void collecteDurantLesLectures(int lectures);
  // The query's download requests that the system accepts (all by default).
  void refuserTelechargement(const Chemin& url);

  // --- What the test reads back ---
  std::vector<Chemin> demandes() const;  // demander, in order
  void oublierDemandes();
  std::vector<Chemin> telechargementsLances() const;  // accepted by the query
  std::vector<Chemin> etatsEnvoiLus() const;          // etatEnvoi, in order
  int requetesDemarrees() const;
  // Threads on which the query was used (start included).
  std::set<std::thread::id> filsDeLaRequete() const;
  // Results read while the query's updates were on (must stay 0).
  int lecturesNonFigees() const;

  // --- PlateformeICloud ---
  std::optional<Chemin> conteneurSysteme() override;
  bool aJour(const Chemin& chemin) override;
  void demander(const Chemin& chemin) override;
  EtatEnvoi etatEnvoi(const Chemin& chemin) override;
  std::unique_ptr<RequeteICloud> demarrerRequete() override;

  // Shared with the query, which may outlive the platform.
  struct Etat {
    mutable std::mutex mutex;
    std::optional<Chemin> conteneurSysteme;
    std::map<Chemin, int> pasAJour;  // remaining polls, or kToujours
    std::map<Chemin, EtatEnvoi> envois;
    std::vector<Chemin> demandes;
    std::vector<Chemin> etatsEnvoiLus;
    std::vector<ElementICloud> elements;
    int lecturesEnCollecte = 0;
    std::set<Chemin> refuses;
    std::vector<Chemin> telechargements;
    int requetes = 0;
    std::set<std::thread::id> fils;
    int lecturesNonFigees = 0;
  };

 private:
  std::shared_ptr<Etat> etat_;
};

}  // namespace orbilane::essai
