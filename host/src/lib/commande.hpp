// The calling convention shared by every host command: named JSON arguments
// in, one JSON text or one failure text out.
#pragma once

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace simdjson::dom {
class element;
}

namespace orbilane {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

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

// Decoded arguments: only ever built after every ArgSpec was checked.
class Args {
 public:
  explicit Args(Json object) : object_(std::move(object)) {}
  const Json& raw() const { return object_; }
  bool has(const std::string& name) const;
  std::string text(const std::string& name) const;
  std::optional<std::string> optionalText(const std::string& name) const;
  bool boolean(const std::string& name, bool fallback = false) const;
  std::int64_t integer(const std::string& name, std::int64_t fallback = 0) const;
  std::vector<std::string> textList(const std::string& name) const;
  std::vector<std::uint8_t> bytes(const std::string& name) const;
  const Json& value(const std::string& name) const;

 private:
  Json object_;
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
// A body that reads its arguments straight from the parsed message, for the
// commands whose arguments are large (no intermediate tree is built). Its
// arguments are checked against the same specs first.
using RawBody = std::function<Reply(const simdjson::dom::element& args, Host&)>;

// A body that answers later on the main loop (a dialog the user answers).
using DeferredBody = std::function<void(const Args&, Host&, std::function<void(Outcome)> done)>;

struct Command {
  std::string name;
  ExecClass exec;
  std::vector<ArgSpec> args;
  CommandBody body;
  RawBody raw = nullptr;            // interface-thread commands only
  DeferredBody deferred = nullptr;  // interface-thread commands only
};

// Checks the named arguments against their specs; the failure text says
// which argument and why (the bridge's own words, not the command's).
std::optional<std::string> checkArgs(const Command& command, const Json& args);
std::optional<std::string> checkArgs(const Command& command, const simdjson::dom::element& args);

// The arguments as a tree, for the commands without a raw body.
Json toJson(const simdjson::dom::element& value);

}  // namespace orbilane
