// The calling convention shared by every host command: named JSON arguments
// in, one JSON text or one failure text out.
#pragma once

#include <simdjson.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace orbilane {

// Answers are built as trees (or written by hand); arguments are only ever
// read from the parsed message, as simdjson elements.
using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;
using JsonElement = simdjson::dom::element;

// A key of a JSON object, the last one when it is repeated (as JSON.parse
// reads it); nothing when absent or when value is not an object.
std::optional<JsonElement> field(const JsonElement& object, std::string_view key);

// The JSON null, for an absent value.
const JsonElement& jsonNull();

// A JSON value as a command reads it: a node of a parsed message as is, or a
// tree built in C++ (tests, benchmarks) parsed once into the same form.
class JsonValue {
 public:
  // Implicit both: a caller passes whichever form it holds.
  JsonValue(const JsonElement& element) : element_(element) {}
  JsonValue(const Json& tree);
  const JsonElement& element() const { return element_; }

 private:
  std::shared_ptr<simdjson::dom::parser> owner_;
  JsonElement element_;
};

// An expected failure of a command: its text reaches the interface as is.
// Anything else thrown by a body is unexpected (and poisons the vault lock
// when it escapes while the lock is held).
class CommandError : public std::runtime_error {
 public:
  explicit CommandError(const std::string& text) : std::runtime_error(text) {}
};

// Replaces "{}" markers, left to right, with the given values.
std::string formatText(std::string_view pattern, std::initializer_list<std::string_view> values);

enum class ExecClass {
  InterfaceThread,  // synchronous, on the main loop thread
  Async,            // the asynchronous pool
  AsyncWorker,      // the blocking workers' pool
};

enum class ArgType {
  Text,
  Boolean,
  Integer,
  List,      // any JSON list
  TextList,  // list of texts
  Bytes,     // list of integers 0..255
  StmtList,  // list of { sql: text, params: list }
  Any,
};

struct ArgSpec {
  std::string name;
  ArgType type;
  bool optional = false;  // may be absent; null is accepted for optional args
  bool nullable = false;  // null accepted even when required
};

// Decoded arguments: only ever built after every ArgSpec was checked. They
// read the parsed message in place; `keeper` holds that message's parser for
// a body that runs after the dispatch returned (async and deferred bodies).
class Args {
 public:
  explicit Args(JsonElement object, std::shared_ptr<const void> keeper = nullptr)
      : object_(object), keeper_(std::move(keeper)) {}
  bool has(std::string_view name) const;
  std::string text(std::string_view name) const { return std::string(view(name)); }
  // The text in place, valid as long as the arguments.
  std::string_view view(std::string_view name) const;
  std::optional<std::string> optionalText(std::string_view name) const;
  bool boolean(std::string_view name, bool fallback = false) const;
  std::int64_t integer(std::string_view name, std::int64_t fallback = 0) const;
  std::vector<std::string> textList(std::string_view name) const;
  std::vector<std::uint8_t> bytes(std::string_view name) const;
  // The value, or the JSON null when absent.
  JsonElement value(std::string_view name) const;

 private:
  JsonElement object_;
  std::shared_ptr<const void> keeper_;
};

// A command's answer, already as JSON text, so that large results can be
// written straight into their output without an intermediate tree.
struct Reply {
  std::string json;
  static Reply of(const Json& value) {
    return Reply{value.dump(-1, ' ', false, Json::error_handler_t::replace)};
  }
  static Reply of(const OrderedJson& value) {
    return Reply{value.dump(-1, ' ', false, OrderedJson::error_handler_t::replace)};
  }
  static Reply null() { return Reply{"null"}; }
};

struct Outcome {
  bool ok = false;
  std::string value;  // JSON text when ok, the failure text otherwise
  static Outcome success(std::string json) { return Outcome{true, std::move(json)}; }
  static Outcome failure(std::string text) { return Outcome{false, std::move(text)}; }
};

class Host;
using CommandBody = std::function<Reply(const Args&, Host&)>;

// A body that answers later on the main loop (a dialog the user answers).
using DeferredBody = std::function<void(const Args&, Host&, std::function<void(Outcome)> done)>;

struct Command {
  std::string name;
  ExecClass exec;
  std::vector<ArgSpec> args;
  CommandBody body;
  DeferredBody deferred = nullptr;  // interface-thread commands only
};

// Checks the named arguments against their specs; the failure text says
// which argument and why (the bridge's own words, not the command's).
std::optional<std::string> checkArgs(const Command& command, const JsonElement& args);

// The value as a tree: for writing a nested value back as compact text with
// the tree's own spelling (its keys in order, its numbers).
Json toJson(const JsonElement& value);

}  // namespace orbilane
