"""Title screen pictures: the logo, the night-chase backdrop and the decorative rock."""
import sprite_items
import ui_logo
import ui_scene

ROCK_ART = 96  # drawn at 2x, as every sprite


def title_rock():
    """The maze's boulder, drawn at the title's size: one rock in the whole game."""
    return sprite_items.rock(ROCK_ART)


def pictures():
    return [
        ("Title/Logo.png", ui_logo.logo()),
        ("Title/Background.png", ui_scene.night_chase()),
        ("Title/TitleRock.png", title_rock()),
    ]
