// The iCloud bridge through the command registry, with the platform double.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "icloud/attente_icloud.hpp"
#include "support/banc_icloud.hpp"

namespace orbilane::essai {
namespace {

namespace fs = std::filesystem;

using ICloud = BancICloud;

// --- icloud_etat ---

Json etat(bool disponible, Json conteneur, bool actif, bool donnees) {
  // Builds the whole icloud_etat answer, so that the comparisons also catch a missing or an extra
  // key.
  return {
      {"disponible", disponible}, {"conteneur", conteneur}, {"actif", actif}, {"donneesPresentes", donnees}};
}

TEST_F(ICloud, WithoutAContainerNothingIsAvailable) {
  EXPECT_EQ(reussir("icloud_etat"), etat(false, nullptr, false, false));
  ouvrirCoffre(coffre);
  EXPECT_EQ(reussir("icloud_etat"), etat(false, nullptr, false, false));
}

TEST_F(ICloud, TheTestFolderIsTheContainerAndItsVaultIsActive) {
  conteneurEssai(nuage);
  // This creates the container folder while leaving it without data: a .DS_Store file does not
  // count as a course.
  ecrireFichier(nuage / "Cours" / ".DS_Store", "");
  EXPECT_EQ(reussir("icloud_etat"), etat(true, nuage.string(), false, false));

  ouvrirCoffre(coffre);
  EXPECT_EQ(reussir("icloud_etat"), etat(true, nuage.string(), false, false));
  // "actif" turns true when the open vault is the container itself; the ordinary vault opened just
  // before leaves it false.
  ouvrirCoffre(nuage);
  EXPECT_EQ(reussir("icloud_etat"), etat(true, nuage.string(), true, false));
}

// Courses count as soon as Cours holds an entry whose name does not start with ".DS_Store", even a
// hidden file or an empty folder. The journal folder alone is not enough: it needs something
// inside, such as the folder "mac". Decks are not looked at.
TEST_F(ICloud, DataIsPresentWhenJournalsOrCoursesHoldSomething) {
  conteneurEssai(nuage);
  enum Genre { Fichier, Dossier };
  const struct {
    const char* rel;
    Genre genre;
    bool donnees;
  } cas[] = {
      {"Cours/.DS_Store", Fichier, false},      {"Cours/.DS_Store-2", Fichier, false},
      {"Decks/a.json", Fichier, false},         {".orbilane/journal", Dossier, false},
      {"Cours/.cache", Fichier, true},          {"Cours/Anatomie", Dossier, true},
      {".orbilane/journal/mac", Dossier, true},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.rel);
    // Each row starts from an emptied container, otherwise the data of an earlier row would make
    // the later ones true.
    fs::remove_all(nuage);
    if (c.genre == Fichier)
      ecrireFichier(nuage / c.rel, "x");
    else
      fs::create_directories(nuage / c.rel);
    EXPECT_EQ(reussir("icloud_etat")["donneesPresentes"], c.donnees);
  }
}

TEST_F(ICloud, TheSystemContainerIsItsDocumentsFolder) {
  // Unlike the test folder, which is the container as it stands, the system container is answered
  // with "Documents" added.
  plateforme->fixerConteneur(dossier / "ubiquite");
  EXPECT_EQ(reussir("icloud_etat"), etat(true, (dossier / "ubiquite" / "Documents").string(), false, false));
}

TEST_F(ICloud, StatusFailsOnAPoisonedLock) {
  try {
    // An exception thrown while the lock is held poisons it. It also comes out of withLock, hence
    // the catch, and the next command that needs the vault reports the poisoned state.
    hote->vault.withLock([](std::optional<Inner>&) -> int { throw std::runtime_error("boum"); });
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(echouer("icloud_etat"), "poisoned lock: another task failed inside");
}

// --- icloud_envois ---

Json bilanVide() {
  // The report when nothing is counted. ReportTable overlays on it just the keys a case changes.
  return Json::parse(R"({"envoyes":0,"enCours":0,"bloques":0,"octetsBloques":0,"quotaPlein":false,
    "journalBloque":false,"message":null,"exemples":[]})");
}

TEST_F(ICloud, UploadReportOfAnOrdinaryVaultWalksNothing) {
  ouvrirCoffre(coffre);
  ecrireFichier(coffre / "Cours" / "a.pdf", "x");
  EXPECT_EQ(reussir("icloud_envois"), bilanVide());
  // No upload state was read, so the zeros come from skipping the walk and not from finding the
  // file already sent.
  EXPECT_TRUE(plateforme->etatsEnvoiLus().empty());
}

// Opens the test container itself as the vault, the condition for icloud_envois to walk the files.
class Envois : public BancICloud {
 protected:
  void SetUp() override {
    BancICloud::SetUp();
    conteneurEssai(nuage);
    ouvrirCoffre(nuage);
  }
  // Writes a real file as well as its upload state: the command finds files by walking the folder,
  // and taille is what octetsBloques adds up.
  void fichier(const std::string& rel, EtatEnvoi etat, std::size_t taille = 1) {
    ecrireFichier(nuage / rel, std::string(taille, 'x'));
    plateforme->fixerEnvoi(nuage / rel, std::move(etat));
  }
  static EtatEnvoi envoye() { return {EtatEnvoi::Genre::Envoye}; }
  static EtatEnvoi enCours() { return {EtatEnvoi::Genre::EnCours}; }
};

TEST_F(Envois, BlockedCourseFilesAreCountedWithFiveExamples) {
  // Six files of 10 to 15 bytes: the count and the 75 blocked bytes cover all six, while the
  // examples stop at five. The checks below accept any five, as the walk order is not fixed.
  for (int i = 0; i < 6; ++i)
    fichier("Cours/S1/poly" + std::to_string(i) + ".pdf", EtatEnvoi::bloque("réseau indisponible", 3),
            10 + i);
  const auto bilan = reussir("icloud_envois");
  EXPECT_EQ(bilan["bloques"], 6);
  EXPECT_EQ(bilan["octetsBloques"], 10 + 11 + 12 + 13 + 14 + 15);
  EXPECT_EQ(bilan["message"], "réseau indisponible");
  EXPECT_EQ(bilan["quotaPlein"], false);
  ASSERT_EQ(bilan["exemples"].size(), 5u);
  for (const auto& e : bilan["exemples"]) EXPECT_TRUE(e.get<std::string>().starts_with("Cours/S1/poly"));
}

// A blocked file under .orbilane sets journalBloque but adds nothing to bloques, octetsBloques or
// exemples, which describe the student's own files. Codes 4354 and -1003 both set quotaPlein, and
// their text is kept out of "message", so "disque" is reported even beside a quota error.
TEST_F(Envois, ReportTable) {
  const struct {
    const char* nom;
    std::vector<std::pair<std::string, EtatEnvoi>> fichiers;
    Json attendu;  // keys that differ from the empty report
  } cas[] = {
      {"a blocked journal file flags the journal only",
       {{".orbilane/journal/mac/1.zst", EtatEnvoi::bloque("refusé", 1)}},
       {{"journalBloque", true}, {"message", "refusé"}}},
      {"a quota error alone leaves no message",
       {{"Cours/a.pdf", EtatEnvoi::bloque("Quota", 4354)}},
       {{"quotaPlein", true}, {"bloques", 1}, {"octetsBloques", 1}, {"exemples", {"Cours/a.pdf"}}}},
      {"the network quota code counts as quota too",
       {{".orbilane/journal/mac/1.zst", EtatEnvoi::bloque("Quota", -1003)}},
       {{"quotaPlein", true}, {"journalBloque", true}}},
      {"the message is the first one without the quota flag",
       {{"Cours/a.pdf", EtatEnvoi::bloque("plein", 4354)}, {".orbilane/x", EtatEnvoi::bloque("disque", 7)}},
       {{"quotaPlein", true},
        {"journalBloque", true},
        {"message", "disque"},
        {"bloques", 1},
        {"octetsBloques", 1},
        {"exemples", {"Cours/a.pdf"}}}},
      {"sent and sending journal files are not counted",
       {{"Cours/a.pdf", envoye()},
        {"Decks/d/deck.json", enCours()},
        {".orbilane/journal/mac/1.zst", envoye()},
        {".orbilane/journal/mac/2.zst", enCours()}},
       {{"envoyes", 1}, {"enCours", 1}}},
      {"placeholders, temporaries and folder settings are skipped",
       {{"Cours/.poly.pdf.icloud", EtatEnvoi::bloque("a", 1)},
        {"Cours/poly.pdf.part", EtatEnvoi::bloque("b", 1)},
        {"Cours/.DS_Store", EtatEnvoi::bloque("c", 1)},
        {"Cours/.cache", envoye()}},
       {{"envoyes", 1}}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    fs::remove_all(nuage);
    fs::create_directories(nuage);
    for (const auto& [rel, e] : c.fichiers) fichier(rel, e);
    Json attendu = bilanVide();
    // update() replaces the listed keys and leaves the others empty, so a case also proves that
    // nothing else in the report moved.
    attendu.update(c.attendu);
    EXPECT_EQ(reussir("icloud_envois"), attendu);
  }
}

// --- icloud_attendre ---

TEST(ICloudAttente, TimeLimits) {
  // Without a value the limit is 90 seconds; a given value is clamped to the range 0 to 600, so
  // 1000 becomes 600 and -3 becomes 0.
  const struct {
    std::optional<std::int64_t> secondes;
    std::int64_t limite;
  } cas[] = {{std::nullopt, 90}, {0, 0}, {45, 45}, {600, 600}, {1000, 600}, {-3, 0}};
  for (const auto& c : cas) EXPECT_EQ(limiteDAttente(c.secondes).count(), c.limite);
}

// Zero seconds still makes one check. The path may start with "./", and a folder is not ready even
// though it exists: the wait is for a file.
TEST_F(ICloud, WaitAnswersAtOnceWithZeroSeconds) {
  ouvrirCoffre(coffre);
  ecrireFichier(coffre / "Cours" / "a.pdf", "x");
  fs::create_directories(coffre / "Cours" / "dossier");
  const struct {
    const char* rel;
    bool pret;
  } cas[] = {
      {"Cours/a.pdf", true}, {"./Cours/a.pdf", true}, {"Cours/absent.pdf", false}, {"Cours/dossier", false}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.rel);
    EXPECT_EQ(reussir("icloud_attendre", {{"rel", c.rel}, {"secondes", 0}}), c.pret);
  }
  // The same file that was ready above is no longer so once the platform says it is not current,
  // and the call asks for its download before giving up.
  plateforme->marquerPasAJour(coffre / "Cours" / "a.pdf");
  EXPECT_EQ(reussir("icloud_attendre", {{"rel", "Cours/a.pdf"}, {"secondes", 0}}), false);
  EXPECT_EQ(plateforme->demandes().back(), coffre / "Cours" / "a.pdf");
}

TEST_F(ICloud, WaitRefusesPathsLeavingTheVault) {
  EXPECT_EQ(echouer("icloud_attendre", {{"rel", "Cours/a.pdf"}}), "vault non ouvert");
  ouvrirCoffre(coffre);
  EXPECT_EQ(echouer("icloud_attendre", {{"rel", "../x"}, {"secondes", 0}}),
            "remontée de dossier refusée : ../x");
  // No "secondes" is given, so the default wait would be 90 seconds: the path has to be refused
  // before any waiting starts.
  EXPECT_EQ(echouer("icloud_attendre", {{"rel", "/etc/passwd"}}), "chemin absolu refusé : /etc/passwd");
}

TEST_F(ICloud, WaitEndsWhenTheDownloadCompletes) {
  conteneurEssai(nuage);
  ouvrirCoffre(nuage);
  const auto poly = nuage / "Cours" / "poly.pdf";
  ecrireFichier(poly, "en cours");
  plateforme->marquerPasAJour(poly, 2);
  EXPECT_EQ(reussir("icloud_attendre", {{"rel", "Cours/poly.pdf"}, {"secondes", 30}}), true);
  // The list holds exactly one entry: the download is requested once, not again at each check of
  // the wait.
  EXPECT_EQ(plateforme->demandes(), std::vector<fs::path>{poly});
  // The file was there all along: no sweep was needed.
  EXPECT_EQ(plateforme->requetesDemarrees(), 0);
}

TEST_F(ICloud, WaitForAFileNowhereSweepsOnTheMainThreadAndTimesOut) {
  conteneurEssai(nuage);
  ouvrirCoffre(nuage);
  // Neither the file nor a placeholder exists, so a query is started in case the cloud knows more
  // than the disk. Running out of time answers false, not an error.
  EXPECT_EQ(reussir("icloud_attendre", {{"rel", "Cours/absent.pdf"}, {"secondes", 1}}), false);
  EXPECT_EQ(plateforme->requetesDemarrees(), 1);
  // The test's own thread plays the main thread, and the query must not be touched from the one
  // that waits.
  EXPECT_EQ(plateforme->filsDeLaRequete(), std::set<std::thread::id>{std::this_thread::get_id()});
}

TEST_F(ICloud, WaitForAPlaceholderNeedsNoSweep) {
  conteneurEssai(nuage);
  ouvrirCoffre(nuage);
  ecrireFichier(nuage / "Cours" / ".poly.pdf.icloud", "");
  // The placeholder already proves that the file is known, so it is requested directly under its
  // real name. Its content never comes here, hence false after one second.
  EXPECT_EQ(reussir("icloud_attendre", {{"rel", "Cours/poly.pdf"}, {"secondes", 1}}), false);
  EXPECT_EQ(plateforme->requetesDemarrees(), 0);
  EXPECT_EQ(plateforme->demandes(), std::vector<fs::path>{nuage / "Cours" / "poly.pdf"});
}

// --- icloud_tout_telecharger ---

ElementICloud element(std::optional<bool> courant, std::optional<fs::path> url) {
  ElementICloud e;
  e.statutCourant = courant;
  e.url = std::move(url);
  return e;
}

TEST_F(ICloud, DownloadAllOutsideICloudAsksNothing) {
  ouvrirCoffre(coffre);
  ecrireFichier(coffre / "Cours" / ".a.pdf.icloud", "");
  // The placeholder would count in a cloud vault; outside one, neither the folder walk nor the
  // query is used.
  EXPECT_EQ(reussir("icloud_tout_telecharger"), 0);
  EXPECT_TRUE(plateforme->demandes().empty());
  EXPECT_EQ(plateforme->requetesDemarrees(), 0);
}

TEST_F(ICloud, DownloadAllAnswersTheLargerOfWalkAndSweep) {
  conteneurEssai(nuage);
  ouvrirCoffre(nuage);
  ecrireFichier(nuage / "Cours" / ".a.pdf.icloud", "");
  ecrireFichier(nuage / "Cours" / "b.pdf", "x");
  ecrireFichier(nuage / ".orbilane" / "journal" / "mac" / "1.zst", "x");
  ecrireFichier(nuage / "Decks" / "c.json", "x");
  plateforme->marquerPasAJour(nuage / "Cours" / "b.pdf");
  plateforme->marquerPasAJour(nuage / ".orbilane" / "journal" / "mac" / "1.zst");

  // The first sweep only starts the query.
  EXPECT_EQ(reussir("icloud_tout_telecharger"), 3);
  // The 3 came from the walk: the placeholder of a.pdf, b.pdf and the journal file. c.json is
  // current, and the query has no results yet.
  EXPECT_EQ(plateforme->requetesDemarrees(), 1);

  std::vector<ElementICloud> elements;
  for (int i = 0; i < 5; ++i) elements.push_back(element(false, nuage / ("x" + std::to_string(i))));
  elements.push_back(element(true, nuage / "courant"));
  elements.push_back(element(std::nullopt, nuage / "sans-statut"));
  elements.push_back(element(false, std::nullopt));
  plateforme->definirElements(elements);
  plateforme->refuserTelechargement(nuage / "x4");
  // The sweep starts x0 to x3: x4 is refused, and the items that are current, lack a status or
  // lack a URL are passed over. The walk still finds 3, and the answer is the larger number, 4,
  // not the sum 7, since both may see the same file.
  EXPECT_EQ(reussir("icloud_tout_telecharger"), 4);
  EXPECT_EQ(plateforme->telechargementsLances(),
            (std::vector<fs::path>{nuage / "x0", nuage / "x1", nuage / "x2", nuage / "x3"}));
  EXPECT_EQ(plateforme->lecturesNonFigees(), 0);
  EXPECT_EQ(plateforme->filsDeLaRequete(), std::set<std::thread::id>{std::this_thread::get_id()});
}

// --- icloud_progression ---

ElementICloud transfert(std::optional<double> taille, std::optional<bool> envoye,
                        std::optional<double> pEnvoi, std::optional<bool> recoit,
                        std::optional<double> pReception) {
  ElementICloud e;
  e.taille = taille;
  e.envoye = envoye;
  e.pourcentEnvoi = pEnvoi;
  e.enTelechargement = recoit;
  e.pourcentReception = pReception;
  return e;
}

// ef and et are the bytes done and the total for sending, rf and rt those for receiving. "mesure"
// tells a real measurement from figures that are still provisional.
Json progression(std::uint64_t ef, std::uint64_t et, std::uint64_t rf, std::uint64_t rt, bool mesure) {
  return {{"envoi", {{"fait", ef}, {"total", et}}},
          {"reception", {{"fait", rf}, {"total", rt}}},
          {"mesure", mesure}};
}

TEST_F(ICloud, ProgressIsMeasuredOnTheMainThreadOnceGatheringEnds) {
  // The first call starts the query and answers zeros at once, with "mesure" false.
  EXPECT_EQ(reussir("icloud_progression"), progression(0, 0, 0, 0, false));
  EXPECT_EQ(plateforme->requetesDemarrees(), 1);

  plateforme->definirElements({
      transfert(1000, false, 25, std::nullopt, std::nullopt),  // 250 of 1000 sent
      transfert(3, std::nullopt, 50, true, 50),                // 1.5 rounds to 2, both ways
      transfert(200, true, 100, true, 150),                    // uploaded; download limited to 100 %
      transfert(400, false, -20, true, std::nullopt),          // percentages below 0 or missing: 0
      transfert(0, false, 50, true, 50),                       // no size: skipped
      transfert(std::nullopt, false, 50, true, 50),
      transfert(-5, false, 50, true, 50),
  });
  // The double reports that gathering is still going on for one reading, so the next call is
  // provisional and the one after it final.
  plateforme->collecteDurantLesLectures(1);
  // Sending: 250 + 2 + 0 = 252 of 1000 + 3 + 400 = 1403. The 200-byte item is already sent and
  // leaves both figures, while a missing sent flag counts as not sent. Receiving: 2 + 200 + 0 =
  // 202 of 3 + 200 + 400 = 603, from items whose receiving flag is true.
  EXPECT_EQ(reussir("icloud_progression"), progression(252, 1403, 202, 603, false));
  EXPECT_EQ(reussir("icloud_progression"), progression(252, 1403, 202, 603, true));

  // The three calls share one query: starting another each time would begin the gathering again
  // and "mesure" might never turn true.
  EXPECT_EQ(plateforme->requetesDemarrees(), 1);
  EXPECT_EQ(plateforme->lecturesNonFigees(), 0);
  EXPECT_EQ(plateforme->filsDeLaRequete(), std::set<std::thread::id>{std::this_thread::get_id()});
}

TEST_F(ICloud, ProgressWithoutTheSystemServicesIsZero) {
  // The Linux platform: a query that never holds anything.
  auto sans = plateformeSansICloud();
  auto requete = sans->demarrerRequete();
  EXPECT_FALSE(requete->enCollecte());
  EXPECT_TRUE(requete->resultats().empty());
  EXPECT_EQ(reussir("icloud_progression"), progression(0, 0, 0, 0, false));
  // Zero totals with "mesure" true mean that there is nothing to transfer, unlike the same zeros
  // before the measurement.
  EXPECT_EQ(reussir("icloud_progression"), progression(0, 0, 0, 0, true));
}

TEST_F(ICloud, ProgressFailsWhenTheMainThreadDoesNotAnswer) {
  // The main loop is not turned while the command waits for it.
  std::optional<Outcome> issue;
  // dispatch returns before the answer exists. The callback writes into issue by reference, so the
  // test must not leave this scope until the loop below has received it.
  hote->registry.dispatch("icloud_progression", Json::object(), *hote,
                          [&](Outcome o) { issue = std::move(o); });
  // Sleeping keeps this thread from serving the main loop for longer than the command is willing
  // to wait. A sleep shorter than that limit would let the loop below serve the request in time,
  // and the failure would not occur.
  std::this_thread::sleep_for(std::chrono::milliseconds(3500));
  while (!issue) g_main_context_iteration(contexte, TRUE);
  EXPECT_FALSE(issue->ok);
  EXPECT_EQ(issue->value, "le fil principal n'a pas répondu à temps");
}

}  // namespace
}  // namespace orbilane::essai
