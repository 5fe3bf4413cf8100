#include "front/web/SaveLock.h"

#include <emscripten/emscripten.h>

namespace roadside::web {

namespace {

// 1 owner, 0 guest; a page without the lock script owns the save.
// clang-format off
EM_JS(int, roadside_lock_owner, (), {
    const lock = window.roadsideSaveLock;
    return !lock || lock.state === "owner" ? 1 : 0;
});

EM_JS(int, roadside_lock_may_write, (), {
    const lock = window.roadsideSaveLock;
    return !lock || lock.mayWrite() ? 1 : 0;
});
// clang-format on

} // namespace

bool SaveLock::mayWrite() const {
    return roadside_lock_may_write() != 0;
}

bool SaveLock::owner() const {
    return roadside_lock_owner() != 0;
}

} // namespace roadside::web
