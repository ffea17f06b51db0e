// The file scheme's scope: the folders whose files the interface may display
// directly. The home folder from the start; the vault once remembered.
#pragma once

#include <filesystem>
#include <mutex>
#include <optional>
#include <vector>

namespace orbilane {

class FileScope {
 public:
  void allow(const std::filesystem::path& folder);
  // True when path (made absolute and normalised, links resolved where they
  // exist) lies inside one of the allowed folders.
  bool permits(const std::filesystem::path& path) const;
  // The path resolved once, when it lies inside the scope: what a file
  // route then opens, so that a link changed between the check and the
  // opening cannot lead it elsewhere.
  std::optional<std::filesystem::path> resolvedWithin(const std::filesystem::path& path) const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::filesystem::path> roots_;
};

// Resolves as much of the path as exists (symbolic links followed, ".."
// removed), so a scope check cannot be escaped through a link or "..".
std::filesystem::path resolvePath(const std::filesystem::path& path);

// True when child equals parent or lies below it, component by component.
bool isWithin(const std::filesystem::path& child, const std::filesystem::path& parent);

}  // namespace orbilane
