#pragma once
// Which OpenGL the context speaks. The same shader sources run on both: only the first line,
// chosen at run time, differs.

#include <stdexcept>
#include <string_view>

namespace engine {

enum class GlApi {
  Core33,  // desktop OpenGL 3.3 core profile
  Es30,    // OpenGL ES 3.0 (phones, and desktops through EGL)
};

std::string_view GlApiName(GlApi api);

// The #version line (with a default float precision) that every shader starts with.
std::string_view GlslHeader(GlApi api);

// A GL object that could not be made: a shader that did not compile, a framebuffer that is not
// complete. The message says which and why.
class GlError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace engine
