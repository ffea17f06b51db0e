/*
 * Makes random hexadecimal tokens and compares a given token with the expected one.
 */
#include "jeton.hpp"

#include <random>

namespace orbilane {

std::string randomToken() {
  static const char* hex = "0123456789abcdef";
  std::random_device source;  // /dev/urandom on Linux
  std::string out;
  // 8 words of 32 bits, 4 bytes each and 2 digits per byte, give 64 digits.
  for (int i = 0; i < 8; ++i) {
    auto word = source();
    for (int k = 0; k < 4; ++k) {
      out.push_back(hex[(word >> 4) & 0xF]);
      out.push_back(hex[word & 0xF]);
      word >>= 8;
    }
  }
  return out;
}

bool sameToken(std::string_view given, std::string_view expected) {
  unsigned char diff = given.size() == expected.size() ? 0 : 1;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    // Zero stands in past the end of given, so the loop always runs expected.size() times.
    unsigned char g = i < given.size() ? static_cast<unsigned char>(given[i]) : 0;
    diff |= g ^ static_cast<unsigned char>(expected[i]);
  }
  return diff == 0;
}

}  // namespace orbilane
