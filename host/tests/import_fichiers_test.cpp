// Files picked through the chooser and copied into the vault by the host.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <random>

#include "support/coffre_essai.hpp"

namespace fs = std::filesystem;

namespace orbilane::essai {
namespace {

// Exercises file import against a vault in racine, with the source files kept outside it in
// dehors. A test writes its sources, then choisir sets the chooser's answer and calls
// choisir_fichiers, which gives back one jeton per accepted file. That jeton and a vault-relative
// rel go to vault_importer_fichier, so the choice must come before the copy. Results are checked
// on disk through lire and fichiersDesCours as well as in the answers, because a refused copy must
// also leave no file behind.
class ImportDeFichiers : public CoffreEssai {
 protected:
  void SetUp() override {
    CoffreEssai::SetUp();
    racine = base / "Coffre";
    fs::create_directories(racine);
    ouvrir(racine);
    dehors = base / "Téléchargements";
    fs::create_directories(dehors);
    // Starts with no chooser answer at all, which is different from the empty answer that means
    // cancelled.
    env.poser("ORBILANE_FICHIERS_ESSAI", std::nullopt);
  }
  // The chooser's answer for these paths, one per line.
  Json choisir(const std::string& lignes) {
    env.poser("ORBILANE_FICHIERS_ESSAI", lignes);
    return ok("choisir_fichiers", {{"titre", "Importer des polys"}});
  }
  // The fixed seed gives the same bytes on each run, so a failure can be reproduced. Varied
  // content also reveals parts copied twice or in the wrong order, which a constant fill would
  // hide.
  static std::string contenuAuHasard(std::size_t taille) {
    std::mt19937 alea(7);
    std::string s(taille, '\0');
    for (auto& c : s) c = static_cast<char>(alea());
    return s;
  }
  // Files of the vault's course folder, working files included.
  std::vector<std::string> fichiersDesCours() {
    std::vector<std::string> noms;
    // The directory iterator throws on a missing folder, and a refused import may leave Cours
    // uncreated, so that case counts as no files.
    if (!fs::exists(racine / "Cours")) return noms;
    for (const auto& e : fs::recursive_directory_iterator(racine / "Cours"))
      if (e.is_regular_file()) noms.push_back(fs::relative(e.path(), racine).string());
    // Directory iteration has no defined order, so the names are sorted to allow comparison with a
    // fixed list.
    std::sort(noms.begin(), noms.end());
    return noms;
  }
  fs::path racine, dehors;
};

TEST_F(ImportDeFichiers, TheChooserAnswersATokenNameAndSizeForEachFileOnly) {
  ecrire(dehors / "Cardio.pdf", "%PDF-1.7 abc");
  ecrire(dehors / "schéma.png", "png");
  // Four lines go in: a file, a folder, a missing path and a file. Only the two regular files come
  // back, in the order given.
  const auto choix = choisir((dehors / "Cardio.pdf").string() + "\n" + dehors.string() + "\n" +
                             (dehors / "absent.pdf").string() + "\n" + (dehors / "schéma.png").string());
  ASSERT_EQ(choix.size(), 2u) << choix.dump();
  EXPECT_EQ(choix[0]["nom"], "Cardio.pdf");
  // The size is in bytes: 8 for "%PDF-1.7", 1 for the space and 3 for "abc".
  EXPECT_EQ(choix[0]["taille"], 12);
  EXPECT_EQ(choix[1]["nom"], "schéma.png");
  // The page learns no path, and each file gets its own token.
  EXPECT_FALSE(choix[0].contains("chemin"));
  EXPECT_NE(choix[0]["jeton"], choix[1]["jeton"]);
  EXPECT_EQ(choix[0]["jeton"].get<std::string>().size(), 32u);

  EXPECT_TRUE(choisir("").is_null());  // cancelled
  env.poser("ORBILANE_FICHIERS_ESSAI", std::nullopt);
  EXPECT_EQ(echec("choisir_fichiers"), "choix de fichiers indisponible");
}

TEST_F(ImportDeFichiers, APickedFileIsCopiedWholeWithItsProgressAndNoWorkingFileLeft) {
  // Larger than one copy step, not a multiple of it.
  const auto contenu = contenuAuHasard((8u << 20) * 2 + 12345);
  ecrire(dehors / "gros.pdf", contenu);
  const auto jeton = choisir((dehors / "gros.pdf").string())[0]["jeton"].get<std::string>();
  // Asking for progress before the copy answers null and leaves the token usable for the import
  // that follows.
  EXPECT_TRUE(ok("vault_importer_avancee", {{"jeton", jeton}}).is_null());  // nothing started

  // The test creates none of the folders below the vault root, so the import has to make them.
  const auto r = ok("vault_importer_fichier", {{"jeton", jeton}, {"rel", "Cours/P2/Physio/gros/gros.pdf"}});
  EXPECT_EQ(r["taille"], contenu.size());
  EXPECT_EQ(fs::path(r["chemin"].get<std::string>()), racine / "Cours/P2/Physio/gros/gros.pdf");
  EXPECT_TRUE(lire(racine / "Cours/P2/Physio/gros/gros.pdf") == contenu);
  // Comparing the whole list also catches a working file left beside the target.
  EXPECT_EQ(fichiersDesCours(), std::vector<std::string>{"Cours/P2/Physio/gros/gros.pdf"});
  // Progress stays readable once the copy has ended, with faits equal to total at 16,789,561
  // bytes.
  const auto avancee = ok("vault_importer_avancee", {{"jeton", jeton}});
  EXPECT_EQ(avancee["faits"], contenu.size());
  EXPECT_EQ(avancee["total"], contenu.size());
  // The source stays where it was.
  EXPECT_TRUE(lire(dehors / "gros.pdf") == contenu);
}

TEST_F(ImportDeFichiers, AnEmptyFileAndAReplacedTargetAreCopiedAsTheyAre) {
  ecrire(dehors / "vide.txt", "");
  ecrire(racine / "Cours/a.txt", "ancien");
  const auto jeton = choisir((dehors / "vide.txt").string())[0]["jeton"];
  ok("vault_importer_fichier", {{"jeton", jeton}, {"rel", "Cours/a.txt"}});
  EXPECT_EQ(lire(racine / "Cours/a.txt"), "");
}

TEST_F(ImportDeFichiers, RefusedCopiesWriteNothing) {
  ecrire(dehors / "poly.pdf", "%PDF");
  const auto jeton = choisir((dehors / "poly.pdf").string())[0]["jeton"].get<std::string>();
  struct Cas {
    std::string jeton, rel, debut;
  };
  // The last rel needs its explicit length of 16 (11 bytes, the nul, then 4). Built from the
  // literal alone, it would stop at the nul and become the acceptable "Cours/a.pdf".
  const std::vector<Cas> cas = {
      {"0123456789abcdef0123456789abcdef", "Cours/x.pdf", "fichier choisi inconnu"},
      {"", "Cours/x.pdf", "fichier choisi inconnu"},
      {jeton, "../dehors.pdf", "remontée de dossier refusée"},
      {jeton, "/tmp/x.pdf", "chemin absolu refusé"},
      {jeton, "", "opération refusée sur le dossier du coffre lui-même"},
      {jeton, "orbilane.db", "fichier interne d'Orbilane protégé"},
      {jeton, std::string("Cours/a.pdf\0.png", 16), "caractère nul refusé"},
  };
  for (const auto& c : cas) {
    const auto texte = echec("vault_importer_fichier", {{"jeton", c.jeton}, {"rel", c.rel}});
    // rfind with position 0 tests for a prefix, so the failure may go on with details after debut.
    EXPECT_EQ(texte.rfind(c.debut, 0), 0u) << c.rel << " → " << texte;
  }
  EXPECT_TRUE(fichiersDesCours().empty());
  // This is where "../dehors.pdf" would land when resolved from racine.
  EXPECT_FALSE(existe(base / "dehors.pdf"));
  EXPECT_FALSE(existe(fs::path("/tmp/x.pdf")));
}

TEST_F(ImportDeFichiers, AFileGoneOrReplacedByAFolderAfterTheChoiceFailsClearly) {
  ecrire(dehors / "parti.pdf", "%PDF");
  ecrire(dehors / "dossier.pdf", "%PDF");
  const auto choix = choisir((dehors / "parti.pdf").string() + "\n" + (dehors / "dossier.pdf").string());
  // Both tokens were issued while the files were regular, so the checks exercised here are those
  // made at copy time.
  fs::remove(dehors / "parti.pdf");
  fs::remove(dehors / "dossier.pdf");
  fs::create_directories(dehors / "dossier.pdf");
  EXPECT_EQ(echec("vault_importer_fichier", {{"jeton", choix[0]["jeton"]}, {"rel", "Cours/p.pdf"}})
                .rfind("« parti.pdf » est introuvable : ", 0),
            0u);
  EXPECT_EQ(echec("vault_importer_fichier", {{"jeton", choix[1]["jeton"]}, {"rel", "Cours/d.pdf"}}),
            "« dossier.pdf » n'est pas un fichier");
  EXPECT_TRUE(fichiersDesCours().empty());
}

TEST_F(ImportDeFichiers, ANamedPipeIsRefusedWithoutHoldingTheWorker) {
  ecrire(dehors / "tube", "x");
  const auto jeton = choisir((dehors / "tube").string())[0]["jeton"];
  fs::remove(dehors / "tube");
  // The pipe takes the file's place after the choice. Opening a pipe for reading normally blocks
  // until a writer appears, and none ever does here, so a plain open would hang instead of
  // failing.
  ASSERT_EQ(::mkfifo((dehors / "tube").c_str(), 0600), 0);
  EXPECT_EQ(echec("vault_importer_fichier", {{"jeton", jeton}, {"rel", "Cours/t"}}),
            "« tube » n'est pas un fichier");
}

}  // namespace
}  // namespace orbilane::essai
