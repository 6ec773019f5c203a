/*
 * Draws the UI over the 3D view with two shader programs, one for procedural shapes and one for
 * glyphs. Draw sets the blending state and canvas size that DrawImage and DrawText rely on, then
 * walks the canvases' graphics in list order, so a later graphic covers an earlier one. A shape
 * needs no vertex data, just uniforms and a distance function in the fragment shader. A text is
 * laid out into quads, has the font atlas refreshed if it changed, and is streamed through one
 * vertex buffer shared by all texts. The constructor and these methods need a current GL context.
 */
#include "engine/render/gl/ui_pass.h"

#include <algorithm>

#include "engine/loop/engine.h"
#include "engine/ui/canvas_list.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace engine {

namespace {

// ---- shapes: one quad per element, its outline a distance field in pixels ------------------
constexpr const char* kShapeVertex = R"(
uniform vec4 uRect;  // x, y, width, height in canvas pixels
uniform vec2 uCanvasSize;
out vec2 vLocal;     // pixels from the rectangle's centre
void main() {
  vec2 corner = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1));
  // One pixel of margin around the rectangle for the antialiased edge.
  vec2 position = uRect.xy - 1.0 + corner * (uRect.zw + 2.0);
  vLocal = position - (uRect.xy + 0.5 * uRect.zw);
  gl_Position = vec4(position / uCanvasSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The chosen branch sets d to a signed distance in pixels, negative inside the shape. Coverage is
// 0.5 - d clamped to 0..1, so d = -0.5 is opaque, d = 0 is half covered and d = 0.5 is discarded.
// A ring folds the ellipse distance around the middle of its line: with t = 4 it covers distances
// from -4 to 0, so the line grows inwards from the rectangle's edge. Codes 5 and 6 must be tested
// before the uShape >= 3 branch, which would otherwise draw them as rings.
constexpr const char* kShapeFragment = R"(
uniform vec4 uRect;
uniform vec4 uColour;
uniform int uShape;  // 0 rectangle, 1 rounded rectangle, 2 circle, 3 ring, 4 crosshair,
                     // 5 speaker, 6 speaker off
uniform float uRadius;
uniform float uThickness;
in vec2 vLocal;
out vec4 fragColour;

float Box(vec2 p, vec2 halfSize) {
  vec2 q = abs(p) - halfSize;
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0);
}
float RoundedBox(vec2 p, vec2 halfSize, float r) {
  r = clamp(r, 0.0, min(halfSize.x, halfSize.y));
  return Box(p, halfSize - r) - r;
}
float Ellipse(vec2 p, vec2 halfSize) {
  halfSize = max(halfSize, vec2(0.5));
  return (length(p / halfSize) - 1.0) * min(halfSize.x, halfSize.y);
}

float Segment(vec2 p, vec2 a, vec2 b) {
  vec2 pa = p - a, ba = b - a;
  return length(pa - ba * clamp(dot(pa, ba) / dot(ba, ba), 0.0, 1.0));
}
// Symmetric about the x axis: half height r1 at x = -he, r2 at x = +he.
float Trapezoid(vec2 p, float r1, float r2, float he) {
  p = vec2(abs(p.y), p.x);
  vec2 k1 = vec2(r2, he);
  vec2 k2 = vec2(r2 - r1, 2.0 * he);
  vec2 ca = vec2(p.x - min(p.x, p.y < 0.0 ? r1 : r2), abs(p.y) - he);
  vec2 cb = p - k1 + k2 * clamp(dot(k1 - p, k2) / dot(k2, k2), 0.0, 1.0);
  float s = (cb.x < 0.0 && ca.y < 0.0) ? -1.0 : 1.0;
  return s * sqrt(min(dot(ca, ca), dot(cb, cb)));
}
// The part of a circle of radius r within `halfAngle` of the x axis, as a line t wide.
float Arc(vec2 p, float r, float halfAngle, float t) {
  vec2 edge = vec2(cos(halfAngle), sin(halfAngle));
  p.y = abs(p.y);
  float d = edge.y * p.x > edge.x * p.y ? abs(length(p) - r) : length(p - edge * r);
  return d - 0.5 * t;
}
// A loudspeaker in the square of half size s: its box and cone, and, when sounding, two arcs.
float Speaker(vec2 p, float s, float t, bool sounding) {
  p /= s;
  t /= s;
  float d = Box(p - vec2(-0.6, 0.0), vec2(0.16, 0.22));
  d = min(d, Trapezoid(p - vec2(-0.23, 0.0), 0.22, 0.6, 0.22));
  if (sounding) {
    d = min(d, Arc(p - vec2(-0.08, 0.0), 0.36, 0.85, t));
    d = min(d, Arc(p - vec2(-0.08, 0.0), 0.66, 0.85, t));
  } else {
    // The slash, with a gap cut around it so that it reads on a filled speaker.
    float slash = Segment(p, vec2(-0.72, 0.72), vec2(0.72, -0.72)) - 0.5 * t;
    d = min(max(d, -(slash - 0.6 * t)), slash);
  }
  return d * s;
}

void main() {
  vec2 halfSize = 0.5 * uRect.zw;
  float t = max(uThickness, 1.0);
  float d;
  if (uShape == 1) {
    d = RoundedBox(vLocal, halfSize, uRadius);
  } else if (uShape == 2) {
    d = Ellipse(vLocal, halfSize);
  } else if (uShape == 5 || uShape == 6) {
    d = Speaker(vLocal, min(halfSize.x, halfSize.y), t, uShape == 5);
  } else if (uShape >= 3) {
    d = abs(Ellipse(vLocal, halfSize) + 0.5 * t) - 0.5 * t;
    if (uShape == 4) {
      // Four ticks from the ring towards the centre.
      float r = min(halfSize.x, halfSize.y);
      float len = 0.4 * r;
      vec2 tickHalfSize = vec2(0.5 * len, 0.5 * t);
      vec2 c = vec2(r - 0.5 * len, 0.0);
      d = min(d, Box(vLocal - c, tickHalfSize));
      d = min(d, Box(vLocal + c, tickHalfSize));
      d = min(d, Box(vLocal - c.yx, tickHalfSize.yx));
      d = min(d, Box(vLocal + c.yx, tickHalfSize.yx));
    }
  } else {
    d = Box(vLocal, halfSize);
  }
  float coverage = clamp(0.5 - d, 0.0, 1.0);
  if (coverage <= 0.0) discard;
  fragColour = vec4(uColour.rgb, uColour.a * coverage);
}
)";

// ---- texts: glyph quads sampling the distance-field atlas ----------------------------------
constexpr const char* kTextVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
uniform vec2 uCanvasSize;
out vec2 vUv;
void main() {
  vUv = aUv;
  gl_Position = vec4(aPosition / uCanvasSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Stored distances grow towards the inside of a glyph, so a lower threshold gives a fatter shape;
// the outline is the same glyph cut at a lower threshold and shown where fill is 0. The text's
// alpha multiplies the final result, so fading a text fades its outline with it.
constexpr const char* kTextFragment = R"(
uniform sampler2D uAtlas;
uniform vec4 uColour;
uniform vec4 uOutlineColour;
uniform float uEdge;         // stored distance of the glyph's edge
uniform float uOutlineEdge;  // of the outline's outer edge; equal to uEdge without an outline
uniform float uSmooth;       // stored distance across halfSize a screen pixel
in vec2 vUv;
out vec4 fragColour;
void main() {
  float d = texture(uAtlas, vUv).r;
  float fill = smoothstep(uEdge - uSmooth, uEdge + uSmooth, d);
  float outline = smoothstep(uOutlineEdge - uSmooth, uOutlineEdge + uSmooth, d);
  vec3 colour = mix(uOutlineColour.rgb, uColour.rgb, fill);
  float alpha = mix(outline * uOutlineColour.a, 1.0, fill) * uColour.a;
  if (alpha <= 0.002) discard;
  fragColour = vec4(colour, alpha);
}
)";

// These numbers must stay equal to the uShape codes tested in kShapeFragment. The switch has no
// default label, so an enumerator without a case ends at 0 and is drawn as a rectangle.
int ShapeCode(ImageShape shape) {
  switch (shape) {
    case ImageShape::RoundedRectangle:
      return 1;
    case ImageShape::Circle:
      return 2;
    case ImageShape::Ring:
      return 3;
    case ImageShape::Crosshair:
      return 4;
    case ImageShape::Speaker:
      return 5;
    case ImageShape::SpeakerOff:
      return 6;
    case ImageShape::Rectangle:
    case ImageShape::Sprite:
      break;  // no sprite images are shipped yet: drawn as its rectangle
  }
  return 0;
}

}  // namespace

// quadArray_ gets no attributes, because the shape shader derives its corners from gl_VertexID; it
// exists since a core profile context refuses to draw without a bound vertex array.
UiPass::UiPass(GlApi api, std::unique_ptr<SdfFont> font)
    : shapeProgram_(api, "ui shape", kShapeVertex, kShapeFragment),
      textProgram_(api, "ui text", kTextVertex, kTextFragment),
      quadArray_(GlVertexArray::Create()),
      glyphArray_(GlVertexArray::Create()),
      glyphVertices_(GlBuffer::Create()),
      font_(std::move(font)) {
  glBindVertexArray(glyphArray_.Id());
  // glVertexAttribPointer records the buffer bound at the time of the call, so this bind has to
  // come before the two pointers. The array keeps the buffer's name, which is why DrawText can
  // replace the buffer's contents without describing the layout again.
  glBindBuffer(GL_ARRAY_BUFFER, glyphVertices_.Id());
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(GlyphVertex),
                        reinterpret_cast<const void*>(offsetof(GlyphVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(GlyphVertex),
                        reinterpret_cast<const void*>(offsetof(GlyphVertex, uv)));
  glBindVertexArray(0);
  // Without a font atlas_ stays unset, and DrawText returns before it would use it.
  if (font_) {
    atlas_ = GlTexture::Create();
    glBindTexture(GL_TEXTURE_2D, atlas_.Id());
    // The default minifying filter expects mipmaps, and only level 0 is ever supplied, so the
    // texture would be incomplete without this. Linear filtering also interpolates the stored
    // distances, which keeps magnified glyph edges smooth.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // A null pointer reserves the storage and leaves its contents undefined until UploadAtlas
    // fills it.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, SdfFont::kAtlasSize, SdfFont::kAtlasSize, 0, GL_RED,
                 GL_UNSIGNED_BYTE, nullptr);
  }
}

// Does nothing when the engine has no CanvasList. On the way out blending is switched off and
// depth writes are back on, while depth testing and face culling stay disabled, so code that draws
// afterwards must set those two itself.
void UiPass::Draw(Engine& engine, int width, int height) {
  CanvasList* canvases = engine.FindSystem<CanvasList>();
  if (!canvases) return;
  // Both vertex shaders divide by the canvas size, so a window of zero width or height must not
  // reach them as 0.
  canvasSize_ = glm::vec2(std::max(width, 1), std::max(height, 1));
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Colour is mixed by source alpha: at 0.25 the result is a quarter graphic and three quarters
  // background. The second pair of factors leaves the framebuffer's own alpha as it was.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
  for (const Ref<Graphic>& graphic : canvases->Graphics()) {
    const Graphic* g = graphic.TryGet();
    if (!g) continue;
    // The concrete type picks the drawing method; a graphic that is neither a Text nor an Image
    // draws nothing here.
    if (const auto* text = dynamic_cast<const Text*>(g)) {
      DrawText(*text);
    } else if (const auto* image = dynamic_cast<const Image*>(g)) {
      DrawImage(*image);
    }
  }
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
}

void UiPass::DrawImage(const Image& image) {
  const glm::vec4 colour = image.DisplayColor();
  const PixelRect rect = image.Rect();
  // An invisible or empty image costs no GL calls. This also keeps the shader's one pixel margin
  // from turning a zero-sized rectangle into a visible speck.
  if (colour.w <= 0.0f || rect.width <= 0.0f || rect.height <= 0.0f) return;
  shapeProgram_.Use();
  shapeProgram_.Set("uCanvasSize", canvasSize_);
  shapeProgram_.Set("uRect", glm::vec4(rect.x, rect.y, rect.width, rect.height));
  shapeProgram_.Set("uColour", colour);
  shapeProgram_.Set("uShape", ShapeCode(image.Shape()));
  shapeProgram_.Set("uRadius", image.CornerRadius());
  shapeProgram_.Set("uThickness", image.Thickness());
  glBindVertexArray(quadArray_.Id());
  // Vertex numbers 0 to 3 become the corners (0,0), (1,0), (0,1) and (1,1) in the shader, which is
  // the order a triangle strip needs for a rectangle.
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

// Lays the text out again on each call and keeps no result between frames. Glyph positions come
// back in canvas pixels, so the vertex shader only has to scale them to clip space.
void UiPass::DrawText(const Text& text) {
  const glm::vec4 colour = text.DisplayColor();
  if (!font_ || text.Value().empty() || colour.w <= 0.0f) return;
  const TextStyle style{text.FontSize(), text.Horizontal(), text.Vertical()};
  const TextBlock block = LayoutText(*font_, text.Value(), style, text.Rect());
  if (block.glyphs.empty()) return;
  // Has to follow LayoutText, which takes the font by non-const reference: an atlas that changed
  // during layout must reach the GPU before the quads sample it.
  UploadAtlas();

  // Clearing keeps the vector's capacity, so later texts seldom need a new allocation.
  scratch_.clear();
  for (const GlyphQuad& q : block.glyphs) {
    // Corners a, b, c, d run around the quad from its minimum, and the triangles a b c and a c d
    // share the diagonal. Without an index buffer that is six vertices per glyph, so ten glyphs
    // give 60.
    const GlyphVertex a{q.min, q.uvMin}, b{{q.max.x, q.min.y}, {q.uvMax.x, q.uvMin.y}};
    const GlyphVertex c{q.max, q.uvMax}, d{{q.min.x, q.max.y}, {q.uvMin.x, q.uvMax.y}};
    scratch_.insert(scratch_.end(), {a, b, c, a, c, d});
  }
  glBindVertexArray(glyphArray_.Id());
  glBindBuffer(GL_ARRAY_BUFFER, glyphVertices_.Id());
  // Gives the buffer a new store of exactly this text's size, so vertices still in use by an
  // earlier draw are not overwritten.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(GlyphVertex)),
               scratch_.data(), GL_STREAM_DRAW);

  // Distances in the atlas: one screen pixel is 1 / pixelsPerBakePixel atlas pixels.
  const float perScreenPixel =
      SdfFont::kDistancePerPixel / std::max(block.pixelsPerBakePixel, 1e-3f);
  // Half of the normalised range marks the glyph's contour in the atlas. Lowering the threshold
  // moves the drawn edge outwards.
  float edge = 0.5f;
  if (text.Bold())
    edge -= 0.6f * SdfFont::kDistancePerPixel;  // the face is bold already: a little more
  float outlineEdge = edge;
  // Without an outline its colour equals the text's with zero alpha and both edges coincide, so
  // the shader's mix cannot bring a foreign colour into the antialiased rim.
  glm::vec4 outlineColour(glm::vec3(colour), 0.0f);
  if (const auto& outline = text.Outline(); outline && outline->width > 0.0f) {
    // The width is in screen pixels and is converted to stored distance: at a magnification of 2,
    // a width of 3 moves the edge by 1.5 atlas pixels. The lower limit keeps the threshold above 0
    // for very wide outlines.
    outlineEdge = std::max(edge - outline->width * perScreenPixel, 0.02f);
    outlineColour = outline->color;
  }

  textProgram_.Use();
  textProgram_.Set("uCanvasSize", canvasSize_);
  textProgram_.Set("uAtlas", 0);
  textProgram_.Set("uColour", colour);
  textProgram_.Set("uOutlineColour", outlineColour);
  textProgram_.Set("uEdge", edge);
  textProgram_.Set("uOutlineEdge", outlineEdge);
  // Half a screen pixel to each side makes the transition about one pixel wide. The lower limit
  // keeps smoothstep's two edges apart, as its result is undefined when they are equal; the upper
  // one limits the blur of tiny text.
  textProgram_.Set("uSmooth", std::clamp(0.5f * perScreenPixel, 0.01f, 0.25f));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, atlas_.Id());
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(scratch_.size()));
}

// Sends the whole atlas, but only when the font reports a change. It dereferences font_ unchecked,
// so callers must have tested it, as DrawText does.
void UiPass::UploadAtlas() {
  if (!font_->TakeChanged()) return;
  glBindTexture(GL_TEXTURE_2D, atlas_.Id());
  // Rows are one byte per pixel and tightly packed, while GL assumes by default that each row
  // starts on a multiple of four bytes.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, SdfFont::kAtlasSize, SdfFont::kAtlasSize, GL_RED,
                  GL_UNSIGNED_BYTE, font_->Atlas().data());
}

}  // namespace engine
