// The vault's file commands: paths, reads, atomic writes, folders, moves with
// free names, clean-up of emptied folders, listings, scans and the size.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

#include "support/coffre_essai.hpp"
#include "support/ecrivain_interrompu.hpp"
#include "vault/ecriture_atomique.hpp"

namespace fs = std::filesystem;

namespace orbilane::essai {
namespace {

// Drives the vault's file commands by name through the host and checks each answer against what is
// really on disk. The fixture creates an empty vault folder and opens it before each test. A test
// lays out its files directly, calls a command through `ok` (the value), `echec` (the failure
// text) or `appel` (the raw outcome), then reads the folder back. The iCloud tests open a second
// vault inside the simulated cloud folder, which takes the place of the one opened here.
class Fichiers : public CoffreEssai {
 protected:
  void SetUp() override {
    CoffreEssai::SetUp();
    // The vault sits one level below `base`, so a test can put things beside it, or look there for
    // a file that escaped.
    racine = base / "Coffre";
    fs::create_directories(racine);
    ouvrir(racine);
  }
  fs::path racine;
};

// Taken from the standard error code rather than typed out, so the expected text follows the
// wording of the C++ library in use.
const std::string kIntrouvable = std::make_error_code(std::errc::no_such_file_or_directory).message();

// A ".." is refused wherever it stands: "a/../b" would land inside the vault and still fails. A
// leading "./" is dropped, and the empty path means the vault folder itself.
TEST_F(Fichiers, PathsStayInsideTheVault) {
  const std::vector<std::pair<std::string, Outcome>> cas = {
      {"../x", Outcome::failure("remontée de dossier refusée : ../x")},
      {"a/../b", Outcome::failure("remontée de dossier refusée : a/../b")},
      {"/etc", Outcome::failure("chemin absolu refusé : /etc")},
      {"./Cours/a.pdf", Outcome::success(Json((racine / "Cours" / "a.pdf").string()).dump())},
      {"", Outcome::success(Json(racine.string()).dump())},
  };
  for (const auto& [rel, attendu] : cas) {
    // The raw outcome is compared because the table mixes both results: a success carries JSON
    // text, so its path is in quotes, while a failure carries the plain message.
    auto o = appel("vault_path", {{"rel", rel}});
    EXPECT_EQ(o.ok, attendu.ok) << rel;
    EXPECT_EQ(o.value, attendu.value) << rel;
  }
  // Every command resolves the same way before touching the disk.
  EXPECT_EQ(echec("vault_write", {{"rel", "../evade.txt"}, {"bytes", Json::array({1})}}),
            "remontée de dossier refusée : ../evade.txt");
  // "../evade.txt" would resolve to this place, right beside the vault folder.
  EXPECT_FALSE(existe(base / "evade.txt"));
  EXPECT_EQ(echec("vault_move", {{"from", "/etc/passwd"}, {"to", "a"}}),
            "chemin absolu refusé : /etc/passwd");
}

TEST_F(Fichiers, WriteCreatesTheFoldersAndLeavesNoPartFile) {
  auto chemin = ok("vault_write", {{"rel", "Decks/x/deck.json"}, {"bytes", octets("{\"v\":1}")}});
  EXPECT_EQ(chemin, (racine / "Decks" / "x" / "deck.json").string());
  EXPECT_EQ(lire(racine / "Decks" / "x" / "deck.json"), "{\"v\":1}");
  EXPECT_FALSE(existe(racine / "Decks" / "x" / "deck.json.part"));
  // Counting the entries also catches a working file left under a name other than ".part".
  EXPECT_EQ(std::distance(fs::directory_iterator(racine / "Decks" / "x"), fs::directory_iterator()), 1);

  // The second write goes over an existing file, and its accents must come back the same as text
  // and as bytes.
  ok("vault_write_text", {{"rel", "Decks/x/deck.json"}, {"text", "réécrit"}});
  EXPECT_EQ(ok("vault_read_text", {{"rel", "Decks/x/deck.json"}}), "réécrit");
  EXPECT_EQ(texteDe(ok("vault_read", {{"rel", "Decks/x/deck.json"}})), "réécrit");
  // No bytes is a valid content: the file is created empty and reads back as an empty array, not
  // as null or a failure.
  ok("vault_write", {{"rel", "vide.bin"}, {"bytes", Json::array()}});
  EXPECT_EQ(ok("vault_read", {{"rel", "vide.bin"}}), Json::array());
}

// The last extension is kept and followed by ".part"; a name without one gets ".tmp.part".
// ".bashrc" counts as having no extension, since its dot is the first character. An extension that
// is not valid UTF-8 is replaced, so "x.\xff" gives "x.tmp.part".
TEST(CheminTemporaire, IsTheTargetWithPartAfterItsExtension) {
  const std::vector<std::pair<std::string, std::string>> cas = {
      {"/v/poly.pdf", "/v/poly.pdf.part"}, {"/v/notes", "/v/notes.tmp.part"},
      {"/v/a.tar.gz", "/v/a.tar.gz.part"}, {"/v/.bashrc", "/v/.bashrc.tmp.part"},
      {"/v/x.\xff", "/v/x.tmp.part"},
  };
  for (const auto& [cible, temporaire] : cas)
    EXPECT_EQ(cheminTemporaire(cible), fs::path(temporaire)) << cible;
}

// A write has two steps that can fail, creating the sibling and renaming it over the target. Each
// is blocked in turn by a folder standing where a file must go.
TEST_F(Fichiers, AFailedWriteNeverTouchesTheTarget) {
  ecrire(racine / "Cours" / "a.pdf", "ancien");
  // The temporary sibling cannot be created: the target keeps its content.
  fs::create_directories(racine / "Cours" / "a.pdf.part");
  EXPECT_EQ(echec("vault_write", {{"rel", "Cours/a.pdf"}, {"bytes", octets("nouveau")}}),
            std::make_error_code(std::errc::is_a_directory).message());
  EXPECT_EQ(lire(racine / "Cours" / "a.pdf"), "ancien");
  // The rename cannot replace a folder: the written sibling stays, the
  // folder is untouched.
  ecrire(racine / "Cours" / "dossier" / "garde", "g");
  EXPECT_FALSE(echec("vault_write", {{"rel", "Cours/dossier"}, {"bytes", octets("x")}}).empty());
  // The sibling holds the full new content, which shows that the rename comes after the writing.
  EXPECT_EQ(lire(racine / "Cours" / "dossier.tmp.part"), "x");
  EXPECT_EQ(lire(racine / "Cours" / "dossier" / "garde"), "g");
}

TEST_F(Fichiers, AKilledWriterLeavesTheOldOrTheNewContentNeverAMix) {
  // Text contents cost little to decode, so most of the writer's time is
  // spent writing: a kill lands in the middle of a write most of the time.
  const std::size_t taille = 32u << 20;
  // Two contents of one repeated letter each make a mix or a cut file easy to tell: anything but
  // 33,554,432 equal letters fails.
  const std::string a(taille, 'a'), b(taille, 'b');
  // The file starts as `a`, so write 0 brings `b`, write 1 brings `a`, and so on: each completed
  // write changes the content.
  const Json contenus[2] = {{{"rel", "gros.bin"}, {"text", b}}, {{"rel", "gros.bin"}, {"text", a}}};
  // Written before any writer starts, so a kill that comes before the first rename still finds a
  // whole file.
  ecrire(racine / "gros.bin", a);
  tuerUnEcrivain(
      racine, 12, 3000, 40000, [&](Host& hote, int i) { hote.call("vault_write_text", contenus[i % 2]); },
      [&](int essai) {
        const auto contenu = lire(racine / "gros.bin");
        // A plain truth check, because an equality check would print both 32 MiB strings when it
        // fails; the size is enough to spot a cut file.
        EXPECT_TRUE(contenu == a || contenu == b)
            << "mixed content after kill " << essai << " (" << contenu.size() << " bytes)";
      });
}

TEST_F(Fichiers, ReadsPassTheSystemsTexts) {
  EXPECT_EQ(echec("vault_read", {{"rel", "absent.pdf"}}), kIntrouvable);
  // A lone 0xE9 is "é" in Latin-1 but an unfinished sequence in UTF-8. The text read must refuse
  // it, while the byte read hands it over unchanged.
  ecrire(racine / "Cours" / "latin1.txt", "caf\xe9");
  EXPECT_EQ(echec("vault_read_text", {{"rel", "Cours/latin1.txt"}}), "stream did not contain valid UTF-8");
  EXPECT_EQ(texteDe(ok("vault_read", {{"rel", "Cours/latin1.txt"}})), "caf\xe9");
}

// In a vault outside iCloud, a folder does not count as existing, nor does a file known by its
// placeholder alone.
TEST_F(Fichiers, ExistsIsForFiles) {
  ecrire(racine / "Cours" / "a.pdf", "a");
  ecrire(racine / "Cours" / ".b.pdf.icloud", "");
  const std::vector<std::pair<std::string, bool>> cas = {
      {"Cours/a.pdf", true}, {"Cours", false}, {"Cours/absent.pdf", false}, {"Cours/b.pdf", false}};
  for (const auto& [rel, attendu] : cas) EXPECT_EQ(ok("vault_exists", {{"rel", rel}}), attendu) << rel;
}

// The same command answers differently here: "Cours" and the placeholder's real name both exist,
// both being false in an ordinary vault.
TEST_F(Fichiers, InAnICloudVaultPlaceholdersAndFoldersExist) {
  const auto nuage = activerICloudEssai();
  fs::create_directories(nuage / "Orbilane");
  ouvrir(nuage / "Orbilane");
  ecrire(nuage / "Orbilane" / "Cours" / ".b.pdf.icloud", "");
  const std::vector<std::pair<std::string, bool>> cas = {
      {"Cours/b.pdf", true}, {"Cours", true}, {"Cours/absent.pdf", false}};
  for (const auto& [rel, attendu] : cas) EXPECT_EQ(ok("vault_exists", {{"rel", rel}}), attendu) << rel;
}

// A file can be missing locally in two ways: just its placeholder is there (poly.pdf), or a copy
// is there but marked out of date (vieux.pdf). Both must fail with the code instead of giving old
// or empty content.
TEST_F(Fichiers, ReadingAFileStillInICloudAsksForItAndFailsWithTheCode) {
  const auto nuage = activerICloudEssai();
  const auto coffre = nuage / "Orbilane";
  fs::create_directories(coffre);
  ouvrir(coffre);
  ecrire(coffre / "Cours" / ".poly.pdf.icloud", "");
  ecrire(coffre / "Cours" / "vieux.pdf", "v");
  plateforme->marquerPasAJour(coffre / "Cours" / "vieux.pdf");
  ecrire(coffre / "Cours" / "frais.pdf", "f");

  for (const char* rel : {"Cours/poly.pdf", "Cours/vieux.pdf"}) {
    // Forgets the requests of the previous file, so the check below counts just this one's.
    plateforme->oublierDemandes();
    const auto chemin = coffre / rel;
    EXPECT_EQ(echec("vault_read", {{"rel", rel}}),
              "ICLOUD_EN_TELECHARGEMENT : " + chemin.string() + " arrive d'iCloud");
    EXPECT_EQ(echec("vault_read_text", {{"rel", rel}}),
              "ICLOUD_EN_TELECHARGEMENT : " + chemin.string() + " arrive d'iCloud");
    // One request for each of the two reads, made for the file's real name and not for the hidden
    // placeholder.
    EXPECT_EQ(plateforme->demandes(), (std::vector<fs::path>{chemin, chemin})) << rel;
  }
  EXPECT_EQ(texteDe(ok("vault_read", {{"rel", "Cours/frais.pdf"}})), "f");
  // With neither file nor placeholder there is nothing to wait for, so the ordinary "not found"
  // text comes back instead of the iCloud code.
  EXPECT_EQ(echec("vault_read", {{"rel", "Cours/nulle-part.pdf"}}), kIntrouvable);
}

TEST_F(Fichiers, OutsideICloudAPlaceholderIsJustAHiddenFile) {
  ecrire(racine / "Cours" / ".poly.pdf.icloud", "");
  EXPECT_EQ(echec("vault_read", {{"rel", "Cours/poly.pdf"}}), kIntrouvable);
  EXPECT_TRUE(plateforme->demandes().empty());
}

TEST_F(Fichiers, MkdirAndRemove) {
  // Missing parents are created on the way and success is null. Asking again for an existing
  // folder succeeds too, but a file in its place is a failure.
  EXPECT_EQ(ok("vault_mkdir", {{"rel", "Cours/L1/S1/Anatomie"}}), nullptr);
  EXPECT_TRUE(fs::is_directory(racine / "Cours" / "L1" / "S1" / "Anatomie"));
  EXPECT_EQ(ok("vault_mkdir", {{"rel", "Cours/L1"}}), nullptr);
  ecrire(racine / "Cours" / "fichier", "x");
  EXPECT_FALSE(echec("vault_mkdir", {{"rel", "Cours/fichier"}}).empty());

  ecrire(racine / "Cours" / "L1" / "S1" / "a.pdf", "a");
  // The order matters: "Cours/L1" goes with all its content the first time, so the second call
  // finds nothing and answers false rather than failing.
  const std::vector<std::pair<std::string, bool>> cas = {
      {"Cours/fichier", true}, {"Cours/L1", true}, {"Cours/L1", false}, {"absent", false}};
  for (const auto& [rel, attendu] : cas) EXPECT_EQ(ok("vault_remove", {{"rel", rel}}), attendu) << rel;
  EXPECT_FALSE(existe(racine / "Cours" / "L1"));
  EXPECT_TRUE(existe(racine / "Cours"));
}

// A recursive removal that followed the link would empty the folder outside the vault.
TEST_F(Fichiers, RemovingALinkRemovesOnlyTheLink) {
  ecrire(base / "dehors" / "garde.txt", "g");
  fs::create_directory_symlink(base / "dehors", racine / "Cours" / "lien");
  EXPECT_EQ(ok("vault_remove", {{"rel", "Cours/lien"}}), true);
  EXPECT_EQ(lire(base / "dehors" / "garde.txt"), "g");
}

// A folder may go when everything below it, at any depth, is junk or an empty folder. One other
// file anywhere keeps the whole tree.
TEST_F(Fichiers, RetirerSiVideRemovesOnlyFoldersOfJunk) {
  struct Cas {
    std::string nom;
    std::vector<std::string> fichiers;  // below Cours/X
    std::vector<std::string> dossiers;
    bool retire;
  };
  // "Icon\r" really ends with a carriage return: it is the name macOS gives a folder's custom icon
  // file.
  const std::vector<Cas> cas = {
      {"junk and an empty folder", {".DS_Store"}, {"vide"}, true},
      {"every kind of junk", {"._poly.pdf", "Icon\r", "sous/.DS_Store"}, {}, true},
      {"one real file", {".DS_Store", "poly.pdf"}, {"vide"}, false},
      {"a real file deep down", {".DS_Store", "a/b/c/notes.txt"}, {"vide"}, false},
      {"a hidden file that is not junk", {".cache"}, {}, false},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    const auto x = racine / "Cours" / "X";
    // Each case starts without X, or the files kept by a refused case would change the next one.
    fs::remove_all(x);
    for (const auto& f : c.fichiers) ecrire(x / f, "");
    for (const auto& d : c.dossiers) fs::create_directories(x / d);
    EXPECT_EQ(ok("vault_retirer_si_vide", {{"rel", "Cours/X"}}), c.retire);
    EXPECT_EQ(existe(x), !c.retire);
    // Refused: nothing at all was removed.
    if (!c.retire) {
      // The junk must still be there as well: the whole tree has to be judged before the first
      // removal, not cleaned along the way.
      for (const auto& f : c.fichiers) EXPECT_TRUE(existe(x / f)) << f;
      for (const auto& d : c.dossiers) EXPECT_TRUE(existe(x / d)) << d;
    }
  }
  ecrire(racine / "Cours" / "a.pdf", "a");
  // The vault folder under both its names, a file and a missing path all answer false without
  // failing.
  for (const char* rel : {"", ".", "Cours/a.pdf", "absent"})
    EXPECT_EQ(ok("vault_retirer_si_vide", {{"rel", rel}}), false) << rel;
  // This test puts nothing in Decks, so it would go if the vault folder were cleaned like any
  // other.
  EXPECT_TRUE(existe(racine / "Decks"));
}

// The target holds nothing but junk, so it would qualify for removal if the link were followed.
TEST_F(Fichiers, RetirerSiVideDoesNotFollowALinkOutOfTheVault) {
  ecrire(base / "dehors" / ".DS_Store", "");
  fs::create_directory_symlink(base / "dehors", racine / "Cours" / "lien");
  EXPECT_EQ(ok("vault_retirer_si_vide", {{"rel", "Cours/lien"}}), false);
  EXPECT_TRUE(existe(base / "dehors" / ".DS_Store"));
}

// A taken name gets "-2", then "-3", before its extension. In "v1.2/notes" the dot belongs to the
// folder, so the number goes at the end of "notes". A move onto itself is no clash, even spelled
// "./Cours//a.pdf", and the answer keeps the caller's spelling.
TEST_F(Fichiers, MoveFindsAFreeName) {
  struct Cas {
    std::vector<std::string> existants;
    std::string from, to, final;
  };
  const std::vector<Cas> cas = {
      {{"Cours/a.pdf"}, "Cours/a.pdf", "Cours/b.pdf", "Cours/b.pdf"},
      {{"Cours/a.pdf", "Cours/b.pdf"}, "Cours/a.pdf", "Cours/b.pdf", "Cours/b-2.pdf"},
      {{"Cours/a.pdf", "Cours/b.pdf", "Cours/b-2.pdf"}, "Cours/a.pdf", "Cours/b.pdf", "Cours/b-3.pdf"},
      {{"Cours/a", "Cours/notes"}, "Cours/a", "Cours/notes", "Cours/notes-2"},
      {{"Cours/a", "Cours/v1.2/notes"}, "Cours/a", "Cours/v1.2/notes", "Cours/v1.2/notes-2"},
      {{"Cours/a.pdf"}, "Cours/a.pdf", "Cours/a.pdf", "Cours/a.pdf"},
      {{"Cours/a.pdf"}, "Cours/a.pdf", "./Cours//a.pdf", "./Cours//a.pdf"},
      {{"Cours/a.pdf"}, "Cours/a.pdf", "Cours/Neuf/Plus/a.pdf", "Cours/Neuf/Plus/a.pdf"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.from + " -> " + c.to);
    fs::remove_all(racine / "Cours");
    fs::create_directories(racine / "Cours");
    // Each file contains its own path, so the content read later tells which file ended up where.
    for (const auto& f : c.existants) ecrire(racine / f, f);
    EXPECT_EQ(ok("vault_move", {{"from", c.from}, {"to", c.to}}), c.final);
    EXPECT_EQ(lire(racine / c.final), c.from);
    for (const auto& f : c.existants)
      if (f != c.from) {
        EXPECT_EQ(lire(racine / f), f) << "overwritten: " << f;
      }
  }
}

TEST_F(Fichiers, MoveGivesUpAfter499Names) {
  ecrire(racine / "Cours" / "a.pdf", "a");
  ecrire(racine / "Cours" / "b.pdf", "b");
  // With "b.pdf" itself, the numbers 2 to 499 make 499 taken names (1 + 498), the last one the
  // move tries.
  for (int n = 2; n <= 499; ++n) ecrire(racine / "Cours" / ("b-" + std::to_string(n) + ".pdf"), "");
  EXPECT_EQ(echec("vault_move", {{"from", "Cours/a.pdf"}, {"to", "Cours/b.pdf"}}),
            "impossible de trouver un nom libre");
  // Giving up must leave the source where it was.
  EXPECT_EQ(lire(racine / "Cours" / "a.pdf"), "a");
}

// A folder and a missing path get the same text, which quotes the path as it was given.
TEST_F(Fichiers, MoveRefusesWhatIsNotAFile) {
  fs::create_directories(racine / "Cours" / "dossier");
  EXPECT_EQ(echec("vault_move", {{"from", "Cours/dossier"}, {"to", "Cours/x"}}),
            "fichier introuvable : Cours/dossier");
  EXPECT_EQ(echec("vault_move", {{"from", "Cours/absent"}, {"to", "Cours/x"}}),
            "fichier introuvable : Cours/absent");
}

TEST_F(Fichiers, MovePrunesEmptiedFoldersButNeverTheTopOnes) {
  ecrire(racine / "Cours" / "X" / "Y" / "a.pdf", "a");
  ecrire(racine / "Cours" / "X" / "Y" / ".DS_Store", "");
  ecrire(racine / "Cours" / "X" / "._a.pdf", "");
  fs::create_directories(racine / "Cours" / "X" / "vide");
  // Once a.pdf has left, Y holds just .DS_Store and goes; X then holds just "._a.pdf" and an empty
  // folder and goes too. The climb stops at Cours.
  EXPECT_EQ(ok("vault_move", {{"from", "Cours/X/Y/a.pdf"}, {"to", "Cours/a.pdf"}}), "Cours/a.pdf");
  EXPECT_FALSE(existe(racine / "Cours" / "X"));
  EXPECT_TRUE(existe(racine / "Cours" / "a.pdf"));

  // Cours is left empty but stays; so does the root.
  EXPECT_EQ(ok("vault_move", {{"from", "Cours/a.pdf"}, {"to", "Decks/a.pdf"}}), "Decks/a.pdf");
  EXPECT_TRUE(fs::is_directory(racine / "Cours"));
  ecrire(racine / "seul.txt", "s");
  // The parent of this file is the vault folder itself, which must never be pruned.
  EXPECT_EQ(ok("vault_move", {{"from", "seul.txt"}, {"to", "Decks/seul.txt"}}), "Decks/seul.txt");
  EXPECT_TRUE(fs::is_directory(racine));

  // A folder that keeps a real file is kept.
  ecrire(racine / "Cours" / "P" / "Q" / "a.pdf", "a");
  ecrire(racine / "Cours" / "P" / "garde.pdf", "g");
  // Q is empty after the move and goes, but garde.pdf stops the climb at P.
  ok("vault_move", {{"from", "Cours/P/Q/a.pdf"}, {"to", "Cours/a.pdf"}});
  EXPECT_FALSE(existe(racine / "Cours" / "P" / "Q"));
  EXPECT_TRUE(existe(racine / "Cours" / "P" / "garde.pdf"));
}

// Names sort by byte value, so capitals come before small letters: "A.pdf", "L1", "b.pdf",
// "poly.pdf". "..x.icloud" stands for ".x", itself a hidden name, and is left out like .DS_Store.
TEST_F(Fichiers, ListShowsOneLevelSortedWithPlaceholdersUnderTheirOwnName) {
  ecrire(racine / "Cours" / "b.pdf", "b");
  ecrire(racine / "Cours" / "A.pdf", "a");
  ecrire(racine / "Cours" / ".DS_Store", "");
  ecrire(racine / "Cours" / ".poly.pdf.icloud", "");
  ecrire(racine / "Cours" / "..x.icloud", "");
  ecrire(racine / "Cours" / "L1" / "c.pdf", "c");
  // Comparing the raw text also fixes the order of the keys and of the entries.
  auto o = appel("vault_list", {{"rel", "Cours"}});
  ASSERT_TRUE(o.ok) << o.value;
  EXPECT_EQ(o.value,
            R"([{"name":"A.pdf","isDir":false},{"name":"L1","isDir":true},{"name":"b.pdf","isDir":false},)"
            R"({"name":"poly.pdf","isDir":false}])");
  // A file or a missing folder lists as empty instead of failing.
  EXPECT_EQ(ok("vault_list", {{"rel", "Cours/b.pdf"}}), Json::array());
  EXPECT_EQ(ok("vault_list", {{"rel", "absent"}}), Json::array());
}

TEST_F(Fichiers, ScanWalksFilesWithTheirRelSizeAndTime) {
  ecrire(racine / "Cours" / "L1" / "S1" / "poly.pdf", "12345");
  ecrire(racine / "Cours" / "a.txt", "a");
  ecrire(racine / "Cours" / ".cache" / "x", "x");
  ecrire(racine / "Cours" / "L1" / ".DS_Store", "");
  ecrire(racine / "Cours" / "L1" / ".td.pdf.icloud", "");
  // The link points to a file inside the vault, yet the scan leaves it out, so a.txt appears once.
  fs::create_symlink(racine / "Cours" / "a.txt", racine / "Cours" / "lien.txt");
  // Fixed times, so that the whole answer can be compared as text; "modified" is in seconds since
  // 1970.
  const struct utimbuf quand { 1700000000, 1700000000 };
  ASSERT_EQ(::utime((racine / "Cours" / "L1" / "S1" / "poly.pdf").c_str(), &quand), 0);
  ASSERT_EQ(::utime((racine / "Cours" / "a.txt").c_str(), &quand), 0);

  auto o = appel("vault_scan", {{"rel", "Cours"}});
  ASSERT_TRUE(o.ok) << o.value;
  // A placeholder shows under its real name with size and time 0 and a "nuage" mark; files with a
  // local copy carry no such key. The hidden folder .cache is not entered.
  EXPECT_EQ(o.value, R"([{"rel":"Cours/L1/S1/poly.pdf","name":"poly.pdf","size":5,"modified":1700000000},)"
                     R"({"rel":"Cours/L1/td.pdf","name":"td.pdf","size":0,"modified":0,"nuage":true},)"
                     R"({"rel":"Cours/a.txt","name":"a.txt","size":1,"modified":1700000000}])");
  // Unlike a read, a scan asks for the placeholder's file even though this vault is not in iCloud.
  // Checked before the scans below, so the list holds the first scan's request alone.
  EXPECT_EQ(plateforme->demandes(), std::vector<fs::path>{racine / "Cours" / "L1" / "td.pdf"});

  auto racineScan = ok("vault_scan", {{"rel", ""}});
  // The root's files keep their own path: no leading "/".
  ASSERT_FALSE(racineScan.empty());
  EXPECT_EQ(racineScan[0]["rel"], "Cours/L1/S1/poly.pdf");
  // A trailing "/" must not end up doubled in the paths.
  EXPECT_EQ(ok("vault_scan", {{"rel", "Cours/"}})[0]["rel"], "Cours/L1/S1/poly.pdf");
  EXPECT_EQ(ok("vault_scan", {{"rel", "Cours/a.txt"}}), Json::array());
}

// Three files count: poly.pdf (5 bytes), vieux.pdf (2) and deck.json (1), 8 bytes in all. The
// placeholder and .cache are hidden names, and _Images is not one of the folders measured.
TEST_F(Fichiers, TailleCountsCoursDocumentsAndDecksWithoutHiddenNames) {
  ecrire(racine / "Cours" / "L1" / "poly.pdf", "12345");
  ecrire(racine / "Cours" / ".poly2.pdf.icloud", "123");
  ecrire(racine / "Cours" / ".cache" / "x", "123");
  ecrire(racine / "Documents" / "vieux.pdf", "12");
  ecrire(racine / "Decks" / "d" / "deck.json", "1");
  ecrire(racine / "_Images" / "img.png", "1234567");
  auto o = appel("vault_taille");
  ASSERT_TRUE(o.ok) << o.value;
  EXPECT_EQ(o.value, R"({"fichiers":3,"octets":8})");
}

}  // namespace
}  // namespace orbilane::essai
