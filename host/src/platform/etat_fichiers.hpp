// iCloud file state as the vault commands see it: where the container is,
// whether a path lies in iCloud Drive, and the guard before every read.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

#include "platform/plateforme.hpp"

namespace orbilane {

inline constexpr const char* kVariableICloudEssai = "ORBILANE_ICLOUD_ESSAI";
inline constexpr const char* kCodeEnTelechargement = "ICLOUD_EN_TELECHARGEMENT";

class EtatFichiers {
 public:
  explicit EtatFichiers(PlateformeICloud& plateforme) : plateforme_(plateforme) {}

  // The test variable's folder when set, else the system's "Documents".
  std::optional<std::filesystem::path> conteneur() const;
  static bool estDansICloud(const std::filesystem::path& path);
  static bool existe(const std::filesystem::path& path);
  bool aJour(const std::filesystem::path& path) const { return plateforme_.aJour(path); }
  void demander(const std::filesystem::path& path) const { plateforme_.demander(path); }
  std::uint64_t toutDemander(const std::filesystem::path& folder) const;
  EtatEnvoi etatEnvoi(const std::filesystem::path& path) const { return plateforme_.etatEnvoi(path); }
  // Throws the "arrive d'iCloud" failure for a file still on its way.
  void exigerPresent(const std::filesystem::path& root, const std::filesystem::path& file) const;

 private:
  PlateformeICloud& plateforme_;
};

}  // namespace orbilane
