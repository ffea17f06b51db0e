// The vault is a boundary: no path text, working file or internal file of
// the program lets a vault file command reach outside the vault folder, or
// into the database the host holds open.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>

#include "lib/fichiers_servis.hpp"
#include "support/coffre_essai.hpp"
#include "vault/ecriture_en_flux.hpp"

namespace fs = std::filesystem;

namespace orbilane::essai {
namespace {

const std::string kNul(1, '\0');

// The failure text for a path holding a NUL: the NUL shown as "\0".
std::string refusNul(std::string rel) {
  std::string vu;
  for (char c : rel) vu += c == '\0' ? std::string("\\0") : std::string(1, c);
  return "caractère nul refusé dans le chemin : " + vu;
}

const std::string kRacineRefusee = "opération refusée sur le dossier du coffre lui-même";

std::string refusInterne(const std::string& rel) {
  return "fichier interne d'Orbilane protégé : " + rel;
}

// Every entry below dossier, as its path and its content ("/" for a folder,
// "@" and the target for a link); the database's own files, which SQLite
// may touch at any time, only by name.
std::map<std::string, std::string> inventaire(const fs::path& dossier) {
  std::map<std::string, std::string> out;
  for (auto it = fs::recursive_directory_iterator(dossier); it != fs::recursive_directory_iterator(); ++it) {
    const auto rel = it->path().lexically_relative(dossier).generic_string();
    if (it->is_symlink())
      out[rel] = "@" + fs::read_symlink(it->path()).string();
    else if (it->is_directory())
      out[rel] = "/";
    else
      out[rel] = it->path().filename().string().starts_with("orbilane.db") ? "" : lire(it->path());
  }
  return out;
}

class Frontiere : public CoffreEssai {
 protected:
  void SetUp() override {
    CoffreEssai::SetUp();
    bac = base / "bac";
    racine = bac / "Coffre";
    fs::create_directories(racine);
    ecrire(bac / "voisin.txt", "à garder");
    ecrire(bac / "Autre" / "a.txt", "autre a");
    ouvrir(racine);
    ecrire(racine / "Cours" / "a.txt", "contenu");
    env.poser("ORBILANE_OUVREUR_ESSAI", (base / "ouvreur.log").string());
  }

  struct Cas {
    std::string commande;
    Json args;
    std::string texte;
  };
  // Runs each case, expecting its failure text, and checks that nothing
  // changed below the folder that holds the vault.
  void refuserTous(const std::vector<Cas>& cas) {
    const auto avant = inventaire(bac);
    for (const auto& c : cas) {
      SCOPED_TRACE(c.commande + " " + c.args.dump());
      EXPECT_EQ(echec(c.commande, c.args), c.texte);
      EXPECT_EQ(inventaire(bac), avant);
    }
  }

  fs::path bac, racine;
};

TEST_F(Frontiere, ARelativePathHoldingANulIsRefusedBeforeTheDisk) {
  const auto evade = ".." + kNul;
  const auto leurre = "Cours/a.txt" + kNul + ".png";
  const Json rien = Json::array();
  refuserTous({
      {"vault_path", {{"rel", evade}}, refusNul(evade)},
      {"vault_exists", {{"rel", leurre}}, refusNul(leurre)},
      {"vault_read", {{"rel", leurre}}, refusNul(leurre)},
      {"vault_read_text", {{"rel", leurre}}, refusNul(leurre)},
      {"vault_write", {{"rel", leurre}, {"bytes", octets("neuf")}}, refusNul(leurre)},
      {"vault_write",
       {{"rel", evade + "/evade.txt"}, {"bytes", octets("x")}},
       refusNul(evade + "/evade.txt")},
      {"vault_write_text", {{"rel", leurre}, {"text", "neuf"}}, refusNul(leurre)},
      {"vault_mkdir", {{"rel", evade + "/Nouveau"}}, refusNul(evade + "/Nouveau")},
      {"vault_remove", {{"rel", evade}}, refusNul(evade)},
      {"vault_remove", {{"rel", leurre}}, refusNul(leurre)},
      {"vault_move", {{"from", leurre}, {"to", "b.txt"}}, refusNul(leurre)},
      {"vault_move", {{"from", "Cours/a.txt"}, {"to", evade + "/vole.txt"}}, refusNul(evade + "/vole.txt")},
      {"vault_list", {{"rel", evade}}, refusNul(evade)},
      {"sqlite_query_file",
       {{"rel", "orbilane.db" + kNul + ".x"}, {"sql", "SELECT 1"}, {"params", rien}},
       refusNul("orbilane.db" + kNul + ".x")},
      {"icloud_attendre", {{"rel", leurre}, {"secondes", 0}}, refusNul(leurre)},
  });
  EXPECT_EQ(lire(racine / "Cours" / "a.txt"), "contenu");
}

// Before, these walked the parent folder through "..\0" again and again
// until memory ran out.
TEST_F(Frontiere, ANulNeverMakesAWalkClimbOutOfTheVault) {
  const auto evade = ".." + kNul;
  refuserTous({
      {"vault_scan", {{"rel", evade}}, refusNul(evade)},
      {"vault_retirer_si_vide", {{"rel", evade}}, refusNul(evade)},
      {"vault_scan", {{"rel", "Cours" + kNul + "/.."}}, refusNul("Cours" + kNul + "/..")},
  });
}

TEST_F(Frontiere, AnAbsolutePathOrANameHoldingANulIsRefused) {
  const auto coffre = racine.string() + kNul + "/../Autre";
  const auto fichier = (racine / "Cours" / "a.txt").string() + kNul + ".sh";
  refuserTous({
      {"vault_open", {{"root", coffre}}, refusNul(coffre)},
      {"vault_find_existing", {{"precedent", coffre}}, refusNul(coffre)},
      {"vault_move_to",
       {{"parent", (bac / "Autre").string() + kNul}},
       refusNul((bac / "Autre").string() + kNul)},
      {"vault_rename", {{"nom", "Neuf" + kNul + "x"}}, refusNul("Neuf" + kNul + "x")},
      {"vault_migrate", {{"to", (bac / "Copie").string() + kNul}}, refusNul((bac / "Copie").string() + kNul)},
      {"ouvrir_chemin", {{"chemin", fichier}}, refusNul(fichier)},
      {"reveler_chemins", {{"chemins", Json::array({fichier})}}, refusNul(fichier)},
      {"adresse_fichier", {{"chemin", fichier}}, refusNul(fichier)},
  });
  EXPECT_FALSE(existe(base / "ouvreur.log"));
  EXPECT_EQ(ok("vault_current"), racine.string());
}

TEST_F(Frontiere, NothingIsWrittenBesideTheVaultThroughItsOwnFolder) {
  std::vector<Cas> cas;
  for (const std::string rel : {"", ".", "./", ".//."}) {
    cas.push_back({"vault_write", {{"rel", rel}, {"bytes", octets("x")}}, kRacineRefusee});
    cas.push_back({"vault_write_text", {{"rel", rel}, {"text", "x"}}, kRacineRefusee});
  }
  refuserTous(cas);
  EXPECT_TRUE(fs::is_directory(racine));

  // The same through a write that comes in blocks: refused before its first
  // byte, and nothing appears beside the vault meanwhile.
  const auto avant = inventaire(bac);
  for (const std::string rel : {"", "."}) {
    SCOPED_TRACE(rel);
    EcritureEnFlux ecriture(*host, rel);
    const std::string bloc(1 << 16, 'x');
    ecriture.ajouter({reinterpret_cast<const std::uint8_t*>(bloc.data()), bloc.size()});
    EXPECT_EQ(inventaire(bac), avant);
    try {
      ecriture.terminer();
      ADD_FAILURE() << "the write to the vault folder was accepted";
    } catch (const CommandError& e) {
      EXPECT_EQ(std::string(e.what()), kRacineRefusee);
    }
  }
  EXPECT_EQ(inventaire(bac), avant);
}

TEST_F(Frontiere, TheOpenDatabaseAndTheProgramsFilesAreNotVaultFiles) {
  ok("db_exec", {{"sql", "CREATE TABLE t(x)"}, {"params", Json::array()}});
  ok("db_batch", {{"stmts", {{{"sql", "INSERT INTO t VALUES (1),(2),(3)"}, {"params", Json::array()}}}}});
  ASSERT_TRUE(existe(racine / "orbilane.db-wal"));
  ecrire(racine / ".orbilane" / "journal" / "appareil" / "1.zst", "journal");

  std::vector<Cas> cas;
  for (const std::string rel :
       {"orbilane.db", "orbilane.db-wal", "orbilane.db-shm", "./orbilane.db-wal", "orbilane.db-journal",
        "ORBILANE.DB-WAL", ".orbilane", ".orbilane/journal/x.zst"}) {
    cas.push_back({"vault_write", {{"rel", rel}, {"bytes", octets("x")}}, refusInterne(rel)});
    cas.push_back({"vault_write_text", {{"rel", rel}, {"text", ""}}, refusInterne(rel)});
    cas.push_back({"vault_remove", {{"rel", rel}}, refusInterne(rel)});
    cas.push_back({"vault_mkdir", {{"rel", rel + "/x"}}, refusInterne(rel + "/x")});
    cas.push_back({"vault_move", {{"from", "Cours/a.txt"}, {"to", rel}}, refusInterne(rel)});
  }
  for (const std::string rel : {"orbilane.db", "orbilane.db-wal", ".orbilane/journal/appareil/1.zst"})
    cas.push_back({"vault_move", {{"from", rel}, {"to", "Cours/vole"}}, refusInterne(rel)});
  cas.push_back({"vault_retirer_si_vide", {{"rel", ".orbilane/journal"}}, refusInterne(".orbilane/journal")});
  for (const std::string rel : {"", ".", "./"}) {
    cas.push_back({"vault_remove", {{"rel", rel}}, kRacineRefusee});
    cas.push_back({"vault_move", {{"from", "Cours/a.txt"}, {"to", rel}}, kRacineRefusee});
  }
  refuserTous(cas);

  EXPECT_EQ(ok("db_query", {{"sql", "SELECT count(*) AS n FROM t"}, {"params", Json::array()}}),
            Json::parse(R"([{"n":3}])"));
  EXPECT_EQ(lire(racine / ".orbilane" / "journal" / "appareil" / "1.zst"), "journal");
  // Files of the same names below a course folder are the student's own.
  ok("vault_write", {{"rel", "Cours/orbilane.db"}, {"bytes", octets("à moi")}});
  EXPECT_EQ(ok("vault_remove", {{"rel", "Cours/orbilane.db"}}), true);
}

// A write cut short by the end of the process leaves its ".part" file; a
// student's own file of such a name is not the program's.
TEST_F(Frontiere, WorkingFilesAreNeverListedAndStaleOnesGoWhenTheVaultOpens) {
  ecrire(racine / "Cours" / "film.mp4.part", "téléchargement du navigateur");
  ecrire(racine / "Cours" / "notes.part", "à moi");
  const Json attendu = Json::parse(R"([{"name":"a.txt","isDir":false},{"name":"film.mp4.part","isDir":false},
                                      {"name":"notes.part","isDir":false}])");
  const auto scan = [&] {
    std::vector<std::string> rels;
    for (const auto& e : ok("vault_scan", {{"rel", "Cours"}})) rels.push_back(e["rel"]);
    return rels;
  };
  const std::vector<std::string> scanAttendu = {"Cours/a.txt", "Cours/film.mp4.part", "Cours/notes.part"};
  {
    // While a write is coming in.
    EcritureEnFlux ecriture(*host, "Cours/big.bin");
    ecriture.ajouter({reinterpret_cast<const std::uint8_t*>("abc"), 3});
    ASSERT_TRUE(existe(racine / "Cours" / "big.bin.part"));
    EXPECT_EQ(ok("vault_list", {{"rel", "Cours"}}), attendu);
    EXPECT_EQ(scan(), scanAttendu);
  }
  // The process ends in the middle of a write: its working file stays.
  const pid_t enfant = ::fork();
  ASSERT_GE(enfant, 0);
  if (enfant == 0) {
    EcritureEnFlux ecriture(*host, "Cours/big.bin");
    ecriture.ajouter({reinterpret_cast<const std::uint8_t*>("abc"), 3});
    ::_exit(0);  // no destructor: as a kill
  }
  int etat = 0;
  ::waitpid(enfant, &etat, 0);
  ASSERT_TRUE(existe(racine / "Cours" / "big.bin.part"));
  EXPECT_EQ(ok("vault_list", {{"rel", "Cours"}}), attendu);
  EXPECT_EQ(scan(), scanAttendu);

  // A failed rename leaves vault_write's working file too.
  fs::create_directories(racine / "Decks" / "d");
  EXPECT_FALSE(echec("vault_write", {{"rel", "Decks/d"}, {"bytes", octets("x")}}).empty());
  ASSERT_TRUE(existe(racine / "Decks" / "d.tmp.part"));
  EXPECT_EQ(ok("vault_list", {{"rel", "Decks"}}), Json::parse(R"([{"name":"d","isDir":true}])"));

  ouvrir(racine);
  EXPECT_FALSE(existe(racine / "Cours" / "big.bin.part"));
  EXPECT_FALSE(existe(racine / "Decks" / "d.tmp.part"));
  EXPECT_EQ(lire(racine / "Cours" / "film.mp4.part"), "téléchargement du navigateur");
  EXPECT_EQ(lire(racine / "Cours" / "notes.part"), "à moi");
  EXPECT_EQ(ok("vault_list", {{"rel", "Cours"}}), attendu);
}

// The file scheme's addresses decode to a path: a %00 is refused with its
// text, never taken for the end of the path.
TEST(AdresseDeFichier, ANulIsRefusedNotCutOff) {
  const std::vector<std::pair<std::string, std::string>> cas = {
      {"/tmp/a.txt%00.png", "caractère nul refusé dans le chemin : /tmp/a.txt\\0.png"},
      {"/tmp/x/..%00", "caractère nul refusé dans le chemin : /tmp/x/..\\0"},
  };
  for (const auto& [adresse, texte] : cas) {
    try {
      cheminDecode(adresse);
      ADD_FAILURE() << adresse << " was accepted";
    } catch (const CommandError& e) {
      EXPECT_EQ(std::string(e.what()), texte);
    }
  }
  EXPECT_EQ(cheminDecode("/tmp/a%20b.txt"), fs::path("/tmp/a b.txt"));
  EXPECT_EQ(cheminDecode("relatif"), std::nullopt);
}

// A folder the system refuses to rename (immutable), for the life of the
// object; needs the right to set the flag, as root has.
class DossierFige {
 public:
  explicit DossierFige(const fs::path& dossier) : fd_(::open(dossier.c_str(), O_RDONLY | O_DIRECTORY)) {
    int drapeaux = 0;
    if (fd_ >= 0 && ::ioctl(fd_, FS_IOC_GETFLAGS, &drapeaux) == 0) {
      drapeaux |= FS_IMMUTABLE_FL;
      fige_ = ::ioctl(fd_, FS_IOC_SETFLAGS, &drapeaux) == 0;
    }
  }
  ~DossierFige() {
    int drapeaux = 0;
    if (fige_ && ::ioctl(fd_, FS_IOC_GETFLAGS, &drapeaux) == 0) {
      drapeaux &= ~FS_IMMUTABLE_FL;
      ::ioctl(fd_, FS_IOC_SETFLAGS, &drapeaux);
    }
    if (fd_ >= 0) ::close(fd_);
  }
  DossierFige(const DossierFige&) = delete;
  DossierFige& operator=(const DossierFige&) = delete;
  bool fige() const { return fige_; }

 private:
  int fd_;
  bool fige_ = false;
};

// "Cours" counts as missing when it is a link to nothing: the rename is
// tried, and its refusal is named as such.
TEST_F(Frontiere, ARefusedRenameOfDocumentsSaysWhatFailed) {
  const auto prefixe = std::string("renommage de Documents/ en Cours/ impossible : ");
  const auto lienMort = bac / "LienMort";
  ecrire(lienMort / "Documents" / "poly.pdf", "poly");
  fs::create_symlink(bac / "absent", lienMort / "Cours");
  EXPECT_EQ(echec("vault_open", {{"root", lienMort.string()}}),
            prefixe + std::make_error_code(std::errc::not_a_directory).message());
  EXPECT_EQ(lire(lienMort / "Documents" / "poly.pdf"), "poly");

  const auto fige = bac / "Fige";
  ecrire(fige / "Documents" / "poly.pdf", "poly");
  DossierFige gel(fige / "Documents");
  if (!gel.fige()) GTEST_SKIP() << "cannot make a folder immutable here";
  EXPECT_EQ(echec("vault_open", {{"root", fige.string()}}),
            prefixe + std::make_error_code(std::errc::operation_not_permitted).message());
  EXPECT_EQ(lire(fige / "Documents" / "poly.pdf"), "poly");
  EXPECT_FALSE(existe(fige / "Cours"));
}

}  // namespace
}  // namespace orbilane::essai
