/*
 * Supplies the iCloud parts that need no system service: a blocked state whose quota flag comes
 * from the error code, and an empty default query.
 */
#include "plateforme.hpp"

namespace orbilane {

namespace {

// Returned when a platform does not override demarrerRequete, so callers get an object, not null.
class RequeteVide final : public RequeteICloud {
 public:
  bool enCollecte() override { return false; }
  void suspendre() override {}
  void reprendre() override {}
  std::vector<ElementICloud> resultats() override { return {}; }
  bool telecharger(const std::filesystem::path&) override { return false; }
};

}  // namespace

EtatEnvoi EtatEnvoi::bloque(std::string message, std::int64_t code) {
  return EtatEnvoi{Genre::Bloque, std::move(message), codeDeQuotaPlein(code)};
}

bool codeDeQuotaPlein(std::int64_t code) {
  return code == 4354 || code == -1003;
}

std::unique_ptr<RequeteICloud> PlateformeICloud::demarrerRequete() {
  return std::make_unique<RequeteVide>();
}

}  // namespace orbilane
