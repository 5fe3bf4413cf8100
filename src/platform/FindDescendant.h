#pragma once
// The first object named `name` below `root` (depth first, in child order),
// active or not; null when there is none or no root.
#include "platform/GameObject.h"

#include <string>

namespace roadside {

inline GameObject* findDescendant(GameObject* root, const std::string& name) {
    if (!root) return nullptr;
    for (GameObject* c : root->children()) {
        if (c->name() == name) return c;
        if (GameObject* d = findDescendant(c, name)) return d;
    }
    return nullptr;
}

} // namespace roadside
