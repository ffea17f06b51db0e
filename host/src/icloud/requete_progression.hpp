// Upload and download progress of the whole container, and the download
// sweep, both read from one live metadata query. The query belongs to the
// main thread: other threads hop there and wait a bounded time.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>

#include "platform/plateforme.hpp"

namespace orbilane {

class Execution;

struct Octets {
  std::uint64_t fait = 0;
  std::uint64_t total = 0;
};

struct ProgressionICloud {
  Octets envoi;
  Octets reception;
  bool mesure = false;  // from a query that finished its first gathering
};

inline constexpr std::chrono::milliseconds kAttenteFilPrincipal{3000};

// REQUETE: the slot holding the process's one query, created at its first
// use and never stopped. Every member runs on the main thread only.
class RequeteProgression {
 public:
  explicit RequeteProgression(PlateformeICloud& plateforme) : plateforme_(plateforme) {}

  // lire: zeros (not measured) on the first call, which starts the query.
  ProgressionICloud lire();
  // reclamer: asks the download of every item not current; answers how many
  // requests the system accepted (0 on the first call, which starts it).
  std::uint64_t reclamer();

 private:
  PlateformeICloud& plateforme_;
  std::unique_ptr<RequeteICloud> requete_;
};

// From any other thread: the progress read on the main loop, or a
// CommandError when it did not answer within kAttenteFilPrincipal.
ProgressionICloud lireDepuisLeFilPrincipal(Execution& execution, std::shared_ptr<RequeteProgression> requete);

// From any other thread: the download sweep on the main loop; 0 when it did
// not answer in time.
std::uint64_t reclamerDepuisLeFilPrincipal(Execution& execution, std::shared_ptr<RequeteProgression> requete);

}  // namespace orbilane
