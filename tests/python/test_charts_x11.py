import math
import os

import pyTarnic
import pytest
import tarnic_testhooks as hooks

pytestmark = pytest.mark.x11

GALLERY = os.path.join(os.path.dirname(__file__), "..", "..", "demo", "gallery")


def mercator_y(lat):
    lat = max(-85.05112878, min(85.05112878, lat))
    return math.log(math.tan(math.radians(lat) / 2 + math.pi / 4))


def close(shown, rgb, tolerance):
    channels = [(shown >> 16) & 0xFF, (shown >> 8) & 0xFF, shown & 0xFF]
    return all(abs(a - b) <= tolerance for a, b in zip(channels, rgb))


def test_the_maps_page_opens_in_a_window_and_shows_land_sea_and_shapes():
    assert hooks.backend() == "x11"
    pyTarnic.InitializeUISystem()
    assert pyTarnic.XmlBuilder.ApplyResourceWithFile(os.path.join(GALLERY, "theme.xml"),
                                                     pyTarnic.DataTextFormat.Format_Auto)
    manager = pyTarnic.UIManager()
    window = pyTarnic.WindowPlatform()
    window.CreatePlatform(None, "maps", pyTarnic.WIDGET_FRAME_MAIN | pyTarnic.WIDGET_VISIBLE, 0, 0, 720, 300)
    window.InitPlatformAdapter(manager)
    assert pyTarnic.XmlBuilder().LoadUIFileA(os.path.join(GALLERY, "maps.xml"), manager, None)
    hooks.show(window)
    assert hooks.is_mapped(window)
    assert hooks.client_size(window) == (720, 300)
    assert pyTarnic.FindControl("map", manager) is not None
    assert pyTarnic.FindControl("shapes", manager) is not None

    # The map's chart rectangle: the view (16..456 x 16..284) less its padding of 4.
    left, top, right, bottom = 20, 20, 452, 280
    west, north, east, south = -170, 80, 190, -58

    def at(lon, lat):
        x = left + (lon - west) / (east - west) * (right - left)
        y = top + (mercator_y(lat) - mercator_y(north)) / (mercator_y(south) - mercator_y(north)) * (bottom - top)
        return hooks.shown_pixel(window, int(x), int(y))

    assert close(at(-40, 75), (204, 219, 184), 14)  # Greenland: the land fill over the sea
    assert close(at(125, -25), (204, 219, 184), 14)  # Australia
    assert close(at(-30, 0), (0xD6, 0xE6, 0xF2), 6)  # the Atlantic
    europe = at(1.1, 50.2)
    assert (europe >> 16) & 0xFF > 180 and europe & 0xFF < 120  # the heat map glows red over London and Paris
