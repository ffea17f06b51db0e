// Systems without bookmarks: no program runs sandboxed there, so no bookmark
// is ever kept nor resolved.
#include "lib/commande.hpp"
#include "signets.hpp"

namespace orbilane::signets {

void conserver(const std::filesystem::path&, const std::filesystem::path&) {
  throw CommandError("signet refusé par le système : pas de signets sur ce système");
}

std::optional<std::filesystem::path> reprendre(const std::filesystem::path&) {
  return std::nullopt;
}

}  // namespace orbilane::signets
