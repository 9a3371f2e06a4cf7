// A small reader for XML property lists (the format particle files are written in).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

struct PlistEntry;

// One value of a property list: a string, a number, a truth value, an array or a dictionary.
// <data> elements are kept as their (base64) text, like strings.
struct PlistValue {
  enum class Type { String, Real, Integer, Bool, Data, Array, Dict };
  Type type = Type::String;
  std::string text;   // String and Data
  double number = 0;  // Real and Integer (may be NaN or infinite when the file says so)
  bool boolean = false;
  std::vector<PlistValue> array;
  std::vector<PlistEntry> dict;  // in file order

  bool isNumber() const { return type == Type::Real || type == Type::Integer; }
  // The value under key in a dictionary (the last one when a key repeats), or null.
  const PlistValue* find(std::string_view key) const;
};

// A key and its value inside a dictionary.
struct PlistEntry {
  std::string key;
  PlistValue value;
};

// Parses a property list. The root is the single value inside <plist> (or a bare value when there
// is no <plist> wrapper). Anything that is not well-formed XML, an unknown element, a number that
// does not parse, a key without a value or nesting deeper than 64 levels gives nullopt and, when
// error is given, a one-line reason.
std::optional<PlistValue> parsePlist(std::string_view xml, std::string* error = nullptr);

// Reads text that is one number and nothing else (blanks around it allowed) the way <real> and
// <integer> are read; "nan" and "inf" parse and are for the caller to judge.
bool parsePlistNumber(std::string_view text, double& out);

}  // namespace eng
