/*
 * Implements the platform without iCloud: files are always current and requests do nothing;
 * demarrerRequete is inherited, so the query is the empty one.
 */
#include "plateforme.hpp"

namespace orbilane {

namespace {

class SansICloud final : public PlateformeICloud {
 public:
  std::optional<std::filesystem::path> conteneurSysteme() override { return std::nullopt; }
  bool aJour(const std::filesystem::path&) override { return true; }
  void demander(const std::filesystem::path&) override {}
  EtatEnvoi etatEnvoi(const std::filesystem::path&) override { return {}; }
};

}  // namespace

std::unique_ptr<PlateformeICloud> plateformeSansICloud() {
  return std::make_unique<SansICloud>();
}

}  // namespace orbilane
