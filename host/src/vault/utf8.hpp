// UTF-8 validation, as the file and text commands need it.
#pragma once

#include <string_view>

namespace orbilane {

// Strict: no overlong forms, no surrogates, nothing above U+10FFFF.
bool estUtf8(std::string_view s);

}  // namespace orbilane
