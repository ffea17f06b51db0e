/*
 * Checks how EtatFichiers decides that a path lies in iCloud, finds the container, and refuses to
 * read a file whose content has not arrived. A platform double supplies the system container and
 * the set of files still on their way, and records download requests, so a test arranges a state,
 * calls EtatFichiers and reads back what was asked. The variable kVariableICloudEssai replaces the
 * real cloud folder, and the guard fixture points it at a temporary one.
 */
#include "platform/etat_fichiers.hpp"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "support/essai_hote.hpp"

namespace orbilane {
namespace {

using essai::DossierTemporaire;
using essai::ecrireFichier;
using essai::Environnement;

// Files listed as "not current" are still on their way; every download
// request is recorded.
class PlateformeEnAttente final : public PlateformeICloud {
 public:
  std::optional<std::filesystem::path> conteneurSysteme() override { return systeme; }
  bool aJour(const std::filesystem::path& p) override { return !enRoute.count(p); }
  void demander(const std::filesystem::path& p) override { demandes.push_back(p); }
  EtatEnvoi etatEnvoi(const std::filesystem::path&) override { return {}; }

  // Empty means that the system offers no container.
  std::optional<std::filesystem::path> systeme;
  std::set<std::filesystem::path> enRoute;
  std::vector<std::filesystem::path> demandes;
};

// With the variable unset, a folder named exactly "Mobile Documents" in the path decides. With it
// set, the path must be that folder or lie below it, so "/tmp/nuage-bis" fails although its text
// begins the same way.
TEST(EstDansICloud, SuitLaVariableDEssaiEtMobileDocuments) {
  Environnement env;
  struct {
    const char* variable;  // nullptr: unset
    const char* chemin;
    bool dedans;
  } cas[] = {
      {nullptr, "/home/e/Orbilane", false},
      {nullptr, "/home/e/Library/Mobile Documents/iCloud~x/Documents/Orbilane", true},
      {nullptr, "/home/e/Mobile Documents2/Orbilane", false},
      {"/tmp/nuage", "/tmp/nuage/Orbilane", true},
      {"/tmp/nuage", "/tmp/nuage", true},
      {"/tmp/nuage", "/tmp/nuage-bis/Orbilane", false},  // component by component
      {"/tmp/nuage", "/home/e/Orbilane", false},
      {"", "/tmp/nuage/Orbilane", false},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(std::string(c.variable ? c.variable : "(sans)") + " " + c.chemin);
    env.poser(kVariableICloudEssai, c.variable ? std::optional<std::string>(c.variable) : std::nullopt);
    EXPECT_EQ(EtatFichiers::estDansICloud(c.chemin), c.dedans);
  }
}

TEST(Conteneur, VariableDEssaiPuisSystemePuisAucun) {
  Environnement env;
  PlateformeEnAttente plateforme;
  EtatFichiers etat(plateforme);
  env.poser(kVariableICloudEssai, std::nullopt);
  EXPECT_FALSE(etat.conteneur().has_value());
  plateforme.systeme = "/systeme/iCloud~orbilane";
  // "Documents" is appended to the system container, while the folder in the test variable is
  // taken as it stands and wins over the system one.
  EXPECT_EQ(etat.conteneur(), std::filesystem::path("/systeme/iCloud~orbilane/Documents"));
  env.poser(kVariableICloudEssai, "/tmp/essai-nuage");
  EXPECT_EQ(etat.conteneur(), std::filesystem::path("/tmp/essai-nuage"));
}

class GardeDeTelechargement : public ::testing::Test {
 protected:
  void SetUp() override {
    nuage = temp.chemin() / "nuage";
    coffre = nuage / "Orbilane";
    std::filesystem::create_directories(coffre / "Cours");
    env.poser(kVariableICloudEssai, nuage.string());
  }
  DossierTemporaire temp;
  Environnement env;
  std::filesystem::path nuage, coffre;
  PlateformeEnAttente plateforme;
  // Built from plateforme, so it must stay declared after it: members are initialised in
  // declaration order.
  EtatFichiers etat{plateforme};
};

TEST_F(GardeDeTelechargement, RefuseUnFichierDontSeulLeRemplacantExiste) {
  const auto fichier = coffre / "Cours" / "poly.pdf";
  ecrireFichier(coffre / "Cours" / ".poly.pdf.icloud", "x");
  // The placeholder ".poly.pdf.icloud" is enough for existe(), but not for reading. The request
  // recorded below carries the real name, not the placeholder's.
  EXPECT_TRUE(EtatFichiers::existe(fichier));
  try {
    etat.exigerPresent(coffre, fichier);
    ADD_FAILURE() << "lecture permise";
  } catch (const CommandError& e) {
    EXPECT_EQ(e.what(), "ICLOUD_EN_TELECHARGEMENT : " + fichier.string() + " arrive d'iCloud");
  }
  ASSERT_EQ(plateforme.demandes.size(), 1u);
  EXPECT_EQ(plateforme.demandes[0], fichier);
}

TEST_F(GardeDeTelechargement, RefuseUnFichierPresentMaisPasAJour) {
  const auto fichier = coffre / "Cours" / "poly.pdf";
  ecrireFichier(fichier, "ancien");
  // The file is on the disk but not current, so its old content must not be read as if it were the
  // latest.
  plateforme.enRoute.insert(fichier);
  EXPECT_THROW(etat.exigerPresent(coffre, fichier), CommandError);
  EXPECT_EQ(plateforme.demandes.size(), 1u);
}

TEST_F(GardeDeTelechargement, LaisseLireCeQuiNExisteNullePartEtLesCoffresOrdinaires) {
  EXPECT_NO_THROW(etat.exigerPresent(coffre, coffre / "absent.pdf"));
  const auto ordinaire = temp.chemin() / "local" / "Orbilane";
  ecrireFichier(ordinaire / ".poly.pdf.icloud", "x");
  // Both signs of a pending download are present, a placeholder and an enRoute entry, but this
  // vault lies outside the cloud folder, so the read is allowed and nothing is requested.
  plateforme.enRoute.insert(ordinaire / "poly.pdf");
  EXPECT_NO_THROW(etat.exigerPresent(ordinaire, ordinaire / "poly.pdf"));
  EXPECT_TRUE(plateforme.demandes.empty());
}

TEST_F(GardeDeTelechargement, ToutDemanderParcourtLesDossiersCachesEtCompteLesDemandes) {
  ecrireFichier(coffre / "Cours" / ".a.pdf.icloud", "x");
  ecrireFichier(coffre / ".orbilane" / "journal" / "mac" / ".p1.zst.icloud", "x");
  ecrireFichier(coffre / "Cours" / "b.pdf", "b");
  ecrireFichier(coffre / "Cours" / "c.pdf", "c");
  plateforme.enRoute.insert(coffre / "Cours" / "c.pdf");
  // Three requests: two placeholders, one of them under the hidden .orbilane folder, plus c.pdf,
  // which is not current. b.pdf is current and adds nothing.
  EXPECT_EQ(etat.toutDemander(coffre), 3u);
  // Compared as sets because the order of a folder walk is not fixed.
  std::set<std::filesystem::path> demandes(plateforme.demandes.begin(), plateforme.demandes.end());
  EXPECT_EQ(demandes, (std::set<std::filesystem::path>{coffre / "Cours" / "a.pdf",
                                                       coffre / ".orbilane" / "journal" / "mac" / "p1.zst",
                                                       coffre / "Cours" / "c.pdf"}));
  // A folder that does not exist counts as 0 requests rather than an error.
  EXPECT_EQ(etat.toutDemander(temp.chemin() / "introuvable"), 0u);
}

}  // namespace
}  // namespace orbilane
