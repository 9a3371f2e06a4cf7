// Emscripten's C++ library has std::from_chars and std::to_chars for integers only; the web build
// includes this first so the shared code's floating-point parsing and printing compile unchanged.
// Same contract as the standard one for the plain format: no leading spaces or '+', the longest
// number read.
#pragma once

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace std {

inline from_chars_result from_chars(const char* first, const char* last, double& value) {
  if (first == last || *first == ' ' || *first == '\t' || *first == '\n' || *first == '+' ||
      *first == '\r' || *first == '\f' || *first == '\v')
    return {first, errc::invalid_argument};
  // strtod accepts hexadecimal floats, which the plain format does not.
  const char* digits = first + (*first == '-' ? 1 : 0);
  if (last - digits >= 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
    value = 0;
    return {digits + 1, errc()};
  }
  std::string copy(first, last);
  char* end = nullptr;
  errno = 0;
  double v = std::strtod(copy.c_str(), &end);
  if (end == copy.c_str()) return {first, errc::invalid_argument};
  const char* stop = first + (end - copy.c_str());
  if (errno == ERANGE && (v == HUGE_VAL || v == -HUGE_VAL || v == 0))
    return {stop, errc::result_out_of_range};
  value = v;
  return {stop, errc()};
}

inline from_chars_result from_chars(const char* first, const char* last, float& value) {
  double d = 0;
  from_chars_result r = from_chars(first, last, d);
  if (r.ec == errc() && std::isfinite(d) && std::fabs(d) > 3.4028234663852886e38)
    return {r.ptr, errc::result_out_of_range};
  if (r.ec == errc()) value = float(d);
  return r;
}

// The shortest text that reads back as the same float.
inline to_chars_result to_chars(char* first, char* last, float value) {
  char buf[48];
  int n = 0;
  for (int digits = 1; digits <= 9; ++digits) {
    n = std::snprintf(buf, sizeof buf, "%.*g", digits, double(value));
    if (std::strtof(buf, nullptr) == value || !std::isfinite(value)) break;
  }
  if (n < 0 || n > last - first) return {last, errc::value_too_large};
  for (int i = 0; i < n; ++i) first[i] = buf[i];
  return {first + n, errc()};
}

}  // namespace std
