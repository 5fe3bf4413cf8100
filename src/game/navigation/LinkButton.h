#pragma once
// The two link buttons `buttonFacebook` (the maker's social page) and
// `buttonRateUs` (the game's store page): one logic, two classes. A press
// opens the link once; the release restores the tint.
#include "game/navigation/MenuFeedback.h"
#include "platform/Component.h"

#include <string>

namespace roadside {

enum class GameLink { SocialPage, StorePage };

// Opens `url` through the link service; a link that is not http(s) is
// refused and logged, a failure of the service is logged.
void openGameLink(const Component& from, const std::string& url);

template <GameLink Link> class LinkButton final : public Component {
  public:
    void onStart() override;
    void onPress() override;
    void onRelease() override { tint(rend, kWhite); }

  private:
    Graphic* rend = nullptr;
};

using buttonFacebook = LinkButton<GameLink::SocialPage>;
using buttonRateUs = LinkButton<GameLink::StorePage>;

} // namespace roadside
