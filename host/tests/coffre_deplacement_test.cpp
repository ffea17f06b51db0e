// Moving the open vault (another name, another parent), copying it to
// another folder, and following a vault renamed behind the program's back.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <thread>

#include "commandes.hpp"
#include "support/coffre_essai.hpp"
#include "vault/memoire.hpp"

namespace fs = std::filesystem;

namespace orbilane::essai {
namespace {

// Starts each test with an open vault named Coffre that holds one course file and one table row,
// so a move can be checked on both files and database.
class Deplacement : public CoffreEssai {
 protected:
  void SetUp() override {
    CoffreEssai::SetUp();
    // The extra level, etudes, gives the vault a parent of its own, where tests place sibling
    // folders.
    racine = base / "etudes" / "Coffre";
    fs::create_directories(racine);
    ouvrir(racine);
    ecrire(racine / "Cours" / "L1" / "poly.pdf", "pdf");
    ok("db_exec", {{"sql", "CREATE TABLE t(x)"}, {"params", Json::array()}});
    ok("db_exec", {{"sql", "INSERT INTO t VALUES (5)"}, {"params", Json::array()}});
  }
  // The open vault answers with its database and its files.
  void verifierOuvertA(const fs::path& attendu) {
    // The path alone would not show that the database was reopened, so the row and the file are
    // read as well.
    EXPECT_EQ(ok("vault_current"), attendu.string());
    EXPECT_EQ(ok("db_query", {{"sql", "SELECT x FROM t"}, {"params", Json::array()}}),
              Json::parse(R"([{"x":5}])"));
    EXPECT_EQ(texteDe(ok("vault_read", {{"rel", "Cours/L1/poly.pdf"}})), "pdf");
  }
  fs::path racine;
};

TEST_F(Deplacement, RenameRefusals) {
  // A folder that already exists, as the target of the last case.
  ecrire(base / "etudes" / "Pris" / "x", "x");
  const std::vector<std::pair<std::string, std::string>> cas = {
      {"  ", "il faut un nom de dossier"},
      {"a/b", "« a/b » n'est pas un nom de dossier valable"},
      {" a\\b ", "« a\\b » n'est pas un nom de dossier valable"},
      {".", "« . » n'est pas un nom de dossier valable"},
      {"..", "« .. » n'est pas un nom de dossier valable"},
      {"Coffre", "c'est déjà le nom et l'emplacement actuels"},
      {"Pris",
       "« " + (base / "etudes" / "Pris").string() +
           " » existe déjà. Choisis un autre nom : fusionner deux dossiers effacerait l'un des deux."},
  };
  // Names are trimmed before they are judged: two spaces count as no name, and the message for a\b
  // shows it without its outer spaces.
  for (const auto& [nom, texte] : cas) EXPECT_EQ(echec("vault_rename", {{"nom", nom}}), texte) << nom;
  // After all the refusals the vault must still be open at its old place.
  verifierOuvertA(racine);
}

TEST_F(Deplacement, RenameMovesTheFolderAndReopensItsDatabase) {
  const auto nouvelle = base / "etudes" / "Coffre 2025";
  // The outer spaces are dropped, while the one inside the name is kept.
  EXPECT_EQ(ok("vault_rename", {{"nom", "  Coffre 2025 "}}), nouvelle.string());
  EXPECT_FALSE(existe(racine));
  verifierOuvertA(nouvelle);
  // The remembered path must follow the move, or it would name a folder that is gone.
  EXPECT_EQ(lire(fichierMemo()), nouvelle.string());
  // Reading and opening files are allowed by two separate sets of rights, and both must cover the
  // new path.
  EXPECT_TRUE(host->fileScope.permits(nouvelle / "Cours" / "L1" / "poly.pdf"));
  EXPECT_TRUE(host->droitsOuverture.permet(nouvelle / "Cours" / "L1" / "poly.pdf"));
}

TEST_F(Deplacement, ChecksOnTheNameComeBeforeTheVault) {
  // A new host with its commands registered but no vault open, in place of the fixture's.
  host = std::make_unique<Host>(std::make_unique<PlateformeEssai>());
  registerCommands(*host);
  // The blank name is reported although no vault is open; only a valid name gets as far as the
  // missing vault.
  EXPECT_EQ(echec("vault_rename", {{"nom", " "}}), "il faut un nom de dossier");
  EXPECT_EQ(echec("vault_rename", {{"nom", "Autre"}}), "vault non ouvert");
  EXPECT_EQ(echec("vault_move_to", {{"parent", (base / "absent").string()}}),
            "dossier d'accueil introuvable : " + (base / "absent").string());
}

TEST_F(Deplacement, MoveToRefusals) {
  ecrire(base / "autre" / "Coffre" / "x", "x");
  // The command takes the new parent and keeps the folder's name: base/autre leads to
  // base/autre/Coffre, which exists, and base/etudes leads back to the current place. The vault's
  // own root counts as inside itself.
  const std::vector<std::pair<fs::path, std::string>> cas = {
      {racine, "le nouvel emplacement ne peut pas être à l'intérieur du dossier déplacé"},
      {racine / "Cours", "le nouvel emplacement ne peut pas être à l'intérieur du dossier déplacé"},
      {base / "etudes", "c'est déjà le nom et l'emplacement actuels"},
      {base / "autre",
       "« " + (base / "autre" / "Coffre").string() +
           " » existe déjà. Choisis un autre nom : fusionner deux dossiers effacerait l'un des deux."},
  };
  for (const auto& [parent, texte] : cas)
    EXPECT_EQ(echec("vault_move_to", {{"parent", parent.string()}}), texte) << parent;
  verifierOuvertA(racine);
}

TEST_F(Deplacement, MoveToAnotherParent) {
  fs::create_directories(maison / "Rangement");
  const auto nouvelle = maison / "Rangement" / "Coffre";
  // The ~ stands for the test's home folder, and the final slash adds nothing to the path.
  EXPECT_EQ(ok("vault_move_to", {{"parent", "~/Rangement/"}}), nouvelle.string());
  verifierOuvertA(nouvelle);
}

TEST_F(Deplacement, AMoveThatCannotRenameRestoresTheOpenVault) {
  const fs::path autreDisque = "/dev/shm";
  struct stat a {
  }, b{};
  // A rename fails between two file systems, which st_dev tells apart. If /dev/shm is missing or
  // on the same one, that failure cannot be produced and the test is skipped.
  if (::stat(autreDisque.c_str(), &a) != 0 || ::stat(base.c_str(), &b) != 0 || a.st_dev == b.st_dev)
    GTEST_SKIP() << "no second file system to move to";
  // /dev/shm is shared with other programs, so the test works in a subfolder named after its own
  // base folder.
  const auto cible = autreDisque / base.filename();
  fs::create_directories(cible);
  const auto texte = echec("vault_move_to", {{"parent", cible.string()}});
  // Removed before the checks, since this folder lies outside the test's base.
  fs::remove_all(cible);
  EXPECT_EQ(texte,
            "déplacement impossible : " + std::make_error_code(std::errc::cross_device_link).message() +
                ". Si le nouvel emplacement est sur un autre disque, passe par « Changer de dossier » : il "
                "copie tout au lieu de déplacer.");
  // The failed move must leave the vault open where it was, with its database answering again.
  verifierOuvertA(racine);
}

TEST_F(Deplacement, ICloudDriveIsManagedByItsOwnSetting) {
  // Gives the folder that plays iCloud Drive for this test.
  const auto nuage = activerICloudEssai();
  EXPECT_EQ(
      echec("vault_move_to", {{"parent", nuage.string()}}),
      "ce dossier est dans iCloud Drive. Pour mettre tes cours dans iCloud, passe par le bouton « Mettre mes "
      "cours dans iCloud » : il garde la base de révision sur l'appareil, là où iCloud ne peut pas "
      "l'abîmer.");
  // Copying into iCloud is refused like moving there; only the start of the text is compared.
  EXPECT_TRUE(
      echec("vault_migrate", {{"to", (nuage / "Copie").string()}}).starts_with("ce dossier est dans iCloud"));

  // From here the vault itself is in iCloud, and the refusal applies even to a target outside it.
  fs::create_directories(nuage / "Orbilane");
  ouvrir(nuage / "Orbilane");
  const std::string texte = "tes cours sont dans iCloud : ce dossier se gère depuis le réglage iCloud";
  EXPECT_EQ(echec("vault_rename", {{"nom", "Autre"}}), texte);
  EXPECT_EQ(echec("vault_migrate", {{"to", (base / "copie").string()}}), texte);
  EXPECT_EQ(ok("vault_current"), (nuage / "Orbilane").string());
}

TEST_F(Deplacement, MigrateRefusals) {
  // This folder holds a database file of its own, which is what makes it count as a vault.
  creerBase(base / "occupe" / "orbilane.db");
  const std::vector<std::pair<fs::path, std::string>> cas = {
      {racine, "c'est déjà le dossier utilisé"},
      {racine / "Cours" / "Copie", "le nouveau dossier ne peut pas être à l'intérieur de l'actuel"},
      {base / "etudes", "le nouveau dossier ne peut pas contenir l'actuel"},
      {base / "occupe",
       "ce dossier contient déjà un coffre Orbilane. Choisis un dossier vide ou neuf : fusionner deux bases "
       "n'est "
       "pas possible sans risquer des doublons."},
      {"Copie", "emplacement de coffre incomplet : Copie"},
  };
  // The cases cover the vault itself, a folder inside it, one that contains it, one with another
  // vault, and a path that is not absolute.
  for (const auto& [cible, texte] : cas)
    EXPECT_EQ(echec("vault_migrate", {{"to", cible.string()}}), texte) << cible;
  // A refusal must come before anything is written, so neither the target folder nor a copied
  // course folder may exist.
  EXPECT_FALSE(existe(racine / "Cours" / "Copie"));
  EXPECT_FALSE(existe(base / "occupe" / "Cours"));
  verifierOuvertA(racine);
}

TEST_F(Deplacement, MigrateCopiesTheVaultAndOpensTheCopy) {
  ecrire(racine / "Decks" / "d" / "deck.json", "{\"a\":1}");
  ecrire(racine / "Cours" / ".cache" / "cache", "12345");
  ecrire(racine / "_Images" / "img.png", "png");  // not part of the copy
  const auto cible = base / "Nouveau";
  // Uses the raw answer, because the report's text is compared below together with the order of
  // its keys.
  auto rapport = appel("vault_migrate", {{"to", cible.string()}});
  ASSERT_TRUE(rapport.ok) << rapport.value;
  // The size is read from the copy, as that of a database file is not fixed in advance.
  const auto tailleBase = static_cast<std::int64_t>(fs::file_size(cible / "orbilane.db"));
  // Four files: the database, poly.pdf with 3 bytes, deck.json with 7 and cache with 5. The image
  // is not counted.
  EXPECT_EQ(rapport.value, OrderedJson({{"root", cible.string()},
                                        {"dbPath", (cible / "orbilane.db").string()},
                                        {"files", 4},
                                        {"bytes", tailleBase + 3 + 7 + 5}})
                               .dump());
  // Hidden folders inside Cours are copied too.
  EXPECT_EQ(lire(cible / "Cours" / ".cache" / "cache"), "12345");
  EXPECT_FALSE(existe(cible / "_Images"));
  verifierOuvertA(cible);
  // The old folder is left exactly as it was.
  EXPECT_EQ(lire(racine / "Cours" / "L1" / "poly.pdf"), "pdf");
  EXPECT_TRUE(existe(racine / "orbilane.db"));
  // The copy is now the remembered vault, although the old folder still exists.
  EXPECT_EQ(lire(fichierMemo()), cible.string());
}

TEST_F(Deplacement, AVaultRenamedBehindTheProgramsBackIsFollowed) {
  const auto nouvelle = base / "etudes" / "Renomme";
  fs::rename(racine, nouvelle);
  // vault_current gives the stored path without looking at the disk, so it still names the old
  // folder.
  EXPECT_EQ(ok("vault_current"), racine.string());  // as stored
  // Reading a file is what makes the host notice the move: it finds the renamed folder and answers
  // from there.
  EXPECT_EQ(texteDe(ok("vault_read", {{"rel", "Cours/L1/poly.pdf"}})), "pdf");
  // The root found during the read is now stored, so later commands use it directly.
  EXPECT_EQ(ok("vault_current"), nouvelle.string());
  EXPECT_EQ(lire(fichierMemo()), nouvelle.string());
  EXPECT_EQ(ok("db_query", {{"sql", "SELECT x FROM t"}, {"params", Json::array()}}),
            Json::parse(R"([{"x":5}])"));
  EXPECT_TRUE(host->fileScope.permits(nouvelle / "Cours" / "L1" / "poly.pdf"));
}

TEST_F(Deplacement, AnAmbiguousMoveLeavesTheRootAndTheCommandFailsOnTheMissingFile) {
  fs::rename(racine, base / "etudes" / "Un");
  // A second folder with a database beside the renamed one: the host cannot tell which is the
  // vault, so it must not choose.
  creerBase(base / "etudes" / "Deux" / "orbilane.db");
  EXPECT_EQ(echec("vault_read", {{"rel", "Cours/L1/poly.pdf"}}),
            std::make_error_code(std::errc::no_such_file_or_directory).message());
  // The stored root stays as it was, and does not switch to either candidate.
  EXPECT_EQ(ok("vault_current"), racine.string());
}

TEST_F(Deplacement, MigrateHoldsTheLockSoAReadWaitsAndSeesTheNewRoot) {
  // A large enough vault that the copy is still running when the read comes.
  for (int i = 0; i < 40; ++i)
    ecrire(racine / "Cours" / ("f" + std::to_string(i)), std::string(1 << 20, 'x'));
  const auto cible = base / "Nouveau";
  std::optional<Outcome> migration;
  // Dispatched without waiting: the copy runs while this thread goes on, and the callback fills
  // migration later.
  host->registry.dispatch("vault_migrate", {{"to", cible.string()}}, *host,
                          [&](Outcome o) { migration = std::move(o); });
  // Waits until the copy holds the lock (its target folder appears under it).
  while (!existe(cible)) std::this_thread::yield();
  // Asked during the copy. An answer below cible shows that it waited for the change of root; one
  // taken at once would name the old folder.
  auto lu = appel("vault_path", {{"rel", "Cours/L1/poly.pdf"}});
  ASSERT_TRUE(lu.ok);
  EXPECT_EQ(Json::parse(lu.value), (cible / "Cours" / "L1" / "poly.pdf").string());
  while (!migration) g_main_context_iteration(host->execution.context(), TRUE);
  // The result arrives through the host's main context, so the loop above has to run that context
  // before migration can be read.
  EXPECT_TRUE(migration->ok) << migration->value;
}

}  // namespace
}  // namespace orbilane::essai
