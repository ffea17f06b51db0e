/*
 * Finds the interface's files among the GResource data built into the program, and gives their
 * MIME types and the page's content security policy. findResource turns a request path into a
 * short list of candidate names and returns the first one that lookup finds.
 */
#include "ressources.hpp"

#include <gio/gio.h>

#include <array>
#include <utility>

namespace orbilane {

namespace {

constexpr std::string_view kPrefix = "/orbilane/app";

OwnedBytes lookup(const std::string& path) {
  // A NUL would cut the name short at c_str() below, so such a path is refused along with one that
  // climbs through "..".
  if (path.find("/../") != std::string::npos || path.find('\0') != std::string::npos) return nullptr;
  std::string full = std::string(kPrefix) + path;
  return OwnedBytes(g_resources_lookup_data(full.c_str(), G_RESOURCE_LOOKUP_FLAGS_NONE, nullptr));
}

std::string withoutQuery(std::string_view path) {
  // Without "?" or "#", cut is npos and substr keeps the whole path.
  auto cut = path.find_first_of("?#");
  std::string out(path.substr(0, cut));
  if (out.empty() || out.front() != '/') out.insert(out.begin(), '/');
  return out;
}

}  // namespace

std::string mimeTypeFor(std::string_view path) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 18> kTypes{{
      {".html", "text/html; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".mjs", "text/javascript; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},
      {".json", "application/json"},
      {".map", "application/json"},
      {".wasm", "application/wasm"},
      {".svg", "image/svg+xml"},
      {".png", "image/png"},
      {".jpg", "image/jpeg"},
      {".ico", "image/x-icon"},
      {".woff2", "font/woff2"},
      {".woff", "font/woff"},
      {".ttf", "font/ttf"},
      {".txt", "text/plain; charset=utf-8"},
      {".bcmap", "application/octet-stream"},
      {".pfb", "application/octet-stream"},
      {".gz", "application/gzip"},
  }};
  // The dot is part of each suffix, so "a.mjs" does not match ".js", and "a.js.map" counts as
  // ".map". Case matters: "A.PNG" gets the default type.
  for (const auto& [ext, type] : kTypes)
    if (path.size() >= ext.size() && path.substr(path.size() - ext.size()) == ext) return std::string(type);
  return "application/octet-stream";
}

std::optional<Resource> findResource(std::string_view requestPath) {
  const std::string path = withoutQuery(requestPath);
  std::string trimmed = path;
  while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
  // "/notes/" tries "/notes", "/notes.html", "/notes/index.html", then "/index.html". That last
  // entry answers unknown paths with the main page, so nothing is returned only when it is absent
  // too.
  const std::array<std::string, 4> candidates{
      trimmed, trimmed + ".html", (trimmed == "/" ? std::string() : trimmed) + "/index.html", "/index.html"};
  for (const auto& candidate : candidates) {
    // The bare root is a folder; its page comes from the index entries.
    if (candidate == "/") continue;
    // The type follows the name found, not the one requested: "/notes" served from "/notes.html"
    // is sent as HTML.
    if (auto bytes = lookup(candidate)) return Resource{candidate, mimeTypeFor(candidate), std::move(bytes)};
  }
  return std::nullopt;
}

const char* contentSecurityPolicy() {
  return "default-src 'self' orbilane: asset: blob: data:; "
         "script-src 'self' 'wasm-unsafe-eval' blob:; "
         "style-src 'self' 'unsafe-inline'; "
         "img-src 'self' orbilane: asset: blob: data: https:; "
         "font-src 'self' data:; "
         "connect-src 'self' orbilane: asset: blob: data: ws: https:; "
         "worker-src 'self' blob:; "
         "object-src 'none'; base-uri 'none'";
}

}  // namespace orbilane
