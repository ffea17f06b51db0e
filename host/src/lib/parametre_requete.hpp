// A parameter of a request's query, for the routes that take a vault path
// there (the streamed write of either shell).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orbilane {

// The value of `nom` in the query (its last one when repeated), decoded as
// bytes: a %00 stays in the text, for the vault's own refusal to name it,
// instead of making the whole query unreadable (g_uri_parse_params) or
// cutting the path short. Nothing when absent or not decodable.
std::optional<std::string> parametreDecode(const char* query, std::string_view nom);

}  // namespace orbilane
