/*
 * Turns the queued pointer events into one frame's button state and position, after the capture
 * hook has taken its share.
 */
#include "platform/Input.h"

namespace roadside {

void Input::beginFrame() {
    frame_.swap(queue_);
    queue_.clear();
    wentDown_ = wentUp_ = false;
    if (capture) {
        std::vector<Event> kept;
        for (const Event& e : frame_)
            if (!capture(e)) kept.push_back(e);
        // Captured events are gone before the loop below, so they change neither position nor
        // button state.
        frame_.swap(kept);
    }
    for (const Event& e : frame_) {
        position_ = e.position;
        if (e.kind == Event::Kind::Down) {
            wentDown_ = true;
            held_ = true;
        } else if (e.kind == Event::Kind::Up) {
            wentUp_ = true;
            held_ = false;
        }
    }
}

} // namespace roadside
