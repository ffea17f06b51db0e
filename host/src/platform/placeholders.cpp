/*
 * Converts between file names and placeholder names as plain text, without looking at the disk.
 */
#include "placeholders.hpp"

namespace orbilane {

namespace {
constexpr std::string_view kSuffix = ".icloud";
}

bool isPlaceholderName(std::string_view name) {
  // More than 8 characters leave at least one between the dot and the 7-character suffix; tested
  // first, it guards name[1].
  return name.size() > 8 && name.front() == '.' && name[1] != '.' &&
         name.substr(name.size() - kSuffix.size()) == kSuffix;
}

std::optional<std::string> placeholderTarget(std::string_view name) {
  if (!isPlaceholderName(name)) return std::nullopt;
  return std::string(name.substr(1, name.size() - 1 - kSuffix.size()));
}

std::string placeholderNameFor(std::string_view name) {
  return "." + std::string(name) + std::string(kSuffix);
}

}  // namespace orbilane
