// SipHash-1-3 with two zero keys: the stable hash that names the opener's
// grant of a vault folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace orbilane {

class SipHash13 {
 public:
  void ecrire(std::span<const std::uint8_t> octets);
  std::uint64_t finir() const;

 private:
  void compresser(std::uint64_t m);
  std::uint64_t v0_ = 0x736f6d6570736575ULL, v1_ = 0x646f72616e646f6dULL;
  std::uint64_t v2_ = 0x6c7967656e657261ULL, v3_ = 0x7465646279746573ULL;
  std::uint64_t reste_ = 0;  // pending bytes, little-endian
  std::size_t enAttente_ = 0;
  std::uint64_t longueur_ = 0;
};

// The hash of a path over its components: every component's bytes in turn
// (separators and "." left out), then a running mix of their lengths as eight
// little-endian bytes.
std::uint64_t hacherChemin(const std::filesystem::path& chemin);

// "coffre-" and the hash in lower-case hexadecimal.
std::string nomAccordCoffre(const std::filesystem::path& racine);

}  // namespace orbilane
