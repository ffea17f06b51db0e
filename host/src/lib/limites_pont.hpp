// What one call through the bridge may cost the host: the limits that keep a
// crafted message, file or query from holding the main thread or its memory.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>

namespace orbilane {

// Nesting depth of a bridge message, checked before any parse: the parsers
// (and the tree that a fallback builds) recurse once per level.
inline constexpr std::size_t kProfondeurMessageMax = 512;

struct LimitesPont {
  // Every SQL statement that comes through the bridge, from its prepare to
  // its last row (a whole batch for db_batch).
  std::chrono::milliseconds dureeRequeteSql{30000};
  // The JSON text of one query's answer.
  std::size_t tailleReponse = 512ull * 1024 * 1024;
  // zstd_decode answered as a JSON list of integers (about four bytes of
  // text per byte); larger results are written into a vault file instead.
  std::uint64_t zstdEnListe = 64ull * 1024 * 1024;
};

}  // namespace orbilane
