/*
 * Checks a command's arguments against its declared specs, then reads them as C++ values.
 * checkArgs has to pass first: the Args readers convert without checking types again, and a wrong
 * type makes simdjson throw. All lookups go through field, so the check and the readers agree on
 * which value a repeated key has. Elements point into their parser's memory, which must stay alive
 * and not parse another document while they are in use.
 */
#include "commande.hpp"

#include <simdjson.h>

namespace orbilane {

// Inserted values are not scanned again, so braces inside a path stay as they are. With too few
// values the remaining markers are kept: "{} : {}" with only "a" gives "a : {}". Extra values are
// ignored.
std::string formatText(std::string_view pattern, std::initializer_list<std::string_view> values) {
  std::string out;
  out.reserve(pattern.size() + 64);
  auto next = values.begin();
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '{' && i + 1 < pattern.size() && pattern[i + 1] == '}' && next != values.end()) {
      out.append(*next++);
      ++i;
    } else {
      out.push_back(pattern[i]);
    }
  }
  return out;
}

namespace {

const char* typeName(ArgType type) {
  switch (type) {
    case ArgType::Text:
      return "a string";
    case ArgType::Boolean:
      return "a boolean";
    case ArgType::Integer:
      return "an integer";
    case ArgType::List:
      return "a sequence";
    case ArgType::TextList:
      return "a sequence of strings";
    case ArgType::Bytes:
      return "a sequence of integers 0 to 255";
    case ArgType::StmtList:
      return "a sequence of statements {sql, params}";
    case ArgType::Any:
      return "a value";
  }
  return "a value";
}

namespace dom = simdjson::dom;

// Only numbers written as integers pass: -1, 256 and 1.0 are all refused.
bool isByte(const dom::element& v) {
  if (v.is_int64()) {
    auto n = int64_t(v);
    return n >= 0 && n <= 255;
  }
  return v.is_uint64() && uint64_t(v) <= 255;
}

bool matches(ArgType type, const dom::element& v) {
  switch (type) {
    case ArgType::Text:
      return v.is_string();
    case ArgType::Boolean:
      return v.is_bool();
    case ArgType::Integer:
      // The unsigned test lets through values above the int64 maximum, which asInteger wraps
      // later.
      return v.is_int64() || v.is_uint64();
    case ArgType::List:
      return v.is_array();
    case ArgType::TextList:
      if (!v.is_array()) return false;
      // An empty list passes, here and for the other list types.
      for (auto e : dom::array(v))
        if (!e.is_string()) return false;
      return true;
    case ArgType::Bytes:
      if (!v.is_array()) return false;
      for (auto e : dom::array(v))
        if (!isByte(e)) return false;
      return true;
    case ArgType::StmtList:
      if (!v.is_array()) return false;
      for (auto e : dom::array(v)) {
        if (!e.is_object()) return false;
        const auto sql = field(e, "sql");
        if (!sql || !sql->is_string()) return false;
        // params may be absent or null; when it is a list, its items are not examined here.
        const auto params = field(e, "params");
        if (params && !params->is_array() && !params->is_null()) return false;
      }
      return true;
    case ArgType::Any:
      return true;
  }
  return false;
}

std::string missingText(const Command& command, const ArgSpec& spec) {
  return "invalid args `" + spec.name + "` for command `" + command.name + "`: command " + command.name +
         " missing required key " + spec.name;
}

std::string mistypedText(const Command& command, const ArgSpec& spec) {
  return "invalid args `" + spec.name + "` for command `" + command.name + "`: expected " +
         typeName(spec.type);
}

}  // namespace

// Stops at the first failing spec, in declaration order. Keys that no spec names are ignored, and
// null arguments count as an object with no keys.
std::optional<std::string> checkArgs(const Command& command, const dom::element& args) {
  if (!args.is_object() && !args.is_null())
    return "invalid args for command " + command.name + ": expected an object of named arguments";
  for (const auto& spec : command.args) {
    const auto v = field(args, spec.name);
    if (!v || v->is_null()) {
      // An absent key needs optional; an explicit null passes with either optional or nullable.
      if (spec.optional || (v && spec.nullable)) continue;
      return missingText(command, spec);
    }
    if (!matches(spec.type, *v)) return mistypedText(command, spec);
  }
  return std::nullopt;
}

Json toJson(const dom::element& value) {
  switch (value.type()) {
    case dom::element_type::ARRAY: {
      Json out = Json::array();
      for (auto e : dom::array(value)) out.push_back(toJson(e));
      return out;
    }
    case dom::element_type::OBJECT: {
      Json out = Json::object();
      // Assigning by key lets the last of several equal keys win, in agreement with field.
      for (auto field : dom::object(value)) out[std::string(field.key)] = toJson(field.value);
      return out;
    }
    // Signed and unsigned integers keep separate cases, since going through double would lose
    // digits above 2^53.
    case dom::element_type::INT64:
      return Json(int64_t(value));
    case dom::element_type::UINT64:
      return Json(uint64_t(value));
    case dom::element_type::DOUBLE:
      return Json(double(value));
    case dom::element_type::STRING:
      return Json(std::string(std::string_view(value)));
    case dom::element_type::BOOL:
      return Json(bool(value));
    case dom::element_type::NULL_VALUE:
      return Json();
  }
  return Json();
}

std::optional<JsonElement> field(const JsonElement& object, std::string_view key) {
  if (!object.is_object()) return std::nullopt;
  std::optional<JsonElement> found;
  // The loop doesn't stop at the first match, because a later entry replaces it: {"a":1,"a":2}
  // gives 2 for "a".
  for (auto entry : dom::object(object))
    if (entry.key == key) found = entry.value;
  return found;
}

const JsonElement& jsonNull() {
  // The element points into this parser, so the parser is static too and is declared first, to be
  // destroyed last.
  static dom::parser parser;
  static const JsonElement null = parser.parse(std::string_view("null")).value();
  return null;
}

JsonValue::JsonValue(const Json& tree) : owner_(std::make_shared<dom::parser>()) {
  // The dump replaces invalid UTF-8, which the parser would otherwise reject. The parser keeps its
  // own copy of the strings, so the dumped text can go; copies of this object share the parser
  // through owner_.
  element_ = owner_->parse(tree.dump(-1, ' ', false, Json::error_handler_t::replace)).value();
}

// An explicit null counts as absent, so the readers that test has() treat both alike.
bool Args::has(std::string_view name) const {
  const auto v = field(object_, name);
  return v && !v->is_null();
}

JsonElement Args::value(std::string_view name) const {
  return field(object_, name).value_or(jsonNull());
}

std::string_view Args::view(std::string_view name) const {
  // An absent or null argument throws here, and so does text(), which calls this; test has() first
  // or use optionalText.
  return std::string_view(value(name));
}

std::optional<std::string> Args::optionalText(std::string_view name) const {
  if (!has(name)) return std::nullopt;
  return text(name);
}

bool Args::boolean(std::string_view name, bool fallback) const {
  return has(name) ? bool(value(name)) : fallback;
}

namespace {

// Integers beyond int64 wrap, as the tree's conversion did.
std::int64_t asInteger(const JsonElement& v) {
  // For example, 18446744073709551615 becomes -1.
  return v.is_int64() ? int64_t(v) : static_cast<std::int64_t>(uint64_t(v));
}

}  // namespace

std::int64_t Args::integer(std::string_view name, std::int64_t fallback) const {
  return has(name) ? asInteger(value(name)) : fallback;
}

std::vector<std::string> Args::textList(std::string_view name) const {
  std::vector<std::string> out;
  // Absent, null and empty lists all give an empty vector, so a caller can't tell them apart.
  if (!has(name)) return out;
  for (auto e : dom::array(value(name))) out.emplace_back(std::string_view(e));
  return out;
}

std::vector<std::uint8_t> Args::bytes(std::string_view name) const {
  std::vector<std::uint8_t> out;
  if (!has(name)) return out;
  const dom::array list(value(name));
  out.reserve(list.size());
  // The cast loses nothing for an argument declared as Bytes, whose range matches() has checked;
  // for another list type it would keep only the low eight bits.
  for (auto e : list) out.push_back(static_cast<std::uint8_t>(asInteger(e)));
  return out;
}

}  // namespace orbilane
