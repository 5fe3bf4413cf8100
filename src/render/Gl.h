#pragma once
// The OpenGL ES 2 API: Mesa's libGLESv2 on the desktop, WebGL 1 on the web.
#include <GLES2/gl2.h>
