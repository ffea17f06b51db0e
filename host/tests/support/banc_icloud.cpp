#include "support/banc_icloud.hpp"

#include "commandes.hpp"

namespace orbilane::essai {

void BancICloud::SetUp() {
  HoteEssai::SetUp();
  dossier = temp.chemin();
  coffre = dossier / "Coffre";
  nuage = dossier / "iCloud";
  env.poser("ORBILANE_BASE_ESSAI", (dossier / "appareil" / "orbilane.db").string());

  // A context of its own, so that a hop to the main loop from a worker can
  // only run on the thread that turns it (the test's).
  contexte = g_main_context_new();
  auto p = std::make_unique<PlateformeEssai>();
  plateforme = p.get();
  hote = std::make_unique<Host>(std::move(p), contexte);
  registerCommands(*hote);
}

void BancICloud::TearDown() {
  hote.reset();
  if (contexte) g_main_context_unref(contexte);
  HoteEssai::TearDown();
}

void BancICloud::conteneurEssai(const std::optional<std::filesystem::path>& d) {
  env.poser("ORBILANE_ICLOUD_ESSAI", d ? std::optional<std::string>(d->string()) : std::nullopt);
}

void BancICloud::ouvrirCoffre(const std::filesystem::path& root) {
  std::filesystem::create_directories(root);
  reussir("vault_open", {{"root", root.string()}});
}

void BancICloud::fermerCoffre() {
  hote->vault.withLock([](std::optional<Inner>& slot) { slot.reset(); });
}

}  // namespace orbilane::essai
