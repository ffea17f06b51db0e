// A vault file written as its bytes arrive (a large binary body of either
// shell): the bytes go to the ".part" sibling, and the rename over the target
// happens under the vault lock once the body is complete, so the target holds
// its old or its new content, never a mix, and memory holds one block.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace orbilane {

class Host;

class EcritureEnFlux {
 public:
  // A failure here (vault not open, path outside the vault, folder or file
  // not creatable) is kept and reported by terminer(); the bytes that follow
  // are dropped.
  EcritureEnFlux(Host& host, std::string rel);
  // A write refused before it began (its request named no path): nothing is
  // created, the bytes are dropped and terminer() throws the text.
  struct Refus {
    std::string texte;
  };
  EcritureEnFlux(Host& host, Refus refus);
  ~EcritureEnFlux();
  EcritureEnFlux(const EcritureEnFlux&) = delete;
  EcritureEnFlux& operator=(const EcritureEnFlux&) = delete;

  void ajouter(std::span<const std::uint8_t> octets);
  // Copies up to n bytes from the source's current offset, in the kernel
  // where the two file systems allow it; answers the bytes copied, 0 at the
  // source's end or after a failure (which terminer() reports).
  std::size_t recopier(int source, std::size_t n);
  // Renames the temporary file over the target and gives the target's path;
  // throws CommandError with the first failure met.
  std::string terminer();
  // The body was cut short: nothing is renamed and the temporary file goes.
  void abandonner(std::string texte);

 private:
  void echouer(std::string texte);
  void retirerTemporaire();
  std::string renommer();

  Host& host_;
  std::string rel_;
  std::filesystem::path cible_, temporaire_;
  int fd_ = -1;
  bool terminee_ = false;
  std::string erreur_;
};

}  // namespace orbilane
