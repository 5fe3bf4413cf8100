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
    HEAP32[width >> 2] = a.width;
    HEAP32[height >> 2] = a.height;
    HEAPF32[scale >> 2] = a.scale;
    return 1;
});

EM_JS(int, roadside_page_atlas_pending, (), {
    return window.roadsidePage && window.roadsidePage.atlasPending ? 1 : 0;
});

EM_JS(void, roadside_page_upload_atlas, (int x, int y, int w, int h), {
    const a = window.roadsidePage && window.roadsidePage.atlas;
    if (!a) return;
    // The page's painting: RGBA rows, premultiplied, a.width wide. Rows are
    // sent as they lie where the piece is as wide as the painting, else
    // copied out in bands of 256.
    const pixels = new Uint8Array(a.pixels.buffer, a.pixels.byteOffset, a.pixels.length);
    const stride = a.width * 4;
    for (let top = 0; top < h; top += 256) {
        const rows = Math.min(256, h - top);
        let band;
        if (w == a.width) {
            band = pixels.subarray(top * stride, (top + rows) * stride);
        } else {
            band = new Uint8Array(w * 4 * rows);
            for (let r = 0; r < rows; r++)
                band.set(pixels.subarray((top + r) * stride, (top + r) * stride + w * 4), r * w * 4);
        }
        GLctx.texSubImage2D(GLctx.TEXTURE_2D, 0, x, y + top, w, rows, GLctx.RGBA, GLctx.UNSIGNED_BYTE, band);
    }
    window.roadsidePage.atlas = null;
    window.roadsidePage.atlasScale = a.scale; // what the game draws with, for the curious and the tests
});

EM_JS(void, roadside_page_repaint_atlas, (float scale), {
    if (window.roadsidePage && window.roadsidePage.repaintAtlas) window.roadsidePage.repaintAtlas(scale);
});

// The page's own input over the canvas, for a line the game asks for: a
// phone shows its keyboard for it. Keys stay in the input (nothing else
// hears them); its text goes to the game at each change, Enter submits,
// Escape cancels.
EM_JS(void, roadside_page_text_open, (const char* initial, int maxChars, int upper, int onInput, int onEnd), {
    let el = document.getElementById("text-entry");
    if (!el) {
        el = document.createElement("input");
        el.id = "text-entry";
        el.type = "text";
        el.autocomplete = "off";
        el.spellcheck = false;
        el.setAttribute("enterkeyhint", "done");
        document.body.appendChild(el);
    }
    const input = wasmTable.get(onInput);
    const end = wasmTable.get(onEnd);
    const send = function(text) {
        const p = allocateUTF8(text);
        try { input(p); } finally { _free(p); }
    };
    el.value = UTF8ToString(initial);
    el.maxLength = maxChars * 2;
    el.setAttribute("autocapitalize", upper ? "characters" : "words");
    el.style.textTransform = upper ? "uppercase" : "none";
    el.oninput = function() { send(el.value); };
    el.onkeydown = function(e) {
        e.stopPropagation();
        if (e.key == "Enter") { e.preventDefault(); send(el.value); end(1); }
        if (e.key == "Escape") { e.preventDefault(); end(0); }
    };
    el.hidden = false;
    el.focus();
    el.select();
});

EM_JS(void, roadside_page_text_close, (), {
    const el = document.getElementById("text-entry");
    if (!el) return;
    el.oninput = null;
    el.onkeydown = null;
    el.hidden = true;
    el.blur();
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
void repaintAtlas(float scale) {
    roadside_page_repaint_atlas(scale);
}
bool testMode() {
    return roadside_page_test_mode() != 0;
}
void openTextInput(const std::string& initial, int maxChars, bool upperCase,
                   void (*onInput)(const char* text), void (*onEnd)(int submitted)) {
    roadside_page_text_open(initial.c_str(), maxChars, upperCase ? 1 : 0, tableIndex(onInput),
                            tableIndex(onEnd));
}
void closeTextInput() {
    roadside_page_text_close();
}
void exposeSend(const char* (*answer)(const char* line)) {
    roadside_page_expose_send(tableIndex(answer));
}

} // namespace roadside::web::page
