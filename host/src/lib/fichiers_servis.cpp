/*
 * Answers a file request from a memory mapping, and converts paths to and from their
 * percent-encoded form. servirFichier opens the file once, maps it, then lets lirePlage choose
 * between the whole file, a slice of it and a refusal. The bodies it returns refer to the mapping
 * and keep it alive, so no file content is copied here.
 */
#include "fichiers_servis.hpp"

#include <fcntl.h>
#include <gio/gio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <optional>

#include "lib/chemin_sans_nul.hpp"

namespace orbilane {

namespace {

struct MappedUnref {
  void operator()(GMappedFile* f) const { g_mapped_file_unref(f); }
};

std::string typeDe(const std::filesystem::path& chemin) {
  gboolean incertain = FALSE;
  // Guessed from the name alone: no content is passed, so the file is not read for it.
  char* contenu = g_content_type_guess(chemin.filename().c_str(), nullptr, 0, &incertain);
  char* mime = contenu ? g_content_type_get_mime_type(contenu) : nullptr;
  std::string out = mime ? mime : "application/octet-stream";
  g_free(mime);
  g_free(contenu);
  return out;
}

bool nombre(std::string_view texte, std::uint64_t& valeur) {
  if (texte.empty()) return false;
  // from_chars reports overflow and takes no leading space or sign; the test on fin refuses
  // trailing characters, as in "12x".
  auto [fin, ec] = std::from_chars(texte.data(), texte.data() + texte.size(), valeur);
  return ec == std::errc() && fin == texte.data() + texte.size();
}

// "bytes=a-b", "bytes=a-", "bytes=-n": one range. Several ranges are
// answered whole (allowed by HTTP), an unreadable header too.
std::optional<std::pair<std::uint64_t, std::uint64_t>> lirePlage(std::string_view entete,
                                                                 std::uint64_t taille, bool& insatisfiable) {
  insatisfiable = false;
  constexpr std::string_view prefixe = "bytes=";
  if (entete.substr(0, prefixe.size()) != prefixe) return std::nullopt;
  auto plage = entete.substr(prefixe.size());
  if (plage.find(',') != std::string_view::npos) return std::nullopt;
  auto tiret = plage.find('-');
  if (tiret == std::string_view::npos) return std::nullopt;
  std::uint64_t debut = 0, fin = 0;
  auto gauche = plage.substr(0, tiret), droite = plage.substr(tiret + 1);
  if (gauche.empty()) {
    if (!nombre(droite, fin) || fin == 0) return std::nullopt;
    if (taille == 0) {
      insatisfiable = true;
      return std::nullopt;
    }
    // The last fin bytes: "bytes=-500" gives 1500-1999 for a file of 2000 bytes, and 0-299 for one
    // of 300.
    debut = fin >= taille ? 0 : taille - fin;
    return std::make_pair(debut, taille - 1);
  }
  if (!nombre(gauche, debut)) return std::nullopt;
  if (droite.empty())
    fin = taille ? taille - 1 : 0;
  else if (!nombre(droite, fin) || fin < debut)
    return std::nullopt;
  // An empty file always ends here, since any start is >= 0, so taille - 1 below cannot wrap
  // around.
  if (debut >= taille) {
    insatisfiable = true;
    return std::nullopt;
  }
  // An end past the file is cut back: "bytes=100-9999" on 2000 bytes gives 100-1999.
  return std::make_pair(debut, std::min(fin, taille - 1));
}

}  // namespace

FichierServi servirFichier(const std::filesystem::path& chemin, const char* range) {
  FichierServi out;
  // The descriptor is checked and mapped, never the name a second time.
  const int fd = ::open(chemin.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  // The statut is still 404 here, as it is for a folder or a failed mapping below.
  if (fd < 0) return out;
  struct stat st {};
  std::unique_ptr<GMappedFile, MappedUnref> carte(
      ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? g_mapped_file_new_from_fd(fd, FALSE, nullptr) : nullptr);
  ::close(fd);  // the mapping keeps what it needs
  if (!carte) return out;
  // The GBytes holds its own reference on the mapping, so carte may let go of it on return.
  OwnedBytes tout(g_mapped_file_get_bytes(carte.get()));
  out.taille = g_bytes_get_size(tout.get());
  out.type = typeDe(chemin);
  bool insatisfiable = false;
  auto plage = range ? lirePlage(range, out.taille, insatisfiable) : std::nullopt;
  // Tested before plage, which is also empty in this case and would otherwise lead to a 200 with
  // the whole file.
  if (insatisfiable) {
    out.statut = 416;
    out.plageEnvoyee = "bytes */" + std::to_string(out.taille);
    out.corps.reset(g_bytes_new(nullptr, 0));
    return out;
  }
  if (!plage) {
    out.statut = 200;
    out.corps = std::move(tout);
    return out;
  }
  out.statut = 206;
  // Both ends are inclusive, hence the + 1: 0-99 is 100 bytes. The slice keeps a reference on
  // tout's data.
  out.corps.reset(g_bytes_new_from_bytes(tout.get(), plage->first, plage->second - plage->first + 1));
  out.plageEnvoyee = "bytes " + std::to_string(plage->first) + "-" + std::to_string(plage->second) + "/" +
                     std::to_string(out.taille);
  return out;
}

std::string cheminEncode(const std::filesystem::path& chemin) {
  // "/" stays as it is to separate the components, while bytes outside ASCII are escaped: "/a b/é"
  // becomes "/a%20b/%C3%A9".
  char* encode = g_uri_escape_string(chemin.c_str(), "/", FALSE);
  std::string out = encode ? encode : "";
  g_free(encode);
  return out;
}

std::optional<std::filesystem::path> cheminDecode(const std::string& encode) {
  // As bytes: a decoded NUL is refused, not taken for the end of the path.
  GBytes* octets = g_uri_unescape_bytes(encode.c_str(), static_cast<gssize>(encode.size()), nullptr, nullptr);
  if (octets == nullptr) return std::nullopt;
  gsize taille = 0;
  const auto* donnees = static_cast<const char*>(g_bytes_get_data(octets, &taille));
  // Built with the explicit length, so that a NUL inside stays visible to the check below.
  std::string texte(donnees ? donnees : "", taille);
  // Released before refuserCaractereNul, which may throw.
  g_bytes_unref(octets);
  refuserCaractereNul(texte);
  std::filesystem::path out(texte);
  if (!out.is_absolute()) return std::nullopt;
  return out;
}

}  // namespace orbilane
