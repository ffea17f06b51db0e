/*
 * Carries out the page's file requests on the disk below the vault's root and answers them in
 * JSON. Each command works inside withVault and resolves its path with safeJoin or
 * cheminModifiable before it touches the disk. Failures leave as CommandError, but a missing
 * folder lists as empty and removing what is not there answers false. Listing and scanning share
 * their rules: dot names and working files are left out, and a cloud placeholder appears under the
 * name of the file it stands for. A move may end on another path than the one asked for, so its
 * answer is the path to keep.
 */
#include "fichiers.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <system_error>
#include <vector>

#include "lib/pont.hpp"
#include "lib/utf8.hpp"
#include "platform/placeholders.hpp"
#include "vault/chemins.hpp"
#include "vault/ecriture_atomique.hpp"
#include "vault/emplacement.hpp"
#include "vault/erreur_systeme.hpp"
#include "vault/fichier_de_travail.hpp"
#include "vault/hote.hpp"
#include "vault/nettoyage.hpp"
#include "vault/octets_json.hpp"

namespace fs = std::filesystem;

namespace orbilane {

namespace {

// The last suffix tried, not the number of tries: counting starts at 2, which makes 498
// candidates.
constexpr std::size_t kEssaisNomLibre = 499;

std::string lireTout(const fs::path& chemin) {
  int fd = ::open(chemin.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) echecErrno();
  std::string out;
  struct stat st {};
  // The size only saves reallocations. The loop below reads until read returns 0, so a file that
  // grows or shrinks meanwhile, or whose fstat fails, is still read to its end.
  if (::fstat(fd, &st) == 0 && st.st_size > 0) out.reserve(static_cast<std::size_t>(st.st_size));
  char tampon[1 << 16];
  for (;;) {
    ssize_t n = ::read(fd, tampon, sizeof tampon);
    if (n < 0) {
      if (errno == EINTR) continue;
      // errno is kept before close, which may overwrite it.
      int e = errno;
      ::close(fd);
      echecSysteme(std::error_code(e, std::generic_category()));
    }
    if (n == 0) break;
    out.append(tampon, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return out;
}

bool existe(const fs::path& p) {
  std::error_code ec;
  return fs::exists(fs::status(p, ec));
}

// Runs fn on the open vault with the lock held for the whole command.
template <class F>
Reply dansLeCoffre(Host& host, F&& fn) {
  return host.vault.withVault([&](Inner& inner) { return fn(inner); });
}

Reply lire(const Args& a, Host& host, bool texte) {
  return dansLeCoffre(host, [&](Inner& inner) {
    const auto chemin = safeJoin(inner.root, a.text("rel"));
    host.fichiers.exigerPresent(inner.root, chemin);
    auto contenu = lireTout(chemin);
    if (!texte)
      return Reply{octetsEnJson({reinterpret_cast<const std::uint8_t*>(contenu.data()), contenu.size()})};
    // Text is refused whole rather than repaired: one bad byte fails the command, so the page
    // never gets altered text that it could later write back. vault_read has no such check.
    if (!estUtf8(contenu)) throw CommandError("stream did not contain valid UTF-8");
    return Reply::of(Json(std::move(contenu)));
  });
}

// vault_move's free name: "{stem}-{n}{extension}", the extension taken from
// the file name only (a dot in a folder name is not an extension).
std::pair<std::string, std::string> tigeEtExtension(const std::string& rel) {
  // "cours/plan.tar.gz" gives "cours/plan.tar" and ".gz". In "a.b/c" the last dot (1) lies before
  // the name (4), and in "cours/.x" it is the name's first character (6 and 6): both keep the
  // whole text as stem, with no extension.
  const auto slash = rel.rfind('/');
  const auto debutNom = slash == std::string::npos ? 0 : slash + 1;
  const auto point = rel.rfind('.');
  if (point == std::string::npos || point <= debutNom) return {rel, ""};
  return {rel.substr(0, point), rel.substr(point)};
}

// Compares the resolved paths, so two spellings that lead to one file count as the same. If either
// cannot be resolved the answer is false, and deplacer then looks for a free name instead of
// replacing the target.
bool memeFichier(const fs::path& a, const fs::path& b) {
  std::error_code ec1, ec2;
  auto ca = fs::canonical(a, ec1);
  auto cb = fs::canonical(b, ec2);
  return !ec1 && !ec2 && ca == cb;
}

Reply deplacer(const Args& a, Host& host) {
  return dansLeCoffre(host, [&](Inner& inner) {
    const auto relSource = a.text("from");
    const auto source = cheminModifiable(inner.root, relSource);
    std::error_code ec;
    if (!fs::is_regular_file(source, ec))
      throw CommandError(formatText("fichier introuvable : {}", {relSource}));
    // relFinal and cible must change together: one is the answer to the page, the other is where
    // the file goes.
    auto relFinal = a.text("to");
    auto cible = cheminModifiable(inner.root, relFinal);
    if (memeChemin(cible, source)) return Reply::of(Json(relFinal));

    // rename replaces an existing file without a word, so a taken target has to be found here. A
    // target that is the source itself under another spelling is no conflict and keeps the name
    // asked for.
    if (existe(cible) && !memeFichier(source, cible)) {
      const auto [tige, extension] = tigeEtExtension(relFinal);
      bool libre = false;
      // With "notes.md" taken, tries "notes-2.md", then "notes-3.md", up to "notes-499.md", and
      // stops at the first that does not exist.
      for (std::size_t n = 2; n <= kEssaisNomLibre && !libre; ++n) {
        auto essai = tige + "-" + std::to_string(n) + extension;
        auto chemin = safeJoin(inner.root, essai);
        if (!existe(chemin)) {
          relFinal = std::move(essai);
          cible = std::move(chemin);
          libre = true;
        }
      }
      if (!libre) throw CommandError("impossible de trouver un nom libre");
    }

    if (!memeChemin(cible, source)) {
      fs::create_directories(cible.parent_path(), ec);
      // Runs only if the folders could be made; ec then holds the first failure of the two steps
      // for the message below.
      if (!ec) fs::rename(source, cible, ec);
      if (ec) throw CommandError(formatText("déplacement de {} : {}", {relSource, ec.message()}));
      // Comes after the rename has succeeded, since only then has the source's folder lost its
      // file.
      elaguerVersLeHaut(inner.root, source.parent_path());
    }
    return Reply::of(Json(relFinal));
  });
}

Reply lister(const Args& a, Host& host) {
  return dansLeCoffre(host, [&](Inner& inner) {
    const auto dossier = safeJoin(inner.root, a.text("rel"));
    std::error_code ec;
    if (!fs::is_directory(dossier, ec)) return Reply{"[]"};
    struct Entree {
      std::string nom;
      bool dossier;
    };
    std::vector<Entree> entrees;
    fs::directory_iterator it(dossier, ec), end;
    if (ec) echecSysteme(ec);
    // A failed increment turns the iterator into the end one, so the loop stops as if the folder
    // were finished. The check after the loop is what keeps a partial list from being answered as
    // complete.
    for (; it != end; it.increment(ec)) {
      if (ec) echecSysteme(ec);
      auto nom = it->path().filename().string();
      if (nom.starts_with(".")) {
        // Only a dot name can be a placeholder here; other dot names are dropped by the continue.
        if (auto cible = placeholderTarget(nom)) entrees.push_back({std::move(*cible), false});
        continue;
      }
      if (estFichierDeTravail(it->path())) continue;
      std::error_code typeEc;
      // The link itself is examined, so a link to a folder is listed with isDir false. An entry
      // whose type cannot be read is listed that way too.
      const bool estDossier = it->symlink_status(typeEc).type() == fs::file_type::directory;
      entrees.push_back({std::move(nom), !typeEc && estDossier});
    }
    if (ec) echecSysteme(ec);
    // Byte order, not the alphabet of a language: "Z" comes before "a". The disk's own order is
    // unspecified.
    std::sort(entrees.begin(), entrees.end(), [](const Entree& x, const Entree& y) { return x.nom < y.nom; });
    std::string out = "[";
    for (std::size_t i = 0; i < entrees.size(); ++i) {
      if (i) out.push_back(',');
      out += "{\"name\":";
      appendJsonString(out, entrees[i].nom);
      out += entrees[i].dossier ? ",\"isDir\":true}" : ",\"isDir\":false}";
    }
    out.push_back(']');
    return Reply{std::move(out)};
  });
}

struct EntreeScan {
  std::string rel;
  std::string nom;
  std::uint64_t taille = 0;
  std::int64_t modifie = 0;
  bool nuage = false;
};

// Walks the tree depth first, adding to out. base stays the scanned folder through the whole
// recursion while dossier descends: with prefixe "cours/", the file "a/b.pdf" below base becomes
// "cours/a/b.pdf". A folder that cannot be read throws and ends the whole scan, so no partial
// result is answered.
void parcourir(Host& host, const fs::path& base, const fs::path& dossier, const std::string& prefixe,
               std::vector<EntreeScan>& out) {
  std::error_code ec;
  fs::directory_iterator it(dossier, ec), end;
  if (ec) echecSysteme(ec);
  for (; it != end; it.increment(ec)) {
    if (ec) echecSysteme(ec);
    const auto& chemin = it->path();
    const auto nom = chemin.filename().string();
    auto relatif = chemin.lexically_relative(base);
    if (relatif.empty() || *relatif.begin() == "..") throw CommandError("chemin hors du dossier scanné");
    // Must stay ahead of the dot name test below, which would drop placeholders. Unlike lister,
    // the scan also passes each target to demander.
    if (auto cible = placeholderTarget(nom)) {
      host.fichiers.demander(chemin.parent_path() / *cible);
      auto sous = (relatif.parent_path() / *cible).generic_string();
      // Size and time are 0 because the placeholder's own would say nothing of the file; nuage
      // tells this apart from an empty file.
      out.push_back({prefixe + sous, *cible, 0, 0, true});
      continue;
    }
    if (nom.starts_with(".")) continue;
    // Links are not followed, so a link to a parent folder cannot make the recursion endless.
    // Being neither folder nor regular file, a link is left out of the scan.
    const auto type = it->symlink_status(ec).type();
    if (ec) echecSysteme(ec);
    if (type == fs::file_type::directory) {
      parcourir(host, base, chemin, prefixe, out);
    } else if (type == fs::file_type::regular && !estFichierDeTravail(chemin)) {
      struct stat st {};
      EntreeScan e{prefixe + relatif.generic_string(), nom, 0, 0, false};
      // If lstat fails the file is still reported, with size and time 0. Times are whole seconds,
      // and one before 1970 becomes 0.
      if (::lstat(chemin.c_str(), &st) == 0) {
        e.taille = static_cast<std::uint64_t>(st.st_size);
        e.modifie = st.st_mtime > 0 ? static_cast<std::int64_t>(st.st_mtime) : 0;
      }
      out.push_back(std::move(e));
    }
  }
  if (ec) echecSysteme(ec);
}

Reply scanner(const Args& a, Host& host) {
  return dansLeCoffre(host, [&](Inner& inner) {
    const auto rel = a.text("rel");
    const auto dossier = safeJoin(inner.root, rel);
    std::error_code ec;
    if (!fs::is_directory(dossier, ec)) return Reply{"[]"};
    // The scanned folder's rel, then "/": the root's files keep their own
    // path, which stays a valid rel.
    auto prefixe = rel;
    while (!prefixe.empty() && prefixe.back() == '/') prefixe.pop_back();
    // "cours//" becomes "cours/", while an empty rel stays empty: a slash added there would turn
    // "a.pdf" into "/a.pdf".
    if (!prefixe.empty()) prefixe.push_back('/');
    std::vector<EntreeScan> entrees;
    parcourir(host, dossier, dossier, prefixe, entrees);
    std::sort(entrees.begin(), entrees.end(), [](const auto& x, const auto& y) { return x.rel < y.rel; });
    std::string out = "[";
    for (std::size_t i = 0; i < entrees.size(); ++i) {
      const auto& e = entrees[i];
      if (i) out.push_back(',');
      out += "{\"rel\":";
      appendJsonString(out, e.rel);
      out += ",\"name\":";
      appendJsonString(out, e.nom);
      out += ",\"size\":" + std::to_string(e.taille) + ",\"modified\":" + std::to_string(e.modifie);
      // nuage is written only when true; its absence means false.
      out += e.nuage ? ",\"nuage\":true}" : "}";
    }
    out.push_back(']');
    return Reply{std::move(out)};
  });
}

}  // namespace

// Goes through cheminModifiable, as move and remove do, where reads use safeJoin alone.
std::string ecrireDansCoffre(Host& host, std::string_view rel, std::span<const std::uint8_t> octets) {
  return host.vault.withVault([&](Inner& inner) {
    const auto cible = cheminModifiable(inner.root, rel);
    ecrireAtomiquement(cible, octets);
    return cible.string();
  });
}

void registerFichiersCommands(Host& host) {
  const std::vector<ArgSpec> rel = {{"rel", ArgType::Text}};

  host.registry.add({"vault_path", ExecClass::InterfaceThread, rel, [](const Args& a, Host& h) {
                       return dansLeCoffre(h, [&](Inner& inner) {
                         return Reply::of(Json(safeJoin(inner.root, a.text("rel")).string()));
                       });
                     }});
  host.registry.add({"vault_exists", ExecClass::InterfaceThread, rel, [](const Args& a, Host& h) {
                       return dansLeCoffre(h, [&](Inner& inner) {
                         const auto chemin = safeJoin(inner.root, a.text("rel"));
                         std::error_code ec;
                         bool oui = fs::is_regular_file(chemin, ec);
                         // The second look is taken only when no regular file was found and the
                         // vault is in iCloud; elsewhere a folder answers false.
                         if (!oui && EtatFichiers::estDansICloud(inner.root))
                           oui = EtatFichiers::existe(chemin);
                         return Reply::of(Json(oui));
                       });
                     }});
  host.registry.add({"vault_read", ExecClass::InterfaceThread, rel,
                     [](const Args& a, Host& h) { return lire(a, h, false); }});
  host.registry.add({"vault_read_text", ExecClass::InterfaceThread, rel,
                     [](const Args& a, Host& h) { return lire(a, h, true); }});
  host.registry.add({"vault_write",
                     ExecClass::InterfaceThread,
                     {{"rel", ArgType::Text}, {"bytes", ArgType::Bytes}},
                     [](const Args& a, Host& h) {
                       // Kept in a local because ecrireDansCoffre receives only a span, which must
                       // stay valid until the write is done.
                       const auto octets = a.bytes("bytes");
                       return Reply::of(Json(ecrireDansCoffre(h, a.view("rel"), octets)));
                     }});
  host.registry.add(
      {"vault_write_text",
       ExecClass::InterfaceThread,
       {{"rel", ArgType::Text}, {"text", ArgType::Text}},
       [](const Args& a, Host& h) {
         const auto texte = a.view("text");
         return Reply::of(Json(ecrireDansCoffre(
             h, a.text("rel"), {reinterpret_cast<const std::uint8_t*>(texte.data()), texte.size()})));
       }});
  host.registry.add({"vault_mkdir", ExecClass::InterfaceThread, rel, [](const Args& a, Host& h) {
                       return dansLeCoffre(h, [&](Inner& inner) {
                         const auto rel = a.view("rel");
                         const auto chemin = safeJoin(inner.root, rel);
                         refuserFichierInterne(inner.root, chemin, rel);
                         std::error_code ec;
                         fs::create_directories(chemin, ec);
                         if (ec) echecSysteme(ec);
                         // Success has to mean that a folder is there: a file already holding the
                         // name is reported as an error.
                         if (!fs::is_directory(chemin, ec))
                           echecSysteme(std::make_error_code(std::errc::file_exists));
                         return Reply::null();
                       });
                     }});
  host.registry.add({"vault_remove", ExecClass::InterfaceThread, rel, [](const Args& a, Host& h) {
                       return dansLeCoffre(h, [&](Inner& inner) {
                         const auto chemin = cheminModifiable(inner.root, a.view("rel"));
                         std::error_code ec;
                         // Looks at the link, not its target, so a link to a folder takes the
                         // remove branch and the folder's content is untouched.
                         const auto statut = fs::symlink_status(chemin, ec);
                         if (!fs::exists(statut)) return Reply::of(Json(false));
                         if (statut.type() == fs::file_type::directory)
                           fs::remove_all(chemin, ec);
                         else
                           fs::remove(chemin, ec);
                         if (ec) echecSysteme(ec);
                         return Reply::of(Json(true));
                       });
                     }});
  host.registry.add({"vault_retirer_si_vide", ExecClass::InterfaceThread, rel, [](const Args& a, Host& h) {
                       return dansLeCoffre(h, [&](Inner& inner) {
                         const auto rel = a.view("rel");
                         // The root itself may be named here; the test below answers false for it,
                         // so an empty vault is not removed.
                         const auto chemin = safeJoin(inner.root, rel);
                         refuserFichierInterne(inner.root, chemin, rel);
                         std::error_code ec;
                         // A link is never followed here: the junk it points to may lie
                         // outside the vault.
                         if (memeChemin(chemin, inner.root) ||
                             fs::symlink_status(chemin, ec).type() != fs::file_type::directory)
                           return Reply::of(Json(false));
                         return Reply::of(Json(retirerSiVide(chemin)));
                       });
                     }});
  host.registry.add(
      {"vault_move", ExecClass::InterfaceThread, {{"from", ArgType::Text}, {"to", ArgType::Text}}, deplacer});
  host.registry.add({"vault_list", ExecClass::InterfaceThread, rel, lister});
  host.registry.add({"vault_scan", ExecClass::InterfaceThread, rel, scanner});
}

}  // namespace orbilane
