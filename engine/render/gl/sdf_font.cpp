#include "engine/render/gl/sdf_font.h"

#include <stb_truetype.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace engine {

struct SdfFont::Face {
  stbtt_fontinfo info{};
};

SdfFont::SdfFont(const std::filesystem::path& file) : face_(std::make_unique<Face>()) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read the font file " + file.string());
  data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  const int offset = data_.empty() ? -1 : stbtt_GetFontOffsetForIndex(data_.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&face_->info, data_.data(), offset)) {
    throw std::runtime_error(file.string() + " is not a TrueType font");
  }
  scale_ = stbtt_ScaleForPixelHeight(&face_->info, kBakeHeight);
  int ascent = 0, descent = 0, lineGap = 0;
  stbtt_GetFontVMetrics(&face_->info, &ascent, &descent, &lineGap);
  ascent_ = static_cast<float>(ascent) * scale_;
  descent_ = static_cast<float>(descent) * scale_;
  lineGap_ = static_cast<float>(lineGap) * scale_;
  atlas_.assign(static_cast<size_t>(kAtlasSize) * kAtlasSize, 0);
}

SdfFont::~SdfFont() = default;

const SdfFont::Glyph& SdfFont::Get(char32_t codepoint) {
  if (auto found = glyphs_.find(codepoint); found != glyphs_.end()) return found->second;
  if (codepoint != U'?' && stbtt_FindGlyphIndex(&face_->info, static_cast<int>(codepoint)) == 0) {
    const Glyph fallback = Get(U'?');
    return glyphs_.emplace(codepoint, fallback).first->second;
  }
  return glyphs_.emplace(codepoint, Bake(codepoint)).first->second;
}

SdfFont::Glyph SdfFont::Bake(char32_t codepoint) {
  Glyph glyph;
  int advance = 0, bearing = 0;
  stbtt_GetCodepointHMetrics(&face_->info, static_cast<int>(codepoint), &advance, &bearing);
  glyph.advance = static_cast<float>(advance) * scale_;

  int width = 0, height = 0, xoff = 0, yoff = 0;
  unsigned char* sdf = stbtt_GetCodepointSDF(&face_->info, scale_, static_cast<int>(codepoint), kPadding, 128,
                                             128.0f / kPadding, &width, &height, &xoff, &yoff);
  if (!sdf) return glyph;  // a blank glyph, such as a space
  if (penX_ + width > kAtlasSize) {
    penX_ = 0;
    penY_ += rowHeight_ + 1;
    rowHeight_ = 0;
  }
  if (penY_ + height <= kAtlasSize && width <= kAtlasSize) {
    for (int row = 0; row < height; ++row) {
      for (int col = 0; col < width; ++col) {
        atlas_[static_cast<size_t>(penY_ + row) * kAtlasSize + static_cast<size_t>(penX_ + col)] =
            sdf[row * width + col];
      }
    }
    // The bitmap's rows run downwards from its top-left corner at (xoff, yoff) below the pen.
    glyph.drawn = true;
    glyph.min = {static_cast<float>(xoff), -static_cast<float>(yoff + height)};
    glyph.max = {static_cast<float>(xoff + width), -static_cast<float>(yoff)};
    const float size = static_cast<float>(kAtlasSize);
    glyph.uvMin = {static_cast<float>(penX_) / size, static_cast<float>(penY_ + height) / size};
    glyph.uvMax = {static_cast<float>(penX_ + width) / size, static_cast<float>(penY_) / size};
    penX_ += width + 1;
    rowHeight_ = std::max(rowHeight_, height);
    changed_ = true;
  }
  stbtt_FreeSDF(sdf, nullptr);
  return glyph;
}

float SdfFont::Kerning(char32_t left, char32_t right) const {
  return static_cast<float>(stbtt_GetCodepointKernAdvance(&face_->info, static_cast<int>(left),
                                                          static_cast<int>(right))) * scale_;
}

bool SdfFont::TakeChanged() {
  const bool changed = changed_;
  changed_ = false;
  return changed;
}

}  // namespace engine
