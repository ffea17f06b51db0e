// vault_taille: how much the course and deck folders weigh, for the advice on
// the space a move into iCloud needs. Measured without the lock: a change
// while counting only changes the count.
#include <sys/stat.h>

#include <cstdint>
#include <system_error>

#include "vault/coffre.hpp"
#include "vault/hote.hpp"
#include "vault/parcours.hpp"

namespace fs = std::filesystem;

namespace orbilane {

namespace {

// mesurer: hidden names (placeholders too) are left out; unreadable folders
// add nothing.
void mesurer(const fs::path& dossier, Bilan& taille) {
  parcourir(
      dossier,
      [&](const fs::directory_entry& entree) {
        if (entree.path().filename().string().starts_with(".")) return false;
        std::error_code typeEc;
        if (entree.symlink_status(typeEc).type() == fs::file_type::directory) return true;
        struct stat st {};
        taille.fichiers += 1;
        if (::lstat(entree.path().c_str(), &st) == 0) taille.octets += st.st_size;
        return false;
      },
      [](const fs::path&, const std::error_code&) {});
}

}  // namespace

void registerTailleCommands(Host& host) {
  host.registry.add({"vault_taille", ExecClass::AsyncWorker, {}, [](const Args&, Host& h) {
                       const auto racine = h.vault.root();
                       Bilan taille;
                       for (const char* dossier : {"Cours", "Documents", "Decks"})
                         mesurer(racine / dossier, taille);
                       OrderedJson out;
                       out["fichiers"] = taille.fichiers;
                       out["octets"] = taille.octets;
                       return Reply::of(out);
                     }});
}

}  // namespace orbilane
