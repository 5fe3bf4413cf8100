/*
 * Turns a press into a grey tint and a request to the link service, with the address picked by the
 * GameLink parameter.
 */
#include "game/navigation/LinkButton.h"

#include "game/navigation/GameLinks.h"
#include "platform/Engine.h"
#include "platform/LinkOpener.h"

namespace roadside {

void openGameLink(const Component& from, const std::string& url) {
    // Checked first, so a refusal is logged even when there is no link service.
    if (!isWebLink(url)) {
        from.log().write("link refused, not an http(s) address: \"" + url + "\"");
        return;
    }
    LinkOpener* links = from.services().links;
    if (!links) return;
    // A non-empty result is the service's error text; an empty one means the link was opened.
    if (auto e = links->open(url); !e.empty()) from.log().write("link not opened: " + e);
}

template <GameLink Link> void LinkButton<Link>::onStart() {
    rend = gameObject().template get<Graphic>();
}

template <GameLink Link> void LinkButton<Link>::onPress() {
    tint(rend, kMenuGrey);
    openGameLink(*this, Link == GameLink::SocialPage ? kSocialPageLink : kStorePageLink);
}

template class LinkButton<GameLink::SocialPage>;
template class LinkButton<GameLink::StorePage>;

ROADSIDE_COMPONENT(buttonFacebook, c) {}
ROADSIDE_COMPONENT(buttonRateUs, c) {}

} // namespace roadside
