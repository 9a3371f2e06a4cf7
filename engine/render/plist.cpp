/*
 * Turns property-list text into a tree of PlistValue. parsePlist lets tinyxml2 build the document,
 * steps inside a plist wrapper if there is one, and hands the single root value to a Reader, which
 * recurses through arrays and dictionaries. The first failure ends the walk: its reason is kept in
 * Reader::error, false passes up through the levels, and the partly filled tree is dropped.
 */
#include "engine/render/plist.h"

#include <tinyxml2.h>

#include <charconv>
#include <cstring>

namespace eng {

namespace {

// The root is read at depth 0, so a value at depth 64 still passes and one at 65 fails, which
// bounds the recursion.
constexpr int kMaxDepth = 64;

std::string_view trim(std::string_view s) {
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return s;
}

// GetText gives null for an element with no text; the empty string used instead is a valid string
// value but fails as a number.
const char* textOf(const tinyxml2::XMLElement* e) {
  const char* t = e->GetText();
  return t ? t : "";
}

class Reader {
 public:
  std::string error;

  bool read(const tinyxml2::XMLElement* e, PlistValue& out, int depth) {
    if (depth > kMaxDepth) return fail("nesting too deep");
    const char* name = e->Name();
    if (std::strcmp(name, "dict") == 0) return readDict(e, out, depth);
    if (std::strcmp(name, "array") == 0) {
      out.type = PlistValue::Type::Array;
      for (auto* c = e->FirstChildElement(); c; c = c->NextSiblingElement()) {
        // The element is added first and filled in place; the reference stays good because deeper
        // reads grow only that element's own vectors.
        out.array.emplace_back();
        if (!read(c, out.array.back(), depth + 1)) return false;
      }
      return true;
    }
    if (std::strcmp(name, "string") == 0 || std::strcmp(name, "date") == 0) {
      out.type = PlistValue::Type::String;
      out.text = textOf(e);
      return true;
    }
    if (std::strcmp(name, "data") == 0) {
      out.type = PlistValue::Type::Data;
      out.text = textOf(e);
      return true;
    }
    if (std::strcmp(name, "real") == 0 || std::strcmp(name, "integer") == 0) {
      out.type = name[0] == 'r' ? PlistValue::Type::Real : PlistValue::Type::Integer;
      // Both tags share one parser, so an integer element holding 1.5 is accepted; the type only
      // records which tag was written.
      if (!parsePlistNumber(textOf(e), out.number))
        return fail(std::string("bad number in <") + name + ">");
      return true;
    }
    if (std::strcmp(name, "true") == 0 || std::strcmp(name, "false") == 0) {
      out.type = PlistValue::Type::Bool;
      out.boolean = name[0] == 't';
      return true;
    }
    return fail(std::string("unknown element <") + name + ">");
  }

 private:
  bool fail(std::string why) {
    error = std::move(why);
    return false;
  }

  bool readDict(const tinyxml2::XMLElement* e, PlistValue& out, int depth) {
    out.type = PlistValue::Type::Dict;
    for (auto* k = e->FirstChildElement(); k; k = k->NextSiblingElement()) {
      if (std::strcmp(k->Name(), "key") != 0) return fail("dictionary entry without <key>");
      auto* v = k->NextSiblingElement();
      if (!v) return fail(std::string("key '") + textOf(k) + "' has no value");
      out.dict.push_back({textOf(k), {}});
      if (!read(v, out.dict.back().value, depth + 1)) return false;
      // Moves onto the value just read, so the loop's own step lands on the next key.
      k = v;
    }
    return true;
  }
};

}  // namespace

bool parsePlistNumber(std::string_view s, double& out) {
  s = trim(s);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return false;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  // The whole text must be used up: 12px stops at the p and fails, though out already holds 12.
  return ec == std::errc() && end == s.data() + s.size();
}

const PlistValue* PlistValue::find(std::string_view key) const {
  for (auto it = dict.rbegin(); it != dict.rend(); ++it)
    if (it->key == key) return &it->value;
  return nullptr;
}

std::optional<PlistValue> parsePlist(std::string_view xml, std::string* error) {
  auto failWith = [error](std::string why) -> std::optional<PlistValue> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  tinyxml2::XMLDocument doc;
  if (doc.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS)
    return failWith(std::string("not well-formed XML: ") + doc.ErrorName());
  const tinyxml2::XMLElement* root = doc.RootElement();
  if (!root) return failWith("no root element");
  if (std::strcmp(root->Name(), "plist") == 0) {
    root = root->FirstChildElement();
    if (!root) return failWith("empty <plist>");
    if (root->NextSiblingElement()) return failWith("more than one value in <plist>");
  }
  Reader reader;
  PlistValue value;
  if (!reader.read(root, value, 0)) return failWith(reader.error);
  return value;
}

}  // namespace eng
