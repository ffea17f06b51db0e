// What the program asks of the system's iCloud services, per file. On a
// system without them every file is a plain local file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orbilane {

struct EtatEnvoi {
  enum class Genre { HorsICloud, Envoye, EnCours, Bloque };
  Genre genre = Genre::HorsICloud;
  std::string message;  // blocked: the system's description
  bool quota = false;   // blocked because the iCloud storage is full

  // A blocked upload from the system's error code and description.
  static EtatEnvoi bloque(std::string message, std::int64_t code);
};

// The system's error codes for a file not uploaded because the iCloud
// storage is full (the file-services one and the network one).
bool codeDeQuotaPlein(std::int64_t code);

// One item of the live metadata query; any attribute may be missing.
struct ElementICloud {
  std::optional<double> taille;
  std::optional<bool> envoye;
  std::optional<double> pourcentEnvoi;
  std::optional<bool> enTelechargement;
  std::optional<double> pourcentReception;
  // The download status when it is a text: true when it reads "current".
  std::optional<bool> statutCourant;
  std::optional<std::filesystem::path> url;
};

// The live query over the container's items. Used on the main thread only;
// results are read between suspendre() and reprendre() so the list stays
// still during a pass.
class RequeteICloud {
 public:
  virtual ~RequeteICloud() = default;
  virtual bool enCollecte() = 0;
  virtual void suspendre() = 0;
  virtual void reprendre() = 0;
  virtual std::vector<ElementICloud> resultats() = 0;
  // Starts the download of one item; true when the system accepted it.
  virtual bool telecharger(const std::filesystem::path& url) = 0;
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
  // Creates and starts the metadata query. Without the system's query
  // service: a query that has gathered nothing and never will.
  virtual std::unique_ptr<RequeteICloud> demarrerRequete();
};

// Linux: no iCloud services; every file is local and up to date.
std::unique_ptr<PlateformeICloud> plateformeSansICloud();

}  // namespace orbilane
