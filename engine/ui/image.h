#pragma once
// A UI image: a procedural shape filling its rectangle in its colour, or a named sprite from the
// content.

#include <optional>
#include <string>
#include <string_view>

#include "engine/ui/graphic.h"

namespace engine {

enum class ImageShape {
  Rectangle,
  RoundedRectangle,  // corners of cornerRadius pixels
  Circle,            // the ellipse inscribed in the rectangle
  Ring,              // a circle's outline, thickness pixels wide
  Crosshair,         // a ring with four ticks pointing inwards, thickness pixels wide
  Speaker,           // a loudspeaker facing right, with two arcs of sound thickness pixels wide
  SpeakerOff,        // the loudspeaker without its sound, struck through (a muted sound)
  Sprite,            // the content sprite named by Sprite()
};

// "rectangle", "rounded_rectangle", "circle", "ring", "crosshair", "speaker", "speaker_off",
// "sprite".
std::string_view ImageShapeName(ImageShape shape);
std::optional<ImageShape> ImageShapeFromName(std::string_view name);

class Image : public Graphic {
 public:
  ImageShape Shape() const { return shape_; }
  void SetShape(ImageShape shape) { shape_ = shape; }

  // The sprite's name in the content; the shape becomes Sprite.
  const std::string& Sprite() const { return sprite_; }
  void SetSprite(std::string name) {
    sprite_ = std::move(name);
    shape_ = ImageShape::Sprite;
  }

  float CornerRadius() const { return cornerRadius_; }
  void SetCornerRadius(float pixels) { cornerRadius_ = pixels; }
  float Thickness() const { return thickness_; }
  void SetThickness(float pixels) { thickness_ = pixels; }

 private:
  ImageShape shape_ = ImageShape::Rectangle;
  std::string sprite_;
  float cornerRadius_ = 12.0f;
  float thickness_ = 4.0f;
};

}  // namespace engine
