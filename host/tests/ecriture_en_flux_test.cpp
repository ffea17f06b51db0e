// The vault file written block by block as a large body arrives.
#include "vault/ecriture_en_flux.hpp"

#include <gtest/gtest.h>

#include <optional>

#include "lib/commande.hpp"
#include "support/coffre_essai.hpp"

namespace fs = std::filesystem;

namespace orbilane::essai {
namespace {

// Each test starts with a vault open on racine whose Cours/poly.pdf already holds "ancien", so a
// write that reaches the target too early, or after a failure, shows up as changed content.
class EcritureParBlocs : public CoffreEssai {
 protected:
  void SetUp() override {
    CoffreEssai::SetUp();
    racine = base / "Coffre";
    fs::create_directories(racine);
    ouvrir(racine);
    ecrire(racine / "Cours" / "poly.pdf", "ancien");
  }
  // The span borrows the bytes of texte. A literal passed here makes a temporary string that dies
  // at the end of the calling statement, so the result must be used within that statement and not
  // stored.
  static std::span<const std::uint8_t> bloc(const std::string& texte) {
    return {reinterpret_cast<const std::uint8_t*>(texte.data()), texte.size()};
  }
  // The failure text terminer() throws, or nothing when it succeeds.
  static std::optional<std::string> echecDe(EcritureEnFlux& ecriture) {
    try {
      ecriture.terminer();
      return std::nullopt;
    } catch (const CommandError& e) {
      return std::string(e.what());
    }
  }
  fs::path racine;
};

TEST_F(EcritureParBlocs, TheTargetChangesOnlyOnceTheWholeBodyIsIn) {
  EcritureEnFlux ecriture(*host, "Cours/poly.pdf");
  ecriture.ajouter(bloc("nou"));
  ecriture.ajouter(bloc(""));
  ecriture.ajouter(bloc("veau"));
  // Blocks gather in a sibling ".part" file: "nou", an empty block and "veau" already read as
  // "nouveau" there while the target is untouched.
  EXPECT_EQ(lire(racine / "Cours" / "poly.pdf"), "ancien");
  EXPECT_EQ(lire(racine / "Cours" / "poly.pdf.part"), "nouveau");
  EXPECT_EQ(ecriture.terminer(), (racine / "Cours" / "poly.pdf").string());
  EXPECT_EQ(lire(racine / "Cours" / "poly.pdf"), "nouveau");
  EXPECT_FALSE(existe(racine / "Cours" / "poly.pdf.part"));

  // With no block added, terminer() must still create the missing folders and an empty file.
  EcritureEnFlux vide(*host, "Nouveau/dossier/vide.bin");
  vide.terminer();
  EXPECT_EQ(lire(racine / "Nouveau" / "dossier" / "vide.bin"), "");
}

TEST_F(EcritureParBlocs, ACutBodyOrAnEndedWriteLeavesTheTargetAndNoPartFile) {
  {
    EcritureEnFlux ecriture(*host, "Cours/poly.pdf");
    ecriture.ajouter(bloc("moit"));
    ecriture.abandonner("écriture interrompue");
    // A block arriving after abandonner() raises no error of its own; terminer() then throws the
    // reason given to abandonner().
    ecriture.ajouter(bloc("ié"));
    EXPECT_EQ(echecDe(ecriture), "écriture interrompue");
  }
  {
    // The page went away before the end: the writer is dropped unfinished.
    EcritureEnFlux ecriture(*host, "Cours/poly.pdf");
    ecriture.ajouter(bloc("début"));
  }
  EXPECT_EQ(lire(racine / "Cours" / "poly.pdf"), "ancien");
  EXPECT_FALSE(existe(racine / "Cours" / "poly.pdf.part"));
}

TEST_F(EcritureParBlocs, RefusalsAreThoseOfVaultWrite) {
  const std::vector<std::pair<std::string, std::string>> cas = {
      {"../evade.txt", "remontée de dossier refusée : ../evade.txt"},
      {"/etc/passwd", "chemin absolu refusé : /etc/passwd"},
  };
  for (const auto& [rel, texte] : cas) {
    // The constructor and ajouter() must not throw on a refused path, since echecDe guards
    // terminer() alone: the refusal is held until then.
    EcritureEnFlux ecriture(*host, rel);
    ecriture.ajouter(bloc("x"));
    EXPECT_EQ(echecDe(ecriture), texte) << rel;
  }
  EXPECT_FALSE(existe(base / "evade.txt"));
}

TEST_F(EcritureParBlocs, AVaultMovedDuringTheBodyIsNotWrittenInto) {
  EcritureEnFlux ecriture(*host, "Cours/poly.pdf");
  ecriture.ajouter(bloc("nouveau"));
  const fs::path autre = base / "Autre";
  fs::create_directories(autre);
  // Opening another vault before terminer() makes the write fail: neither vault gets the new
  // content, and the first loses its part file.
  ouvrir(autre);
  EXPECT_EQ(echecDe(ecriture), "le coffre a changé pendant l'écriture");
  EXPECT_EQ(lire(racine / "Cours" / "poly.pdf"), "ancien");
  EXPECT_FALSE(existe(autre / "Cours" / "poly.pdf"));
  EXPECT_FALSE(existe(racine / "Cours" / "poly.pdf.part"));
}

}  // namespace
}  // namespace orbilane::essai
