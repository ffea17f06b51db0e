/*
 * Scans a path for NUL bytes and throws if it finds one.
 */
#include "chemin_sans_nul.hpp"

#include <string>

#include "lib/commande.hpp"

namespace orbilane {

void refuserCaractereNul(std::string_view chemin) {
  if (chemin.find('\0') == std::string_view::npos) return;
  std::string visible;
  // Two dots followed by a NUL are shown as the four characters ..\0, so nothing after the NUL is
  // lost.
  for (char c : chemin) {
    if (c == '\0')
      visible += "\\0";
    else
      visible.push_back(c);
  }
  throw CommandError(formatText(kTexteCaractereNul, {visible}));
}

}  // namespace orbilane
