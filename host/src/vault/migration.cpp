// vault_migrate ("Changer de dossier"): the vault is copied to another folder
// and the copy becomes the open vault; the old folder is left as it was.
#include <cstdint>
#include <system_error>

#include "lib/chemin_sans_nul.hpp"
#include "vault/base_donnees.hpp"
#include "vault/deplacement.hpp"
#include "vault/emplacement.hpp"
#include "vault/erreur_systeme.hpp"
#include "vault/hote.hpp"
#include "vault/memoire.hpp"
#include "vault/parcours.hpp"

namespace fs = std::filesystem;

namespace orbilane {

namespace {

// check_migration_target
void verifierCible(const fs::path& actuel, const fs::path& cible) {
  if (memeChemin(cible, actuel)) throw CommandError("c'est déjà le dossier utilisé");
  // A target below the current folder could lie inside "Cours", and copierTout would then walk
  // into the files it is writing.
  if (commencePar(cible, actuel))
    throw CommandError("le nouveau dossier ne peut pas être à l'intérieur de l'actuel");
  if (commencePar(actuel, cible)) throw CommandError("le nouveau dossier ne peut pas contenir l'actuel");
}

[[noreturn]] void echecCopie(const fs::path& source, const std::error_code& ec) {
  throw CommandError(formatText("copie de {} : {}", {source.string(), ec.message()}));
}

// copy_dir_all: every entry, hidden ones included; what was copied before a
// failure stays.
void copierTout(const fs::path& source, const fs::path& cible, Bilan& bilan) {
  std::error_code ec;
  // Created before the walk, so a source folder without entries still appears in the copy.
  fs::create_directories(cible, ec);
  if (ec) echecCopie(source, ec);
  parcourir(
      source,
      [&](const fs::directory_entry& entree) {
        std::error_code ec;
        // The type is read without following links, so the walk never descends through a link to a
        // folder. copy_file does follow them: a link to a file arrives in the copy as that file's
        // content.
        const auto type = entree.symlink_status(ec).type();
        if (ec) echecCopie(entree.path(), ec);
        // Keeps the place below source: with source /v/Cours and target /n/Cours, the entry
        // /v/Cours/a/b.pdf goes to /n/Cours/a/b.pdf.
        const auto destination = cible / entree.path().lexically_relative(source);
        if (type == fs::file_type::directory) {
          // parcourir visits a folder before what it holds, so the destination folder exists by
          // the time its files are copied.
          fs::create_directories(destination, ec);
          if (ec) echecCopie(entree.path(), ec);
          return true;
        }
        fs::copy_file(entree.path(), destination, fs::copy_options::overwrite_existing, ec);
        if (ec) echecCopie(entree.path(), ec);
        // The copy has already succeeded here: a size that cannot be read adds 0 bytes but the
        // file is still counted.
        const auto taille = fs::file_size(destination, ec);
        bilan.fichiers += 1;
        bilan.octets += ec ? 0 : static_cast<std::int64_t>(taille);
        return false;
      },
      echecCopie);
}

// Copies first and switches last. The database and the three folders are written to the target,
// and inner is changed only once the copied database has opened. An exception at any earlier step
// leaves the old folder as the open vault, with what was copied so far still in the target.
Reply migrer(const Args& a, Host& host) {
  refuserCaractereNul(a.view("to"));
  const fs::path cible = sansComposantsVides(developperTilde(a.text("to")));
  // A relative folder would land wherever the program happened to start.
  if (!cible.is_absolute())
    throw CommandError(formatText("emplacement de coffre incomplet : {}", {cible.string()}));
  return host.vault.withVault([&](Inner& inner) {
    verifierCible(inner.root, cible);
    refuserSiICloud(inner.root, cible);
    std::error_code ec;
    fs::create_directories(cible, ec);
    if (ec) echecSysteme(ec);
    if (estUnCoffre(cible))
      throw CommandError(
          "ce dossier contient déjà un coffre Orbilane. Choisis un dossier vide ou neuf : fusionner deux "
          "bases "
          "n'est pas possible sans risquer des doublons.");

    const auto base = cible / kNomBase;
    try {
      // The database is written out by SQLite from the open connection rather than copied as a
      // file, which could miss changes still held in a write-ahead log.
      vacuumInto(inner.connection.get(), base);
    } catch (const CommandError& e) {
      throw CommandError(formatText("copie de la base impossible : {}", {e.what()}));
    }
    Bilan bilan;
    // The count starts at 1 for the database itself: with three files in "Cours" and nothing else,
    // the report says 4.
    bilan.fichiers = 1;
    const auto tailleBase = fs::file_size(base, ec);
    bilan.octets = ec ? 0 : static_cast<std::int64_t>(tailleBase);

    for (const char* dossier : {"Cours", "Documents", "Decks"}) {
      const auto source = inner.root / dossier;
      // A vault need not have each of these folders; an absent one is skipped and not created in
      // the target.
      if (!fs::exists(fs::symlink_status(source, ec))) continue;
      copierTout(source, cible / dossier, bilan);
    }

    // Opened before anything is switched, because a copy that cannot be opened must not become the
    // remembered or the current vault.
    Connexion connexion = openDb(base);
    memoriser(host, cible);
    // Root and connection change together, inside the same withVault call, since a root paired
    // with the other folder's database would mix two vaults.
    inner.root = cible;
    inner.connection = std::move(connexion);

    OrderedJson rapport;
    rapport["root"] = cible.string();
    rapport["dbPath"] = base.string();
    rapport["files"] = bilan.fichiers;
    rapport["bytes"] = bilan.octets;
    return Reply::of(rapport);
  });
}

}  // namespace

void registerMigrationCommands(Host& host) {
  host.registry.add({"vault_migrate", ExecClass::Async, {{"to", ArgType::Text}}, migrer});
}

}  // namespace orbilane
