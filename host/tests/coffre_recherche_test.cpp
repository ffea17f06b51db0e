// Finding a vault again: the memo files, the earlier edition's web storage,
// the home locations, the vaults near the home folder, and a vault that moved.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "support/coffre_essai.hpp"
#include "vault/emplacement.hpp"

namespace fs = std::filesystem;

namespace orbilane::essai {
namespace {

// Checks how a vault is found again when nobody names its folder. Tests plant databases in
// temporary folders, since a folder counts as a vault through the orbilane.db or vantrel.db it
// holds, then ask vault_find_existing or call the search functions directly. A remembered path
// wins over the fixed home locations, and a wider walk near home can still find a vault outside
// them. When a lost vault has several possible replacements side by side, the answer is none
// rather than a guess.
class Recherche : public CoffreEssai {
 protected:
  // Returns the folder it filled, so a test can plant a vault and keep its path as the expected
  // answer in one step.
  fs::path coffre(const fs::path& dossier, const char* nomBase = "orbilane.db") {
    creerBase(dossier / nomBase);
    return dossier;
  }
  Json trouver(const Json& args = Json::object()) { return ok("vault_find_existing", args); }

  // A local-storage database of the earlier web view holding value.
  void stockage(const fs::path& fichier, const std::string& valeur) {
    // SQLite creates the database file but not the folders above it.
    fs::create_directories(fichier.parent_path());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(fichier.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(
        sqlite3_exec(db, "CREATE TABLE ItemTable(key TEXT UNIQUE, value BLOB)", nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO ItemTable VALUES ('vantrel.vaultRoot', ?1)", -1, &stmt, nullptr);
    // Bound with an explicit length because UTF-16 text contains zero bytes, which would end a C
    // string after its first character.
    sqlite3_bind_blob(stmt, 1, valeur.data(), static_cast<int>(valeur.size()), SQLITE_TRANSIENT);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_DONE);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
  }
};

// Correct for ASCII only: each byte gets a zero high byte, so "A" becomes 41 00 in hexadecimal.
std::string utf16le(const std::string& ascii) {
  std::string out;
  for (char c : ascii) {
    out.push_back(c);
    out.push_back('\0');
  }
  return out;
}

TEST_F(Recherche, NothingRememberedAndNothingNearAnswersNull) {
  // Ordinary folders without a database must not be mistaken for a vault.
  fs::create_directories(maison / "Documents" / "Divers");
  EXPECT_EQ(trouver(), nullptr);
  EXPECT_EQ(trouver({{"precedent", nullptr}}), nullptr);
}

TEST_F(Recherche, AVaultInTheHomeLocationsTableIsFound) {
  const auto attendu = coffre(maison / "Documents" / "ORBILANE");
  EXPECT_EQ(trouver(), attendu.string());
}

TEST_F(Recherche, TheHomeLocationsAreTriedInTheirOrder) {
  // Planted first but listed later in the table, so creation order cannot explain the result.
  coffre(maison / "Bureau" / "VANTREL", "vantrel.db");
  const auto premier = coffre(maison / "Documents" / "Vantrel", "vantrel.db");
  EXPECT_EQ(trouver(), premier.string());
}

TEST_F(Recherche, TheMemoFileComesFirst) {
  coffre(maison / "ORBILANE");
  const auto memorise = coffre(base / "ailleurs" / "Coffre");
  // The spaces and the line break around the path must be trimmed before it is used.
  ecrire(config / "fr.orbilane.app" / "dernier-coffre.txt", "  " + memorise.string() + "\n");
  EXPECT_EQ(trouver(), memorise.string());
}

TEST_F(Recherche, TheMemoIsTildeExpandedAndSkippedWhenNotAVault) {
  // Four levels below home, one deeper than the nearby walk reaches, so only the memo can lead
  // here.
  const auto memorise = coffre(maison / "Etudes" / "Medecine" / "Coffre" / "Vrai");
  ecrire(config / "fr.orbilane.app" / "dernier-coffre.txt", "~/Etudes/Medecine/Coffre/Vrai");
  EXPECT_EQ(trouver(), memorise.string());
  // A memo naming a folder that is not a vault does not end the search; it goes on to the home
  // locations.
  ecrire(config / "fr.orbilane.app" / "dernier-coffre.txt", (base / "vide").string());
  const auto table = coffre(maison / "Orbilane");
  EXPECT_EQ(trouver(), table.string());
}

TEST_F(Recherche, TheEarlierEditionsMemoIsRead) {
  const auto ancien = coffre(base / "vantrel-coffre", "vantrel.db");
  ecrire(config / "fr.vantrel.app" / "dernier-coffre.txt", ancien.string());
  EXPECT_EQ(trouver(), ancien.string());
}

TEST_F(Recherche, TheEarlierWebStorageValueIsDecoded) {
  struct Cas {
    std::string fichier;  // below the home folder
    std::string valeur;   // as stored, with "{}" for the vault's path
    bool utf16;
  };
  // Three stored forms: a quoted string in UTF-16, a quoted string with white space around it, and
  // a bare path. All must decode to the same kind of plain path.
  const std::vector<Cas> cas = {
      {".local/share/fr.vantrel.app/localstorage/file__0.localstorage", "\"{}\"", true},
      {".config/fr.vantrel.app/WebKit/LocalStorage/localstorage.sqlite3", "  \"{}\" \n", false},
      {"Library/WebKit/fr.vantrel.app/WebsiteData/LocalStorage/a/b/c/file__0.localstorage", "{}", false},
  };
  int n = 0;
  for (const auto& c : cas) {
    SCOPED_TRACE(c.fichier);
    // Each round uses a new vault outside the home folder, so only the stored value can lead to
    // it.
    const auto vise = coffre(base / ("coffre-" + std::to_string(n++)), "vantrel.db");
    const auto texte = formatText(c.valeur, {vise.string()});
    stockage(maison / c.fichier, c.utf16 ? utf16le(texte) : texte);
    EXPECT_EQ(trouver(), vise.string());
    // Clears this round's storage, which could otherwise answer for the next case.
    fs::remove_all(maison / ".local");
    fs::remove_all(maison / ".config");
    fs::remove_all(maison / "Library");
  }
}

TEST_F(Recherche, APreviousRootThatMovedIsFollowed) {
  const auto parent = base / "etudes";
  const auto deplace = coffre(parent / "Coffre (2)");
  EXPECT_EQ(trouver({{"precedent", (parent / "Coffre").string()}}), deplace.string());
  // Blank: as if none was given.
  coffre(maison / "ORBILANE");
  EXPECT_EQ(trouver({{"precedent", " \t"}}), (maison / "ORBILANE").string());
  // Ambiguous: two vaults beside the lost one.
  coffre(parent / "Coffre (3)");
  // The vault still present in the home folder is not used as a substitute: two candidates beside
  // the lost one settle the answer as null.
  EXPECT_EQ(trouver({{"precedent", (parent / "Coffre").string()}}), nullptr);
}

TEST_F(Recherche, VaultsNearTheHomeFolder) {
  struct Cas {
    std::string dossier;
    bool trouve;
  };
  // Three levels below home is found and four is not. Library, Photos, node_modules, Music and dot
  // folders are skipped, the last two also when nested below another folder.
  const std::vector<Cas> cas = {
      {"a/b/c", true},           {"a/b/c/d", false},         {"Library/Coffre", false},
      {".cache/Coffre", false},  {"a/.cache/Coffre", false}, {"node_modules/x", false},
      {"a/Music/Coffre", false}, {"Photos/Coffre", false},   {"Projets/Coffre", true},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.dossier);
    // Empties the home folder, so a vault from an earlier case cannot be counted again.
    fs::remove_all(maison);
    fs::create_directories(maison);
    coffre(maison / c.dossier);
    auto proches = coffresAProximite(maison);
    EXPECT_EQ(proches.size(), c.trouve ? 1u : 0u);
    EXPECT_EQ(trouver(), c.trouve ? Json((maison / c.dossier).string()) : Json(nullptr));
  }
}

TEST_F(Recherche, TheNearbyWalkStopsAfterFourVaultsAndDoesNotEnterOne) {
  // Five vaults are planted for a limit of four; which four come back is left open.
  for (const char* d : {"a/v1", "b/v2", "c/v3", "d/v4", "e/v5"}) coffre(maison / d);
  // A vault inside another vault: the walk stops at v1, so this one must not appear in the result.
  coffre(maison / "a" / "v1" / "dedans");
  auto proches = coffresAProximite(maison);
  EXPECT_EQ(proches.size(), 4u);
  for (const auto& p : proches) EXPECT_NE(p.filename(), "dedans");
}

TEST_F(Recherche, AVaultThatMovedIsFoundByOneOfFourRules) {
  const auto parent = base / "p";
  // 1. Still there.
  const auto ici = coffre(parent / "Ici");
  EXPECT_EQ(coffreApresDeplacement(ici), ici);
  // 2. The only vault beside it.
  EXPECT_EQ(coffreApresDeplacement(parent / "Perdu"), ici);
  // 3. Two beside it: none, even with a vault at home.
  coffre(parent / "Autre");
  coffre(maison / "ORBILANE");
  EXPECT_EQ(coffreApresDeplacement(parent / "Perdu"), std::nullopt);
  // 3'. Nothing beside it: the home locations table.
  EXPECT_EQ(coffreApresDeplacement(base / "q" / "Perdu"), maison / "ORBILANE");
  // 4. Else the only vault near home; two near home: none.
  fs::remove_all(maison / "ORBILANE");
  coffre(maison / "x" / "Coffre");
  EXPECT_EQ(coffreApresDeplacement(base / "q" / "Perdu"), maison / "x" / "Coffre");
  coffre(maison / "y" / "Coffre");
  // Two vaults near home are as ambiguous as two siblings, so there is no answer.
  EXPECT_EQ(coffreApresDeplacement(base / "q" / "Perdu"), std::nullopt);
}

TEST(Emplacement, TildeAndWhiteSpace) {
  Environnement env;
  env.poser("HOME", "/maison/moi");
  EXPECT_EQ(developperTilde("~/Cours"), fs::path("/maison/moi/Cours"));
  // Only a leading tilde followed by a slash is replaced; a lone tilde, another user's tilde and
  // one inside a path stay as written.
  EXPECT_EQ(developperTilde("~"), fs::path("~"));
  EXPECT_EQ(developperTilde("~autre/x"), fs::path("~autre/x"));
  EXPECT_EQ(developperTilde("/a/~/b"), fs::path("/a/~/b"));
  // The no-break and ideographic spaces take several bytes in UTF-8, so trimming must work on
  // whole characters. The space between the two words stays.
  EXPECT_EQ(rognerEspaces("\u00a0 Mon coffre\t\n\u3000"), "Mon coffre");
  EXPECT_EQ(rognerEspaces("  "), "");
}

}  // namespace
}  // namespace orbilane::essai
