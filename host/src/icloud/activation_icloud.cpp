/*
 * Switches the open vault to the iCloud container by copying, not moving, its files. Under the
 * vault lock, the device's database is rebuilt from the open one, the folders are copied, and only
 * then does the open vault take its new root and connection. A failure during the copies therefore
 * leaves the former vault open.
 */
#include "activation_icloud.hpp"

#include "icloud/copie_vers_icloud.hpp"
#include "lib/dossiers.hpp"
#include "vault/base_donnees.hpp"
#include "vault/hote.hpp"
#include "vault/marques_ancien.hpp"
#include "vault/memoire.hpp"

namespace orbilane {

namespace fs = std::filesystem;

namespace {

constexpr const char* kICloudIndisponible =
    "iCloud n'est pas disponible. Vérifie que tu es connecté à iCloud et qu'iCloud Drive est activé pour "
    "Orbilane (Réglages > ton nom > iCloud).";

OrderedJson bilan(const fs::path& root, const BilanCopie& copie) {
  return {{"root", root.string()},
          {"fichiers", copie.fichiers},
          {"octets", copie.octets},
          {"dejaLa", copie.dejaLa}};
}

}  // namespace

OrderedJson activerICloud(Host& host, const std::vector<std::string>& exclure) {
  const auto conteneur = host.fichiers.conteneur();
  if (!conteneur) throw CommandError(kICloudIndisponible);
  std::error_code ec;
  fs::create_directories(*conteneur, ec);
  if (ec) throw CommandError(ec.message());
  const auto base = baseDuNuage();

  return host.vault.withVault([&](Inner& inner) {
    // Already there: a second activation copies nothing and reports zero counts.
    if (EtatFichiers::estDansICloud(inner.root)) return bilan(inner.root, {});

    // VACUUM INTO refuses a target that already holds data, so the old base must leave first.
    mettreDeCoteLaBase(base, std::chrono::system_clock::now());
    try {
      vacuumInto(inner.connection.get(), base);
    } catch (const CommandError& e) {
      throw CommandError(formatText("copie de la base impossible : {}", {e.what()}));
    }

    const Exclusions exclusions(inner.root, exclure);
    BilanCopie copie;
    copierSauf(inner.root / "Cours", *conteneur / "Cours", exclusions, copie);
    // Documents is merged into Cours; a name already copied from there is kept and counted in
    // dejaLa.
    copierSauf(inner.root / "Documents", *conteneur / "Cours", exclusions, copie);
    copierSauf(inner.root / "Decks", *conteneur / "Decks", exclusions, copie);
    // copierSauf creates nothing for an absent or excluded source, yet the new vault needs these
    // folders.
    for (const auto& dossier : {fs::path("Cours"), fs::path("Decks"), fs::path(".orbilane") / "journal"}) {
      fs::create_directories(*conteneur / dossier, ec);
      if (ec) throw CommandError(ec.message());
    }

    // Opened before the old vault is marked: if this throws, nothing has been switched.
    Connexion connexion = openDb(base);
    marquerAncien(inner.root);
    memoriser(host, *conteneur);
    inner.root = *conteneur;
    inner.memo = fichierMemo();
    inner.connection = std::move(connexion);
    return bilan(inner.root, copie);
  });
}

}  // namespace orbilane
