#pragma once
// The "EARN WHILE AWAY" lever on the settings panel: on in a new game, each
// press flips it and saves it ("earnWhileAway": 1 on, 0 off). Its picture
// is entry 1 (on) or 0 (off) of `sprites`, on its own Image or the first
// Image of its children.
#include "platform/Component.h"

#include <string>
#include <vector>

namespace roadside {

class Graphic;

class leverAway final : public Component {
  public:
    std::vector<std::string> sprites;
    // 1 on, 0 off, as saved.
    std::int32_t isOn = 1;

    void onStart() override;
    void onClick() override;
    void Flip();

  private:
    void show();
};

} // namespace roadside
