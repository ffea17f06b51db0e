// Moving an ordinary vault into iCloud Drive through the command registry.
#include <gtest/gtest.h>

#include <regex>
#include <thread>

#include "lib/dossiers.hpp"
#include "support/banc_icloud.hpp"
#include "vault/base_donnees.hpp"

namespace orbilane::essai {
namespace {

namespace fs = std::filesystem;

// The whole refusal text is compared, so any change of wording in the command must be made here
// too.
constexpr const char* kIndisponible =
    "iCloud n'est pas disponible. Vérifie que tu es connecté à iCloud et qu'iCloud Drive est activé pour "
    "Orbilane (Réglages > ton nom > iCloud).";

// Each test starts from an ordinary open vault whose database holds the single row "premier"; that
// row later shows which database is open. The iCloud folder is not set up here: a test that needs
// one calls conteneurEssai first.
class Activation : public BancICloud {
 protected:
  void SetUp() override {
    BancICloud::SetUp();
    ouvrirCoffre(coffre);
    reussir("db_exec", {{"sql", "CREATE TABLE marque (nom TEXT)"}, {"params", Json::array()}});
    reussir("db_exec", {{"sql", "INSERT INTO marque VALUES (?1)"}, {"params", {"premier"}}});
  }
  Json activer(const Json& args = Json::object()) { return reussir("icloud_activer", args); }
  fs::path racineOuverte() { return hote->vault.root(); }
  fs::path baseAppareil() const { return dossier / "appareil" / "orbilane.db"; }
  // Lists the device databases set aside by an activation. The error code makes a missing device
  // folder count as an empty list, and the full-name match leaves out orbilane.db itself.
  std::vector<fs::path> misesDeCote() const {
    std::vector<fs::path> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(baseAppareil().parent_path(), ec)) {
      const auto nom = e.path().filename().string();
      if (std::regex_match(nom, std::regex(R"(orbilane-avant-[0-9]+\.db)"))) out.push_back(e.path());
    }
    return out;
  }
};

// A refused activation must leave both sides alone: the vault stays open where it was and no
// device database appears.
TEST_F(Activation, WithoutAContainerNothingChanges) {
  EXPECT_EQ(echouer("icloud_activer"), kIndisponible);
  EXPECT_EQ(racineOuverte(), coffre);
  EXPECT_FALSE(fs::exists(baseAppareil()));
}

TEST_F(Activation, AVaultAlreadyInICloudStaysAsItIs) {
  conteneurEssai(nuage);
  // The vault is a subfolder of the container, and the expected root is that subfolder: activation
  // must not move it up to the container itself.
  ouvrirCoffre(nuage / "Sous");
  EXPECT_EQ(activer(), Json::parse(R"({"root":")" + (nuage / "Sous").string() +
                                   R"(","fichiers":0,"octets":0,"dejaLa":0})"));
  // Nothing set aside, nothing copied.
  EXPECT_TRUE(misesDeCote().empty());
  EXPECT_FALSE(fs::exists(nuage / "Cours"));
}

TEST_F(Activation, CopiesTheCoursesAndKeepsTheDatabaseOnTheDevice) {
  conteneurEssai(nuage);
  // Files under Documents are expected under Cours in the container, while Decks keeps its name.
  ecrireFichier(coffre / "Documents" / "S1" / "poly.pdf", "12345");
  ecrireFichier(coffre / "Documents" / "S1" / "deja.pdf", "ancien");
  ecrireFichier(coffre / "Documents" / "S1" / "attendu.pdf", "ancien");
  ecrireFichier(coffre / "Documents" / ".cache" / "x.png", "caché");
  ecrireFichier(coffre / "Documents" / ".DS_Store", "");
  ecrireFichier(coffre / "Decks" / "Anglais" / "deck.json", "{}");
  ecrireFichier(coffre / "Decks" / "Latin" / "deck.json", "{}");
  ecrireFichier(coffre / "Decks" / "Latin" / "img" / "a.png", "png");
  ecrireFichier(coffre / ".orbilane" / "journal" / "mac" / "1.zst", "x");
  ecrireFichier(nuage / "Cours" / "S1" / "deja.pdf", "dans iCloud");
  // The placeholder iCloud Drive leaves for a file that is not downloaded: attendu.pdf must count
  // as already there, and the old copy must not be written beside it.
  ecrireFichier(nuage / "Cours" / "S1" / ".attendu.pdf.icloud", "");

  // Two files are copied, poly.pdf (5 bytes) and Anglais/deck.json (2 bytes), hence 7 octets.
  // deja.pdf and attendu.pdf make up dejaLa. Hidden entries and the excluded Latin deck, given
  // with a trailing slash, enter none of the counts.
  EXPECT_EQ(activer({{"exclure", {"Decks/Latin/"}}}),
            Json::parse(R"({"root":")" + nuage.string() + R"(","fichiers":2,"octets":7,"dejaLa":2})"));

  EXPECT_EQ(lireFichier(nuage / "Cours" / "S1" / "poly.pdf"), "12345");
  EXPECT_EQ(lireFichier(nuage / "Cours" / "S1" / "deja.pdf"), "dans iCloud");
  EXPECT_FALSE(fs::exists(nuage / "Cours" / "S1" / "attendu.pdf"));
  EXPECT_FALSE(fs::exists(nuage / "Cours" / ".cache"));
  EXPECT_FALSE(fs::exists(nuage / "Cours" / ".DS_Store"));
  EXPECT_TRUE(fs::exists(nuage / "Decks" / "Anglais" / "deck.json"));
  EXPECT_FALSE(fs::exists(nuage / "Decks" / "Latin"));
  // The journal folder is created, but the old vault's journal entries are not carried over.
  EXPECT_TRUE(fs::is_directory(nuage / ".orbilane" / "journal"));
  EXPECT_FALSE(fs::exists(nuage / ".orbilane" / "journal" / "mac"));
  EXPECT_FALSE(fs::exists(nuage / "orbilane.db"));

  // The open vault is the container, on the device database's copy.
  EXPECT_EQ(racineOuverte(), nuage);
  // The container has no orbilane.db, so finding the row here shows that the device database was
  // filled from the old vault's.
  EXPECT_EQ(reussir("db_query", {{"sql", "SELECT nom FROM marque"}, {"params", Json::array()}}),
            Json::parse(R"([{"nom":"premier"}])"));
  EXPECT_TRUE(fs::is_regular_file(baseAppareil()));
  EXPECT_EQ(reussir("vault_current"), nuage.string());
  EXPECT_EQ(lireFichier(dossier / "maison" / ".config" / applicationId() / "dernier-coffre.txt"),
            nuage.string());

  // The folder left behind keeps its database and carries the marks.
  EXPECT_TRUE(fs::is_regular_file(coffre / "orbilane.db"));
  EXPECT_TRUE(fs::is_directory(coffre / "Documents (ancienne copie, avant iCloud)"));
  EXPECT_TRUE(fs::is_regular_file(coffre / "Ce dossier n'est plus utilisé par Orbilane.txt"));
}

// Both activations want the same device path. The first leaves "premier" there; the second, from
// another vault, must move that file aside before installing "second". The third finds the vault
// already in iCloud and must not add another file.
TEST_F(Activation, ASecondActivationSetsTheFirstDeviceDatabaseAside) {
  conteneurEssai(nuage);
  activer();
  const auto autre = dossier / "Autre";
  ouvrirCoffre(autre);
  reussir("db_exec", {{"sql", "CREATE TABLE marque (nom TEXT)"}, {"params", Json::array()}});
  reussir("db_exec", {{"sql", "INSERT INTO marque VALUES (?1)"}, {"params", {"second"}}});
  activer();
  activer();  // already in iCloud: nothing set aside

  const auto cote = misesDeCote();
  // ASSERT rather than EXPECT, because cote[0] is read next and would be out of range on an empty
  // list.
  ASSERT_EQ(cote.size(), 1u);
  EXPECT_EQ(queryFile(cote[0], "SELECT nom FROM marque", Json::array()), R"([{"nom":"premier"}])");
  EXPECT_EQ(reussir("db_query", {{"sql", "SELECT nom FROM marque"}, {"params", Json::array()}}),
            Json::parse(R"([{"nom":"second"}])"));
}

TEST_F(Activation, AFailedCopyLeavesTheOldVaultOpen) {
  conteneurEssai(nuage);
  ecrireFichier(coffre / "Cours" / "a.pdf", "x");
  // A plain file where the Cours folder should go makes the copy fail with the system's own error
  // text.
  ecrireFichier(nuage / "Cours", "un fichier là où va un dossier");
  EXPECT_EQ(echouer("icloud_activer"), "Not a directory");
  EXPECT_EQ(racineOuverte(), coffre);
  // The old folder still bears its name: the marks on the folder left behind must not be made when
  // the copy fails.
  EXPECT_TRUE(fs::is_directory(coffre / "Cours"));
  EXPECT_EQ(reussir("db_query", {{"sql", "SELECT nom FROM marque"}, {"params", Json::array()}}),
            Json::parse(R"([{"nom":"premier"}])"));
}

}  // namespace
}  // namespace orbilane::essai

namespace orbilane::essai {
namespace {

// The activation holds the vault lock for its whole copy: a read issued
// meanwhile waits for it, then reads from the container.
TEST_F(Activation, AReadIssuedDuringTheCopyWaitsAndSeesTheContainer) {
  conteneurEssai(nuage);
  // 40 files of 1 MiB each, to keep the copy busy long enough for the read below to be issued
  // while it runs.
  for (int i = 0; i < 40; ++i)
    ecrireFichier(coffre / "Cours" / ("f" + std::to_string(i)), std::string(1 << 20, 'x'));
  ecrireFichier(coffre / "Cours" / "L1" / "poly.pdf", "pdf");
  // The callback writes here by reference, so the test must not return before the outcome arrives;
  // the loop at the end runs the host's main context until it does.
  std::optional<Outcome> activation;
  hote->registry.dispatch("icloud_activer", Json::object(), *hote,
                          [&](Outcome o) { activation = std::move(o); });
  // The copy has begun (and holds the lock) once its first files appear.
  while (!fs::exists(nuage / "Cours")) std::this_thread::yield();
  auto lu = hote->call("vault_read", {{"rel", "Cours/L1/poly.pdf"}});
  ASSERT_TRUE(lu.ok) << lu.value;
  // The bytes of "pdf" as a JSON list. The old vault holds the same content, so the path check
  // that follows is what shows that the container is the open root.
  EXPECT_EQ(lu.value, "[112,100,102]");
  EXPECT_EQ(reussir("vault_path", {{"rel", "Cours/L1/poly.pdf"}}),
            (nuage / "Cours" / "L1" / "poly.pdf").string());
  while (!activation) g_main_context_iteration(hote->execution.context(), TRUE);
  EXPECT_TRUE(activation->ok) << activation->value;
}

}  // namespace
}  // namespace orbilane::essai
