# Where the desktop package's metadata points (AppStream homepage and screenshots).
roadside_setting(ROADSIDE_HOMEPAGE "https://play.google.com/store/apps/details?id=com.roadside.station"
  "^https?://[A-Za-z0-9._~:/?#@&=%+-]+$" "the game's homepage in the desktop package's metadata (http or https address)")
roadside_setting(ROADSIDE_SCREENSHOT_URL "https://roadside-game.example/screenshots"
  "^https?://[A-Za-z0-9._~:/@&=%+-]+[^/]$" "where the published screenshots (screen-3.png, menu-shop.png, screen-5.png) live, without a trailing slash")
# Who the .deb packages (make package) name as their Maintainer.
roadside_setting(ROADSIDE_PACKAGE_MAINTAINER "The Roadside developers <packages@roadside-game.example>"
  "^[^<>]+ <[^<>@ ]+@[^<>@ ]+>$" "the Maintainer of the .deb packages: Name <address>")
