#include "tests/engine/render_gl/keep_gl_driver.h"
