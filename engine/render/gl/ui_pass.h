#pragma once
// The screen-space pass: every graphic of the live canvases in draw order, over the 3D view.
// Images and buttons are procedural shapes (rectangles, rounded rectangles, circles, rings,
// crosshairs, loudspeakers) with antialiased edges; texts are signed-distance glyphs from the UI
// font, with their colour, alpha and outline. Canvas pixels are framebuffer pixels, origin
// bottom-left.

#include <memory>
#include <vector>

#include "engine/render/gl/gl_api.h"
#include "engine/render/gl/gl_objects.h"
#include "engine/render/gl/gl_program.h"
#include "engine/render/gl/sdf_font.h"
#include "engine/render/gl/text_layout.h"

namespace engine {

class Engine;
class Image;
class Text;

class UiPass {
 public:
  // Without a font (none was found) texts are not drawn.
  UiPass(GlApi api, std::unique_ptr<SdfFont> font);

  void Draw(Engine& engine, int width, int height);
  bool HasFont() const { return font_ != nullptr; }

 private:
  struct GlyphVertex {
    glm::vec2 position;
    glm::vec2 uv;
  };

  void DrawImage(const Image& image);
  void DrawText(const Text& text);
  void UploadAtlas();

  GlProgram shapeProgram_;
  GlProgram textProgram_;
  GlVertexArray quadArray_;  // the shape's quad comes from gl_VertexID
  GlVertexArray glyphArray_;
  GlBuffer glyphVertices_;
  GlTexture atlas_;
  std::unique_ptr<SdfFont> font_;
  glm::vec2 canvasSize_{1.0f};
  std::vector<GlyphVertex> scratch_;
};

}  // namespace engine
