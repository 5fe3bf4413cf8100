#include "platform/Routines.h"

#include "platform/Clock.h"

#include <algorithm>

namespace roadside {

void Routines::schedule(Entry e, Wait w, const Clock& clock) {
    if (w.kind == Wait::Kind::Done) return;
    // A half-second wait begun at 2.0 in frame 10 wakes at 2.5, and not before frame 11. A frame
    // wait is due by time at once, so only the frame number holds it back.
    e.wakeAt = clock.preciseTime() + (w.kind == Wait::Kind::Seconds ? w.seconds : 0.0);
    e.waitedFrom = clock.frameCount();
    list_.push_back(std::move(e));
}

void Routines::start(const Component* owner, Step step, const Clock& clock) {
    // Called before the step is moved into its entry, which would leave it empty.
    Wait w = step();
    schedule(Entry{owner, std::move(step), 0, 0}, w, clock);
}

void Routines::resume(const Clock& clock) {
    const double now = clock.preciseTime();
    const long long frame = clock.frameCount();
    // Steps may start new routines; those wait for a later frame. The two
    // lists trade places each frame, so a settled game allocates nothing.
    std::vector<Entry> current = std::move(spare_);
    current.clear();
    current.swap(list_);
    for (std::size_t i = 0; i < current.size(); ++i) {
        Entry& e = current[i];
        // A microsecond of slack: float frame times sum with rounding.
        bool due = frame > e.waitedFrom && now + 1e-6 >= e.wakeAt;
        if (!due) {
            list_.push_back(std::move(e));
            continue;
        }
        Wait w = e.step();
        schedule(std::move(e), w, clock);
    }
    current.clear();
    spare_ = std::move(current);
}

void Routines::cancelOwner(const Component* owner) {
    list_.erase(
        std::remove_if(list_.begin(), list_.end(), [owner](const Entry& e) { return e.owner == owner; }),
        list_.end());
}

} // namespace roadside
