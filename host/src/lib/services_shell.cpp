/*
 * Gives a shell with no file chooser of its own a default that throws without calling done.
 */
#include "services_shell.hpp"

#include "lib/commande.hpp"

namespace orbilane {

void ServicesShell::choisirFichiers(const std::string&, bool,
                                    std::function<void(std::optional<std::vector<std::string>>)>) {
  throw CommandError("choix de fichiers indisponible");
}

}  // namespace orbilane
