#include "platform/Routines.h"

#include <algorithm>

namespace roadside {

void Routines::schedule(Entry e, Wait w, double now) {
    if (w.kind == Wait::Kind::Done) return;
    e.frameWait = w.kind == Wait::Kind::Frame;
    e.wakeAt = now + (e.frameWait ? 0.0 : w.seconds);
    e.startedFrame = resumes_;
    list_.push_back(std::move(e));
}

void Routines::start(const Component* owner, Step step, double now) {
    Wait w = step();
    schedule(Entry{owner, std::move(step), 0, 0, false}, w, now);
}

void Routines::resume(double now) {
    ++resumes_;
    // Steps may start new routines; those wait for a later resume.
    std::vector<Entry> current;
    current.swap(list_);
    for (std::size_t i = 0; i < current.size(); ++i) {
        Entry& e = current[i];
        if (e.dead) continue;
        bool due = e.frameWait ? e.startedFrame < resumes_
                               : now + 1e-6 >= e.wakeAt; // float frame times sum with rounding
        if (!due) {
            list_.push_back(std::move(e));
            continue;
        }
        Wait w = e.step();
        schedule(std::move(e), w, now);
    }
}

void Routines::cancelOwner(const Component* owner) {
    list_.erase(
        std::remove_if(list_.begin(), list_.end(), [owner](const Entry& e) { return e.owner == owner; }),
        list_.end());
}

} // namespace roadside
