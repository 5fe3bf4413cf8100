// The desktop memory benchmark's peer: a minimal SDL2 window drawing one
// textured sprite with OpenGL ES 2 (through EGL, as the game does), for a
// number of seconds, so its peak memory is what the driver alone costs, and
// its CPU and first frame are what a window of this driver costs at least.
// Prints its frames and when the first was swapped, from the start of main().
//   roadside_bench_window [SECONDS]
#include <SDL.h>
#include <SDL_opengles2.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// The quad's 0-to-1 corners double as texture coordinates. On screen they span uAt to uAt + 0.5,
// and clip space is 2 units wide, so the sprite covers a quarter of each side: 135 by 240 pixels
// in a 540 by 960 window.
const char* kVertex = "attribute vec2 aPos; varying vec2 vUv; uniform vec2 uAt;\n"
                      "void main() { vUv = aPos; gl_Position = vec4(aPos * 0.5 + uAt, 0.0, 1.0); }\n";
const char* kFragment = "precision mediump float; varying vec2 vUv; uniform sampler2D uTexture;\n"
                        "void main() { gl_FragColor = texture2D(uTexture, vUv); }\n";

GLuint shader(GLenum kind, const char* src) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    return s;
}

} // namespace

int main(int argc, char** argv) {
    const auto started = std::chrono::steady_clock::now();
    double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_Window* window = SDL_CreateWindow("peer", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 540, 960,
                                          SDL_WINDOW_OPENGL);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        std::fprintf(stderr, "window: %s\n", SDL_GetError());
        return 1;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, shader(GL_VERTEX_SHADER, kVertex));
    glAttachShader(program, shader(GL_FRAGMENT_SHADER, kFragment));
    glBindAttribLocation(program, 0, "aPos");
    glLinkProgram(program);
    glUseProgram(program);
    GLint at = glGetUniformLocation(program, "uAt");

    // The sprite: 256x256 texels.
    std::vector<unsigned char> texels(256 * 256 * 4);
    for (std::size_t i = 0; i < texels.size(); i += 4) {
        texels[i] = 230;
        texels[i + 1] = static_cast<unsigned char>(i / 1024);
        texels[i + 2] = 70;
        texels[i + 3] = 255;
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 256, 256, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    const float quad[] = {0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1};
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, quad);
    glEnableVertexAttribArray(0);

    long frames = 0;
    double firstFrameMs = 0;
    Uint64 start = SDL_GetTicks64();
    for (bool open = true; open && SDL_GetTicks64() - start < static_cast<Uint64>(seconds * 1000);) {
        for (SDL_Event e; SDL_PollEvent(&e);)
            if (e.type == SDL_QUIT) open = false;
        float t = static_cast<float>(SDL_GetTicks64() - start) / 1000.0f;
        glClearColor(0.08f, 0.1f, 0.16f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glUniform2f(at, std::sin(t) * 0.5f - 0.25f, -0.25f);
        glDrawArrays(GL_TRIANGLES, 0, 6);
        SDL_GL_SwapWindow(window);
        if (++frames == 1)
            firstFrameMs =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    }
    std::printf("window: %ld frames, first frame after %.1f ms\n", frames, firstFrameMs);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
