"""Second names for sprites that scene data refers to under another name.
The atlas packs identical pictures once, so an alias costs no texture space."""

ALIASES = {
    "button_reset": "reset_idle",
    "button_reset_armed": "reset_armed",
}
