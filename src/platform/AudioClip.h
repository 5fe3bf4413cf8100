#pragma once
// A named sound clip of the scene data; the audio back end plays it by name.
#include <string>

namespace roadside {

struct AudioClip {
    std::string name;
    float length = 0; // seconds
    bool empty() const { return name.empty(); }
    friend bool operator==(const AudioClip&, const AudioClip&) = default;
};

} // namespace roadside
