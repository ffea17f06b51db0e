/*
 * Builds folder paths from environment variables, read again at each call. It only computes paths
 * and creates nothing on disk, so a caller must make the folders before writing there.
 */
#include "dossiers.hpp"

#include <cstdlib>
#include <string>

#ifndef ORBILANE_APP_ID
#define ORBILANE_APP_ID "fr.orbilane.app"
#endif

namespace orbilane {

namespace {

std::optional<std::string> variable(const char* name) {
  const char* v = std::getenv(name);
  // An empty variable counts as unset, so an empty HOME falls through to the next choice.
  if (v == nullptr || *v == '\0') return std::nullopt;
  return std::string(v);
}

std::filesystem::path xdgFolder(const char* name, const char* fallbackBelowHome) {
  if (auto v = variable(name)) return std::filesystem::path(*v) / applicationId();
  // With no home folder known, the path is built below the system's temporary folder.
  auto home = dossierPersonnel().value_or(std::filesystem::temp_directory_path());
  return home / fallbackBelowHome / applicationId();
}

}  // namespace

const char* applicationId() {
  return ORBILANE_APP_ID;
}

std::optional<std::filesystem::path> dossierPersonnel() {
  if (auto home = variable("HOME")) return std::filesystem::path(*home);
  if (auto profile = variable("USERPROFILE")) return std::filesystem::path(*profile);
  auto drive = variable("HOMEDRIVE");
  auto path = variable("HOMEPATH");
  // Joined as text, since "C:" and "\Users\x" are two halves of one path; one without the other is
  // ignored.
  if (drive && path) return std::filesystem::path(*drive + *path);
  return std::nullopt;
}

std::filesystem::path dossierConfiguration() {
  return xdgFolder("XDG_CONFIG_HOME", ".config");
}

std::filesystem::path dossierDonnees() {
  return xdgFolder("XDG_DATA_HOME", ".local/share");
}

std::filesystem::path baseDuNuage() {
  // Taken as the full path of the database file, with no identifier or file name added.
  if (auto essai = variable("ORBILANE_BASE_ESSAI")) return std::filesystem::path(*essai);
  return dossierDonnees() / "nuage" / "orbilane.db";
}

}  // namespace orbilane
