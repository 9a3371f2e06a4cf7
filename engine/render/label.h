// Text labels drawn with TrueType fonts.
#pragma once

#include <string>

#include "engine/core/sprite.h"

namespace eng {

// A sprite showing one or more lines of text, each line centred; its content size is the size
// of the text and its anchor the centre. The colour tints the (white) glyphs.
class Label : public Sprite {
 public:
  Label(std::string text, std::string font, float size);
  // font is an asset name (looked up through the search paths) or an absolute path; size in
  // points. A font that cannot be opened gives a label of size 0 that draws nothing.
  static Label* create(const std::string& text, const std::string& font, float size) {
    return make<Label>(text, font, size);
  }
  void setString(const std::string& text);
  const std::string& string() const { return text_; }
  const std::string& fontName() const { return font_; }
  float fontSize() const { return fontSize_; }
  // Closes every cached font (tests and shutdown).
  static void closeFonts();

 private:
  void render();
  std::string text_, font_;
  float fontSize_;
};

}  // namespace eng
