#pragma once
// What the game asks of its HTML page (web/index.html, web/page.js): the
// visible message line, the loading indicator, links, the hide events and
// the test hook. All of it is plain DOM work done in JavaScript.
#include <string>

namespace roadside::web::page {

// Shows a message line above the game; "" hides it.
void showNotice(const std::string& text);
// Replaces the game by a full-page message (no WebGL, broken build).
void fail(const std::string& text);
// The first frame is on screen: the loading indicator goes.
void firstFrameShown();
// The canvas's top-left corner in CSS pixels of the viewport.
void canvasOrigin(double& left, double& top);
// Opens a link in a new tab that cannot reach back into the game.
void openLink(const std::string& url);
// Calls `onHide` when the page is hidden or about to go away
// (visibilitychange to hidden, pagehide).
void onHide(void (*onHide)());
// Resumes the sound at every touch, click or key that browsers count as a
// user gesture (they keep it suspended until one, and may suspend it again
// when the page goes to the background).
void unlockSoundOnGesture();
// The sprite atlas the page rasterized from its vectors while the game
// loaded: its size in pixels and the scale of its index. False when the
// page has none (it could not be loaded).
bool atlasImage(int& width, int& height, float& scale);
// False once the page will make no further atlas image.
bool atlasPending();
// Uploads the atlas image's top-left w x h pixels into the bound texture at
// (x, y), then lets the page drop its copy.
void uploadAtlas(int x, int y, int w, int h);
// Asks the page to paint the atlas again at `scale` (the game's context
// came back empty and the painting it drew from is gone); atlasImage then
// gives it. Calls while a painting is under way or waiting do nothing.
void repaintAtlas(float scale);
// Shows the page's own text input over the canvas, focused (a phone shows
// its keyboard), with `initial` in it; `onInput` gets its text at each
// change, `onEnd` 1 for Enter and 0 for Escape.
void openTextInput(const std::string& initial, int maxChars, bool upperCase,
                   void (*onInput)(const char* text), void (*onEnd)(int submitted));
void closeTextInput();
// True when the page was opened with ?test.
bool testMode();
// Installs window.roadside.send(line) -> reply line, calling `answer`.
// The returned text stays valid until the next call.
void exposeSend(const char* (*answer)(const char* line));

} // namespace roadside::web::page
