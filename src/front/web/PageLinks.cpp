/*
 * Hands accepted links to the page; an empty result means no refusal, not that a tab opened.
 */
#include "front/web/PageLinks.h"

#include "front/web/Page.h"

namespace roadside::web {

std::string PageLinks::open(const std::string& url) {
    if (!isWebLink(url)) return "not a web address: " + url;
    page::openLink(url);
    return "";
}

} // namespace roadside::web
