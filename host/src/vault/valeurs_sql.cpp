/*
 * Carries values both ways between JSON and SQLite: bindParams fills a statement's parameters from
 * a JSON list, and RowWriter turns the statement's current row into JSON text. RowWriter settles
 * column order and quoted keys once, at construction; its later calls read whatever row the
 * statement is on and never step it. The plain-text and minimum-size helpers let a caller judge a
 * value or a row before writing it.
 */
#include "valeurs_sql.hpp"

#include <simdjson.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <map>

#include "lib/pont.hpp"

namespace orbilane {

namespace {

// JSON has no NaN or infinity, so both become null. to_chars gives the shortest text that reads
// back as the same double, so 2.0 is written as 2.
void appendNumber(std::string& out, double d) {
  if (!std::isfinite(d)) {
    out += "null";
    return;
  }
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, d);
  out.append(buf, end);
}

}  // namespace

// SQLite would treat an unbound parameter as NULL without complaint, hence the check before
// binding. Its count is the highest parameter number: ?1 used twice needs one value.
void checkCount(sqlite3_stmt* stmt, std::size_t given) {
  const int needed = sqlite3_bind_parameter_count(stmt);
  if (given != static_cast<std::size_t>(needed))
    throw CommandError("Wrong number of parameters passed to query. Got " + std::to_string(given) +
                       ", needed " + std::to_string(needed));
}

void bindParams(sqlite3_stmt* stmt, const JsonElement& params) {
  namespace dom = simdjson::dom;
  // Anything but a list counts as zero values, so it passes only for a statement without
  // parameters.
  const bool list = params.is_array();
  checkCount(stmt, list ? dom::array(params).size() : 0);
  if (!list) return;
  int index = 0;
  for (dom::element v : dom::array(params)) {
    // SQLite numbers parameters from 1.
    ++index;
    int rc = SQLITE_OK;
    switch (v.type()) {
      case dom::element_type::NULL_VALUE:
        rc = sqlite3_bind_null(stmt, index);
        break;
      case dom::element_type::BOOL:
        rc = sqlite3_bind_int64(stmt, index, bool(v) ? 1 : 0);
        break;
      case dom::element_type::INT64:
        rc = sqlite3_bind_int64(stmt, index, int64_t(v));
        break;
      case dom::element_type::UINT64: {
        const auto u = uint64_t(v);
        // SQLite integers are signed 64-bit. A larger value is bound as a double and loses its low
        // digits: 18446744073709551615 becomes about 1.8446744073709552e19.
        rc = u <= static_cast<uint64_t>(INT64_MAX) ? sqlite3_bind_int64(stmt, index, static_cast<int64_t>(u))
                                                   : sqlite3_bind_double(stmt, index, static_cast<double>(u));
        break;
      }
      case dom::element_type::DOUBLE:
        rc = sqlite3_bind_double(stmt, index, double(v));
        break;
      case dom::element_type::STRING: {
        // The parsed message outlives the statement's step: no copy needed.
        std::string_view text(v);
        rc = sqlite3_bind_text64(stmt, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
        break;
      }
      default: {
        // Lists and objects are rare here: they are bound as the tree's
        // compact text, keys in order.
        const auto text = toJson(v).dump(-1, ' ', false, Json::error_handler_t::replace);
        // The text dies with this case block, so SQLite must take its own copy, unlike the strings
        // above.
        rc = sqlite3_bind_text64(stmt, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        break;
      }
    }
    if (rc != SQLITE_OK) throw CommandError(sqlite3_errmsg(sqlite3_db_handle(stmt)));
  }
}

RowWriter::RowWriter(sqlite3_stmt* stmt) : stmt_(stmt) {
  const int count = sqlite3_column_count(stmt);
  std::map<std::string, int> last;  // std::string compares by bytes
  for (int i = 0; i < count; ++i) {
    const char* name = sqlite3_column_name(stmt, i);
    // A later column overwrites an earlier one of the same name. For columns a, b, a the map holds
    // a=2 and b=1, so order_ becomes {2, 1}.
    last[name ? name : ""] = i;
  }
  for (const auto& [name, index] : last) {
    order_.push_back(index);
    std::string key;
    appendJsonString(key, name);
    key.push_back(':');
    keys_.push_back(std::move(key));
  }
}

void RowWriter::appendRow(std::string& out) const {
  out.push_back('{');
  for (std::size_t k = 0; k < order_.size(); ++k) {
    if (k) out.push_back(',');
    out += keys_[k];
    appendValueOf(out, k);
  }
  out.push_back('}');
}

void RowWriter::appendColumns(std::string& out) const {
  out.push_back('[');
  for (std::size_t k = 0; k < keys_.size(); ++k) {
    if (k) out.push_back(',');
    // Relies on the constructor ending each key with exactly one colon.
    out.append(keys_[k], 0, keys_[k].size() - 1);  // without its colon
  }
  out.push_back(']');
}

namespace {

// Whether any byte of the word is below 0x20, at or above 0x80, a quote or a
// backslash: eight bytes at a time (a load reads millions of ids and times).
constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
constexpr std::uint64_t kHighs = 0x8080808080808080ULL;
// Subtracting 1 from a zero byte borrows and sets its high bit. A borrow can spill into the next
// byte, but only from a byte that was already zero, so the yes or no is exact even though the
// position may not be. The callers XOR with a repeated character to turn matching bytes into
// zeros.
constexpr bool hasZeroByte(std::uint64_t w) {
  return ((w - kOnes) & ~w & kHighs) != 0;
}
constexpr bool needsCare(std::uint64_t w) {
  // Below 0x20: the byte minus 0x20 borrows, setting its high bit where
  // the byte's own high bit was clear.
  return (w & kHighs) != 0 || ((w - 0x20 * kOnes) & ~w & kHighs) != 0 || hasZeroByte(w ^ ('"' * kOnes)) ||
         hasZeroByte(w ^ ('\\' * kOnes));
}

bool plain(std::string_view text) {
  std::size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    std::uint64_t w;
    // memcpy because the text may not be aligned for a 64-bit load. Byte order does not matter,
    // since the test only asks whether some byte matches.
    std::memcpy(&w, text.data() + i, 8);
    if (needsCare(w)) return false;
  }
  // The last bytes that do not fill a word: a text of 20 bytes takes two words, then four single
  // tests.
  for (; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c >= 0x80 || c == '"' || c == '\\') return false;
  }
  return true;
}

}  // namespace

// An empty text yields an empty view, not nullopt. The view points into SQLite's own memory, so it
// must be used before the statement is stepped, reset or finalized.
std::optional<std::string_view> RowWriter::plainTextAt(std::size_t k, int type) const {
  const int i = order_[k];
  if (type != SQLITE_TEXT) return std::nullopt;
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, i));
  const auto size = static_cast<std::size_t>(sqlite3_column_bytes(stmt_, i));
  const std::string_view view(text ? text : "", text ? size : 0);
  if (!plain(view)) return std::nullopt;
  return view;
}

std::size_t RowWriter::tailleMinimale(bool avecCles) const {
  std::size_t total = 2;
  for (std::size_t k = 0; k < order_.size(); ++k) {
    total += (avecCles ? keys_[k].size() : 0) + 1;
    const int i = order_[k];
    switch (sqlite3_column_type(stmt_, i)) {
      case SQLITE_TEXT:
        total += static_cast<std::size_t>(sqlite3_column_bytes(stmt_, i)) + 2;
        break;
      case SQLITE_BLOB:
        // A digit per byte, the commas between them and two brackets: three bytes take at least
        // [0,0,0], 7 characters, which is 2 * 3 + 1.
        total += 2 * static_cast<std::size_t>(sqlite3_column_bytes(stmt_, i)) + 1;
        break;
      default:
        total += 1;
    }
  }
  return total;
}

void RowWriter::appendValue(std::string& out, int i, int type) const {
  switch (type) {
    case SQLITE_NULL:
      out += "null";
      break;
    case SQLITE_INTEGER: {
      // Room enough for the longest 64-bit integer, the minimum, at 20 characters with its sign.
      char buf[24];
      auto [end, ec] = std::to_chars(buf, buf + sizeof buf, sqlite3_column_int64(stmt_, i));
      out.append(buf, end);
      break;
    }
    case SQLITE_FLOAT:
      appendNumber(out, sqlite3_column_double(stmt_, i));
      break;
    case SQLITE_TEXT: {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, i));
      const int size = sqlite3_column_bytes(stmt_, i);
      appendJsonString(out, std::string_view(text ? text : "", static_cast<std::size_t>(size)));
      break;
    }
    case SQLITE_BLOB: {
      const auto* blob = static_cast<const unsigned char*>(sqlite3_column_blob(stmt_, i));
      const int size = sqlite3_column_bytes(stmt_, i);
      // A blob becomes a list of decimal byte values: FF 00 is written as [255,0], and an empty
      // blob as [].
      out.push_back('[');
      for (int b = 0; b < size; ++b) {
        if (b) out.push_back(',');
        char buf[4];
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf, static_cast<int>(blob[b]));
        out.append(buf, end);
      }
      out.push_back(']');
      break;
    }
  }
}

}  // namespace orbilane
