#pragma once
// Lays a UI text out in its rectangle: UTF-8 decoded, broken at explicit line breaks and between
// words where a line would be wider than the rectangle, each line aligned left, centred or right,
// and the block of lines aligned to the top, middle or bottom. A word wider than the rectangle
// stays whole on its own line. The font size is the height of a line in pixels.

#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/gl/sdf_font.h"
#include "engine/ui/pixel_rect.h"
#include "engine/ui/text.h"

namespace engine {

struct GlyphQuad {
  glm::vec2 min{0.0f};  // canvas pixels
  glm::vec2 max{0.0f};
  glm::vec2 uvMin{0.0f};
  glm::vec2 uvMax{0.0f};
};

struct TextBlock {
  std::vector<GlyphQuad> glyphs;
  float pixelsPerBakePixel = 1.0f;  // how much the atlas is magnified at this size
  int lineCount = 0;
};

struct TextStyle {
  float fontSize = 32.0f;
  HorizontalAlignment horizontal = HorizontalAlignment::Center;
  VerticalAlignment vertical = VerticalAlignment::Middle;
};

TextBlock LayoutText(SdfFont& font, std::string_view utf8, const TextStyle& style,
                     const PixelRect& rect);

// Code points of a UTF-8 string; a malformed sequence gives U+FFFD and decoding goes on.
std::u32string DecodeUtf8(std::string_view text);

}  // namespace engine
