// Device journal files through the command registry.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zstd.h>

#include <string>

#include "support/banc_icloud.hpp"
#include "vault/journal_compression.hpp"

namespace orbilane::essai {
namespace {

namespace fs = std::filesystem;

// Checks the journal commands by calling them through reussir and echouer, then comparing their
// answers with the files on disk. A packet sits at .orbilane/journal/device/name under a base
// folder, and the "conteneur" argument chooses between the open vault and the iCloud container as
// that base. Tests fill the journal through ecrireJournal, or place files directly, using
// compresser for valid frames, when they need states such as damaged packets or another device's
// files. SetUp opens the local vault, so a test that needs it closed, or a vault in the container,
// switches by itself.
class Journal : public BancICloud {
 protected:
  void SetUp() override {
    BancICloud::SetUp();
    ouvrirCoffre(coffre);
  }
  // The base is a parameter because the same layout is used under the local vault, the cloud
  // folder and the container's Documents folder.
  fs::path appareil(const fs::path& base, const std::string& nom) const {
    return base / ".orbilane" / "journal" / nom;
  }
  void ecrireJournal(const std::string& app, const std::string& nom, const std::string& texte) {
    reussir("journal_ecrire", {{"appareil", app}, {"nom", nom}, {"texte", texte}});
  }
  std::string compresser(std::string_view texte) { return compresserJournal(texte); }
};

// --- Name rule ---

TEST_F(Journal, RefusedNamesFailBeforeAnythingIsWritten) {
  // One byte over the accepted length of 120.
  const std::string long121(121, 'a');
  const struct {
    std::string appareil, nom;
    std::string refuse;  // the name named in the failure, empty when accepted
  } cas[] = {
      {".mac", "p.zst", ".mac"},
      {"a/b", "p.zst", "a/b"},
      {"..", "p.zst", ".."},
      {"", "p.zst", ""},
      {"mac", "", ""},
      {"mac", long121, long121},
      {"mac", "é.zst", "é.zst"},
      {"mac", "a b.zst", "a b.zst"},
      {"mac", "..\\x.zst", "..\\x.zst"},
      {"mac", ".p.zst.part", ".p.zst.part"},
      {"mac;", "p.zst", "mac;"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.appareil + " / " + c.nom);
    EXPECT_EQ(echouer("journal_ecrire", {{"appareil", c.appareil}, {"nom", c.nom}, {"texte", "x"}}),
              "nom de journal refusé : " + c.refuse);
  }
  // Even the top journal folder is absent, so names are checked before any folder is created.
  EXPECT_FALSE(fs::exists(coffre / ".orbilane"));
}

TEST_F(Journal, AcceptedNamesGoUpToOneHundredTwentyBytes) {
  // 116 letters plus the 4 bytes of ".zst" make exactly 120, the longest accepted name.
  const std::string long120 = std::string(116, 'x') + ".zst";
  for (const std::string& nom : {long120, std::string("A-z_0.9.zst"), std::string("presence")}) {
    SCOPED_TRACE(nom);
    ecrireJournal("Mac-de_Lea.2", nom, "{}");
    EXPECT_TRUE(fs::is_regular_file(appareil(coffre, "Mac-de_Lea.2") / nom));
  }
}

TEST_F(Journal, EveryCommandChecksNamesBeforeTheVault) {
  // With the vault closed, a bad name and a missing vault are both possible failures. The name
  // error must win, and valid names must then reach "vault non ouvert".
  fermerCoffre();
  EXPECT_EQ(echouer("journal_lire", {{"appareil", "a/b"}, {"nom", "p.zst"}, {"conteneur", false}}),
            "nom de journal refusé : a/b");
  EXPECT_EQ(echouer("journal_supprimer", {{"appareil", "mac"}, {"noms", {"ok.zst", ".x"}}}),
            "nom de journal refusé : .x");
  EXPECT_EQ(echouer("journal_ecrire", {{"appareil", "mac"}, {"nom", "p.zst"}, {"texte", ""}}),
            "vault non ouvert");
  EXPECT_EQ(echouer("journal_lister", {{"conteneur", false}}), "vault non ouvert");
  EXPECT_EQ(echouer("journal_empreinte"), "vault non ouvert");
}

TEST_F(Journal, ARefusedNameAmongDeletionsRemovesNothing) {
  ecrireJournal("mac", "a.zst", "1");
  // The valid name comes first on purpose: deleting while checking would already have removed
  // a.zst when the bad name is reached. The whole list has to be checked before the first removal.
  EXPECT_EQ(echouer("journal_supprimer", {{"appareil", "mac"}, {"noms", {"a.zst", "../a.zst"}}}),
            "nom de journal refusé : ../a.zst");
  EXPECT_TRUE(fs::exists(appareil(coffre, "mac") / "a.zst"));
}

// --- Writing and reading ---

TEST_F(Journal, WrittenTextComesBackExactlyAndIsAZstdFrame) {
  std::string texte = R"({"ops":[{"kind":"put","table":"cards","row":{"id":"é€😀"}}]})";
  // Adds 2,600 bytes of repeated text (13 bytes in UTF-8, 200 times), so that the check for a file
  // under a quarter of the size has something to compress.
  for (int i = 0; i < 200; ++i) texte += " répétition";
  ecrireJournal("mac", "0001.zst", texte);

  const auto surDisque = lireFichier(appareil(coffre, "mac") / "0001.zst");
  ASSERT_GE(surDisque.size(), 4u);
  // These four bytes are the magic number that opens a standard zstd frame.
  EXPECT_EQ(surDisque.substr(0, 4), std::string("\x28\xB5\x2F\xFD", 4));
  EXPECT_LT(surDisque.size(), texte.size() / 4);
  std::string brut(texte.size(), '\0');
  // Decoding with the library itself proves that other zstd readers can open the file, which a
  // round trip through the journal commands would not show. An error code would also differ from
  // the expected size.
  EXPECT_EQ(ZSTD_decompress(brut.data(), brut.size(), surDisque.data(), surDisque.size()), texte.size());
  EXPECT_EQ(brut, texte);

  EXPECT_EQ(reussir("journal_lire", {{"appareil", "mac"}, {"nom", "0001.zst"}, {"conteneur", false}}), texte);
  EXPECT_EQ(reussir("journal_lister", {{"conteneur", false}}),
            Json::parse(R"([{"appareil":"mac","fichiers":[{"nom":"0001.zst","pret":true}]}])"));
}

TEST_F(Journal, WritingReplacesTheOldFileAndLeavesNoTemporary) {
  const auto dossierMac = appareil(coffre, "mac");
  // A leftover under the temporary's name must not block the next write, and must be gone after
  // it.
  ecrireFichier(dossierMac / ".p.zst.part", "reste d'une écriture interrompue");
  ecrireJournal("mac", "p.zst", "premier");
  ecrireJournal("mac", "p.zst", "second");
  EXPECT_EQ(reussir("journal_lire", {{"appareil", "mac"}, {"nom", "p.zst"}, {"conteneur", false}}), "second");
  std::vector<std::string> noms;
  // The iterator returns dot files too, so a remaining temporary would show up in this list.
  for (const auto& e : fs::directory_iterator(dossierMac)) noms.push_back(e.path().filename());
  EXPECT_EQ(noms, std::vector<std::string>{"p.zst"});
}

TEST_F(Journal, AFailedWriteKeepsTheOldFileAndCleansItsTemporary) {
  // A folder in the way of the final name makes the rename fail.
  const auto dossierMac = appareil(coffre, "mac");
  // A regular file cannot be renamed over a directory. The failure therefore comes at the last
  // step, after the temporary has been written, which is when cleaning up matters.
  fs::create_directories(dossierMac / "p.zst" / "occupe");
  EXPECT_EQ(echouer("journal_ecrire", {{"appareil", "mac"}, {"nom", "p.zst"}, {"texte", "x"}}),
            "Is a directory");
  EXPECT_TRUE(fs::is_directory(dossierMac / "p.zst" / "occupe"));
  EXPECT_FALSE(fs::exists(dossierMac / ".p.zst.part"));

  // A file in the way of the device folder: the system's text.
  ecrireFichier(appareil(coffre, "pc"), "");
  EXPECT_EQ(echouer("journal_ecrire", {{"appareil", "pc"}, {"nom", "p.zst"}, {"texte", "x"}}),
            "Not a directory");
}

TEST_F(Journal, ReadFailuresPassTheUnderlyingText) {
  const auto dossierMac = appareil(coffre, "mac");
  ecrireFichier(dossierMac / "brut.zst", "pas du zstd");
  // The frame is valid but its text is not: 0xE9 opens a multi-byte UTF-8 sequence that never
  // continues. Counting from zero, it is byte 3, after "caf".
  ecrireFichier(dossierMac / "latin1.zst", compresser("caf\xE9"));
  // Keeping 12 bytes leaves a recognisable frame start with no end, so the failure differs from
  // that of a file that is not zstd at all.
  ecrireFichier(dossierMac / "tronque.zst", compresser(std::string(10000, 'z')).substr(0, 12));
  const struct {
    std::string nom, texte;
  } cas[] = {
      {"absent.zst", "No such file or directory"},
      {"brut.zst", "Unknown frame descriptor"},
      {"latin1.zst", "texte UTF-8 invalide à l'octet 3"},
      {"tronque.zst", "trame zstd tronquée"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    EXPECT_EQ(echouer("journal_lire", {{"appareil", "mac"}, {"nom", c.nom}, {"conteneur", false}}), c.texte);
  }
}

// A frame built by hand that claims 2 GiB of content, made of RLE blocks so
// that it really would expand to that size.
std::string trameHostile(std::uint64_t annonce) {
  std::string t("\x28\xB5\x2F\xFD", 4);
  t.push_back(static_cast<char>(0xC0));  // 8-byte content size, with a window
  t.push_back(static_cast<char>(0x38));  // window of 128 KiB
  // The size is stored little-endian: 2 GiB, 0x80000000, becomes 00 00 00 80 00 00 00 00.
  for (int i = 0; i < 8; ++i) t.push_back(static_cast<char>((annonce >> (8 * i)) & 0xFF));
  constexpr std::uint32_t kBloc = 128 * 1024;
  // For 2 GiB this makes 16,384 blocks of 4 bytes each. With the 14 header bytes, the file is only
  // 65,550 bytes long.
  for (std::uint64_t fait = 0; fait < annonce; fait += kBloc) {
    const bool dernier = fait + kBloc >= annonce;
    // The 24-bit block header holds the last-block flag in bit 0, the type in bits 1 and 2, and
    // the size from bit 3. Here it is 0x100002, or 0x100003 for the last block, without which the
    // frame would never end.
    const std::uint32_t entete = (kBloc << 3) | (1u << 1) | (dernier ? 1u : 0u);  // RLE block
    t.push_back(static_cast<char>(entete & 0xFF));
    t.push_back(static_cast<char>((entete >> 8) & 0xFF));
    t.push_back(static_cast<char>((entete >> 16) & 0xFF));
    // An RLE block carries a single byte, which the decoder repeats for the block's whole size.
    t.push_back('a');
  }
  return t;
}

TEST_F(Journal, AFrameClaimingMoreThanTheCapIsRefusedBeforeDecoding) {
  // Twice the cap of 1,073,741,824 bytes. The 64-bit type is needed because 2 shifted by 30 does
  // not fit a signed 32-bit int.
  ecrireFichier(appareil(coffre, "mac") / "bombe.zst", trameHostile(std::uint64_t{2} << 30));
  EXPECT_EQ(echouer("journal_lire", {{"appareil", "mac"}, {"nom", "bombe.zst"}, {"conteneur", false}}),
            "journal trop volumineux : plus de 1073741824 octets une fois décompressé");
}

// Calls the decompression function directly, without a vault, so that the cap can be a small
// parameter instead of the full gibibyte.
TEST(JournalCompression, AFrameHidingItsSizeStopsAtTheCap) {
  // Frames need not announce their size: the cap holds while decoding.
  std::string texte(300000, 'q');
  // compressBound gives the worst-case size, so the one-pass compression cannot fail for lack of
  // room.
  std::string trame(ZSTD_compressBound(texte.size()), '\0');
  std::unique_ptr<ZSTD_CCtx, size_t (*)(ZSTD_CCtx*)> ctx(ZSTD_createCCtx(), ZSTD_freeCCtx);
  // A one-pass compression knows its input size and writes it in the header by default, so the
  // flag has to be turned off.
  ZSTD_CCtx_setParameter(ctx.get(), ZSTD_c_contentSizeFlag, 0);
  const auto n = ZSTD_compress2(ctx.get(), trame.data(), trame.size(), texte.data(), texte.size());
  ASSERT_FALSE(ZSTD_isError(n));
  trame.resize(n);
  // Confirms the premise: if the size were announced, a check of the header alone could pass this
  // test.
  ASSERT_EQ(ZSTD_getFrameContentSize(trame.data(), trame.size()), ZSTD_CONTENTSIZE_UNKNOWN);

  // The cap is inclusive: 300,000 bytes pass with a cap of 300,000 and throw with 299,999.
  EXPECT_EQ(decompresserJournal(trame, texte.size()), texte);
  EXPECT_THROW(decompresserJournal(trame, texte.size() - 1), CommandError);
  // Frames placed end to end decode as one text, here 300,001 bytes with a cap of exactly that.
  EXPECT_EQ(decompresserJournal(trame + compresserJournal("!"), texte.size() + 1), texte + "!");
  // Empty input holds no frame and gives empty text, not the truncated-frame failure.
  EXPECT_EQ(decompresserJournal("", 10), "");
}

// --- Listing ---

TEST_F(Journal, ListingKeepsOnlyDevicePacketsSortedByteByByte) {
  const auto j = coffre / ".orbilane" / "journal";
  // Names starting with a dot, the .txt file and the device folder with a space must all be
  // dropped. The vide folder has a valid name, so it stays listed with no packets.
  for (const auto* rel : {"alpha/b.zst", "alpha/a.zst", "alpha/A.zst", "alpha/presence.zst",
                          "alpha/notes.txt", "alpha/.a.zst.part", "alpha/.cache.zst", "Zed/1.zst",
                          ".cache/1.zst", "mauvais nom/1.zst", "vide/.DS_Store"})
    ecrireFichier(j / rel, compresser("{}"));
  ecrireFichier(j / "x.zst", compresser("{}"));  // a file where a device folder goes
  // A folder named like a packet is listed, but with pret false.
  fs::create_directories(j / "alpha" / "dossier.zst");

  // Byte order puts capitals first, so "Zed" precedes "alpha" and "A.zst" precedes "a.zst", unlike
  // a sort that ignores case.
  EXPECT_EQ(reussir("journal_lister", {{"conteneur", false}}), Json::parse(R"([
    {"appareil":"Zed","fichiers":[{"nom":"1.zst","pret":true}]},
    {"appareil":"alpha","fichiers":[{"nom":"A.zst","pret":true},{"nom":"a.zst","pret":true},
      {"nom":"b.zst","pret":true},{"nom":"dossier.zst","pret":false},{"nom":"presence.zst","pret":true}]},
    {"appareil":"vide","fichiers":[]}])"));
}

TEST_F(Journal, ListingWithoutJournalFolderIsEmpty) {
  // A vault with no journal yet answers an empty array, not a failure.
  EXPECT_EQ(reussir("journal_lister", {{"conteneur", false}}), Json::array());
}

TEST_F(Journal, ListingAsksForFilesICloudHasNotBrought) {
  conteneurEssai(nuage);
  ouvrirCoffre(nuage);
  const auto ipad = appareil(nuage, "ipad");
  ecrireFichier(ipad / "1.zst", compresser("un"));
  ecrireFichier(ipad / "2.zst", compresser("deux"));
  // iCloud leaves a hidden ".name.icloud" placeholder for a file not yet downloaded, so this one
  // stands for 3.zst. The next one stands for notes.txt, which is no packet and must be neither
  // listed nor requested.
  ecrireFichier(ipad / ".3.zst.icloud", "");
  ecrireFichier(ipad / ".notes.txt.icloud", "");
  // The content of 2.zst is on disk, but the platform reports it as out of date. Presence alone
  // must not make it ready.
  plateforme->marquerPasAJour(ipad / "2.zst");

  EXPECT_EQ(reussir("journal_lister", {{"conteneur", false}}), Json::parse(R"([{"appareil":"ipad","fichiers":[
    {"nom":"1.zst","pret":true},{"nom":"2.zst","pret":false},{"nom":"3.zst","pret":false}]}])"));
  auto demandes = plateforme->demandes();
  // Request order is not part of the rule, so it is sorted away. The exact comparison still
  // catches a request for 1.zst, for the notes or made twice.
  std::sort(demandes.begin(), demandes.end());
  EXPECT_EQ(demandes, (std::vector<fs::path>{ipad / "2.zst", ipad / "3.zst"}));

  // The failure names the real path, 3.zst, although only its placeholder exists on disk.
  const auto texte = echouer("journal_lire", {{"appareil", "ipad"}, {"nom", "3.zst"}, {"conteneur", false}});
  EXPECT_EQ(texte, "ICLOUD_EN_TELECHARGEMENT : " + (ipad / "3.zst").string() + " arrive d'iCloud");
  EXPECT_EQ(echouer("journal_lire", {{"appareil", "ipad"}, {"nom", "2.zst"}, {"conteneur", false}}),
            "ICLOUD_EN_TELECHARGEMENT : " + (ipad / "2.zst").string() + " arrive d'iCloud");

  // Once downloaded, the same file reads and lists as ready.
  plateforme->marquerAJour(ipad / "2.zst");
  EXPECT_EQ(reussir("journal_lire", {{"appareil", "ipad"}, {"nom", "2.zst"}, {"conteneur", false}}), "deux");
}

// --- The container as base ---

TEST_F(Journal, ContainerReadsNeedICloud) {
  // The local vault is open here, yet a container read must fail instead of falling back to it.
  EXPECT_EQ(echouer("journal_lister", {{"conteneur", true}}), "iCloud n'est pas disponible");
  EXPECT_EQ(echouer("journal_lire", {{"appareil", "mac"}, {"nom", "1.zst"}, {"conteneur", true}}),
            "iCloud n'est pas disponible");
}

TEST_F(Journal, ContainerReadsWorkWhateverVaultIsOpen) {
  // The system's container: its "Documents" folder holds the vault.
  plateforme->fixerConteneur(dossier / "ubiquite");
  const auto documents = dossier / "ubiquite" / "Documents";
  ecrireFichier(appareil(documents, "ipad") / "1.zst", compresser("déjà dans iCloud"));
  // This packet belongs to the local vault and must not appear in the container listing below.
  ecrireJournal("mac", "local.zst", "ici");
  fermerCoffre();

  EXPECT_EQ(reussir("journal_lister", {{"conteneur", true}}),
            Json::parse(R"([{"appareil":"ipad","fichiers":[{"nom":"1.zst","pret":true}]}])"));
  EXPECT_EQ(reussir("journal_lire", {{"appareil", "ipad"}, {"nom", "1.zst"}, {"conteneur", true}}),
            "déjà dans iCloud");

  // The test variable wins over the system's container.
  conteneurEssai(nuage);
  ecrireFichier(appareil(nuage, "pc") / "9.zst", compresser("essai"));
  // Only pc is listed: the test folder replaces the system's container, and the two are not
  // merged.
  EXPECT_EQ(reussir("journal_lister", {{"conteneur", true}}),
            Json::parse(R"([{"appareil":"pc","fichiers":[{"nom":"9.zst","pret":true}]}])"));
}

// --- Fingerprint ---

void dater(const fs::path& chemin, std::int64_t secondes, long nanosecondes) {
  // utimensat takes the access time first and the modification time second; both get the same
  // value.
  const timespec t[2] = {{secondes, nanosecondes}, {secondes, nanosecondes}};
  // A fatal assertion needs a function returning void, and leaves only this helper, not the
  // calling test.
  ASSERT_EQ(::utimensat(AT_FDCWD, chemin.c_str(), t, 0), 0);
}

TEST_F(Journal, FingerprintListsOtherDevicesFoldersWithTheirTimes) {
  // Without a journal folder the fingerprint is an empty string, not a failure.
  EXPECT_EQ(reussir("journal_empreinte"), "");
  const auto j = coffre / ".orbilane" / "journal";
  // The .cache folder is counted in the fingerprint, although the listing drops such names.
  for (const auto* nom : {"mac", "pc", ".cache", "ipad"}) fs::create_directories(j / nom);
  dater(j / "mac", 1700000000, 5);
  dater(j / "pc", 1700000001, 0);
  // Seconds and nanoseconds are joined into one count: 1 s and 999,999,999 ns give 1999999999.
  dater(j / ".cache", 1, 999999999);
  dater(j / "ipad", 1600000000, 123456789);
  // The caller's own device is left out and the rest is sorted by name. For mac, seen in the next
  // check, the final 5 would be lost if the time passed through a double.
  EXPECT_EQ(reussir("journal_empreinte", {{"moi", "mac"}}),
            ".cache:1999999999|ipad:1600000000123456789|pc:1700000001000000000");
  // A null moi excludes no device.
  EXPECT_EQ(reussir("journal_empreinte", {{"moi", nullptr}}),
            ".cache:1999999999|ipad:1600000000123456789|mac:1700000000000000005|pc:1700000001000000000");
}

TEST_F(Journal, FingerprintChangesOnlyWhenAnotherDeviceWrites) {
  ecrireJournal("mac", "1.zst", "a");
  ecrireJournal("pc", "1.zst", "b");
  const auto j = coffre / ".orbilane" / "journal";
  // Both folders are set to a time far in the past, so a later write shows in the folder's time
  // whatever the clock's resolution.
  dater(j / "mac", 1000, 0);
  dater(j / "pc", 1000, 0);
  const auto avant = reussir("journal_empreinte", {{"moi", "mac"}});

  // Adding a file changes the time of mac's folder, but that folder is left out, so a device does
  // not react to its own writes.
  ecrireJournal("mac", "2.zst", "c");
  EXPECT_EQ(reussir("journal_empreinte", {{"moi", "mac"}}), avant);

  // A new file name changes the time of pc's folder, and the fingerprint with it.
  ecrireJournal("pc", "2.zst", "d");
  EXPECT_NE(reussir("journal_empreinte", {{"moi", "mac"}}), avant);
}

// --- Deletion ---

TEST_F(Journal, DeletionCountsTheFilesActuallyRemoved) {
  // The count covers files really removed: a missing name adds nothing, a repeated name counts
  // once because the second pass finds it gone, and a folder is not removed.
  const struct {
    std::vector<std::string> noms;
    int retires;
  } cas[] = {
      {{"a.zst", "absent.zst"}, 1}, {{}, 0}, {{"a.zst", "a.zst"}, 1}, {{"a.zst", "b.zst", "c.zst"}, 3},
      {{"dossier.zst"}, 0},
  };
  const auto mac = appareil(coffre, "mac");
  for (const auto& c : cas) {
    // The files are put back before each case, so one case's deletions do not affect the next
    // count.
    for (const auto* nom : {"a.zst", "b.zst", "c.zst"}) ecrireFichier(mac / nom, "x");
    fs::create_directories(mac / "dossier.zst");
    EXPECT_EQ(reussir("journal_supprimer", {{"appareil", "mac"}, {"noms", c.noms}}), c.retires);
  }
  EXPECT_TRUE(fs::is_directory(mac / "dossier.zst"));
  // A device with no folder gives 0, like a missing file, and is not a failure.
  EXPECT_EQ(reussir("journal_supprimer", {{"appareil", "inconnu"}, {"noms", {"a.zst"}}}), 0);
}

}  // namespace
}  // namespace orbilane::essai
