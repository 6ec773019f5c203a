/*
 * Opens a font with FreeType and turns its glyphs into distance fields packed in one atlas. The
 * constructor reads the whole file into memory, opens the face from there and fixes the scale that
 * the other metrics use. Get bakes a glyph the first time it is asked for and answers from the map
 * afterwards. Bake copies the field into the atlas and raises a flag, which TakeChanged hands to
 * whoever uploads the atlas.
 */
#include "engine/render/gl/sdf_font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace engine {

// Closes the face before the library it came from. The null checks let it clean up after a
// constructor that failed halfway.
struct SdfFont::Face {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  ~Face() {
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }
};

namespace {

std::vector<unsigned char> ReadFontFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read the font file " + file.string());
  std::vector<unsigned char> data;
  char piece[64 * 1024];
  // The last read usually comes up short and fails, but gcount still tells how much arrived: 100
  // KiB come as 64 and then 36. The next read yields 0 and ends the loop.
  while (in.read(piece, sizeof piece) || in.gcount() > 0) {
    data.insert(data.end(), piece, piece + in.gcount());
    // Checked after every piece, so an oversized file is given up at most one piece past the
    // limit.
    if (data.size() > SdfFont::kMaxFileBytes) {
      throw std::runtime_error(file.string() + " is too large for a font (over 64 MiB)");
    }
  }
  // Tells a real read error from the end of the file, which also stops the loop.
  if (in.bad()) throw std::runtime_error("cannot read the font file " + file.string());
  return data;
}

}  // namespace

SdfFont::SdfFont(const std::filesystem::path& file)
    : data_(ReadFontFile(file)), face_(std::make_unique<Face>()) {
  const auto fail = [&](const std::string& what) {
    throw std::runtime_error(file.string() + " " + what);
  };
  if (FT_Init_FreeType(&face_->library) != 0) fail("cannot be read: FreeType does not start");
  if (data_.empty() ||
      FT_New_Memory_Face(face_->library, data_.data(), static_cast<FT_Long>(data_.size()), 0,
                         &face_->face) != 0) {
    fail("is not a font");
  }
  FT_Face face = face_->face;
  // In font units, with the descender normally negative: 800 and -200 give 1000. The check below
  // also guards the division for scale_.
  const int height = face->ascender - face->descender;
  if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0 || height <= 0)
    fail("is not a scalable font");
  // Both distance-field renderers (outlines and bitmaps) reach kPadding pixels out.
  FT_Int spread = kPadding;
  // Has to be set before a glyph is rendered, and must stay equal to kPadding, from which
  // kDistancePerPixel is worked out.
  FT_Property_Set(face_->library, "sdf", "spread", &spread);
  FT_Property_Set(face_->library, "bsdf", "spread", &spread);

  // kBakeHeight pixels from descender to ascender.
  scale_ = kBakeHeight / static_cast<float>(height);
  const float emPixels = scale_ * static_cast<float>(face->units_per_EM);
  // FreeType takes the size in 64ths of a point, and at 72 dpi a point is a pixel. With a height
  // and an em of 1000 units each, scale_ is 0.048 and the em 48 pixels, passed as 3072.
  if (FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(emPixels * 64.0f), 72, 72) != 0) {
    fail("cannot be scaled");
  }
  ascent_ = static_cast<float>(face->ascender) * scale_;
  descent_ = static_cast<float>(face->descender) * scale_;
  lineGap_ = std::max(0.0f, static_cast<float>(face->height - height) * scale_);
  atlas_.assign(static_cast<size_t>(kAtlasSize) * kAtlasSize, 0);
}

// Defined here because unique_ptr needs the complete Face to delete it.
SdfFont::~SdfFont() = default;

// The returned reference outlives later calls, since unordered_map does not move its elements when
// it grows and no glyph is erased.
const SdfFont::Glyph& SdfFont::Get(char32_t codepoint) {
  if (auto found = glyphs_.find(codepoint); found != glyphs_.end()) return found->second;
  // '?' itself is exempt, which ends the recursion in a font that lacks it. The fallback is stored
  // under the missing code point too, so the next request is a plain lookup.
  if (codepoint != U'?' && FT_Get_Char_Index(face_->face, codepoint) == 0) {
    const Glyph fallback = Get(U'?');
    return glyphs_.emplace(codepoint, fallback).first->second;
  }
  return glyphs_.emplace(codepoint, Bake(codepoint)).first->second;
}

// Every early return gives an undrawn glyph, with its advance if that was already read, so the
// text keeps its spacing. Get stores this result as well, so a failed glyph is not tried again.
SdfFont::Glyph SdfFont::Bake(char32_t codepoint) {
  Glyph glyph;
  FT_Face face = face_->face;
  // Unhinted: the field is scaled to every size, so the outline stays as designed.
  if (FT_Load_Char(face, codepoint, FT_LOAD_NO_HINTING) != 0) return glyph;
  FT_GlyphSlot slot = face->glyph;
  glyph.advance = static_cast<float>(slot->advance.x) / 64.0f;
  // A glyph larger than the atlas could never be placed: a broken outline, not worth a field.
  const FT_Pos limit = static_cast<FT_Pos>(kAtlasSize - 2 * kPadding) * 64;
  if (slot->metrics.width > limit || slot->metrics.height > limit) return glyph;
  if (slot->format == FT_GLYPH_FORMAT_OUTLINE && slot->outline.n_points == 0)
    return glyph;  // a space
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_SDF) != 0) return glyph;

  const FT_Bitmap& bitmap = slot->bitmap;
  const int width = static_cast<int>(bitmap.width);
  const int height = static_cast<int>(bitmap.rows);
  if (width == 0 || height == 0 || bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || !bitmap.buffer)
    return glyph;
  // Starts a new shelf below the tallest glyph of this one: at penX_ = 1000 a glyph 40 wide would
  // end at 1040, past 1024.
  if (penX_ + width > kAtlasSize) {
    penX_ = 0;
    penY_ += rowHeight_ + 1;
    rowHeight_ = 0;
  }
  if (penY_ + height > kAtlasSize || width > kAtlasSize) return glyph;  // the atlas is full
  for (int row = 0; row < height; ++row) {
    // Rows are stepped by the pitch, which may differ from the width.
    const unsigned char* source = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
    std::copy(source, source + width,
              atlas_.begin() + static_cast<ptrdiff_t>(penY_ + row) * kAtlasSize + penX_);
  }
  // The bitmap's rows run downwards from its top-left corner, `bitmap_top` above the baseline.
  glyph.drawn = true;
  const float left = static_cast<float>(slot->bitmap_left);
  const float top = static_cast<float>(slot->bitmap_top);
  glyph.min = {left, top - static_cast<float>(height)};
  glyph.max = {left + static_cast<float>(width), top};
  const float size = static_cast<float>(kAtlasSize);
  // The atlas runs downwards while the quad's y runs up, so uvMin takes the bitmap's bottom row:
  // 48 rows at penY_ = 0 give v = 48 / 1024 at the bottom and 0 at the top.
  glyph.uvMin = {static_cast<float>(penX_) / size, static_cast<float>(penY_ + height) / size};
  glyph.uvMax = {static_cast<float>(penX_ + width) / size, static_cast<float>(penY_) / size};
  // One empty pixel is left between neighbours.
  penX_ += width + 1;
  rowHeight_ = std::max(rowHeight_, height);
  changed_ = true;
  return glyph;
}

float SdfFont::Kerning(char32_t left, char32_t right) const {
  FT_Face face = face_->face;
  if (!FT_HAS_KERNING(face)) return 0.0f;
  FT_Vector delta{};
  if (FT_Get_Kerning(face, FT_Get_Char_Index(face, left), FT_Get_Char_Index(face, right),
                     FT_KERNING_UNSCALED, &delta) != 0) {
    return 0.0f;
  }
  // Kerning comes in font units here, so scale_ turns it into bake pixels: -50 at 0.048 is -2.4.
  return static_cast<float>(delta.x) * scale_;
}

// Reading clears the flag, so just one caller can rely on it. It starts out true, so the first
// call reports the still empty atlas.
bool SdfFont::TakeChanged() {
  const bool changed = changed_;
  changed_ = false;
  return changed;
}

}  // namespace engine
