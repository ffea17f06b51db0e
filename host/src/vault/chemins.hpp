// Vault-relative paths.
#pragma once

#include <filesystem>
#include <string_view>

namespace orbilane {

// The absolute path of a vault-relative path; refuses absolute paths and
// any ".." component before touching the disk. Throws CommandError.
std::filesystem::path safeJoin(const std::filesystem::path& root, std::string_view rel);

}  // namespace orbilane
