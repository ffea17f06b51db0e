/*
 * Registers the bridge commands that pick files and copy them into the vault. Picking records each
 * regular file in h.fichiersChoisis and answers with a token (jeton) for it; the import command
 * turns that token back into a path, streams the bytes through EcritureEnFlux and records how far
 * it got under the same token, where the progress command reads it. A token must therefore have
 * been granted by a choice before an import can use it.
 */
#include "import_fichiers.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>
#include <system_error>

#include "lib/commande.hpp"
#include "vault/descripteur.hpp"
#include "vault/ecriture_en_flux.hpp"
#include "vault/hote.hpp"

namespace orbilane {

namespace {

// A copy reports where it stands after each step of this size.
constexpr std::size_t kPasDeCopie = 8u << 20;

// O_NONBLOCK: a named pipe picked by mistake must not hold the worker.
int ouvrirSource(const std::filesystem::path& chemin, struct stat& etat) {
  const int fd = ::open(chemin.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0)
    throw CommandError(
        formatText("« {} » est introuvable : {}",
                   {chemin.filename().string(), std::error_code(errno, std::generic_category()).message()}));
  // The check uses fstat on the open descriptor rather than on the path, so it describes the very
  // file that will be read even if the path is replaced meanwhile. It also fills etat, from which
  // the caller takes the size.
  if (::fstat(fd, &etat) != 0 || !S_ISREG(etat.st_mode)) {
    ::close(fd);
    throw CommandError(formatText("« {} » n'est pas un fichier", {chemin.filename().string()}));
  }
  // From here on the caller must see to closing the descriptor; the refusal above closes its own.
  return fd;
}

Json choixEnJson(Host& h, const std::vector<std::string>& chemins) {
  Json liste = Json::array();
  for (const auto& c : chemins) {
    struct stat etat {};
    // Folders, devices and vanished entries are left out of the choice.
    if (c.empty() || ::stat(c.c_str(), &etat) != 0 || !S_ISREG(etat.st_mode)) continue;
    const auto choix = h.fichiersChoisis.accorder(c, static_cast<std::uint64_t>(etat.st_size));
    liste.push_back({{"jeton", choix.jeton}, {"nom", choix.nom}, {"taille", choix.taille}});
  }
  return liste;
}

// Cuts at each newline and keeps empty lines in the middle, but a final newline adds nothing:
// "a\n\nb\n" gives "a", "" and "b". choixEnJson then skips the empty one.
std::vector<std::string> lignes(std::string_view texte) {
  std::vector<std::string> resultat;
  while (!texte.empty()) {
    const auto fin = texte.find('\n');
    resultat.emplace_back(texte.substr(0, fin));
    if (fin == std::string_view::npos) break;
    texte.remove_prefix(fin + 1);
  }
  return resultat;
}

}  // namespace

void registerImportCommands(Host& host) {
  host.registry.add({"choisir_fichiers",
                     ExecClass::InterfaceThread,
                     {{"titre", ArgType::Text, true}, {"plusieurs", ArgType::Boolean, true}},
                     nullptr,
                     [](const Args& a, Host& h, std::function<void(Outcome)> done) {
                       // The test answer: paths one per line, or empty for a cancelled dialog.
                       if (const char* essai = std::getenv("ORBILANE_FICHIERS_ESSAI")) {
                         // A cancelled choice answers null, while a choice whose entries were all
                         // left out answers an empty array.
                         done(Outcome::success(*essai ? choixEnJson(h, lignes(essai)).dump() : "null"));
                         return;
                       }
                       if (h.shell == nullptr) throw CommandError("choix de fichiers indisponible");
                       // done is copied into the callback because the dialog may answer after this
                       // handler has returned; h is held by reference and must outlive the dialog.
                       h.shell->choisirFichiers(
                           a.optionalText("titre").value_or("Choisir des fichiers"),
                           a.boolean("plusieurs", true),
                           [&h, done](std::optional<std::vector<std::string>> choix) {
                             done(Outcome::success(choix ? choixEnJson(h, *choix).dump() : "null"));
                           });
                     }});

  host.registry.add({"vault_importer_fichier",
                     ExecClass::AsyncWorker,
                     {{"jeton", ArgType::Text}, {"rel", ArgType::Text}},
                     [](const Args& a, Host& h) {
                       const auto jeton = a.text("jeton");
                       const auto chemin = h.fichiersChoisis.chemin(jeton);
                       if (!chemin) throw CommandError("fichier choisi inconnu, choisis-le à nouveau");
                       struct stat etat {};
                       // The source is opened before the writer is created, so a file that
                       // vanished since it was picked fails before any writing is set up.
                       const Descripteur source(ouvrirSource(*chemin, etat));
                       const auto total = static_cast<std::uint64_t>(etat.st_size);
                       EcritureEnFlux ecriture(h, a.text("rel"));
                       std::uint64_t faits = 0;
                       h.fichiersChoisis.avancer(jeton, {0, total});
                       // Up to the source's end, which may lie past the size seen at the start.
                       while (const auto n = ecriture.recopier(source.get(), kPasDeCopie)) {
                         faits += n;
                         // The total rises with faits once the source outgrows it: with 10 bytes
                         // seen at the start and 12 copied, the report is 12 of 12 and not 12 of
                         // 10.
                         h.fichiersChoisis.avancer(jeton, {faits, std::max(total, faits)});
                       }
                       const auto cible = ecriture.terminer();
                       return Reply::of(Json{{"chemin", cible}, {"taille", faits}});
                     }});

  // Answers on the interface thread while the import works on a worker, so h.fichiersChoisis is
  // used from both. A token without progress answers null.
  host.registry.add({"vault_importer_avancee",
                     ExecClass::InterfaceThread,
                     {{"jeton", ArgType::Text}},
                     [](const Args& a, Host& h) {
                       const auto avancee = h.fichiersChoisis.avancee(a.view("jeton"));
                       if (!avancee) return Reply::null();
                       return Reply::of(Json{{"faits", avancee->faits}, {"total", avancee->total}});
                     }});
}

}  // namespace orbilane
