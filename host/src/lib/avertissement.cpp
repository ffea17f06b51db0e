/*
 * Prints with an explicit length, as a string_view may lack a terminating NUL.
 */
#include "avertissement.hpp"

#include <cstdio>

namespace orbilane {

void avertir(std::string_view texte) {
  std::fprintf(stderr, "Orbilane : avertissement : %.*s\n", static_cast<int>(texte.size()), texte.data());
}

}  // namespace orbilane
