// What the program asks of the system's iCloud services, per file. On a
// system without them every file is a plain local file.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace orbilane {

struct EtatEnvoi {
  enum class Genre { HorsICloud, Envoye, EnCours, Bloque };
  Genre genre = Genre::HorsICloud;
  std::string message;  // blocked: the system's description
  bool quota = false;   // blocked because the iCloud storage is full
};

class PlateformeICloud {
 public:
  virtual ~PlateformeICloud() = default;
  // The system's own container folder, or none (no account, iCloud off).
  virtual std::optional<std::filesystem::path> conteneurSysteme() = 0;
  // The download status is "current" (or cannot be read).
  virtual bool aJour(const std::filesystem::path& path) = 0;
  // Starts a download in the background; failures are ignored.
  virtual void demander(const std::filesystem::path& path) = 0;
  virtual EtatEnvoi etatEnvoi(const std::filesystem::path& path) = 0;
};

// Linux: no iCloud services; every file is local and up to date.
std::unique_ptr<PlateformeICloud> plateformeSansICloud();

}  // namespace orbilane
