# The two outside links of the settings screen.
roadside_setting(ROADSIDE_LINK_SOCIAL "https://www.facebook.com/RoadsideStationGame"
  "^https?://[A-Za-z0-9._~:/?#@&=%+-]+$" "the maker's social page (http or https address)")
roadside_setting(ROADSIDE_LINK_STORE "https://play.google.com/store/apps/details?id=com.roadside.station"
  "^https?://[A-Za-z0-9._~:/?#@&=%+-]+$" "the game's store page, where players rate it (http or https address)")
