// Opening a vault: creating one, converting the earlier edition's layout,
// iCloud vaults, remembering the vault, and the state before any open.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "support/coffre_essai.hpp"
#include "vault/marques_ancien.hpp"
#include "vault/memoire.hpp"
#include "vault/siphash.hpp"

namespace fs = std::filesystem;

namespace orbilane::essai {
namespace {

// Drives vault opening end to end: the fixture tests lay out folders and databases on disk, send
// host commands by name, then compare the JSON answer or error text with what is left on disk. A
// successful open creates or converts the database, prepares the course folders, records the path
// in the memo file and grants file access below the root. Later commands such as db_query then
// work on that open vault, so they double as proof that the right database was kept. A refused
// open must leave the disk and the current vault as they were. Two plain tests call
// nomAccordCoffre and marquerAncien directly, without a host.
class Ouverture : public CoffreEssai {};

TEST_F(Ouverture, EveryVaultCommandBeforeAnOpenFailsWithVaultNonOuvert) {
  const fs::path ailleurs = base / "ailleurs";
  fs::create_directories(ailleurs);
  // The arguments are complete and the destination parent exists, so the missing vault is the one
  // reason left for each refusal.
  const std::vector<std::pair<std::string, Json>> appels = {
      {"vault_path", {{"rel", "a"}}},
      {"vault_exists", {{"rel", "a"}}},
      {"vault_read", {{"rel", "a"}}},
      {"vault_read_text", {{"rel", "a"}}},
      {"vault_write", {{"rel", "a"}, {"bytes", Json::array({1})}}},
      {"vault_write_text", {{"rel", "a"}, {"text", "x"}}},
      {"vault_mkdir", {{"rel", "a"}}},
      {"vault_remove", {{"rel", "a"}}},
      {"vault_retirer_si_vide", {{"rel", "a"}}},
      {"vault_move", {{"from", "a"}, {"to", "b"}}},
      {"vault_list", {{"rel", ""}}},
      {"vault_scan", {{"rel", ""}}},
      {"vault_taille", Json::object()},
      {"vault_rename", {{"nom", "Autre"}}},
      {"vault_move_to", {{"parent", ailleurs.string()}}},
      {"vault_migrate", {{"to", (ailleurs / "copie").string()}}},
      {"db_query", {{"sql", "SELECT 1"}, {"params", Json::array()}}},
      {"db_query_compact", {{"sql", "SELECT 1"}, {"params", Json::array()}}},
  };
  for (const auto& [commande, args] : appels)
    EXPECT_EQ(echec(commande, args), "vault non ouvert") << commande;
  // The refusal comes before vault_migrate touches its destination, so no half-made copy appears.
  EXPECT_FALSE(existe(ailleurs / "copie"));
  // Having no vault is an ordinary answer for vault_current: null, not an error.
  EXPECT_EQ(ok("vault_current"), nullptr);
  EXPECT_EQ(ok("vault_default_root"), (maison / "ORBILANE").string());
  // Asking for the default root only computes a path; the folder itself is not created.
  EXPECT_FALSE(existe(maison / "ORBILANE"));
  EXPECT_EQ(echec("vault_adopter_reprise"), "la reprise d'un ancien dossier n'existe que sur Android");
}

TEST_F(Ouverture, DefaultRootNeedsAHomeFolder) {
  // Setting nullopt removes the variable, which leaves no home folder to build the default root
  // from.
  env.poser("HOME", std::nullopt);
  EXPECT_EQ(echec("vault_default_root"), "dossier personnel introuvable");
}

TEST_F(Ouverture, AnEmptyNewFolderBecomesAVault) {
  const auto dossier = maison / "Mes cours";
  fs::create_directories(dossier);
  // Key order and values as the interface reads them.
  const auto attendu = [&](bool cree) {
    // The comparison is on dumped text, so key order counts as well as values; OrderedJson keeps
    // the order written here.
    return OrderedJson({{"root", dossier.string()},
                        {"dbPath", (dossier / "orbilane.db").string()},
                        {"created", cree},
                        {"renamedDocsToCours", false}})
        .dump();
  };
  auto o = appel("vault_open", {{"root", dossier.string()}});
  ASSERT_TRUE(o.ok) << o.value;
  EXPECT_EQ(o.value, attendu(true));
  for (const char* entree : {"Cours", "Decks"}) EXPECT_TRUE(fs::is_directory(dossier / entree)) << entree;
  EXPECT_TRUE(fs::is_regular_file(dossier / "orbilane.db"));
  EXPECT_EQ(ok("vault_current"), dossier.string());

  // The first open left a database behind, so the same call now reports created as false with
  // every other field unchanged.
  o = appel("vault_open", {{"root", dossier.string()}});
  EXPECT_EQ(o.value, attendu(false));
}

TEST_F(Ouverture, RemembersTheVaultForTheNextStartTheFileSchemeAndTheOpener) {
  const auto dossier = base / "hors-maison" / "Coffre";
  fs::create_directories(dossier);
  // The trailing slash must not survive: the memo checked next holds the path without it.
  ouvrir(dossier.string() + "/");
  EXPECT_EQ(lire(config / "fr.orbilane.app" / "dernier-coffre.txt"), dossier.string());
  // The PDF is never created, so permission is decided from the path and does not require the file
  // to exist.
  EXPECT_TRUE(host->fileScope.permits(dossier / "Cours" / "a.pdf"));
  // This path shares the vault's parent folder, which shows that the grant starts at the vault
  // root and not one level higher.
  EXPECT_FALSE(host->fileScope.permits(base / "hors-maison" / "autre.pdf"));
  EXPECT_TRUE(host->droitsOuverture.permet(dossier / "Cours" / "a.pdf"));
  EXPECT_FALSE(host->droitsOuverture.permet(base / "hors-maison" / "autre.pdf"));
  // A link inside the vault that points out of it opens nothing.
  ecrire(base / "secret.txt", "x");
  // The link's own path lies inside the vault, so a check on the path text alone would let it
  // through; the refusal depends on resolving the target.
  fs::create_symlink(base / "secret.txt", dossier / "lien.txt");
  EXPECT_FALSE(host->droitsOuverture.permet(dossier / "lien.txt"));
  auto accords = host->droitsOuverture.accords();
  // Stops the test here when the list is empty, since the next line reads element 0.
  ASSERT_EQ(accords.size(), 1u);
  EXPECT_EQ(accords[0].nom, nomAccordCoffre(dossier));
}

TEST(NomAccordCoffre, IsTheSipHashOfThePathComponents) {
  // Reference values of SipHash-1-3 (zero keys) over the components and
  // their byte count.
  const std::vector<std::pair<std::string, std::string>> cas = {
      {"/home/a/ORBILANE", "coffre-7252bb78f5295537"},
      {"/tmp/x y/Coffre", "coffre-95630a98184efa17"},
      {"/", "coffre-bd60acb658c79e45"},
      {"/a/./b//c/", "coffre-da512403de630c20"},
  };
  // Fixed literals pin the naming: a change in how the components or their byte count are fed to
  // the hash shows up here as a different name.
  for (const auto& [chemin, nom] : cas) EXPECT_EQ(nomAccordCoffre(chemin), nom) << chemin;
}

TEST_F(Ouverture, PathsThatAreNotAFolderToOpen) {
  EXPECT_EQ(echec("vault_open", {{"root", "Cours"}}), "emplacement de coffre incomplet : Cours");
  // A bare tilde is not expanded, so it is refused like any other relative path; only a tilde
  // followed by a slash means the home folder.
  EXPECT_EQ(echec("vault_open", {{"root", "~"}}), "emplacement de coffre incomplet : ~");
  // Neither this folder nor its parent exists, and no vault lies elsewhere, so the search for a
  // moved vault has nothing to offer and the full message is returned.
  const auto absent = base / "nulle-part" / "Coffre";
  EXPECT_EQ(
      echec("vault_open", {{"root", absent.string()}}),
      "dossier introuvable : " + absent.string() +
          ". Rien n'a été effacé. Si le dossier a été déplacé, renommé, ou vit sur un disque débranché, "
          "rebranche-le ou indique son nouvel emplacement.");
  ecrire(base / "fichier", "x");
  // The system's wording for this error varies by platform, so the expected text is asked from the
  // standard library instead of being written out.
  EXPECT_EQ(echec("vault_open", {{"root", (base / "fichier").string()}}),
            std::make_error_code(std::errc::not_a_directory).message());
  EXPECT_EQ(ok("vault_current"), nullptr);
}

TEST_F(Ouverture, TildeIsTheHomeFolder) {
  fs::create_directories(maison / "Mon coffre");
  EXPECT_EQ(ok("vault_open", {{"root", "~/Mon coffre"}})["root"], (maison / "Mon coffre").string());
}

TEST_F(Ouverture, AFolderThatGotAnotherNameIsFoundThroughItsParent) {
  const auto parent = base / "etudes";
  // The requested folder is missing, but its parent holds exactly one vault, and that one is
  // opened in its place.
  creerBase(parent / "Coffre 2024" / "orbilane.db");
  auto info = ok("vault_open", {{"root", (parent / "Coffre").string()}});
  EXPECT_EQ(info["root"], (parent / "Coffre 2024").string());
  EXPECT_EQ(info["created"], false);
  // The lost path must not be created as an empty vault while the real one sits beside it.
  EXPECT_FALSE(existe(parent / "Coffre"));

  // A second candidate makes the choice ambiguous, and a folder holding only vantrel.db counts as
  // a vault too. The open then fails instead of picking one.
  creerBase(parent / "Coffre 2025" / "vantrel.db");
  const auto perdu = parent / "Coffre";
  // The fixed start of the message is 22 bytes long, so the cut keeps that plus the path and
  // leaves the advice after it unchecked.
  EXPECT_EQ(echec("vault_open", {{"root", perdu.string()}}).substr(0, 22 + perdu.string().size()),
            "dossier introuvable : " + perdu.string());
}

TEST_F(Ouverture, TheEarlierDatabaseIsConvertedAfterFoldingItsWriteAheadLog) {
  const auto dossier = base / "Vantrel";
  {
    // Leaves rows in the write-ahead log, as a program that stopped would.
    fs::create_directories(dossier);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dossier / "vantrel.db").c_str(), &db), SQLITE_OK);
    // Closing the last connection normally folds the log into the database and deletes it; this
    // switch keeps the log on disk for the conversion to deal with.
    ASSERT_EQ(sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA journal_mode=WAL; CREATE TABLE t(x); INSERT INTO t VALUES (7);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    // Guards the setup: without a log file the rest of the test would pass without proving
    // anything.
    ASSERT_TRUE(existe(dossier / "vantrel.db-wal"));
  }
  auto info = ouvrir(dossier);
  EXPECT_EQ(info["created"], false);
  EXPECT_EQ(info["dbPath"], (dossier / "orbilane.db").string());
  EXPECT_FALSE(existe(dossier / "vantrel.db"));
  EXPECT_FALSE(existe(dossier / "vantrel.db-wal"));
  // The row 7 was still in the log when the setup connection closed, so renaming the main file
  // alone would have lost it.
  EXPECT_EQ(ok("db_query", {{"sql", "SELECT x FROM t"}, {"params", Json::array()}}),
            Json::parse(R"([{"x":7}])"));
}

TEST_F(Ouverture, AConversionLeavingASideFileFailsAndKeepsTheName) {
  const auto dossier = base / "Vantrel";
  creerBase(dossier / "vantrel.db");
  // This side file is still there once the log has been folded, and its presence is enough to stop
  // the rename.
  ecrire(dossier / "vantrel.db-shm", "reste");
  EXPECT_EQ(echec("vault_open", {{"root", dossier.string()}}),
            "conversion de vantrel.db interrompue : vantrel.db-shm n'a pas été vidé");
  // The refusal comes before any rename, so the old name stays, no new database appears and no
  // vault becomes current.
  EXPECT_TRUE(existe(dossier / "vantrel.db"));
  EXPECT_FALSE(existe(dossier / "orbilane.db"));
  EXPECT_EQ(ok("vault_current"), nullptr);
}

TEST_F(Ouverture, ABusyEarlierDatabaseIsNotConverted) {
  const auto dossier = base / "Vantrel";
  creerBase(dossier / "vantrel.db", true);
  sqlite3* lecteur = nullptr;
  ASSERT_EQ(sqlite3_open((dossier / "vantrel.db").c_str(), &lecteur), SQLITE_OK);
  // BEGIN alone takes no lock; the SELECT starts the read transaction, which stays open until the
  // COMMIT below and keeps the database busy during the open.
  ASSERT_EQ(sqlite3_exec(lecteur, "BEGIN; SELECT * FROM t;", nullptr, nullptr, nullptr), SQLITE_OK);
  auto texte = echec("vault_open", {{"root", dossier.string()}});
  // Only the start is compared, because the reason after the colon is not fixed by this test.
  EXPECT_TRUE(texte.starts_with("conversion de vantrel.db impossible (base occupée ?) : ")) << texte;
  sqlite3_exec(lecteur, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(lecteur);
  EXPECT_TRUE(existe(dossier / "vantrel.db"));
  EXPECT_FALSE(existe(dossier / "orbilane.db"));
}

TEST_F(Ouverture, AnEarlierDatabaseBesideACurrentOneIsLeftAlone) {
  const auto dossier = base / "Deux";
  creerBase(dossier / "vantrel.db");
  creerBase(dossier / "orbilane.db");
  // With orbilane.db present there is nothing to convert: created is false, and the older file is
  // neither merged nor deleted.
  EXPECT_EQ(ouvrir(dossier)["created"], false);
  EXPECT_TRUE(existe(dossier / "vantrel.db"));
}

TEST_F(Ouverture, DocumentsBecomesCoursOnlyWhenCoursDoesNotExist) {
  struct Cas {
    bool avecCours;
    bool renomme;
  };
  // In the first case Documents/L1/poly.pdf ends up at Cours/L1/poly.pdf and Documents is gone. In
  // the second, Cours already exists, so both folders stay and nothing is merged.
  for (const auto& c : std::vector<Cas>{{false, true}, {true, false}}) {
    const auto dossier = base / (c.avecCours ? "avec" : "sans");
    ecrire(dossier / "Documents" / "L1" / "poly.pdf", "pdf");
    if (c.avecCours) ecrire(dossier / "Cours" / "a.pdf", "a");
    auto info = ouvrir(dossier);
    EXPECT_EQ(info["renamedDocsToCours"], c.renomme);
    EXPECT_EQ(existe(dossier / "Documents"), !c.renomme);
    EXPECT_EQ(existe(dossier / "Cours" / "L1" / "poly.pdf"), c.renomme);
    if (c.avecCours) {
      // The existing course file must keep its content, not just its name.
      EXPECT_EQ(lire(dossier / "Cours" / "a.pdf"), "a");
    }
  }
}

TEST_F(Ouverture, AFolderLeftBehindByAMoveIntoICloudIsTakenBackIntoUse) {
  const auto dossier = base / "Ancien";
  ecrire(dossier / "Cours" / "a.pdf", "a");
  ecrire(dossier / "Decks" / "d" / "deck.json", "{}");
  creerBase(dossier / "orbilane.db");
  // Called directly to produce the state left by a move into iCloud, so this test needs no iCloud
  // folder.
  marquerAncien(dossier);
  EXPECT_FALSE(existe(dossier / "Cours"));
  EXPECT_TRUE(existe(dossier / "Cours (ancienne copie, avant iCloud)" / "a.pdf"));
  EXPECT_TRUE(existe(dossier / "Decks (ancienne copie, avant iCloud)" / "d" / "deck.json"));
  const auto avis = lire(dossier / "Ce dossier n'est plus utilisé par Orbilane.txt");
  // The size is in bytes, not characters: accented letters and the angle quotes take two bytes
  // each in UTF-8. Together with the checks on the start and end, it catches a change in the
  // middle of the notice.
  EXPECT_EQ(avis.size(), 408u);
  EXPECT_TRUE(
      avis.starts_with("Tes cours ont été mis dans iCloud : Orbilane travaille maintenant dans\n« iCloud"));
  EXPECT_TRUE(avis.ends_with("ou importe-le depuis l'application.\n"));

  // Opening undoes the marking: the folders get their names back and the notice, no longer true,
  // is removed.
  ouvrir(dossier);
  EXPECT_EQ(lire(dossier / "Cours" / "a.pdf"), "a");
  EXPECT_TRUE(existe(dossier / "Decks" / "d" / "deck.json"));
  EXPECT_FALSE(existe(dossier / "Cours (ancienne copie, avant iCloud)"));
  EXPECT_FALSE(existe(dossier / "Ce dossier n'est plus utilisé par Orbilane.txt"));
}

TEST(MarquerAncien, RenamesOnlyWhatExistsAndLeavesNoNoticeWhenNothingMoved) {
  DossierTemporaire temp;
  const auto dossier = temp.chemin();
  fs::create_directories(dossier / "Documents");
  // The destination name is taken in advance, so renaming Documents would clash with an older
  // copy.
  fs::create_directories(dossier / "Documents (ancienne copie, avant iCloud)");
  marquerAncien(dossier);
  // The only candidate already had a copy under the new name: nothing moved.
  EXPECT_TRUE(existe(dossier / "Documents"));
  // The notice says the folder is no longer used, so it is written only if at least one folder was
  // renamed.
  EXPECT_FALSE(existe(dossier / "Ce dossier n'est plus utilisé par Orbilane.txt"));
}

TEST_F(Ouverture, AnICloudVaultKeepsItsDatabaseOnTheDevice) {
  const auto nuage = activerICloudEssai();
  const auto coffre = nuage / "Orbilane";
  // An iCloud folder that already holds a database, which the first open has to carry over to the
  // device.
  creerBase(coffre / "orbilane.db");
  const auto baseAppareil = base / "appareil" / "orbilane.db";
  auto info = ouvrir(coffre);
  EXPECT_EQ(info["dbPath"], baseAppareil.string());
  // The device file is new but its content is not, so the vault does not count as created.
  EXPECT_EQ(info["created"], false);
  EXPECT_TRUE(existe(baseAppareil));
  EXPECT_TRUE(existe(coffre / "orbilane.db"));  // left in place
  // The value 42 comes from the database in the iCloud folder; a fresh device database would have
  // no table t to query.
  EXPECT_EQ(ok("db_query", {{"sql", "SELECT x FROM t"}, {"params", Json::array()}}),
            Json::parse(R"([{"x":42}])"));

  // The device copy is taken once: a later open keeps the device's rows.
  ok("db_exec", {{"sql", "INSERT INTO t VALUES (1)"}, {"params", Json::array()}});
  ouvrir(coffre);
  // One copied row plus the inserted one makes 2. Copying from iCloud again would bring the count
  // back to 1.
  EXPECT_EQ(ok("db_query", {{"sql", "SELECT count(*) AS n FROM t"}, {"params", Json::array()}})[0]["n"], 2);
}

TEST_F(Ouverture, ANewICloudVaultHasNoDatabaseInICloud) {
  const auto nuage = activerICloudEssai();
  const auto coffre = nuage / "Orbilane";
  fs::create_directories(coffre);
  auto info = ouvrir(coffre);
  // No database exists in iCloud or on the device, so this vault really is new.
  EXPECT_EQ(info["created"], true);
  // The course folders belong in iCloud, but the database must not be created there, not even
  // empty.
  EXPECT_FALSE(existe(coffre / "orbilane.db"));
  EXPECT_TRUE(fs::is_directory(coffre / "Cours"));
}

TEST_F(Ouverture, OpeningAnotherVaultReplacesTheOpenOne) {
  fs::create_directories(base / "A");
  fs::create_directories(base / "B");
  ouvrir(base / "A");
  ouvrir(base / "B");
  EXPECT_EQ(ok("vault_current"), (base / "B").string());
  // The memo follows the latest open, so the next start returns to B and not to A.
  EXPECT_EQ(lire(fichierMemo()), (base / "B").string());
}

}  // namespace
}  // namespace orbilane::essai
