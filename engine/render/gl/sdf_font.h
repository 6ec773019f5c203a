#pragma once
// A font file turned into signed-distance glyphs in one atlas, so that one bake draws crisp text
// at any size and an outline is only a second threshold. FreeType reads the file (it is built to
// take files from anywhere) and its SDF renderer makes the distance fields. Glyphs are baked on
// first use; the atlas is a plain bitmap here and the UI pass uploads it when it changed.
//
// Metrics are in pixels of the bake size, with y up from the baseline.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class SdfFont {
 public:
  static constexpr float kBakeHeight = 48.0f;  // pixels from descender to ascender in the atlas
  static constexpr int kPadding = 6;           // atlas pixels of distance field around each glyph
  static constexpr size_t kMaxFileBytes = size_t{64} << 20;
  static constexpr int kAtlasSize = 1024;
  // The change of the stored distance (0..1) for one atlas pixel of distance; 0.5 is the edge.
  static constexpr float kDistancePerPixel = (128.0f / kPadding) / 255.0f;

  struct Glyph {
    bool drawn = false;   // false for spaces and glyphs that did not fit
    glm::vec2 min{0.0f};  // the quad relative to the pen on the baseline, bake pixels
    glm::vec2 max{0.0f};
    glm::vec2 uvMin{0.0f};  // in the atlas, 0..1; uvMin at the quad's min corner
    glm::vec2 uvMax{0.0f};
    float advance = 0.0f;
  };

  // Reads and opens a scalable font file. Throws std::runtime_error naming the file when it
  // cannot.
  explicit SdfFont(const std::filesystem::path& file);
  ~SdfFont();
  SdfFont(const SdfFont&) = delete;
  SdfFont& operator=(const SdfFont&) = delete;

  // The glyph for a code point; one the font lacks draws as '?'.
  const Glyph& Get(char32_t codepoint);
  float Kerning(char32_t left, char32_t right) const;
  float Ascent() const { return ascent_; }
  float Descent() const { return descent_; }  // negative
  float LineGap() const { return lineGap_; }

  const std::vector<uint8_t>& Atlas() const { return atlas_; }  // kAtlasSize², one byte a pixel
  // Whether glyphs were added since the last call.
  bool TakeChanged();

 private:
  struct Face;
  Glyph Bake(char32_t codepoint);

  std::vector<unsigned char> data_;  // FreeType reads the face from here while it is open
  std::unique_ptr<Face> face_;
  float scale_ = 1.0f;
  float ascent_ = 0.0f, descent_ = 0.0f, lineGap_ = 0.0f;
  std::unordered_map<char32_t, Glyph> glyphs_;
  std::vector<uint8_t> atlas_;
  int penX_ = 0, penY_ = 0, rowHeight_ = 0;  // shelf packing
  bool changed_ = true;
};

}  // namespace engine
