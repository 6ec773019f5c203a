#include "engine/render/gl/gl_api.h"

namespace engine {

std::string_view GlApiName(GlApi api) {
  return api == GlApi::Es30 ? "OpenGL ES 3.0" : "OpenGL 3.3 core";
}

std::string_view GlslHeader(GlApi api) {
  // GLSL 3.30 accepts precision qualifiers and ignores them, so both get the same second line.
  if (api == GlApi::Es30) return "#version 300 es\nprecision highp float;\nprecision highp int;\n";
  return "#version 330 core\nprecision highp float;\nprecision highp int;\n";
}

}  // namespace engine
