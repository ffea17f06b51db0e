/*
 * Stores, reads, lists and deletes the compressed journals, one folder per device under the
 * journal root. A write compresses the text and goes through a temporary file; a read first
 * demands that the file be present, then decompresses it and checks its encoding. Listing merges
 * real files with iCloud placeholders and requests the download of what is not ready, so it is not
 * a pure query. The fingerprint looks only at the modification times of the root's entries,
 * without opening any journal.
 */
#include "journal_fichiers.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>

#include "lib/commande.hpp"
#include "platform/etat_fichiers.hpp"
#include "platform/placeholders.hpp"
#include "vault/descripteur.hpp"
#include "vault/journal_compression.hpp"

namespace orbilane {

namespace {

// Writes the temporary file to the end and onto the disk before the rename,
// so that the final name never points at a partial file.
void ecrireAtomiquement(const std::filesystem::path& dossier, const std::string& nom,
                        std::string_view octets) {
  // The leading dot makes the temporary name fail nomDePaquet, so a listing does not report a
  // half-written file. It sits in the same folder because rename works only within one file
  // system.
  const auto temporaire = dossier / ("." + nom + ".part");
  const auto final = dossier / nom;
  try {
    Descripteur fd(::open(temporaire.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (fd.get() < 0) echecErrno();
    ecrireTout(fd.get(), octets.data(), octets.size());
    if (::fsync(fd.get()) != 0) echecErrno();
    // The close is explicit because it can still report a write error, which must stop the rename
    // that follows.
    if (fd.fermer() != 0) echecErrno();
    if (::rename(temporaire.c_str(), final.c_str()) != 0) echecErrno();
  } catch (const CommandError&) {
    ::unlink(temporaire.c_str());
    throw;
  }
}

// Reads the whole compressed file, refusing one that exceeds limite by more than 4096 bytes. That
// margin leaves room for frame overhead when the content barely compresses: for a limite of 1000
// bytes, a file of 5096 passes and one of 5097 is refused.
std::string lireFichier(const std::filesystem::path& chemin, std::uint64_t limite) {
  Descripteur fd(::open(chemin.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) echecErrno();
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) echecErrno();
  if (S_ISDIR(info.st_mode)) echecSysteme(std::error_code(EISDIR, std::generic_category()));
  // A compressed frame is never much larger than what it holds.
  const auto tropGros = [limite] {
    return CommandError(formatText("journal trop volumineux : plus de {} octets", {std::to_string(limite)}));
  };
  if (static_cast<std::uint64_t>(info.st_size) > limite + 4096) throw tropGros();
  std::string out;
  out.reserve(static_cast<std::size_t>(info.st_size));
  char tampon[65536];
  for (;;) {
    const ssize_t n = ::read(fd.get(), tampon, sizeof tampon);
    if (n < 0) {
      if (errno == EINTR) continue;
      echecErrno();
    }
    if (n == 0) break;
    out.append(tampon, static_cast<std::size_t>(n));
    // The size is checked again while reading, since the file may grow after fstat.
    if (out.size() > limite + 4096) throw tropGros();
  }
  return out;
}

bool estDossier(const std::filesystem::directory_entry& entree) {
  std::error_code ec;
  return entree.is_directory(ec);
}

bool estFichier(const std::filesystem::directory_entry& entree) {
  std::error_code ec;
  return entree.is_regular_file(ec);
}

bool nomDePaquet(std::string_view nom) {
  return nomDeJournalSur(nom) && nom.ends_with(".zst");
}

std::vector<FichierJournal> listerAppareil(const EtatFichiers& fichiers,
                                           const std::filesystem::path& dossier) {
  // Keyed by name: a file and its placeholder side by side give one entry,
  // ready only when both views agree.
  std::map<std::string, bool> vus;
  auto noter = [&vus](const std::string& nom, bool pret) {
    auto [it, nouveau] = vus.emplace(nom, pret);
    // The order in which the folder yields the two does not matter: a placeholder (false) followed
    // by a ready file (true) stays false, and so does the reverse.
    if (!nouveau) it->second = it->second && pret;
  };
  std::error_code ec;
  std::filesystem::directory_iterator it(dossier, ec), fin;
  if (ec) return {};
  for (; it != fin; it.increment(ec)) {
    if (ec) break;
    const auto nom = it->path().filename().string();
    if (auto cible = placeholderTarget(nom)) {
      if (!nomDePaquet(*cible)) continue;
      // The request names the real file, not the placeholder that stands in for it.
      fichiers.demander(dossier / *cible);
      noter(*cible, false);
    } else if (nomDePaquet(nom)) {
      const bool pret = estFichier(*it) && fichiers.aJour(it->path());
      if (!pret) fichiers.demander(it->path());
      noter(nom, pret);
    }
  }
  std::vector<FichierJournal> out;
  out.reserve(vus.size());
  // The map iterates in key order, which gives the sorting by nom that the header promises.
  for (auto& [nom, pret] : vus) out.push_back({nom, pret});
  return out;
}

// Nanoseconds since the epoch: 2 s and 5 ns give 2000000005. A path that cannot be examined gives
// 0, so its entry stays in the fingerprint instead of failing it.
std::int64_t dateDeModificationNs(const std::filesystem::path& chemin) {
  struct stat info {};
  if (::stat(chemin.c_str(), &info) != 0) return 0;
  return static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
}

}  // namespace

std::filesystem::path racineDesJournaux(const std::filesystem::path& base) {
  return base / ".orbilane" / "journal";
}

void ecrireJournal(const std::filesystem::path& base, const NomDeJournal& appareil, const NomDeJournal& nom,
                   std::string_view texte) {
  const auto dossier = racineDesJournaux(base) / appareil.texte();
  std::error_code ec;
  std::filesystem::create_directories(dossier, ec);
  if (ec) throw CommandError(ec.message());
  ecrireAtomiquement(dossier, nom.texte(), compresserJournal(texte));
}

std::string lireJournal(const EtatFichiers& fichiers, const std::filesystem::path& base,
                        const NomDeJournal& appareil, const NomDeJournal& nom) {
  const auto chemin = racineDesJournaux(base) / appareil.texte() / nom.texte();
  // This guard must come before the read, because a file that iCloud has not downloaded has no
  // content here to open.
  fichiers.exigerPresent(base, chemin);
  // The limit is applied twice, to the compressed bytes and to what they expand to, since a small
  // frame can yield a very large text.
  std::string texte = decompresserJournal(lireFichier(chemin, kTailleMaxJournal), kTailleMaxJournal);
  exigerUtf8(texte);
  return texte;
}

std::vector<JournalAppareil> listerJournaux(const EtatFichiers& fichiers, const std::filesystem::path& base) {
  std::vector<JournalAppareil> out;
  std::error_code ec;
  std::filesystem::directory_iterator it(racineDesJournaux(base), ec), fin;
  if (ec) return out;
  for (; it != fin; it.increment(ec)) {
    if (ec) break;
    auto appareil = it->path().filename().string();
    if (!nomDeJournalSur(appareil) || !estDossier(*it)) continue;
    out.push_back({std::move(appareil), listerAppareil(fichiers, it->path())});
  }
  // Directory iteration has no defined order, so sorting is what makes the answer the same from
  // one call to the next.
  std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.appareil < b.appareil; });
  return out;
}

// Writing a journal renames a file inside its device's folder, which changes that folder's
// modification time and so the fingerprint. Folders "b" at 20 and "a" at 10 give "a:10|b:20". A
// missing journal root gives an empty string.
std::string empreinteJournaux(const std::filesystem::path& base, const std::optional<std::string>& moi) {
  std::vector<std::string> parts;
  std::error_code ec;
  std::filesystem::directory_iterator it(racineDesJournaux(base), ec), fin;
  if (ec) return {};
  for (; it != fin; it.increment(ec)) {
    if (ec) break;
    const auto nom = it->path().filename().string();
    if (moi && nom == *moi) continue;
    parts.push_back(nom + ":" + std::to_string(dateDeModificationNs(it->path())));
  }
  std::sort(parts.begin(), parts.end());
  std::string out;
  for (const auto& p : parts) {
    if (!out.empty()) out.push_back('|');
    out += p;
  }
  return out;
}

// A name that cannot be removed, such as one already gone, is skipped without an error and not
// counted: three names of which one is absent answer 2.
std::uint64_t supprimerJournaux(const std::filesystem::path& base, const NomDeJournal& appareil,
                                const std::vector<NomDeJournal>& noms) {
  const auto dossier = racineDesJournaux(base) / appareil.texte();
  std::uint64_t retires = 0;
  for (const auto& nom : noms)
    if (::unlink((dossier / nom.texte()).c_str()) == 0) ++retires;
  return retires;
}

}  // namespace orbilane
