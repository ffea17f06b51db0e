// UTF-8 validation, as the file and text commands need it.
#pragma once

#include <string>
#include <string_view>

namespace orbilane {

// Strict: no overlong forms, no surrogates, nothing above U+10FFFF.
bool estUtf8(std::string_view s);

// Appends one code point, encoded.
void ajouterUtf8(std::string& out, char32_t cp);

}  // namespace orbilane
