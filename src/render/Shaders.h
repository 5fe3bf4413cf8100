#pragma once
// GLSL ES 1.00: the same source compiles for OpenGL ES 2 and WebGL 1.
namespace roadside::render::shaders {

// Positions arrive in framebuffer pixels (origin bottom left).
inline constexpr const char* kVertex = R"(
uniform vec2 uScreen;
attribute vec2 aPos;
attribute vec2 aUv;
attribute vec4 aColor;
varying vec2 vUv;
varying vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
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

} // namespace roadside::render::shaders
