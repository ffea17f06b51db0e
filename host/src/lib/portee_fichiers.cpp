/*
 * Decides whether a path lies inside the allowed folders. Folders and tested paths both go through
 * resolvePath first, so isWithin compares like with like, and mutex_ guards the list of folders.
 */
#include "portee_fichiers.hpp"

#include <system_error>

namespace orbilane {

std::filesystem::path resolvePath(const std::filesystem::path& path) {
  std::error_code ec;
  auto absolute = std::filesystem::absolute(path, ec);
  if (ec) absolute = path;
  auto resolved = std::filesystem::weakly_canonical(absolute, ec);
  // When resolving fails, "." and ".." are removed from the text alone and links are not followed.
  if (ec) return absolute.lexically_normal();
  return resolved;
}

bool isWithin(const std::filesystem::path& child, const std::filesystem::path& parent) {
  // Whole components are compared, so /a/bc is not within /a/b.
  auto c = child.begin();
  for (auto p = parent.begin(); p != parent.end(); ++p, ++c) {
    if (p->empty()) continue;  // trailing separator
    if (c == child.end() || *c != *p) return false;
  }
  return true;
}

void FileScope::allow(const std::filesystem::path& folder) {
  // Resolved before the lock is taken, so disk access does not hold up other threads.
  auto resolved = resolvePath(folder);
  std::lock_guard lock(mutex_);
  for (const auto& r : roots_)
    if (r == resolved) return;
  roots_.push_back(std::move(resolved));
}

bool FileScope::permits(const std::filesystem::path& path) const {
  return resolvedWithin(path).has_value();
}

std::optional<std::filesystem::path> FileScope::resolvedWithin(const std::filesystem::path& path) const {
  auto resolved = resolvePath(path);
  std::lock_guard lock(mutex_);
  for (const auto& r : roots_)
    if (isWithin(resolved, r)) return resolved;
  return std::nullopt;
}

}  // namespace orbilane
