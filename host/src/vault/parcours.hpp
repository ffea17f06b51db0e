// The recursive walk of a folder that the vault's copy, its measure and the
// iCloud upload report share.
#pragma once

#include <cstdint>
#include <filesystem>
#include <system_error>

namespace orbilane {

// What a walk found: files and their bytes.
struct Bilan {
  std::int64_t fichiers = 0;
  std::int64_t octets = 0;
};

// Every entry below dossier, depth first in the order the system lists them:
// visiter(entree) answers whether to go into it (the caller decides what a
// folder is; links are never followed unless it says so). A folder that
// cannot be listed goes to echouer(dossier, ec), which throws, or returns to
// leave the rest of that folder out.
template <class Visiter, class Echouer>
void parcourir(const std::filesystem::path& dossier, Visiter&& visiter, Echouer&& echouer) {
  std::error_code ec;
  std::filesystem::directory_iterator it(dossier, ec), fin;
  if (ec) return echouer(dossier, ec);
  for (; it != fin; it.increment(ec)) {
    if (ec) return echouer(dossier, ec);
    if (visiter(*it)) parcourir(it->path(), visiter, echouer);
  }
  if (ec) echouer(dossier, ec);
}

}  // namespace orbilane
