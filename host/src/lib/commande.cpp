#include "commande.hpp"

#include <simdjson.h>

namespace orbilane {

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

bool isByte(const Json& v) {
  if (v.is_number_unsigned()) return v.get<std::uint64_t>() <= 255;
  if (v.is_number_integer()) {
    auto n = v.get<std::int64_t>();
    return n >= 0 && n <= 255;
  }
  return false;
}

bool matches(ArgType type, const Json& v) {
  switch (type) {
    case ArgType::Text:
      return v.is_string();
    case ArgType::Boolean:
      return v.is_boolean();
    case ArgType::Integer:
      return v.is_number_integer();
    case ArgType::List:
      return v.is_array();
    case ArgType::TextList:
      if (!v.is_array()) return false;
      for (const auto& e : v)
        if (!e.is_string()) return false;
      return true;
    case ArgType::Bytes:
      if (!v.is_array()) return false;
      for (const auto& e : v)
        if (!isByte(e)) return false;
      return true;
    case ArgType::StmtList:
      if (!v.is_array()) return false;
      for (const auto& e : v) {
        if (!e.is_object()) return false;
        auto sql = e.find("sql");
        if (sql == e.end() || !sql->is_string()) return false;
        auto params = e.find("params");
        if (params != e.end() && !params->is_array() && !params->is_null()) return false;
      }
      return true;
    case ArgType::Any:
      return true;
  }
  return false;
}

namespace dom = simdjson::dom;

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
      return v.is_int64() || v.is_uint64();
    case ArgType::List:
      return v.is_array();
    case ArgType::TextList:
      if (!v.is_array()) return false;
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
        auto sql = e["sql"];
        if (sql.error() || !sql.value_unsafe().is_string()) return false;
        auto params = e["params"];
        if (!params.error() && !params.value_unsafe().is_array() && !params.value_unsafe().is_null())
          return false;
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

std::optional<std::string> checkArgs(const Command& command, const dom::element& args) {
  if (!args.is_object() && !args.is_null())
    return "invalid args for command " + command.name + ": expected an object of named arguments";
  for (const auto& spec : command.args) {
    dom::element v;
    bool present = false;
    if (args.is_object()) {
      auto found = dom::object(args)[spec.name];
      if (!found.error()) {
        v = found.value_unsafe();
        present = true;
      }
    }
    if (!present || v.is_null()) {
      if (spec.optional || (present && spec.nullable)) continue;
      return missingText(command, spec);
    }
    if (!matches(spec.type, v)) return mistypedText(command, spec);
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
      for (auto field : dom::object(value)) out[std::string(field.key)] = toJson(field.value);
      return out;
    }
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

std::optional<std::string> checkArgs(const Command& command, const Json& args) {
  if (!args.is_object() && !args.is_null())
    return "invalid args for command " + command.name + ": expected an object of named arguments";
  for (const auto& spec : command.args) {
    const Json* v = nullptr;
    if (args.is_object()) {
      auto it = args.find(spec.name);
      if (it != args.end()) v = &*it;
    }
    if (v == nullptr || v->is_null()) {
      if (spec.optional || (v != nullptr && spec.nullable)) continue;
      return missingText(command, spec);
    }
    if (!matches(spec.type, *v)) return mistypedText(command, spec);
  }
  return std::nullopt;
}

bool Args::has(const std::string& name) const {
  auto it = object_.find(name);
  return it != object_.end() && !it->is_null();
}

const Json& Args::value(const std::string& name) const {
  static const Json nothing;
  auto it = object_.find(name);
  return it == object_.end() ? nothing : *it;
}

std::string Args::text(const std::string& name) const {
  return value(name).get<std::string>();
}

std::optional<std::string> Args::optionalText(const std::string& name) const {
  if (!has(name)) return std::nullopt;
  return value(name).get<std::string>();
}

bool Args::boolean(const std::string& name, bool fallback) const {
  return has(name) ? value(name).get<bool>() : fallback;
}

std::int64_t Args::integer(const std::string& name, std::int64_t fallback) const {
  return has(name) ? value(name).get<std::int64_t>() : fallback;
}

std::vector<std::string> Args::textList(const std::string& name) const {
  if (!has(name)) return {};
  return value(name).get<std::vector<std::string>>();
}

std::vector<std::uint8_t> Args::bytes(const std::string& name) const {
  std::vector<std::uint8_t> out;
  if (!has(name)) return out;
  const auto& list = value(name);
  out.reserve(list.size());
  for (const auto& e : list) out.push_back(static_cast<std::uint8_t>(e.get<std::int64_t>()));
  return out;
}

}  // namespace orbilane
