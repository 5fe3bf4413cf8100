"""The game's palette: every sprite takes its colours from here."""

OUTLINE = "#2b2d42"      # soft navy used for all outlines
INK = "#3d405b"          # dark text and details
WHITE = "#ffffff"
CREAM = "#fff8e7"
SHADOW = "#1d1f33"

SKY_TOP = "#5ab8f0"
SKY_BOTTOM = "#c9ecfb"
CLOUD = "#ffffff"
SUN = "#ffd23f"

GRASS = "#7ccb5a"
GRASS_DARK = "#5aae3e"
GRASS_LIGHT = "#a6e07f"
SOIL = "#c98d5a"
SOIL_DARK = "#a86f42"

ROAD = "#5b6270"
ROAD_DARK = "#4a505c"
ROAD_LINE = "#f4f4f4"
KERB = "#d9dde3"
KERB_DARK = "#aeb4bf"
PAVEMENT = "#e3d5c0"
PAVEMENT_DARK = "#cdbb9f"
CONCRETE = "#d8dde4"

RED = "#f2545b"
ORANGE = "#f79d3c"
YELLOW = "#ffd23f"
GREEN = "#4cc26e"
TEAL = "#2ec4b6"
BLUE = "#3a86ff"
NAVY = "#284b8f"
PURPLE = "#8c5ce6"
PINK = "#ff7aa2"
BROWN = "#a0674b"
GREY = "#9aa3b2"
SILVER = "#d7dde6"

GOLD = "#ffc83d"
GOLD_DARK = "#d99a0e"
GOLD_LIGHT = "#fff1b8"

GLASS = "#9fdcf5"
GLASS_DARK = "#6cbfe3"

# Season accents
SNOW = "#f7fbff"
SNOW_SHADE = "#d6e6f5"
BLOSSOM = "#ffb7d0"
BLOSSOM_DARK = "#f787ac"
LEAF_SUMMER = "#5fc152"
LEAF_AUTUMN = ["#f79d3c", "#e8623a", "#ffc83d", "#c9542e"]

# Menu and buttons
PANEL = "#fff4dc"
PANEL_EDGE = "#f0c987"
BUTTON = "#3a86ff"
BUTTON_DARK = "#2a5fc2"
BUTTON_GREEN = "#4cc26e"
BUTTON_RED = "#f2545b"
