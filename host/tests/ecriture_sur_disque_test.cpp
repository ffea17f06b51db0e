// Atomic writes put the new bytes on the disk before the rename that makes
// them the target's: after a power cut the target holds its old or its new
// content, never a file the rename reached before its bytes did.
//
// fsync is watched by a shim the test program links ahead of the C library;
// it notes the name each synchronised file has at that moment (the ".part"
// name before the rename, the target's after), then does the real fsync.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <mutex>

#include "support/coffre_essai.hpp"
#include "vault/ecriture_en_flux.hpp"

namespace fs = std::filesystem;

namespace {

std::mutex verrou;
bool surveiller = false;
std::vector<std::string> synchronises;

}  // namespace

extern "C" int fsync(int fd) {
  using Fsync = int (*)(int);
  static const auto vrai = reinterpret_cast<Fsync>(dlsym(RTLD_NEXT, "fsync"));
  {
    std::lock_guard garde(verrou);
    if (surveiller) {
      std::error_code ec;
      synchronises.push_back(fs::read_symlink("/proc/self/fd/" + std::to_string(fd), ec).string());
    }
  }
  return vrai(fd);
}

namespace orbilane::essai {
namespace {

class EcritureSurDisque : public CoffreEssai {
 protected:
  void SetUp() override {
    CoffreEssai::SetUp();
    racine = base / "Coffre";
    fs::create_directories(racine);
    ouvrir(racine);
  }
  void TearDown() override { surveiller = false; }
  // The files synchronised while ecrire ran.
  template <class F>
  std::vector<std::string> synchronisesPendant(F&& ecrire) {
    {
      std::lock_guard garde(verrou);
      synchronises.clear();
      surveiller = true;
    }
    ecrire();
    std::lock_guard garde(verrou);
    surveiller = false;
    return synchronises;
  }
  fs::path racine;
};

TEST_F(EcritureSurDisque, EachWriterSynchronisesItsWorkingFileBeforeTheRename) {
  const std::vector<std::pair<std::string, std::function<void()>>> cas = {
      {"Cours/a.txt.part",
       [&] {
         ok("vault_write", {{"rel", "Cours/a.txt"}, {"bytes", octets("a")}});
       }},
      {"Cours/notes.tmp.part",
       [&] {
         ok("vault_write_text", {{"rel", "Cours/notes"}, {"text", "n"}});
       }},
      {"Cours/big.bin.part",
       [&] {
         EcritureEnFlux ecriture(*host, "Cours/big.bin");
         ecriture.ajouter({reinterpret_cast<const std::uint8_t*>("abc"), 3});
         ecriture.terminer();
       }},
      {".orbilane/journal/mac/.j1.part",
       [&] {
         ok("journal_ecrire", {{"appareil", "mac"}, {"nom", "j1"}, {"texte", "{}"}});
       }},
  };
  for (const auto& [temporaire, ecrire] : cas) {
    SCOPED_TRACE(temporaire);
    const auto vus = synchronisesPendant(ecrire);
    EXPECT_NE(std::find(vus.begin(), vus.end(), (racine / temporaire).string()), vus.end())
        << ::testing::PrintToString(vus);
  }
  EXPECT_EQ(lire(racine / "Cours" / "big.bin"), "abc");
}

}  // namespace
}  // namespace orbilane::essai
