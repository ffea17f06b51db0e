// The vault's boundary through the built program over HTTP: the routes that
// take a path from the request itself (/__ecrire, the file route), a kill in
// the middle of a streamed write, and the file route opening what it checked.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <thread>

#include "support/essai_hote.hpp"
#include "support/programme_servi.hpp"

namespace fs = std::filesystem;

namespace orbilane::essai {
namespace {

const std::string kTexteNul = "caractère nul refusé dans le chemin : ";

// Every entry below dossier with its content ("/" for a folder); the
// database's files by name only.
std::map<std::string, std::string> inventaire(const fs::path& dossier) {
  std::map<std::string, std::string> out;
  for (auto it = fs::recursive_directory_iterator(dossier); it != fs::recursive_directory_iterator(); ++it) {
    const auto rel = it->path().lexically_relative(dossier).generic_string();
    if (it->is_directory())
      out[rel] = "/";
    else
      out[rel] = it->path().filename().string().starts_with("orbilane.db") ? "" : lireFichier(it->path());
  }
  return out;
}

class FrontiereHttp : public ::testing::Test {
 protected:
  void SetUp() override {
    maison = temp.chemin() / "maison";
    bac = temp.chemin() / "bac";
    racine = bac / "Coffre";
    fs::create_directories(maison);
    fs::create_directories(racine);
    ecrireFichier(bac / "voisin.txt", "à garder");
    programme = std::make_unique<ProgrammeServi>(maison);
    ASSERT_TRUE(programme->pret());
    ASSERT_TRUE(programme->appel("vault_open", {{"root", racine.string()}}).contains("ok"));
  }
  Json ok(const std::string& commande, const Json& args) {
    auto r = programme->appel(commande, args);
    EXPECT_TRUE(r.contains("ok")) << commande << ": " << r.dump();
    return r.value("ok", Json());
  }

  DossierTemporaire temp;
  fs::path maison, bac, racine;
  std::unique_ptr<ProgrammeServi> programme;
};

TEST_F(FrontiereHttp, EveryRouteRefusesANulTheVaultFolderAndTheDatabaseFiles) {
  ecrireFichier(racine / "Cours" / "a.txt", "contenu");
  ok("db_exec", {{"sql", "CREATE TABLE t(x)"}, {"params", Json::array()}});
  ok("db_exec", {{"sql", "INSERT INTO t VALUES (1),(2)"}, {"params", Json::array()}});
  const auto avant = inventaire(bac);

  struct Cas {
    std::string quoi;
    std::function<Json()> faire;
    std::string texte;
  };
  const std::vector<Cas> cas = {
      {"invoke vault_remove ..\\0",
       [&] {
         return programme->appel("vault_remove", {{"rel", std::string("..\0", 3)}});
       },
       kTexteNul + "..\\0"},
      {"invoke vault_list ..\\0",
       [&] {
         return programme->appel("vault_list", {{"rel", std::string("..\0", 3)}});
       },
       kTexteNul + "..\\0"},
      {"ecrire a.txt\\0.png", [&] { return programme->ecrire("Cours%2Fa.txt%00.png", "neuf"); },
       kTexteNul + "Cours/a.txt\\0.png"},
      {"ecrire ..\\0/x", [&] { return programme->ecrire("..%00%2Fx", "neuf"); }, kTexteNul + "..\\0/x"},
      {"ecrire (empty)", [&] { return programme->ecrire("", std::string(1 << 20, 'x')); },
       "opération refusée sur le dossier du coffre lui-même"},
      {"ecrire .", [&] { return programme->ecrire(".", "x"); },
       "opération refusée sur le dossier du coffre lui-même"},
      {"ecrire orbilane.db-wal",
       [&] { return programme->ecrire("orbilane.db-wal", std::string(4096, '\0')); },
       "fichier interne d'Orbilane protégé : orbilane.db-wal"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.quoi);
    EXPECT_EQ(c.faire(), Json({{"err", c.texte}}));
    EXPECT_EQ(inventaire(bac), avant);
  }
  EXPECT_EQ(ok("db_query", {{"sql", "SELECT count(*) AS n FROM t"}, {"params", Json::array()}}),
            Json::parse(R"([{"n":2}])"));

  // The file route: a NUL is refused, never cut off (the server itself
  // refuses it in a request's path, before any route; cheminDecode names it
  // for the window shell's file scheme).
  const auto adresse =
      ok("adresse_fichier", {{"chemin", (racine / "Cours" / "a.txt").string()}}).get<std::string>();
  ASSERT_EQ(adresse.rfind("/__fichiers/", 0), 0u);
  EXPECT_EQ(programme->obtenir(adresse).corps, "contenu");
  const auto r = programme->obtenir(adresse + "%00.png");
  EXPECT_EQ(r.statut, 400);
  EXPECT_EQ(r.corps.find("contenu"), std::string::npos);
}

TEST_F(FrontiereHttp, AKillDuringAStreamedWriteLeavesNothingListedAndTheNextOpenCleansUp) {
  ecrireFichier(racine / "Cours" / "notes.part", "à moi");
  {
    ConnexionHttp connexion(programme->port());
    ASSERT_TRUE(connexion.envoyer(programme->enteteEcriture("Cours%2Fbig.bin", 30u << 20) +
                                  std::string(1 << 20, 'b')));
    const auto partiel = racine / "Cours" / "big.bin.part";
    for (int i = 0; i < 100; ++i) {
      std::error_code ec;
      if (fs::file_size(partiel, ec) > 0 && !ec) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_GT(fs::file_size(partiel), 0u);
    const Json liste = Json::parse(R"([{"name":"notes.part","isDir":false}])");
    EXPECT_EQ(ok("vault_list", {{"rel", "Cours"}}), liste);
    EXPECT_EQ(ok("vault_scan", {{"rel", "Cours"}}).size(), 1u);
    programme->tuer();
  }
  ASSERT_TRUE(fs::exists(racine / "Cours" / "big.bin.part"));

  programme = std::make_unique<ProgrammeServi>(maison);
  ASSERT_TRUE(programme->pret());
  ok("vault_open", {{"root", racine.string()}});
  EXPECT_FALSE(fs::exists(racine / "Cours" / "big.bin.part"));
  EXPECT_EQ(ok("vault_list", {{"rel", "Cours"}}), Json::parse(R"([{"name":"notes.part","isDir":false}])"));
  EXPECT_EQ(lireFichier(racine / "Cours" / "notes.part"), "à moi");
  EXPECT_FALSE(fs::exists(bac / "Coffre.tmp.part"));
}

// A link inside the home folder swings between a file inside the scope and
// one outside it while the page asks for it: the route opens the path it
// checked, so the outside file is never sent.
TEST_F(FrontiereHttp, TheFileRouteOpensWhatItChecked) {
  ecrireFichier(maison / "public.txt", "public");
  ecrireFichier(temp.chemin() / "dehors" / "secret.txt", "SECRET");
  const auto vue = maison / "vue.txt";
  fs::create_symlink(maison / "public.txt", vue);
  const auto adresse = ok("adresse_fichier", {{"chemin", vue.string()}}).get<std::string>();
  ASSERT_EQ(programme->obtenir(adresse).corps, "public");

  std::atomic<bool> fini = false;
  std::thread bascule([&] {
    const fs::path cibles[2] = {maison / "public.txt", temp.chemin() / "dehors" / "secret.txt"};
    const auto neuf = maison / "vue.neuf";
    for (int i = 0; !fini; ++i) {
      std::error_code ec;
      fs::remove(neuf, ec);
      fs::create_symlink(cibles[i % 2], neuf, ec);
      fs::rename(neuf, vue, ec);
    }
  });
  int servis = 0, fuites = 0;
  for (int i = 0; i < 600; ++i) {
    const auto r = programme->obtenir(adresse);
    servis += r.statut == 200;
    fuites += r.corps.find("SECRET") != std::string::npos;
  }
  fini = true;
  bascule.join();
  EXPECT_EQ(fuites, 0) << "of " << servis << " files served";
  EXPECT_GT(servis, 0);
}

}  // namespace
}  // namespace orbilane::essai
