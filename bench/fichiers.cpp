// A 100 MB file written through the loopback bridge (binary body) and read
// back through the file route, against `cp` of the same file; and vault_scan
// of a folder of 10,000 files. Figures and ratios, not a verdict.
#include <glib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>

#include "client_http.hpp"
#include "commandes.hpp"
#include "shell/http/serveur_local.hpp"
#include "vault/base_donnees.hpp"
#include "vault/hote.hpp"

using namespace orbilane;
using Horloge = std::chrono::steady_clock;

namespace {

double secondes(Horloge::duration d) {
  return std::chrono::duration<double>(d).count();
}

}  // namespace

int main() {
  // The process id keeps two runs at the same time in separate folders.
  const auto dossier =
      std::filesystem::temp_directory_path() / ("orbilane-bench-fichiers-" + std::to_string(getpid()));
  const auto coffre = dossier / "Orbilane";
  std::filesystem::create_directories(coffre / "Cours" / "scan");
  // Set before the host is built and the threads start, so that paths derived from HOME land in
  // the bench's folder and no other thread reads the environment meanwhile.
  setenv("HOME", dossier.c_str(), 1);

  constexpr std::size_t kTaille = 100u * 1024 * 1024;
  std::string contenu(kTaille, '\0');
  // A fixed seed gives the same bytes at each run. Each draw fills 8 bytes, and kTaille is a
  // multiple of 8, so no tail stays zero.
  std::mt19937_64 hasard(42);
  for (std::size_t i = 0; i + 8 <= kTaille; i += 8) {
    auto v = hasard();
    std::memcpy(contenu.data() + i, &v, 8);
  }
  const auto source = dossier / "source.bin";
  // The unnamed stream is closed at the end of the statement, so the bytes have left its buffer
  // before cp reads the file.
  std::ofstream(source, std::ios::binary).write(contenu.data(), static_cast<std::streamsize>(contenu.size()));
  for (int i = 0; i < 10000; ++i)
    std::ofstream(coffre / "Cours" / "scan" / ("fiche-" + std::to_string(i) + ".pdf")) << i;

  Host hote(plateformeSansICloud());
  registerCommands(hote);
  hote.fileScope.allow(dossier);
  LoopbackServer serveur(hote, {});
  serveur.start();
  hote.shell = &serveur;
  GMainLoop* boucle = g_main_loop_new(hote.execution.context(), FALSE);

  double cp = 0, ecriture = 0, lecture = 0, scan = 0;
  bool identique = false;
  std::size_t fichiersScannes = 0;
  // The client's calls block, so they run on their own thread while the main one runs the loop.
  // The results captured by reference are read only after join, which is why they need no lock.
  std::thread client([&] {
    Client c(serveur.port(), serveur.token());
    // Comes first: the relative paths used below are taken from the open vault.
    c.appeler(Json{{"cmd", "vault_open"}, {"args", {{"root", coffre.string()}}}}.dump());
    constexpr int kTours = 3;
    for (int tour = 0; tour < kTours; ++tour) {
      const auto cible = dossier / ("copie-" + std::to_string(tour) + ".bin");
      auto debut = Horloge::now();
      // The quotes keep a path with spaces in one piece. The time includes starting the shell and
      // cp itself.
      std::system(("cp '" + source.string() + "' '" + cible.string() + "'").c_str());
      cp += secondes(Horloge::now() - debut);

      debut = Horloge::now();
      auto reponse = c.envoyer("POST", "/__ecrire?rel=Cours/gros-" + std::to_string(tour) + ".bin", contenu);
      ecriture += secondes(Horloge::now() - debut);
      // The write answers the file's path under "ok", which adresse_fichier turns into the address
      // to read. This exchange stays outside both measured times.
      const auto chemin = Json::parse(reponse).value("ok", std::string());
      const auto adresse =
          Json::parse(c.appeler(Json{{"cmd", "adresse_fichier"}, {"args", {{"chemin", chemin}}}}.dump()))
              .value("ok", std::string());
      debut = Horloge::now();
      auto relu = c.envoyer("GET", adresse, "");
      lecture += secondes(Horloge::now() - debut);
      identique = relu == contenu;
    }
    // Up to here the three hold sums over the rounds; from here, means.
    cp /= kTours;
    ecriture /= kTours;
    lecture /= kTours;
    auto debut = Horloge::now();
    auto liste = Json::parse(c.appeler(R"({"cmd":"vault_scan","args":{"rel":"Cours/scan"}})"));
    scan = secondes(Horloge::now() - debut);
    fichiersScannes = liste["ok"].size();
    // Last act of the thread: it lets g_main_loop_run return, and the main thread go on to join.
    g_main_loop_quit(boucle);
  });
  g_main_loop_run(boucle);
  client.join();
  g_main_loop_unref(boucle);
  // serveur is declared after hote and so destroyed first: the host must not keep a pointer to it.
  hote.shell = nullptr;

  std::printf("fichier de 100 Mo (moyenne de 3 tours)\n");
  std::printf("  cp (référence)                      : %7.1f ms\n", cp * 1e3);
  std::printf("  écriture par le pont (corps binaire) : %7.1f ms\n", ecriture * 1e3);
  std::printf("  relecture par la route des fichiers  : %7.1f ms%s\n", lecture * 1e3,
              identique ? "" : "  (CONTENU DIFFÉRENT)");
  // With cp at 100 ms, a write of 80 and a read of 60 give 1.40.
  std::printf("  rapport (écriture + relecture) / cp  : %7.2f  (objectif <= 1.5)\n",
              (ecriture + lecture) / cp);
  std::printf("vault_scan d'un dossier de %zu fichiers : %.1f ms\n", fichiersScannes, scan * 1e3);
  std::filesystem::remove_all(dossier);
  // The exit status tells whether the content matched, not whether the objective was met.
  return identique ? 0 : 1;
}
