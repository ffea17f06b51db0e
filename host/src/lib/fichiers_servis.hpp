// Serving a file of the disk to the page, whole or by byte range (PDF
// readers ask for ranges), without reading it all on the main thread.
#pragma once

#include <filesystem>
#include <string>

#include "ressources.hpp"

namespace orbilane {

struct FichierServi {
  unsigned statut = 404;     // 200, 206, 404 or 416
  std::string type;          // MIME type
  OwnedBytes corps;          // the bytes to send (a view into a mapping)
  std::uint64_t taille = 0;  // the whole file's size
  std::string plageEnvoyee;  // "bytes a-b/total" for 206, "bytes */total" for 416
};

// range: the request's Range header, or null. chemin is a resolved path
// (FileScope::resolvedWithin): a link met at its last component is not
// followed.
FichierServi servirFichier(const std::filesystem::path& chemin, const char* range);

// The path part of a display address: each component percent-encoded.
std::string cheminEncode(const std::filesystem::path& chemin);
// Back from the address; nothing when it is not an absolute path. A NUL
// (%00) throws CommandError (refuserCaractereNul).
std::optional<std::filesystem::path> cheminDecode(const std::string& encode);

}  // namespace orbilane
