#pragma once
// The reset button: a first press arms it for 3 seconds (armed look), a
// second press inside that window wipes the saved game and reloads the
// first scene, which then loads the wiped values.
#include "platform/Component.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextLabel.h"

#include <cstdint>
#include <string>
#include <vector>

namespace roadside {

class clearStats final : public Component {
  public:
    std::int32_t guzikStan = 0;
    ObjectRef<SpriteRenderer> spriteR;
    std::vector<std::string> sprites;
    float closeButton = 0;
    // The caption on the button and its text for each look (idle, armed).
    ObjectRef<TextLabel> caption;
    std::vector<std::string> captions;

    void onStart() override;
    void update() override;
    void onPress() override;

  private:
    void show(std::size_t look);
    void wipe();
};

} // namespace roadside
