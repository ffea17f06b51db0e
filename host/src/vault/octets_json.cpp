/*
 * Turns a run of bytes into JSON list text without a formatting call per number. The decimal
 * digits of the 256 byte values are worked out at compile time, and octetsEnJson copies them into
 * a buffer sized once for the worst case.
 */
#include "octets_json.hpp"

#include <array>

namespace orbilane {

namespace {

struct Decimal {
  char text[4];
  std::uint8_t size;
};

constexpr std::array<Decimal, 256> tableDecimale() {
  std::array<Decimal, 256> table{};
  for (int i = 0; i < 256; ++i) {
    auto& d = table[i];
    if (i >= 100) {
      d.text[0] = static_cast<char>('0' + i / 100);
      d.text[1] = static_cast<char>('0' + i / 10 % 10);
      d.text[2] = static_cast<char>('0' + i % 10);
      d.size = 3;
    } else if (i >= 10) {
      d.text[0] = static_cast<char>('0' + i / 10);
      d.text[1] = static_cast<char>('0' + i % 10);
      d.size = 2;
    } else {
      d.text[0] = static_cast<char>('0' + i);
      d.size = 1;
    }
  }
  return table;
}

constexpr auto kDecimales = tableDecimale();

}  // namespace

std::string octetsEnJson(std::span<const std::uint8_t> octets) {
  std::string out;
  // Two brackets, and at most three digits and a comma per byte. For {7, 255} that reserves 10
  // characters, "[7,255]" uses 7, and the final resize drops the rest.
  out.resize(2 + octets.size() * 4);
  char* p = out.data();
  *p++ = '[';
  bool first = true;
  for (std::uint8_t b : octets) {
    if (!first) *p++ = ',';
    first = false;
    const auto& d = kDecimales[b];
    for (std::uint8_t i = 0; i < d.size; ++i) *p++ = d.text[i];
  }
  *p++ = ']';
  out.resize(static_cast<std::size_t>(p - out.data()));
  return out;
}

}  // namespace orbilane
