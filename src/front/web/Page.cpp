#include "front/web/Page.h"

#include <emscripten/emscripten.h>

#include <cstdint>

namespace roadside::web::page {

namespace {

// JavaScript inside: clang-format would break its operators.
// clang-format off
EM_JS(void, roadside_page_notice, (const char* text), {
    const el = document.getElementById("notice");
    if (!el) return;
    const t = UTF8ToString(text);
    el.textContent = t;
    el.hidden = t.length == 0;
});

EM_JS(void, roadside_page_fail, (const char* text), {
    if (window.roadsidePage) window.roadsidePage.fail(UTF8ToString(text));
});

EM_JS(void, roadside_page_first_frame, (), {
    if (window.roadsidePage) window.roadsidePage.firstFrame();
});

EM_JS(void, roadside_page_open, (const char* url),
      { window.open(UTF8ToString(url), "_blank", "noopener,noreferrer"); });

EM_JS(void, roadside_page_on_hide, (int fn), {
    const f = wasmTable.get(fn);
    document.addEventListener(
        "visibilitychange", function() {
            if (document.visibilityState == "hidden") f();
        });
    window.addEventListener(
        "pagehide", function() { f(); });
});

EM_JS(void, roadside_page_canvas_origin, (double* left, double* top), {
    const r = document.getElementById("canvas").getBoundingClientRect();
    HEAPF64[left >> 3] = r.left;
    HEAPF64[top >> 3] = r.top;
});

// Emscripten's own unlock listens to touchstart, which browsers do not count
// as a gesture, and touches make no mouse events here: so the page unlocks.
EM_JS(void, roadside_page_unlock_sound, (), {
    const resume = function() {
        const ctx = typeof AL != "undefined" && AL.currentCtx ? AL.currentCtx.audioCtx : null;
        if (ctx && ctx.state == "suspended") ctx.resume();
    };
    ["touchend", "pointerup", "mousedown", "keydown"].forEach(function(type) {
        document.addEventListener(type, resume, true);
    });
});

EM_JS(int, roadside_page_atlas, (int* width, int* height, float* scale), {
    const a = window.roadsidePage && window.roadsidePage.atlas;
    if (!a) return 0;
    HEAP32[width >> 2] = a.canvas.width;
    HEAP32[height >> 2] = a.canvas.height;
    HEAPF32[scale >> 2] = a.scale;
    return 1;
});

EM_JS(int, roadside_page_atlas_pending, (), {
    return window.roadsidePage && window.roadsidePage.atlasPending ? 1 : 0;
});

EM_JS(void, roadside_page_upload_atlas, (int x, int y, int w, int h), {
    const a = window.roadsidePage && window.roadsidePage.atlas;
    if (!a) return;
    // In bands of rows, so no copy of the whole image is ever held at once.
    // Each band is copied into one small canvas that the GL reads itself:
    // getImageData would leave a copy of every band to the collector, which
    // keeps them (the whole image's worth) long after the upload.
    const band = document.createElement("canvas");
    band.width = w;
    let context = null;
    for (let top = 0; top < h; top += 256) {
        const rows = Math.min(256, h - top);
        if (!context || band.height != rows) {
            band.height = rows;
            context = band.getContext("2d", { willReadFrequently: true });
            context.globalCompositeOperation = "copy";
        }
        context.drawImage(a.canvas, 0, top, w, rows, 0, 0, w, rows);
        GLctx.texSubImage2D(GLctx.TEXTURE_2D, 0, x, y + top, GLctx.RGBA, GLctx.UNSIGNED_BYTE, band);
    }
    band.width = band.height = 0;
    a.canvas.width = a.canvas.height = 0;
    window.roadsidePage.atlas = null;
    window.roadsidePage.atlasScale = a.scale; // what the game draws with, for the curious and the tests
});

EM_JS(int, roadside_page_test_mode, (), { return new URLSearchParams(location.search).has("test") ? 1 : 0; });

EM_JS(void, roadside_page_expose_send, (int fn), {
    const f = wasmTable.get(fn);
    window.roadside = {send : function(line){const p = allocateUTF8(String(line));
    try {
        return UTF8ToString(f(p));
    } finally {
        _free(p);
    }
        }
};
});
// clang-format on

// Function pointers reach JavaScript as their index in the wasm table.
template <class Fn> int tableIndex(Fn* fn) {
    return static_cast<int>(reinterpret_cast<std::intptr_t>(fn));
}

} // namespace

void showNotice(const std::string& text) {
    roadside_page_notice(text.c_str());
}
void fail(const std::string& text) {
    roadside_page_fail(text.c_str());
}
void firstFrameShown() {
    roadside_page_first_frame();
}
void canvasOrigin(double& left, double& top) {
    roadside_page_canvas_origin(&left, &top);
}
void openLink(const std::string& url) {
    roadside_page_open(url.c_str());
}
void onHide(void (*fn)()) {
    roadside_page_on_hide(tableIndex(fn));
}
void unlockSoundOnGesture() {
    roadside_page_unlock_sound();
}
bool atlasImage(int& width, int& height, float& scale) {
    return roadside_page_atlas(&width, &height, &scale) != 0;
}
bool atlasPending() {
    return roadside_page_atlas_pending() != 0;
}
void uploadAtlas(int x, int y, int w, int h) {
    roadside_page_upload_atlas(x, y, w, h);
}
bool testMode() {
    return roadside_page_test_mode() != 0;
}
void exposeSend(const char* (*answer)(const char* line)) {
    roadside_page_expose_send(tableIndex(answer));
}

} // namespace roadside::web::page
