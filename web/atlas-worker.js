// Paints the sprite atlas off the page's thread: fetches its drawing
// commands once and, for each scale the page asks for ({scale}), paints them
// on an OffscreenCanvas and hands the pixels over (the buffer moves, it is
// not copied): {scale, width, height, pixels}. Answers {scale, cannot: true}
// where this browser has no 2D OffscreenCanvas, {scale, error} when the
// drawing is missing or unreadable.
"use strict";
importScripts("atlas-replay.js");

const drawing = fetch("atlas-draw.json")
  .then((r) => {
    if (!r.ok) throw new Error("atlas-draw.json: " + r.status);
    return r.json();
  })
  .then((doc) => {
    roadsideAtlasReplay.check(doc);
    return doc;
  })
  .catch((e) => {
    throw new Error("atlas-draw.json: " + e.message);
  });
drawing.catch(() => {}); // reported to each request

function canPaint() {
  try {
    return typeof OffscreenCanvas === "function" && !!new OffscreenCanvas(1, 1).getContext("2d");
  } catch (e) {
    return false;
  }
}

self.onmessage = async (event) => {
  const scale = event.data.scale;
  if (!canPaint()) {
    self.postMessage({ scale, cannot: true });
    return;
  }
  try {
    const doc = await drawing;
    const start = performance.now();
    const atlas = roadsideAtlasReplay.paint(doc, scale, (w, h) => new OffscreenCanvas(w, h));
    atlas.ms = performance.now() - start;
    self.postMessage(atlas, [atlas.pixels.buffer]);
  } catch (e) {
    self.postMessage({ scale, error: e.message || String(e) });
  }
};
