#pragma once
// A UI text: a string drawn inside its rectangle with a pixel font size, a colour, an alignment,
// an optional bold face and an optional outline.

#include <optional>
#include <string>
#include <string_view>

#include "engine/ui/graphic.h"

namespace engine {

enum class HorizontalAlignment { Left, Center, Right };
enum class VerticalAlignment { Top, Middle, Bottom };

// "left", "center", "right" / "top", "middle", "bottom".
std::optional<HorizontalAlignment> HorizontalAlignmentFromName(std::string_view name);
std::optional<VerticalAlignment> VerticalAlignmentFromName(std::string_view name);

struct TextOutline {
  glm::vec4 color{0.0f, 0.0f, 0.0f, 1.0f};
  float width = 2.0f;  // pixels
};

class Text : public Graphic {
 public:
  const std::string& Value() const { return text_; }
  void SetValue(std::string text) { text_ = std::move(text); }

  float FontSize() const { return fontSize_; }  // pixels, the height of a line
  void SetFontSize(float pixels) { fontSize_ = pixels; }

  HorizontalAlignment Horizontal() const { return horizontal_; }
  VerticalAlignment Vertical() const { return vertical_; }
  void SetAlignment(HorizontalAlignment horizontal, VerticalAlignment vertical) {
    horizontal_ = horizontal;
    vertical_ = vertical;
  }

  bool Bold() const { return bold_; }
  void SetBold(bool bold) { bold_ = bold; }

  const std::optional<TextOutline>& Outline() const { return outline_; }
  void SetOutline(std::optional<TextOutline> outline) { outline_ = outline; }

 private:
  std::string text_;
  float fontSize_ = 32.0f;
  HorizontalAlignment horizontal_ = HorizontalAlignment::Center;
  VerticalAlignment vertical_ = VerticalAlignment::Middle;
  bool bold_ = false;
  std::optional<TextOutline> outline_;
};

}  // namespace engine
