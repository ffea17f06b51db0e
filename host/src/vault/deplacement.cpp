/*
 * Moves the open vault by renaming its folder, either to a new name in the same parent or under
 * the same name in another parent. Both commands check their argument, take the vault lock and
 * give a full target path to deplacerDossier, which closes the database, renames the folder and
 * opens the database at its new place. They need withLock because the slot is emptied and filled
 * again, so they test for an open vault and call assurerRacine themselves, as withVault would have
 * done.
 */
#include "deplacement.hpp"

#include <sqlite3.h>

#include <system_error>

#include "lib/chemin_sans_nul.hpp"
#include "vault/ancienne_base.hpp"
#include "vault/base_donnees.hpp"
#include "vault/emplacement.hpp"
#include "vault/hote.hpp"
#include "vault/memoire.hpp"

namespace fs = std::filesystem;

namespace orbilane {

namespace {

constexpr const char* kTexteDeplacementImpossible =
    "déplacement impossible : {}. Si le nouvel emplacement est sur un autre disque, passe par « Changer de "
    "dossier » : il copie tout au lieu de déplacer.";

// Closes the connection and reports SQLite's refusal, leaving it open then.
std::optional<std::string> fermer(Connexion& connexion) {
  // Released first, so that the closer does not close it a second time after a success. Unlike the
  // closer's sqlite3_close_v2, sqlite3_close refuses while a statement is unfinished, which the
  // caller must know before it moves the folder.
  sqlite3* db = connexion.release();
  if (sqlite3_close(db) == SQLITE_OK) return std::nullopt;
  std::string texte = sqlite3_errmsg(db);
  connexion.reset(db);
  return texte;
}

// deplacer_dossier, with the lock held by the caller from its first check.
std::string deplacerDossier(Host& host, std::optional<Inner>& slot, const fs::path& cible) {
  const fs::path racine = slot->root;
  if (memeChemin(cible, racine)) throw CommandError("c'est déjà le nom et l'emplacement actuels");
  // commencePar also holds for equal paths, so the test above has to come first for its own
  // message to show.
  if (commencePar(cible, racine))
    throw CommandError("le nouvel emplacement ne peut pas être à l'intérieur du dossier déplacé");
  std::error_code ec;
  // symlink_status looks at a link itself, so even a link that leads nowhere counts as a name
  // already taken.
  if (fs::exists(fs::symlink_status(cible, ec)))
    throw CommandError(formatText(
        "« {} » existe déjà. Choisis un autre nom : fusionner deux dossiers effacerait l'un des deux.",
        {cible.string()}));
  refuserSiICloud(racine, cible);

  // From here the slot is empty, and it stays so if an openDb below throws. The refused close and
  // the failed rename both put the old vault back before they report.
  Inner ancien = std::move(*slot);
  slot.reset();
  if (auto refus = fermer(ancien.connection)) {
    slot.emplace(std::move(ancien));
    throw CommandError(formatText("la base est occupée, réessaie dans un instant : {}", {*refus}));
  }

  fs::rename(racine, cible, ec);
  if (ec) {
    // Nothing moved: the old vault is opened again where it is.
    Connexion rouverte = openDb(racine / kNomBase);
    ancien.connection = std::move(rouverte);
    slot.emplace(std::move(ancien));
    throw CommandError(formatText(kTexteDeplacementImpossible, {ec.message()}));
  }

  adopterAncienneBase(cible);
  Connexion connexion = openDb(cible / kNomBase);
  memoriser(host, cible);
  slot.emplace(Inner{cible, ancien.memo, std::move(connexion)});
  return cible.string();
}

Reply renommer(const Args& a, Host& host) {
  refuserCaractereNul(a.view("nom"));
  const auto nom = rognerEspaces(a.text("nom"));
  if (nom.empty()) throw CommandError("il faut un nom de dossier");
  // The target must be a direct child of the parent: with "/x", parent / nom would drop the parent
  // altogether, and ".." would name the folder above it.
  if (nom.find_first_of("/\\") != std::string::npos || nom == "." || nom == "..")
    throw CommandError(formatText("« {} » n'est pas un nom de dossier valable", {nom}));
  return host.vault.withLock([&](std::optional<Inner>& slot) {
    if (!slot) throw CommandError(kVaultNotOpen);
    assurerRacine(host, *slot);
    const auto parent = slot->root.parent_path();
    // The parent of "/" is "/" itself, and that of a bare relative name is empty; neither leaves a
    // place to rename in.
    if (parent.empty() || memeChemin(parent, slot->root))
      throw CommandError("le coffre n'a pas de dossier parent");
    return Reply::of(Json(deplacerDossier(host, slot, parent / nom)));
  });
}

Reply deplacerVers(const Args& a, Host& host) {
  refuserCaractereNul(a.view("parent"));
  const fs::path parent = developperTilde(a.text("parent"));
  std::error_code ec;
  if (!fs::is_directory(parent, ec))
    throw CommandError(formatText("dossier d'accueil introuvable : {}", {parent.string()}));
  return host.vault.withLock([&](std::optional<Inner>& slot) {
    if (!slot) throw CommandError(kVaultNotOpen);
    assurerRacine(host, *slot);
    const auto nom = slot->root.filename();
    // filename() is empty for a path ending in a slash, and ".." would lead out of the chosen
    // parent.
    if (nom.empty() || nom == "..") throw CommandError("le coffre n'a pas de nom de dossier");
    return Reply::of(Json(deplacerDossier(host, slot, sansComposantsVides(parent) / nom)));
  });
}

}  // namespace

void refuserSiICloud(const fs::path& racine, const fs::path& cible) {
  if (EtatFichiers::estDansICloud(racine))
    throw CommandError("tes cours sont dans iCloud : ce dossier se gère depuis le réglage iCloud");
  if (EtatFichiers::estDansICloud(cible))
    throw CommandError(
        "ce dossier est dans iCloud Drive. Pour mettre tes cours dans iCloud, passe par le bouton « Mettre "
        "mes "
        "cours dans iCloud » : il garde la base de révision sur l'appareil, là où iCloud ne peut pas "
        "l'abîmer.");
}

void registerDeplacementCommands(Host& host) {
  host.registry.add({"vault_rename", ExecClass::InterfaceThread, {{"nom", ArgType::Text}}, renommer});
  host.registry.add({"vault_move_to", ExecClass::InterfaceThread, {{"parent", ArgType::Text}}, deplacerVers});
}

}  // namespace orbilane
