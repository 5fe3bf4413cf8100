#pragma once
// A stored object tree that can be spawned; its description is scene data.
#include <nlohmann/json.hpp>

#include <string>

namespace roadside {

struct Template {
    std::string name;
    nlohmann::json data;
};

} // namespace roadside
