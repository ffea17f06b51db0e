// Vault-relative paths and the names iCloud Drive leaves behind.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace orbilane {

// The absolute path of a vault-relative path; refuses absolute paths and
// any ".." component before touching the disk. Throws CommandError.
std::filesystem::path safeJoin(const std::filesystem::path& root, std::string_view rel);

// ".poly.pdf.icloud" stands for "poly.pdf".
bool isPlaceholderName(std::string_view name);
std::optional<std::string> placeholderTarget(std::string_view name);
std::string placeholderNameFor(std::string_view name);

}  // namespace orbilane
