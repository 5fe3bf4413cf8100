#pragma once
// GLSL ES 1.00: the same source compiles for OpenGL ES 2 and WebGL 1.
namespace roadside::render::shaders {

// Positions arrive in framebuffer pixels (origin bottom left); the depth
// orders quads when solid parts are drawn first (0 otherwise).
inline constexpr const char* kVertex = R"(
uniform vec2 uScreen;
attribute vec2 aPos;
attribute vec2 aUv;
attribute vec4 aColor;
attribute float aDepth;
varying vec2 vUv;
varying vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, aDepth, 1.0);
}
)";

// The texture holds straight (not premultiplied) alpha.
inline constexpr const char* kFragment = R"(
precision mediump float;
uniform sampler2D uTexture;
varying vec2 vUv;
varying vec4 vColor;
void main() {
    gl_FragColor = texture2D(uTexture, vUv) * vColor;
}
)";

// Depth only (colour writes are off): nothing to sample.
inline constexpr const char* kDepthOnly = R"(
precision mediump float;
void main() {
    gl_FragColor = vec4(0.0);
}
)";

} // namespace roadside::render::shaders
