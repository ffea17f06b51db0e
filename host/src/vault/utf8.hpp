// UTF-8 validation, as the file and text commands need it.
#pragma once

#include <string>
#include <string_view>

namespace orbilane {

// Strict: no overlong forms, no surrogates, nothing above U+10FFFF.
bool estUtf8(std::string_view s);

// Appends one code point, encoded.
void ajouterUtf8(std::string& out, char32_t cp);

// At a byte of 0x80 or above: how many bytes the sequence starting there
// takes, and whether they form one well-formed character. When they do not,
// they are the maximal invalid prefix, which lossy decoders (ours, and the
// page's TextDecoder) turn into one U+FFFD.
struct SequenceUtf8 {
  std::size_t longueur;
  bool valide;
};
SequenceUtf8 sequenceUtf8(const unsigned char* p, std::size_t reste);

// Appends s with every invalid sequence replaced by U+FFFD; answers the
// length of what was appended in UTF-16 code units (what the page counts).
std::size_t ajouterUtf8Remplace(std::string& out, std::string_view s);

}  // namespace orbilane
