#include "front/desktop/FramePacer.h"

namespace roadside::desktop {

double FramePacer::nextStart(double now) {
    double due = last_ + period_;
    // The planned start, not the moment the sleep ended, is what the next
    // frame counts from, so the sleep's own lateness does not add up.
    last_ = !started_ || now + slack_ >= due ? now : due;
    started_ = true;
    return last_;
}

} // namespace roadside::desktop
