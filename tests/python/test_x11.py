import threading
import time

import pyTarnic
import pytest
import tarnic_testhooks as hooks

pytestmark = pytest.mark.x11


def test_the_window_is_mapped_and_the_loop_ends_when_closed_from_outside():
    assert hooks.backend() == "x11"
    pyTarnic.InitializeUISystem()
    manager = pyTarnic.UIManager()
    window = pyTarnic.WindowPlatform()
    window.CreatePlatform(None, "from outside", pyTarnic.WIDGET_FRAME_MAIN | pyTarnic.WIDGET_VISIBLE, 0, 0, 320, 240)
    window.InitPlatformAdapter(manager)
    window.CenterWindow()
    seen = []

    def close_once_mapped():
        deadline = time.monotonic() + 5
        while time.monotonic() < deadline and not seen:
            if hooks.is_mapped(window):
                seen.append(True)
            time.sleep(0.02)
        hooks.close_from_outside(window)

    closer = threading.Thread(target=close_once_mapped)
    closer.start()
    window.DoModal(0)
    closer.join()
    assert seen == [True]
