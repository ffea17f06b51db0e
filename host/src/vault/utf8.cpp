/*
 * Checks, encodes and repairs UTF-8 held as raw bytes. estUtf8 decodes each character and tests
 * its value, while sequenceUtf8 works from byte ranges alone and also tells how far to advance.
 * ajouterUtf8Remplace walks a string with sequenceUtf8, copies what is well formed and writes
 * U+FFFD through ajouterUtf8 for the rest. No state is kept between calls.
 */
#include "utf8.hpp"

namespace orbilane {

bool estUtf8(std::string_view s) {
  // Indexed by sequence length: the smallest code point that needs that many bytes. C0 80 decodes
  // to 0 with length 2, below 0x80, so it is refused as overlong.
  static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
  std::size_t i = 0;
  while (i < s.size()) {
    auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
      ++i;
      continue;
    }
    int len = (b0 & 0xE0) == 0xC0 ? 2 : (b0 & 0xF0) == 0xE0 ? 3 : (b0 & 0xF8) == 0xF0 ? 4 : 0;
    if (len == 0 || i + len > s.size()) return false;
    // The shift leaves the lead byte's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for
    // four.
    char32_t cp = b0 & (0x7F >> len);
    for (int k = 1; k < len; ++k) {
      auto b = static_cast<unsigned char>(s[i + k]);
      if ((b & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += len;
  }
  return true;
}

void ajouterUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

SequenceUtf8 sequenceUtf8(const unsigned char* p, std::size_t reste) {
  const unsigned char c = p[0];
  std::size_t suite = 0;
  // These bounds are narrowed for the second byte only, which is enough to exclude overlong forms
  // (E0, F0), surrogates (ED) and values past U+10FFFF (F4).
  unsigned char bas = 0x80, haut = 0xBF;
  if (c >= 0xC2 && c <= 0xDF) {
    suite = 1;
  } else if (c >= 0xE0 && c <= 0xEF) {
    suite = 2;
    if (c == 0xE0) bas = 0xA0;
    if (c == 0xED) haut = 0x9F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    suite = 3;
    if (c == 0xF0) bas = 0x90;
    if (c == 0xF4) haut = 0x8F;
  } else {
    return {1, false};
  }
  std::size_t j = 1;
  for (; j <= suite; ++j) {
    if (j >= reste) break;
    const unsigned char b = p[j];
    if (b < bas || b > haut) break;
    bas = 0x80;
    haut = 0xBF;
  }
  if (j == suite + 1) return {suite + 1, true};
  // j counts the bytes accepted so far: E2 82 41 gives 2, so the 41 is read again as a character
  // of its own.
  return {j, false};
}

std::size_t ajouterUtf8Remplace(std::string& out, std::string_view s) {
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const std::size_t n = s.size();
  std::size_t unites = 0;
  std::size_t i = 0;
  while (i < n) {
    const std::size_t debut = i;
    while (i < n && p[i] < 0x80) ++i;
    if (i > debut) {
      out.append(reinterpret_cast<const char*>(p + debut), i - debut);
      unites += i - debut;
    }
    if (i == n) break;
    const SequenceUtf8 seq = sequenceUtf8(p + i, n - i);
    if (seq.valide) {
      out.append(reinterpret_cast<const char*>(p + i), seq.longueur);
      // Four-byte characters lie above U+FFFF and take a surrogate pair in UTF-16.
      unites += seq.longueur == 4 ? 2 : 1;
    } else {
      ajouterUtf8(out, 0xFFFD);
      unites += 1;
    }
    i += seq.longueur;
  }
  return unites;
}

}  // namespace orbilane
