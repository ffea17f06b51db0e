// Crash tests of writers: a child process writes in a loop and is killed at
// varied moments; after each kill the test checks what a reader finds.
#pragma once

#include <filesystem>
#include <functional>

#include "vault/hote.hpp"

namespace orbilane::essai {

// The child opens the vault at racine, then calls ecrire(host, i) for
// i = 0, 1, 2… until killed, `essais` times; each kill lands after
// attenteMin + (7919 × essai) mod etendue microseconds, and verifier(essai)
// runs after it.
void tuerUnEcrivain(const std::filesystem::path& racine, int essais, int attenteMin, int etendue,
                    const std::function<void(Host&, int)>& ecrire, const std::function<void(int)>& verifier);

}  // namespace orbilane::essai
