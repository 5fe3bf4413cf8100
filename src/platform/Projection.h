#pragma once
// Where things are on screen: camera viewports, world <-> screen mapping and
// the layout of screen-space canvases. The renderer and the pointer
// dispatcher both use this, so what is drawn is what is hit.
#include "platform/Math.h"

#include <optional>
#include <vector>

namespace roadside {

class Camera;
class Canvas;
class GameObject;
class Scene;

namespace projection {

// The camera's viewport in pixels (origin bottom left).
Rect viewportPixels(const Camera& cam, Vec2 screen);
// Half extents of what the camera shows, in world units.
Vec2 halfExtents(const Camera& cam, Vec2 screen);
Vec2 worldToScreen(const Camera& cam, Vec2 screen, Vec3 world);
Vec2 screenToWorld(const Camera& cam, Vec2 screen, Vec2 pixel);
float pixelsPerUnit(const Camera& cam, Vec2 screen);

// Reference pixels to screen pixels for a canvas.
float canvasScale(const Canvas& canvas, Vec2 screen);
// The canvas an object is drawn on (nearest ancestor or itself), or null.
const Canvas* canvasOf(const GameObject& o);
// Screen position and scale (screen pixels per local unit) of an object on
// a canvas: the top-level child's anchor on the screen, plus the local
// positions below it times the canvas scale.
struct Placement {
    Vec2 position;
    Vec2 scale;
};
Placement canvasPlacement(const GameObject& o, const Canvas& canvas, Vec2 screen);

// Enabled cameras of active objects, lowest depth first (drawing order).
std::vector<const Camera*> cameras(const Scene& scene);

// Where a finger aims to touch the object: the middle of its hit area (its
// position when it has none), in screen pixels; nothing when no camera shows
// it. Whether it is the topmost object there is PointerDispatch::hit's say.
std::optional<Vec2> touchPoint(const Scene& scene, const GameObject& o, Vec2 screen);

} // namespace projection
} // namespace roadside
