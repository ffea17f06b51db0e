// The interface's files, compressed inside the program file, looked up by
// path with the single-page fallback chain.
#pragma once

#include <glib.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace orbilane {

struct BytesUnref {
  void operator()(GBytes* b) const { g_bytes_unref(b); }
};
using OwnedBytes = std::unique_ptr<GBytes, BytesUnref>;

struct Resource {
  std::string path;  // the table path that answered
  std::string mime;
  OwnedBytes bytes;
};

// "/planning" → "/planning", "/planning.html", "/planning/index.html",
// then "/index.html". Nothing only when the table has no index page.
std::optional<Resource> findResource(std::string_view requestPath);

std::string mimeTypeFor(std::string_view path);

// The Content-Security-Policy sent with every served page.
const char* contentSecurityPolicy();

}  // namespace orbilane
