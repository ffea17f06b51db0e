/*
 * Checks which page or asset findResource picks for a request path, with its MIME type, and which
 * script and style rules the pages' security policy contains.
 */
#include "lib/ressources.hpp"

#include <gtest/gtest.h>

namespace orbilane {
namespace {

TEST(Ressources, CheminsEtRoutesDeLInterface) {
  // A path that matches nothing falls back to the index page, even for a missing script or a path
  // with dots in it, so the interface can handle its own routes. /aide is the exception, with a
  // page of its own.
  struct {
    const char* demande;
    const char* repond;
    const char* type;
  } cas[] = {
      {"/", "/index.html", "text/html; charset=utf-8"},
      {"/index.html", "/index.html", "text/html; charset=utf-8"},
      {"/assets/app.js", "/assets/app.js", "text/javascript; charset=utf-8"},
      {"/aide", "/aide.html", "text/html; charset=utf-8"},
      {"/planning", "/index.html", "text/html; charset=utf-8"},
      {"/planning/", "/index.html", "text/html; charset=utf-8"},
      {"/decks/abc/etude?x=1#y", "/index.html", "text/html; charset=utf-8"},
      {"/assets/absent.js", "/index.html", "text/html; charset=utf-8"},
      {"/assets/../index.html", "/index.html", "text/html; charset=utf-8"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.demande);
    auto r = findResource(c.demande);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->path, c.repond);
    EXPECT_EQ(r->mime, c.type);
    EXPECT_GT(g_bytes_get_size(r->bytes.get()), 0u);
  }
  auto index = findResource("/planning");
  gsize taille = 0;
  auto* texte = static_cast<const char*>(g_bytes_get_data(index->bytes.get(), &taille));
  EXPECT_NE(std::string(texte, taille).find("<p>index</p>"), std::string::npos);
}

TEST(Ressources, PolitiqueDeSecuriteDesPages) {
  const std::string csp = contentSecurityPolicy();
  for (const char* directive :
       {"script-src 'self' 'wasm-unsafe-eval'", "object-src 'none'", "base-uri 'none'"})
    EXPECT_NE(csp.find(directive), std::string::npos) << directive;
  // The opening quote is part of the search, so 'wasm-unsafe-eval' does not match.
  EXPECT_EQ(csp.find("'unsafe-eval'"), std::string::npos);
  // The text before 'unsafe-inline' in style-src is 17 characters long, so the first place it
  // occurs must be the style rule and not an earlier directive.
  EXPECT_EQ(csp.find("'unsafe-inline'"), csp.find("style-src 'self' 'unsafe-inline'") + 17);
}

}  // namespace
}  // namespace orbilane
