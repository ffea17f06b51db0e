// A stand-in for the system's iCloud services, for tests: which files are
// not yet downloaded, which downloads were asked for, each file's upload
// state, and the system's container.
#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <vector>

#include "icloud/plateforme.hpp"

namespace orbilane::essai {

class PlateformeEssai final : public PlateformeICloud {
 public:
  std::optional<std::filesystem::path> conteneurSysteme() override {
    std::lock_guard lock(mutex_);
    return conteneur_;
  }
  bool aJour(const std::filesystem::path& path) override {
    std::lock_guard lock(mutex_);
    return !pasAJour_.contains(path);
  }
  void demander(const std::filesystem::path& path) override {
    std::lock_guard lock(mutex_);
    demandes_.push_back(path);
  }
  EtatEnvoi etatEnvoi(const std::filesystem::path& path) override {
    std::lock_guard lock(mutex_);
    auto it = envois_.find(path);
    return it == envois_.end() ? EtatEnvoi{} : it->second;
  }

  void fixerConteneur(std::optional<std::filesystem::path> conteneur) {
    std::lock_guard lock(mutex_);
    conteneur_ = std::move(conteneur);
  }
  void marquerPasAJour(const std::filesystem::path& path) {
    std::lock_guard lock(mutex_);
    pasAJour_.insert(path);
  }
  void marquerAJour(const std::filesystem::path& path) {
    std::lock_guard lock(mutex_);
    pasAJour_.erase(path);
  }
  void fixerEnvoi(const std::filesystem::path& path, EtatEnvoi etat) {
    std::lock_guard lock(mutex_);
    envois_[path] = std::move(etat);
  }
  std::vector<std::filesystem::path> demandes() const {
    std::lock_guard lock(mutex_);
    return demandes_;
  }
  void oublierDemandes() {
    std::lock_guard lock(mutex_);
    demandes_.clear();
  }

 private:
  mutable std::mutex mutex_;
  std::optional<std::filesystem::path> conteneur_;
  std::set<std::filesystem::path> pasAJour_;
  std::vector<std::filesystem::path> demandes_;
  std::map<std::filesystem::path, EtatEnvoi> envois_;
};

}  // namespace orbilane::essai
