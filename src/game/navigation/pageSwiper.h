#pragma once
// A row of screen-wide pages on a panel: the panel follows a sideways drag
// one unit per pixel; on release it glides on to the neighbouring page when
// the drag covered `percentThreshold` of the screen width, else back. Glides
// are independent routines; a new drag does not stop a running one.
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
    void glide(Vec3 from, Vec3 to, float seconds);
};

} // namespace roadside
