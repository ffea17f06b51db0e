// Orbilane's native host: registers its state and commands, then runs the
// window shell, or the loopback shell with --serve (or without a display).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "commandes.hpp"
#include "lib/dossiers.hpp"
#include "shell/gtk/fenetre.hpp"
#include "shell/http/serveur_local.hpp"
#include "vault/hote.hpp"

namespace {

bool displayAvailable() {
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wayland && *wayland);
}

}  // namespace

int main(int argc, char** argv) {
  bool serve = false;
  orbilane::LoopbackOptions options;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--serve") == 0) {
      serve = true;
    } else if (std::strcmp(argv[i], "--port") == 0 && i + 1 < argc) {
      options.port = static_cast<std::uint16_t>(std::strtoul(argv[++i], nullptr, 10));
    } else if (std::strcmp(argv[i], "--delai-connexion") == 0 && i + 1 < argc) {
      // Milliseconds a slow or idle connection is kept (tests shorten it).
      options.delaiMs = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
    } else if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("Orbilane %s\n", ORBILANE_VERSION);
      return 0;
    }
  }

  orbilane::Host host(orbilane::plateformeSansICloud());
  orbilane::registerCommands(host);
  if (auto home = orbilane::dossierPersonnel()) host.fileScope.allow(*home);

  if (!serve && !displayAvailable()) {
    std::fprintf(stderr,
                 "Orbilane : pas d'affichage, ouverture dans le navigateur à l'adresse ci-dessous.\n");
    serve = true;
  }
  return serve ? orbilane::runLoopback(host, options) : orbilane::runWindow(host, argc, argv);
}
