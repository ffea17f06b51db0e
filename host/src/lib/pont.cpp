#include "pont.hpp"

#include <array>

#include "lib/utf8.hpp"

namespace orbilane {

namespace {

// What a byte asks of the string writer: 0 copied as is, 1 escaped, 2 the
// start (or a stray part) of a multi-byte sequence.
constexpr std::array<unsigned char, 256> kByteKinds = [] {
  std::array<unsigned char, 256> kinds{};
  for (int c = 0; c < 0x20; ++c) kinds[c] = 1;
  kinds['"'] = 1;
  kinds['\\'] = 1;
  for (int c = 0x80; c < 0x100; ++c) kinds[c] = 2;
  return kinds;
}();

void appendEscape(std::string& out, unsigned char c) {
  static const char* hex = "0123456789abcdef";
  switch (c) {
    case '"':
      out += "\\\"";
      break;
    case '\\':
      out += "\\\\";
      break;
    case '\n':
      out += "\\n";
      break;
    case '\r':
      out += "\\r";
      break;
    case '\t':
      out += "\\t";
      break;
    case '\b':
      out += "\\b";
      break;
    case '\f':
      out += "\\f";
      break;
    default:
      out += "\\u00";
      out.push_back(hex[c >> 4]);
      out.push_back(hex[c & 0xF]);
  }
}

}  // namespace

// Runs of plain bytes are copied whole: query results are mostly such runs.
void appendJsonString(std::string& out, std::string_view s) {
  out.push_back('"');
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const std::size_t n = s.size();
  std::size_t i = 0;
  while (i < n) {
    const std::size_t run = i;
    while (i < n && kByteKinds[p[i]] == 0) ++i;
    if (i > run) out.append(reinterpret_cast<const char*>(p + run), i - run);
    if (i == n) break;
    const unsigned char c = p[i];
    if (kByteKinds[c] == 1) {
      appendEscape(out, c);
      ++i;
      continue;
    }
    // A multi-byte sequence: copy it when well formed, otherwise replace its
    // maximal invalid prefix with one U+FFFD (as lossy UTF-8 decoders do).
    std::size_t need = 0;
    unsigned char lo = 0x80, hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
      need = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
      need = 2;
      if (c == 0xE0) lo = 0xA0;
      if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      need = 3;
      if (c == 0xF0) lo = 0x90;
      if (c == 0xF4) hi = 0x8F;
    } else {
      ajouterUtf8(out, 0xFFFD);
      ++i;
      continue;
    }
    std::size_t j = 1;
    for (; j <= need; ++j) {
      if (i + j >= n) break;
      unsigned char b = p[i + j];
      if (b < lo || b > hi) break;
      lo = 0x80;
      hi = 0xBF;
    }
    if (j == need + 1) {
      out.append(reinterpret_cast<const char*>(p + i), need + 1);
      i += need + 1;
    } else {
      ajouterUtf8(out, 0xFFFD);
      i += j;
    }
  }
  out.push_back('"');
}

std::string bridgeAnswer(Outcome outcome) {
  if (!outcome.ok) {
    std::string body = "{\"err\":";
    appendJsonString(body, outcome.value);
    body.push_back('}');
    return body;
  }
  // A query's answer can be hundreds of megabytes: it is wrapped where it
  // lies instead of being copied into a new text, over the spaces a large
  // answer leaves at its start for that.
  std::string body = std::move(outcome.value);
  if (body.size() >= 6 && body.find_first_not_of(' ') >= 6) {
    body.replace(0, 6, "{\"ok\":");
    body.push_back('}');
    return body;
  }
  body.reserve(body.size() + 7);
  body.insert(0, "{\"ok\":");
  body.push_back('}');
  return body;
}

}  // namespace orbilane
