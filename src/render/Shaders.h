#pragma once
// GLSL ES 1.00: the same source compiles for OpenGL ES 2 and WebGL 1.
namespace roadside::render::shaders {

// Positions arrive in framebuffer pixels (origin bottom left). The tint
// arrives straight and leaves premultiplied, as the texture holds it.
inline constexpr const char* kVertex = R"(
uniform vec2 uScreen;
attribute vec2 aPos;
attribute vec2 aUv;
attribute vec4 aColor;
varying vec2 vUv;
varying vec4 vColor;
void main() {
    vUv = aUv;
    vColor = vec4(aColor.rgb * aColor.a, aColor.a);
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The texture holds premultiplied colour, so filtering between an edge
// texel and a clear one never mixes in the clear one's black.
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
