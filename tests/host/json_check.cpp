/*
 * Parses JSON text by recursive descent: one cursor into the text moves forward as the grammar
 * functions consume it. parseJson starts value at depth 0; value calls itself for members and
 * elements and hands strings and numbers to their own readers. A failure inside a string, number
 * or container goes straight up and ends the parse, leaving the cursor and the output half done.
 * parseJson then returns nullopt and drops the partial tree.
 */
#include "json_check.h"

#include <cstdlib>

namespace host::test {

namespace {

struct Reader {
  // Borrowed, not copied: the text must outlive the reader.
  const std::string& t;
  size_t i = 0;
  bool ok = true;

  void ws() {
    while (i < t.size() && (t[i] == ' ' || t[i] == '\t' || t[i] == '\n' || t[i] == '\r')) ++i;
  }
  bool eat(char c) {
    if (i < t.size() && t[i] == c) {
      ++i;
      return true;
    }
    return false;
  }
  // Leaves the cursor alone on a mismatch, so value can try one literal after another. compare
  // cuts its range at the end of the text, so a short tail is just unequal. What follows the word
  // is not looked at: "truex" yields true and leaves the x for the caller to refuse.
  bool word(const char* w) {
    size_t n = std::char_traits<char>::length(w);
    if (t.compare(i, n, w) != 0) return false;
    i += n;
    return true;
  }
  // The ranges pick one to four bytes, six bits in each byte after the first. For example 0x20AC
  // takes the three-byte branch and gives E2 82 AC.
  static void putUtf8(std::string& out, unsigned cp) {
    if (cp < 0x80) {
      out += char(cp);
    } else if (cp < 0x800) {
      out += char(0xC0 | (cp >> 6));
      out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += char(0xE0 | (cp >> 12));
      out += char(0x80 | ((cp >> 6) & 0x3F));
      out += char(0x80 | (cp & 0x3F));
    } else {
      out += char(0xF0 | (cp >> 18));
      out += char(0x80 | ((cp >> 12) & 0x3F));
      out += char(0x80 | ((cp >> 6) & 0x3F));
      out += char(0x80 | (cp & 0x3F));
    }
  }
  bool hex4(unsigned& v) {
    // Checked once for all four digits, so the loop can index without a bounds test.
    if (i + 4 > t.size()) return false;
    v = 0;
    for (int k = 0; k < 4; ++k) {
      char c = t[i++];
      v <<= 4;
      if (c >= '0' && c <= '9')
        v |= unsigned(c - '0');
      else if (c >= 'a' && c <= 'f')
        v |= unsigned(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F')
        v |= unsigned(c - 'A' + 10);
      else
        return false;
    }
    return true;
  }
  bool utf8(std::string& out) {
    auto c = static_cast<unsigned char>(t[i]);
    // The top bits of the lead byte give the length: 110 is two, 1110 three, 11110 four. A stray
    // continuation byte matches none and gives 0.
    size_t n = (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    // Lead bytes C0 and C1 could only spell code points below 0x80, which must take one byte.
    if (n == 0 || i + n > t.size() || (n == 2 && c < 0xC2)) return false;
    for (size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(t[i + k]) >> 6) != 0x2) return false;
    out.append(t, i, n);
    i += n;
    return true;
  }
  // Appends to out without clearing it, so callers pass an empty string. Running off the end
  // before a closing quote is a failure.
  bool str(std::string& out) {
    if (!eat('"')) return false;
    while (i < t.size()) {
      auto c = static_cast<unsigned char>(t[i]);
      if (c == '"') {
        ++i;
        return true;
      }
      if (c < 0x20) return false;
      if (c == '\\') {
        ++i;
        if (i >= t.size()) return false;
        char e = t[i++];
        switch (e) {
          case '"':
            out += '"';
            break;
          case '\\':
            out += '\\';
            break;
          case '/':
            out += '/';
            break;
          case 'b':
            out += '\b';
            break;
          case 'f':
            out += '\f';
            break;
          case 'n':
            out += '\n';
            break;
          case 'r':
            out += '\r';
            break;
          case 't':
            out += '\t';
            break;
          case 'u': {
            unsigned cp = 0;
            if (!hex4(cp)) return false;
            if (cp >= 0xD800 && cp < 0xDC00) {
              unsigned lo = 0;
              if (!word("\\u") || !hex4(lo) || lo < 0xDC00 || lo >= 0xE000) return false;
              // Each half carries ten bits. D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
              // 0x1F600.
              cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
            } else if (cp >= 0xDC00 && cp < 0xE000) {
              return false;
            }
            putUtf8(out, cp);
            break;
          }
          default:
            return false;
        }
      } else if (c < 0x80) {
        out += char(c);
        ++i;
      } else if (!utf8(out)) {
        return false;
      }
    }
    return false;
  }
  bool number(double& v) {
    size_t start = i;
    eat('-');
    // A leading zero stands alone: "01" reads as 0 and leaves the 1, which no caller accepts as
    // what comes next.
    if (eat('0')) {
    } else if (i < t.size() && t[i] >= '1' && t[i] <= '9') {
      while (i < t.size() && isdigit(static_cast<unsigned char>(t[i]))) ++i;
    } else {
      return false;
    }
    if (eat('.')) {
      if (i >= t.size() || !isdigit(static_cast<unsigned char>(t[i]))) return false;
      while (i < t.size() && isdigit(static_cast<unsigned char>(t[i]))) ++i;
    }
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
      ++i;
      if (!eat('+')) eat('-');
      if (i >= t.size() || !isdigit(static_cast<unsigned char>(t[i]))) return false;
      while (i < t.size() && isdigit(static_cast<unsigned char>(t[i]))) ++i;
    }
    // strtod gets only the slice matched above, so forms it knows but JSON lacks, such as hex or
    // "inf", never reach it.
    v = std::strtod(t.substr(start, i - start).c_str(), nullptr);
    return true;
  }
  bool value(Json& out, int depth) {
    // Bounds the recursion. The outermost value has depth 0, so 65 nested arrays parse if the
    // innermost is empty, and a 66th is refused.
    if (depth > 64) return false;
    ws();
    if (i >= t.size()) return false;
    char c = t[i];
    if (c == '{') {
      ++i;
      out.type = Json::Object;
      ws();
      // The empty object is settled here because the loop demands a member each time round; that
      // is also why a comma before the closing brace fails.
      if (eat('}')) return true;
      do {
        ws();
        std::string k;
        if (!str(k)) return false;
        ws();
        if (!eat(':')) return false;
        Json v;
        if (!value(v, depth + 1)) return false;
        // emplace keeps the first entry and reports false when the key is already there.
        if (!out.fields.emplace(k, std::move(v)).second) return false;
        ws();
      } while (eat(','));
      return eat('}');
    }
    if (c == '[') {
      ++i;
      out.type = Json::Array;
      ws();
      if (eat(']')) return true;
      do {
        Json v;
        if (!value(v, depth + 1)) return false;
        out.items.push_back(std::move(v));
        ws();
      } while (eat(','));
      return eat(']');
    }
    if (c == '"') {
      out.type = Json::String;
      return str(out.s);
    }
    if (word("true")) {
      out.type = Json::Bool;
      out.b = true;
      return true;
    }
    if (word("false")) {
      out.type = Json::Bool;
      return true;
    }
    // out is fresh, so its type is Null already, just as b was already false for the word above.
    if (word("null")) return true;
    // Whatever is left must be a number; an unknown character fails there.
    out.type = Json::Number;
    return number(out.n);
  }
};

}  // namespace

std::optional<Json> parseJson(const std::string& text) {
  Reader r{text};
  Json v;
  if (!r.value(v, 0)) return std::nullopt;
  r.ws();
  // Anything but whitespace after the value is refused: "1 2" stops at the 2.
  if (r.i != text.size()) return std::nullopt;
  return v;
}

}  // namespace host::test
