// The persistent key-value store: a line-based text file written atomically.
#include "engine/platform/store.h"

#include <cerrno>
#include <charconv>
#include <cstdio>

#include "engine/platform/files.h"

namespace eng {

namespace {

// The file starts with this line and ends with the footer line, so a file cut short anywhere
// (even at a line boundary) is recognised as broken.
constexpr const char* kHeader = "biscuit-store 1";
constexpr const char* kFooter = "end";

bool needsEscape(unsigned char c) { return c < 0x20 || c == 0x7f || c == '%' || c == '='; }

// Keys are written with control characters, '%' and '=' as %XX so every key fits on one line.
std::string escapeKey(const std::string& key) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  out.reserve(key.size());
  for (unsigned char c : key) {
    if (needsEscape(c)) {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool unescapeKey(const std::string& in, std::string* out) {
  out->clear();
  for (size_t i = 0; i < in.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(in[i]);
    if (c == '%') {
      if (i + 2 >= in.size()) return false;
      int hi = hexDigit(in[i + 1]), lo = hexDigit(in[i + 2]);
      if (hi < 0 || lo < 0) return false;
      *out += static_cast<char>(hi * 16 + lo);
      i += 2;
    } else if (needsEscape(c)) {
      return false;
    } else {
      *out += static_cast<char>(c);
    }
  }
  return !out->empty();
}

// A value is "b:0", "b:1" or "i:" followed by a 32-bit decimal integer without '+' or leading
// zeros.
bool parseInt(const std::string& digits, int* v) {
  if (digits.empty()) return false;
  size_t start = digits[0] == '-' ? 1 : 0;
  if (start == digits.size()) return false;
  if (digits[start] == '0' && digits.size() > start + 1) return false;
  for (size_t i = start; i < digits.size(); ++i)
    if (digits[i] < '0' || digits[i] > '9') return false;
  if (digits == "-0") return false;
  int value = 0;
  auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (ec != std::errc() || ptr != digits.data() + digits.size()) return false;
  *v = value;
  return true;
}

bool validValue(const std::string& v) {
  if (v == "b:0" || v == "b:1") return true;
  int dummy;
  return v.size() > 2 && v.compare(0, 2, "i:") == 0 && parseInt(v.substr(2), &dummy);
}

}  // namespace

Store::Store(std::string path) : path_(std::move(path)) { load(); }

void Store::setPath(std::string p) {
  path_ = std::move(p);
  load();
}

Store::LoadResult Store::load() {
  values_.clear();
  problem_.clear();
  lastLoad_ = LoadResult::Missing;
  if (path_.empty()) return lastLoad_;
  std::string text, why;
  switch (Files::readRegularFile(path_, kMaxFileSize, &text, &why)) {
    case Files::ReadResult::Missing:
      return lastLoad_;
    case Files::ReadResult::Unreadable:
      problem_ =
          path_ + " cannot be read (" + why + "); running on defaults, the file is left as it is";
      return lastLoad_ = LoadResult::Unreadable;
    case Files::ReadResult::Read:
      break;
  }
  std::map<std::string, std::string> parsed;
  if (!parse(text, &parsed)) {
    problem_ = path_ + " is corrupt; it is kept as " + path_ + ".bad when replaced";
    return lastLoad_ = LoadResult::Corrupt;
  }
  values_ = std::move(parsed);
  return lastLoad_ = LoadResult::Loaded;
}

bool Store::parse(const std::string& text, std::map<std::string, std::string>* out) {
  std::map<std::string, std::string> result;
  // A byte-order mark and CRLF line ends (a file saved by a Windows editor) are accepted.
  size_t pos = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  bool sawHeader = false, sawFooter = false;
  while (pos < text.size()) {
    size_t nl = text.find('\n', pos);
    if (nl == std::string::npos) return false;  // every line ends with a newline
    std::string line = text.substr(pos, nl - pos);
    pos = nl + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (sawFooter) return false;  // nothing after the footer
    if (!sawHeader) {
      if (line != kHeader) return false;
      sawHeader = true;
      continue;
    }
    if (line == kFooter) {
      sawFooter = true;
      continue;
    }
    size_t eq = line.find('=');
    if (eq == std::string::npos) return false;
    std::string key;
    if (!unescapeKey(line.substr(0, eq), &key)) return false;
    std::string value = line.substr(eq + 1);
    if (!validValue(value)) return false;
    if (!result.emplace(std::move(key), std::move(value)).second) return false;  // duplicate
  }
  if (!sawFooter) return false;
  if (out) *out = std::move(result);
  return true;
}

bool Store::getBool(const std::string& key, bool fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (it->second == "b:1") return true;
  if (it->second == "b:0") return false;
  return fallback;
}

int Store::getInt(const std::string& key, int fallback) const {
  auto it = values_.find(key);
  if (it == values_.end() || it->second.compare(0, 2, "i:") != 0) return fallback;
  int v = fallback;
  return parseInt(it->second.substr(2), &v) ? v : fallback;
}

void Store::setBool(const std::string& key, bool v) {
  if (key.empty()) return;
  values_[key] = v ? "b:1" : "b:0";
}

void Store::setInt(const std::string& key, int v) {
  if (key.empty()) return;
  values_[key] = "i:" + std::to_string(v);
}

bool Store::flush() {
  bool ok = true;
  if (lastLoad_ == LoadResult::Unreadable) {
    ok = false;  // the file there is not ours to replace
  } else if (!path_.empty()) {
    // A corrupt file is kept beside for whoever wants to look at it before it is replaced.
    if (lastLoad_ == LoadResult::Corrupt) {
      std::string bad = path_ + ".bad";
      if (std::rename(path_.c_str(), bad.c_str()) == 0 || errno == ENOENT)
        lastLoad_ = LoadResult::Missing;
      else
        ok = false;
    }
    if (ok) {
      std::string text = std::string(kHeader) + "\n";
      for (const auto& [key, value] : values_) text += escapeKey(key) + "=" + value + "\n";
      text += std::string(kFooter) + "\n";
      ok = Files::writeAtomically(path_, text);
      if (ok) lastLoad_ = LoadResult::Loaded;
    }
  }
  if (onFlush) onFlush(ok);
  return ok;
}

}  // namespace eng
