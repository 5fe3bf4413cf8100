#pragma once
// A row of screen-wide pages on a panel: the panel follows a sideways drag
// pixel for pixel on screen; on release it glides on to the neighbouring
// page when the drag covered `percentThreshold` of the screen width, else
// back. Drag and page width are screen pixels turned into the units of the
// panel's position (reference pixels on a canvas), so they agree at every
// screen size. Glides are independent routines; a new drag does not stop a
// running one.
#include "platform/Component.h"

namespace roadside {

class pageSwiper final : public Component {
  public:
    float percentThreshold = 0.2f;
    float easing = 0.5f; // seconds

    void onStart() override;
    bool handlesDrag() const override { return true; }
    void onDrag(const DragEvent& e) override;
    void onEndDrag(const DragEvent& e) override;

    Vec3 panelLocation;

  private:
    // Screen pixels per unit of the own position: the scale of the parent's
    // placement on a canvas, else 1.
    float pixelsPerUnit() const;
    void glide(Vec3 from, Vec3 to, float seconds);
};

} // namespace roadside
