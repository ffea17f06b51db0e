/*
 * Checks the commands that act outside the host: choosing a folder, opening addresses and paths,
 * opening windows and giving display addresses. Calls go through the registry, and their effects
 * are read back in two places: the text file named by ORBILANE_OUVREUR_ESSAI and the vectors of a
 * recording shell. A test that needs the shell plugs it into host->shell and unplugs it at its
 * end, because the fixture destroys the shell before the host. Refusals are compared by their full
 * text, and the lists of effects are compared whole, so an opening that should not have happened
 * also fails a test.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "support/coffre_essai.hpp"

namespace orbilane {
namespace {

using essai::CoffreEssai;

// A shell that records what it was asked.
class ShellEssai final : public ServicesShell {
 public:
  void choisirDossier(const std::string& titre,
                      std::function<void(std::optional<std::string>)> done) override {
    // The callback is kept, not called, so the test decides when the dialog answers. A second
    // request replaces the callback of the first.
    titres.push_back(titre);
    enAttente = std::move(done);
  }
  void ouvrirFenetre(const std::string& label, const std::string& adresse,
                     const std::string& titre) override {
    fenetres.push_back(label + " " + adresse + " " + titre);
  }
  std::string adresseFichier(const std::filesystem::path& chemin) override {
    return "essai:" + chemin.string();
  }

  std::vector<std::string> titres, fenetres;
  std::function<void(std::optional<std::string>)> enAttente;
};

class Services : public CoffreEssai {
 protected:
  void SetUp() override {
    // The base fixture must run first: it sets base and maison and builds the host used below.
    CoffreEssai::SetUp();
    journal = base / "ouvertures.txt";
    env.poser("ORBILANE_OUVREUR_ESSAI", journal.string());
    // Removes a value inherited from the developer's environment, which would otherwise answer in
    // place of the shell.
    env.poser("ORBILANE_DOSSIER_ESSAI", std::nullopt);
    host->fileScope.allow(maison);
  }
  std::vector<std::string> ouvertures() {
    std::vector<std::string> lignes;
    // Before the first opening the journal may not exist; the stream then fails at once and the
    // list is empty.
    std::ifstream in(journal);
    for (std::string l; std::getline(in, l);) lignes.push_back(l);
    return lignes;
  }
  std::filesystem::path journal;
  ShellEssai shell;
};

TEST_F(Services, ChoixDeDossierParLaVariableDEssaiOuParLeShell) {
  env.poser("ORBILANE_DOSSIER_ESSAI", "/tmp/Mes cours");
  EXPECT_EQ(ok("choisir_dossier", {{"titre", "Où ranger tes cours ?"}}), "/tmp/Mes cours");
  env.poser("ORBILANE_DOSSIER_ESSAI", "");
  EXPECT_TRUE(ok("choisir_dossier").is_null());

  // With neither the variable nor a shell, the command fails at once instead of waiting for an
  // answer nobody can give.
  env.poser("ORBILANE_DOSSIER_ESSAI", std::nullopt);
  EXPECT_EQ(echec("choisir_dossier"), "choix de dossier indisponible");
  host->shell = &shell;
  // The dialog answers later: the call waits for it on the main loop.
  std::optional<Outcome> reponse;
  // The callback holds reponse by reference and outlives this call inside the shell, so it has to
  // be answered while reponse is still in scope.
  host->registry.dispatch("choisir_dossier", {{"titre", "Choisir"}}, *host, [&](Outcome o) { reponse = o; });
  ASSERT_FALSE(reponse.has_value());
  ASSERT_EQ(shell.titres, std::vector<std::string>{"Choisir"});
  // Plays the user's choice. The outcome carries JSON text, hence the quotes inside the expected
  // value.
  shell.enAttente(std::string("/home/e/Orbilane"));
  ASSERT_TRUE(reponse.has_value());
  EXPECT_EQ(reponse->value, "\"/home/e/Orbilane\"");
  // reponse still holds the first answer here, so reading "null" afterwards proves that the second
  // callback ran and that a cancelled dialog is a success with no folder.
  host->registry.dispatch("choisir_dossier", Json::object(), *host, [&](Outcome o) { reponse = o; });
  shell.enAttente(std::nullopt);
  EXPECT_EQ(reponse->value, "null");
  host->shell = nullptr;
}

TEST_F(Services, AdressesOuvrables) {
  struct {
    const char* url;
    bool ouverte;
  } cas[] = {
      {"https://orbilane.fr/aide", true},
      {"http://exemple.org", true},
      {"HTTPS://EXEMPLE.ORG", true},
      {"mailto:aide@orbilane.fr", true},
      {"tel:+33123456789", true},
      {"javascript:alert(1)", false},
      {"file:///etc/passwd", false},
      {"ftp://exemple.org", false},
      {"http:exemple.org", false},
      {"https://", false},
      {"/planning", false},
      {"smb://serveur/partage", false},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.url);
    auto r = appel("ouvrir_url", {{"url", c.url}});
    EXPECT_EQ(r.ok, c.ouverte) << r.value;
    if (!c.ouverte) {
      EXPECT_EQ(r.value, std::string("adresse refusée : ") + c.url);
    }
  }
  // One line per accepted address, in call order and with its spelling kept (HTTPS stays in
  // capitals). A refused address must leave no line.
  EXPECT_EQ(ouvertures(),
            (std::vector<std::string>{"ouvrir https://orbilane.fr/aide", "ouvrir http://exemple.org",
                                      "ouvrir HTTPS://EXEMPLE.ORG", "ouvrir mailto:aide@orbilane.fr",
                                      "ouvrir tel:+33123456789"}));
}

TEST_F(Services, OuvrirEtMontrerSeulementSousLeCoffreOuvert) {
  const auto coffre = maison / "Orbilane";
  // The space in the name checks the encoding: "fiche 1.pdf" has to reach the opener as
  // "fiche%201.pdf".
  const auto fiche = coffre / "Cours" / "fiche 1.pdf";
  // No vault yet: nothing is granted.
  EXPECT_EQ(echec("ouvrir_chemin", {{"chemin", fiche.string()}}),
            "ouverture refusée hors du coffre : " + fiche.string());
  std::filesystem::create_directories(coffre);
  ouvrir(coffre);
  essai::ecrire(fiche, "pdf");
  essai::ecrire(maison / "ailleurs.pdf", "x");
  // The link's own path lies in the vault while its target does not. Its refusal below shows that
  // the target decides, not the spelling of the path.
  std::filesystem::create_symlink(maison / "ailleurs.pdf", coffre / "Cours" / "lien.pdf");

  EXPECT_TRUE(ok("ouvrir_chemin", {{"chemin", fiche.string()}}).is_null());
  EXPECT_TRUE(ok("reveler_chemins", {{"chemins", {fiche.string()}}}).is_null());
  // coffre/../ailleurs.pdf begins with the vault's path yet names the same file as the first
  // entry, so a plain prefix comparison would let it through.
  for (const auto& refuse : {maison / "ailleurs.pdf", coffre / "Cours" / "lien.pdf",
                             coffre / ".." / "ailleurs.pdf", std::filesystem::path("/etc/passwd")}) {
    SCOPED_TRACE(refuse);
    EXPECT_EQ(echec("ouvrir_chemin", {{"chemin", refuse.string()}}),
              "ouverture refusée hors du coffre : " + refuse.string());
    // One refused path fails the whole list. The journal below has a single "reveler" line, so the
    // accepted path beside it was not shown either.
    EXPECT_FALSE(appel("reveler_chemins", {{"chemins", {fiche.string(), refuse.string()}}}).ok);
  }
  // A relative path is not resolved against the vault, even when such a file exists there; it gets
  // a failure text of its own.
  EXPECT_EQ(echec("ouvrir_chemin", {{"chemin", "Cours/fiche 1.pdf"}}),
            "chemin absolu attendu : Cours/fiche 1.pdf");
  EXPECT_EQ(ouvertures(),
            (std::vector<std::string>{"ouvrir file://" + coffre.string() + "/Cours/fiche%201.pdf",
                                      "reveler file://" + coffre.string() + "/Cours/fiche%201.pdf"}));
}

TEST_F(Services, FenetresSecondairesDansLApplicationSeulement) {
  // The label and address are both acceptable, so the failure comes from the absence of a shell
  // alone.
  EXPECT_EQ(echec("ouvrir_fenetre", {{"label", "fenetre-a"}, {"url", "/planning"}, {"titre", "Planning"}}),
            "fenêtres secondaires indisponibles");
  host->shell = &shell;
  // A label needs something after "fenetre-", and a space is refused. An address must start with a
  // single slash: browsers read "//host" and "/\host" as another site, so both are refused like a
  // full https address.
  struct {
    const char* label;
    const char* url;
    const char* refus;  // nullptr: opened
  } cas[] = {
      {"fenetre-atelier-1", "/atelier/doc-1?page=3", nullptr},
      {"fenetre-x", "/", nullptr},
      {"main", "/planning", "fenêtre refusée : main"},
      {"fenetre-", "/planning", "fenêtre refusée : fenetre-"},
      {"fenetre-a b", "/planning", "fenêtre refusée : fenetre-a b"},
      {"fenetre-a", "//exemple.org/x", "adresse de fenêtre refusée : //exemple.org/x"},
      {"fenetre-a", "/\\exemple.org", "adresse de fenêtre refusée : /\\exemple.org"},
      {"fenetre-a", "https://exemple.org", "adresse de fenêtre refusée : https://exemple.org"},
      {"fenetre-a", "planning", "adresse de fenêtre refusée : planning"},
      {"fenetre-a", "", "adresse de fenêtre refusée : "},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(std::string(c.label) + " " + c.url);
    auto r = appel("ouvrir_fenetre", {{"label", c.label}, {"url", c.url}, {"titre", "T"}});
    EXPECT_EQ(r.ok, c.refus == nullptr) << r.value;
    if (c.refus) {
      EXPECT_EQ(r.value, c.refus);
    }
  }
  // Only the two accepted rows reach the shell; a refusal has to come before the window is
  // requested.
  EXPECT_EQ(shell.fenetres,
            (std::vector<std::string>{"fenetre-atelier-1 /atelier/doc-1?page=3 T", "fenetre-x / T"}));
  host->shell = nullptr;
}

TEST_F(Services, AdresseDAffichageDansLaPorteeSeulement) {
  host->shell = &shell;
  const auto image = maison / "img.png";
  essai::ecrire(image, "png");
  // The "essai:" prefix is added by the shell, which shows that the command hands the path over
  // and returns the shell's answer.
  EXPECT_EQ(ok("adresse_fichier", {{"chemin", image.string()}}), "essai:" + image.string());
  // maison/../x starts with the home path but leaves it, so the scope has to be checked on the
  // resolved location.
  for (const std::string& refuse : {std::string("/etc/hostname"), (maison / ".." / "x").string()}) {
    SCOPED_TRACE(refuse);
    EXPECT_EQ(echec("adresse_fichier", {{"chemin", refuse}}), "fichier hors de portée : " + refuse);
  }
  // A vault outside the home folder joins the scope once opened.
  const auto coffre = base / "ailleurs" / "Orbilane";
  EXPECT_FALSE(appel("adresse_fichier", {{"chemin", (coffre / "Cours" / "a.pdf").string()}}).ok);
  std::filesystem::create_directories(coffre);
  ouvrir(coffre);
  // The same call failed before the vault was opened. a.pdf is never created: the scope is decided
  // on the path, and the file need not exist.
  EXPECT_TRUE(appel("adresse_fichier", {{"chemin", (coffre / "Cours" / "a.pdf").string()}}).ok);
  host->shell = nullptr;
}

}  // namespace
}  // namespace orbilane
