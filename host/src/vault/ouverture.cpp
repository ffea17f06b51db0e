#include "ouverture.hpp"

#include <sqlite3.h>

#include <system_error>

#include "lib/chemin_sans_nul.hpp"
#include "lib/dossiers.hpp"
#include "platform/signets.hpp"
#include "vault/ancienne_base.hpp"
#include "vault/base_donnees.hpp"
#include "vault/emplacement.hpp"
#include "vault/erreur_systeme.hpp"
#include "vault/fichier_de_travail.hpp"
#include "vault/hote.hpp"
#include "vault/marques_ancien.hpp"
#include "vault/memoire.hpp"

namespace fs = std::filesystem;

namespace orbilane {

namespace {

constexpr const char* kTexteIntrouvable =
    "dossier introuvable : {}. Rien n'a été effacé. Si le dossier a été déplacé, renommé, ou vit sur un "
    "disque débranché, rebranche-le ou indique son nouvel emplacement.";

bool estFichier(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}

// Links followed: a link to nothing is no folder "Cours", so the rename of
// "Documents" is tried and its own refusal reported, rather than the
// creation of "Cours" failing next with a bare system text.
bool existe(const fs::path& p) {
  std::error_code ec;
  return fs::exists(fs::status(p, ec));
}

void creerDossiers(const fs::path& p) {
  std::error_code ec;
  fs::create_directories(p, ec);
  if (ec) echecSysteme(ec);
  // create_directories answers no error for an existing file of that name.
  if (!fs::is_directory(p, ec)) echecSysteme(std::make_error_code(std::errc::not_a_directory));
}

// An iCloud vault keeps its database on the device: the first time, the copy
// that was put into iCloud Drive (by another device or an earlier move) is
// copied out with VACUUM INTO and left in place.
void reprendreBaseDuNuage(const fs::path& racine, const fs::path& baseAppareil) {
  fs::path source;
  for (const char* nom : {kNomBase, kNomAncienneBase}) {
    if (estFichier(racine / nom)) {
      source = racine / nom;
      break;
    }
  }
  if (source.empty()) return;
  creerDossiers(baseAppareil.parent_path());
  sqlite3* raw = nullptr;
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
  int rc = sqlite3_open_v2(source.c_str(), &raw, flags, nullptr);
  Connexion db(raw);
  if (rc != SQLITE_OK) throw CommandError(raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc));
  try {
    vacuumInto(db.get(), baseAppareil);
  } catch (const CommandError& e) {
    throw CommandError(formatText("reprise de la base posée dans iCloud impossible : {}", {e.what()}));
  }
}

OrderedJson ouvrirCoffre(Host& host, const std::string& demande) {
  refuserCaractereNul(demande);
  fs::path racine = developperTilde(demande);
  if (!racine.is_absolute())
    throw CommandError(formatText("emplacement de coffre incomplet : {}", {racine.string()}));
  racine = sansComposantsVides(racine);

  if (sousBacASable()) {
    std::error_code ec;
    if (auto signe = signets::reprendre(fichierSignet()); signe && fs::is_directory(*signe, ec)) {
      if (!fs::is_directory(racine, ec)) racine = *signe;
    }
  }

  {
    std::error_code ec;
    [[maybe_unused]] auto statut = fs::status(racine, ec);
    if (ec) {
      auto trouve = coffreApresDeplacement(racine);
      if (!trouve) throw CommandError(formatText(kTexteIntrouvable, {racine.string()}));
      racine = sansComposantsVides(*trouve);
    }
  }

  creerDossiers(racine);

  const bool dansICloud = EtatFichiers::estDansICloud(racine);
  const fs::path cheminBase = dansICloud ? baseDuNuage() : racine / kNomBase;
  bool cree = false;
  if (!dansICloud) {
    cree = !estUnCoffre(racine);
    reprendreDossiersAnciens(racine);
    adopterAncienneBase(racine);
  } else {
    cree = !estFichier(cheminBase) && !estUnCoffre(racine);
    if (!estFichier(cheminBase)) reprendreBaseDuNuage(racine, cheminBase);
  }

  bool coursRenomme = false;
  std::error_code ec;
  if (fs::is_directory(racine / "Documents", ec) && !existe(racine / "Cours")) {
    fs::rename(racine / "Documents", racine / "Cours", ec);
    if (ec)
      throw CommandError(
          formatText("renommage de {}/ en {}/ impossible : {}", {"Documents", "Cours", ec.message()}));
    coursRenomme = true;
  }
  creerDossiers(racine / "Decks");
  creerDossiers(racine / "Cours");
  // What a write cut short by the end of the program left behind.
  retirerFichiersDeTravail(racine);

  // The device database's folder may not exist yet on a device that never
  // opened an iCloud vault.
  if (dansICloud) creerDossiers(cheminBase.parent_path());
  Connexion connexion = openDb(cheminBase);
  memoriser(host, racine);
  host.vault.withLock([&](std::optional<Inner>& slot) {
    slot.emplace(Inner{racine, fichierMemo(), std::move(connexion)});
    return 0;
  });

  OrderedJson info;
  info["root"] = racine.string();
  info["dbPath"] = cheminBase.string();
  info["created"] = cree;
  info["renamedDocsToCours"] = coursRenomme;
  return info;
}

}  // namespace

void registerOuvertureCommands(Host& host) {
  host.registry.add(
      {"vault_open", ExecClass::InterfaceThread, {{"root", ArgType::Text}}, [](const Args& a, Host& h) {
         return Reply::of(ouvrirCoffre(h, a.text("root")));
       }});
  host.registry.add(
      {"vault_adopter_reprise", ExecClass::InterfaceThread, {}, [](const Args&, Host&) -> Reply {
         throw CommandError("la reprise d'un ancien dossier n'existe que sur Android");
       }});
}

}  // namespace orbilane
