// Paints the sprite atlas from its drawing commands (atlas-draw.json, made
// by tools/atlas/draw_commands.py) on a canvas 2D context, the way the
// browser draws the sprites' SVG: the same shapes, paints, transforms,
// clips and group opacity. Runs in the atlas worker on an OffscreenCanvas,
// or on the page's thread where a worker cannot paint.
//   roadsideAtlasReplay.paint(commands, scale, makeCanvas)
//     -> { width, height, scale, pixels } (RGBA rows, premultiplied colour:
//        what the game's texture holds, so its filtering darkens no edge)
// makeCanvas(w, h) returns a canvas with a 2D context.
"use strict";
(function (global) {
  const TAU = Math.PI * 2;

  function check(doc) {
    if (!doc || typeof doc !== "object" || !(doc.width > 0) || !(doc.height > 0) || !Array.isArray(doc.cells) ||
        !Array.isArray(doc.styles) || !Array.isArray(doc.gradients) || !Array.isArray(doc.clips))
      throw new Error("not a drawing of the atlas");
  }

  // The outline of a shape op ([kind, style, geometry...]).
  function outline(op) {
    const p = new Path2D();
    switch (op[0]) {
      case "r": {
        const [, , x, y, w, h, rx, ry] = op;
        if (rx === undefined || typeof rx !== "number") {
          p.rect(x, y, w, h);
        } else {
          p.moveTo(x + rx, y);
          p.lineTo(x + w - rx, y);
          p.ellipse(x + w - rx, y + ry, rx, ry, 0, -Math.PI / 2, 0);
          p.lineTo(x + w, y + h - ry);
          p.ellipse(x + w - rx, y + h - ry, rx, ry, 0, 0, Math.PI / 2);
          p.lineTo(x + rx, y + h);
          p.ellipse(x + rx, y + h - ry, rx, ry, 0, Math.PI / 2, Math.PI);
          p.lineTo(x, y + ry);
          p.ellipse(x + rx, y + ry, rx, ry, 0, Math.PI, Math.PI * 1.5);
          p.closePath();
        }
        return p;
      }
      case "c":
        p.arc(op[2], op[3], op[4], 0, TAU);
        p.closePath();
        return p;
      case "e":
        p.ellipse(op[2], op[3], op[4], op[5], 0, 0, TAU);
        p.closePath();
        return p;
      case "l":
        p.moveTo(op[2], op[3]);
        p.lineTo(op[4], op[5]);
        return p;
      case "P":
      case "L": {
        const v = op[2];
        p.moveTo(v[0], v[1]);
        for (let i = 2; i < v.length; i += 2) p.lineTo(v[i], v[i + 1]);
        if (op[0] === "P") p.closePath();
        return p;
      }
      case "p":
        return new Path2D(op[2]);
    }
    throw new Error("unknown shape '" + op[0] + "'");
  }

  class Painter {
    constructor(doc, scale, makeCanvas) {
      this.doc = doc;
      this.scale = scale;
      this.makeCanvas = makeCanvas;
      this.layers = []; // one scratch canvas per depth of nested group opacity
      let w = 0, h = 0;
      for (const c of doc.cells) {
        w = Math.max(w, c[2]);
        h = Math.max(h, c[3]);
      }
      this.layerW = Math.ceil(w * scale);
      this.layerH = Math.ceil(h * scale);
    }

    layer(depth) {
      if (!this.layers[depth]) {
        const canvas = this.makeCanvas(this.layerW, this.layerH);
        this.layers[depth] = { canvas, ctx: canvas.getContext("2d") };
      }
      return this.layers[depth];
    }

    gradient(ctx, index) {
      const g = this.doc.gradients[index];
      const grad = g[0] === "l" ? ctx.createLinearGradient(g[1], g[2], g[3], g[4])
                                : ctx.createRadialGradient(g[4], g[5], 0, g[1], g[2], g[3]);
      for (const [offset, colour] of g[g.length - 1]) grad.addColorStop(offset, colour);
      return grad;
    }

    // Fills or strokes `path` with `paint`; a bounding-box gradient is laid
    // out in the box: the path goes into the box's units and the box's
    // transform maps both back.
    paintWith(ctx, paint, path, box, draw) {
      if (typeof paint === "string") {
        ctx.fillStyle = ctx.strokeStyle = paint;
        draw(path);
        return;
      }
      const g = this.doc.gradients[paint];
      if (!g[g.length - 2]) {
        ctx.fillStyle = ctx.strokeStyle = this.gradient(ctx, paint);
        draw(path);
        return;
      }
      const [bx, by, bw, bh] = box;
      const inBox = new Path2D();
      inBox.addPath(path, { a: 1 / bw, b: 0, c: 0, d: 1 / bh, e: -bx / bw, f: -by / bh });
      ctx.save();
      ctx.transform(bw, 0, 0, bh, bx, by);
      ctx.fillStyle = ctx.strokeStyle = this.gradient(ctx, paint);
      draw(inBox);
      ctx.restore();
    }

    shape(ctx, op) {
      const [fill, stroke, width, join, cap, alpha, strokeFirst] = this.doc.styles[op[1]];
      const path = outline(op);
      const last = op[op.length - 1];
      const box = Array.isArray(last) && op[0] !== "P" && op[0] !== "L" ? last
                  : (op[0] === "P" || op[0] === "L") && op.length === 4 ? op[3] : null;
      ctx.globalAlpha = alpha;
      const doFill = () => {
        if (fill !== null) this.paintWith(ctx, fill, path, box, (p) => ctx.fill(p));
      };
      const doStroke = () => {
        if (stroke === null) return;
        ctx.lineWidth = width;
        ctx.lineJoin = join;
        ctx.lineCap = cap;
        this.paintWith(ctx, stroke, path, box, (p) => ctx.stroke(p));
      };
      if (strokeFirst) {
        doStroke();
        doFill();
      } else {
        doFill();
        doStroke();
      }
    }

    // `origin`: where the cell's top left pixel is on ctx's canvas.
    ops(ctx, list, depth, origin) {
      for (const op of list) {
        if (op[0] !== "g") {
          this.shape(ctx, op);
          continue;
        }
        const [, matrix, alpha, clip, kids] = op;
        ctx.save();
        if (matrix) ctx.transform(matrix[0], matrix[1], matrix[2], matrix[3], matrix[4], matrix[5]);
        if (clip >= 0) ctx.clip(outline(this.doc.clips[clip]));
        if (alpha >= 1) {
          this.ops(ctx, kids, depth, origin);
        } else {
          // Group opacity: the children are painted on a layer of their own,
          // which then goes over the cell at that opacity (and in the clip).
          const { canvas, ctx: lc } = this.layer(depth);
          lc.setTransform(1, 0, 0, 1, 0, 0);
          lc.clearRect(0, 0, canvas.width, canvas.height);
          const m = ctx.getTransform();
          lc.setTransform(m.a, m.b, m.c, m.d, m.e - origin[0], m.f - origin[1]);
          this.start(lc);
          this.ops(lc, kids, depth + 1, [0, 0]);
          ctx.setTransform(1, 0, 0, 1, 0, 0);
          ctx.globalAlpha = alpha;
          ctx.drawImage(canvas, origin[0], origin[1]);
        }
        ctx.restore();
      }
    }

    start(ctx) {
      ctx.miterLimit = 4;
      ctx.globalAlpha = 1;
    }

    paint(ctx) {
      const s = this.scale;
      this.start(ctx);
      for (const [x, y, w, h, vx, vy, vw, vh, list] of this.doc.cells) {
        ctx.save();
        ctx.setTransform(s, 0, 0, s, 0, 0);
        // Each sprite is its own viewport: nothing outside its cell shows.
        ctx.beginPath();
        ctx.rect(x, y, w, h);
        ctx.clip();
        ctx.transform(w / vw, 0, 0, h / vh, x - vx * w / vw, y - vy * h / vh);
        this.ops(ctx, list, 0, [Math.round(x * s), Math.round(y * s)]);
        ctx.restore();
      }
    }
  }

  // Canvas pixels come back straight; the texture wants them premultiplied
  // (the typed array rounds to nearest). Clear pixels come back black.
  function premultiply(px) {
    for (let i = 0; i < px.length; i += 4) {
      const a = px[i + 3];
      if (a === 255 || a === 0) continue;
      px[i] = (px[i] * a) / 255;
      px[i + 1] = (px[i + 1] * a) / 255;
      px[i + 2] = (px[i + 2] * a) / 255;
    }
  }

  // Paints the atlas at `scale` and reads its pixels back.
  function paint(doc, scale, makeCanvas) {
    check(doc);
    const width = Math.round(doc.width * scale);
    const height = Math.round(doc.height * scale);
    const canvas = makeCanvas(width, height);
    const ctx = canvas.getContext("2d", { willReadFrequently: true });
    if (!ctx) throw new Error("no 2D canvas here");
    const painter = new Painter(doc, scale, makeCanvas);
    painter.paint(ctx);
    const pixels = ctx.getImageData(0, 0, width, height).data;
    premultiply(pixels);
    canvas.width = canvas.height = 0;
    for (const l of painter.layers) if (l) l.canvas.width = l.canvas.height = 0;
    return { width, height, scale, pixels };
  }

  global.roadsideAtlasReplay = { paint, check };
})(self);
