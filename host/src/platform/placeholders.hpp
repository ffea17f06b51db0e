// The names iCloud Drive leaves behind for files not downloaded yet.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orbilane {

// ".poly.pdf.icloud" stands for "poly.pdf".
bool isPlaceholderName(std::string_view name);
std::optional<std::string> placeholderTarget(std::string_view name);
std::string placeholderNameFor(std::string_view name);

}  // namespace orbilane
