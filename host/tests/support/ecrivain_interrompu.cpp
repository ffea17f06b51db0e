/*
 * Forks a writer, kills it mid-loop and lets the caller inspect what is left, once per round. A
 * pipe tells the parent when the child is about to start writing.
 */
#include "support/ecrivain_interrompu.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "commandes.hpp"
#include "support/plateforme_essai.hpp"

namespace orbilane::essai {

void tuerUnEcrivain(const std::filesystem::path& racine, int essais, int attenteMin, int etendue,
                    const std::function<void(Host&, int)>& ecrire, const std::function<void(int)>& verifier) {
  for (int essai = 0; essai < essais; ++essai) {
    int tube[2];
    ASSERT_EQ(::pipe(tube), 0);
    pid_t enfant = ::fork();
    ASSERT_GE(enfant, 0);
    if (enfant == 0) {
      ::close(tube[0]);
      // Built after the fork, so that no SQLite connection is carried from parent to child.
      Host hote(std::make_unique<PlateformeEssai>());
      registerCommands(hote);
      hote.call("vault_open", {{"root", racine.string()}});
      (void)!::write(tube[1], "1", 1);
      // Never ends, so the child cannot run on into the parent's code.
      for (int i = 0;; ++i) ecrire(hote, i);
    }
    ::close(tube[1]);
    char pret;
    // Blocks until the vault call has returned. If the child dies earlier, read gives 0 and the
    // assertion fails.
    ASSERT_EQ(::read(tube[0], &pret, 1), 1);
    ::usleep(static_cast<useconds_t>(attenteMin + 7919 * essai % etendue));
    ::kill(enfant, SIGKILL);
    ::waitpid(enfant, nullptr, 0);
    ::close(tube[0]);
    verifier(essai);
  }
}

}  // namespace orbilane::essai
