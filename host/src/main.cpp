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

// The loopback shell's usual ports: the first free one is taken, any other
// free port after them. Tests move them out of the way of a running program
// with ORBILANE_PORT_ESSAI.
constexpr std::uint16_t kPremierPortHabituel = 47310;
constexpr std::uint16_t kPortsHabituels = 32;

std::uint16_t premierPortHabituel() {
  const char* essai = std::getenv("ORBILANE_PORT_ESSAI");
  if (!essai || !*essai) return kPremierPortHabituel;
  const unsigned long port = std::strtoul(essai, nullptr, 10);
  return port > 0 && port + kPortsHabituels <= 65535 ? static_cast<std::uint16_t>(port)
                                                     : kPremierPortHabituel;
}

int main(int argc, char** argv) {
  bool serve = false;
  bool portChoisi = false;
  orbilane::LoopbackOptions options;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--serve") == 0) {
      serve = true;
    } else if (std::strcmp(argv[i], "--port") == 0 && i + 1 < argc) {
      options.port = static_cast<std::uint16_t>(std::strtoul(argv[++i], nullptr, 10));
      portChoisi = true;
    } else if (std::strcmp(argv[i], "--delai-connexion") == 0 && i + 1 < argc) {
      // Milliseconds a slow or idle connection is kept (tests shorten it).
      options.delaiMs = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
    } else if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("Orbilane %s\n", ORBILANE_VERSION);
      return 0;
    }
  }

  if (!portChoisi) {
    const std::uint16_t premier = premierPortHabituel();
    for (std::uint16_t i = 0; i < kPortsHabituels; ++i) options.portsPreferes.push_back(premier + i);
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
