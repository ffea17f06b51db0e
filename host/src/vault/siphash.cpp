/*
 * Computes SipHash-1-3 and uses it to derive a stable name from a folder path. Bytes gather into
 * 64-bit words, each mixed into four state words by one round; finir adds the total length and
 * runs three closing rounds. hacherChemin feeds the path in component by component, so different
 * spellings of the same components give the same name.
 */
#include "siphash.hpp"

#include <bit>
#include <cstdio>

namespace orbilane {

namespace {

void tour(std::uint64_t& v0, std::uint64_t& v1, std::uint64_t& v2, std::uint64_t& v3) {
  v0 += v1;
  v1 = std::rotl(v1, 13);
  v1 ^= v0;
  v0 = std::rotl(v0, 32);
  v2 += v3;
  v3 = std::rotl(v3, 16);
  v3 ^= v2;
  v0 += v3;
  v3 = std::rotl(v3, 21);
  v3 ^= v0;
  v2 += v1;
  v1 = std::rotl(v1, 17);
  v1 ^= v2;
  v2 = std::rotl(v2, 32);
}

}  // namespace

void SipHash13::compresser(std::uint64_t m) {
  v3_ ^= m;
  tour(v0_, v1_, v2_, v3_);
  v0_ ^= m;
}

void SipHash13::ecrire(std::span<const std::uint8_t> octets) {
  longueur_ += octets.size();
  for (std::uint8_t b : octets) {
    // The first byte takes the lowest place: 01 then 02 gives 0x0201. Calls may split the input
    // anywhere, as an unfinished word waits for the next call.
    reste_ |= static_cast<std::uint64_t>(b) << (8 * enAttente_);
    if (++enAttente_ == 8) {
      compresser(reste_);
      reste_ = 0;
      enAttente_ = 0;
    }
  }
}

std::uint64_t SipHash13::finir() const {
  // Works on copies of the state, so finishing changes nothing in the object.
  auto v0 = v0_, v1 = v1_, v2 = v2_, v3 = v3_;
  // At most 7 bytes are pending, which leaves the top byte free for the length modulo 256.
  const std::uint64_t b = ((longueur_ & 0xff) << 56) | reste_;
  v3 ^= b;
  tour(v0, v1, v2, v3);
  v0 ^= b;
  v2 ^= 0xff;
  tour(v0, v1, v2, v3);
  tour(v0, v1, v2, v3);
  tour(v0, v1, v2, v3);
  return v0 ^ v1 ^ v2 ^ v3;
}

std::uint64_t hacherChemin(const std::filesystem::path& chemin) {
  SipHash13 h;
  const std::string& octets = chemin.native();
  std::uint64_t morceaux = 0;  // tells ["ab", "c"] from ["a", "bc"]
  const auto hacher = [&](std::size_t debut, std::size_t fin) {
    h.ecrire({reinterpret_cast<const std::uint8_t*>(octets.data()) + debut, fin - debut});
    // "ab", "c" ends at 0x6000000000000000 and "a", "bc" at 0x9000000000000000, although both feed
    // the same bytes "abc".
    morceaux = std::rotr(morceaux + (fin - debut), 2);
  };
  std::size_t debut = 0;
  for (std::size_t i = 0; i < octets.size(); ++i) {
    // "/v//a/./b" is hashed as "v", "a", "b". A "." at the very start is kept, and so is "..".
    if (octets[i] != '/') continue;
    if (i > debut) hacher(debut, i);
    debut = i + 1;
    // A "." component right after a separator is no component at all.
    if (debut < octets.size() && octets[debut] == '.' &&
        (debut + 1 == octets.size() || octets[debut + 1] == '/'))
      ++debut;
  }
  if (debut < octets.size()) hacher(debut, octets.size());
  std::uint8_t fin[8];
  for (int i = 0; i < 8; ++i) fin[i] = static_cast<std::uint8_t>(morceaux >> (8 * i));
  h.ecrire(fin);
  return h.finir();
}

std::string nomAccordCoffre(const std::filesystem::path& racine) {
  // Room for 16 hexadecimal digits and the final NUL; leading zeros are not written, so the name's
  // length varies.
  char hex[17];
  std::snprintf(hex, sizeof hex, "%llx", static_cast<unsigned long long>(hacherChemin(racine)));
  return std::string("coffre-") + hex;
}

}  // namespace orbilane
