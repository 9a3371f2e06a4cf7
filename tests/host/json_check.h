// A minimal JSON reader for the tests: parses one value strictly (RFC 8259) into a small tree.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace host::test {

// A parsed JSON value.
struct Json {
  enum Type { Null, Bool, Number, String, Array, Object } type = Null;
  bool b = false;
  double n = 0;
  std::string s;
  std::vector<Json> items;
  std::map<std::string, Json> fields;
  bool has(const std::string& k) const { return fields.count(k) != 0; }
  const Json& at(const std::string& k) const { return fields.at(k); }
};

// The value in text, or nothing when text is not exactly one valid JSON value (whitespace
// around it allowed). Strings must be valid UTF-8; duplicate keys are rejected.
std::optional<Json> parseJson(const std::string& text);

}  // namespace host::test
