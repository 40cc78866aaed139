import os

import pyTarnic
import tarnic_testhooks as hooks

DATA = os.path.join(os.path.dirname(__file__), "data")


def open_buttons():
    pyTarnic.InitializeUISystem()
    manager = pyTarnic.UIManager()
    window = pyTarnic.WindowPlatform()
    window.CreatePlatform(None, "buttons", pyTarnic.WIDGET_FRAME_MAIN | pyTarnic.WIDGET_VISIBLE, 0, 0, 300, 200)
    window.InitPlatformAdapter(manager)
    assert pyTarnic.XmlBuilder().LoadUIFileA(os.path.join(DATA, "buttons.xml"), manager, None)
    hooks.show(window)
    return manager, window


def test_a_bound_callable_runs_once_per_click_and_not_while_disabled():
    manager, window = open_buttons()
    ok = pyTarnic.FindControl("ok", manager)
    runs = []
    ok.BindAction(lambda: runs.append("click") or 1)
    hooks.click(window, 150, 40)
    assert runs == ["click"]
    ok.ShellAttribute("enable", "false")
    hooks.click(window, 150, 40)
    assert runs == ["click"]
    ok.ShellAttribute("click", "")
    assert runs == ["click", "click"]


def test_a_hide_parent_button_hides_its_panel():
    manager, window = open_buttons()
    panel = pyTarnic.FindControl("panel", manager)
    assert panel.IsVisible()
    hooks.click(window, 270, 110)
    assert not panel.IsVisible()


def test_a_slider_runs_its_callable_for_a_value_in_range_only():
    manager, window = open_buttons()
    slider = pyTarnic.FindControl("slider", manager)
    runs = []
    slider.BindAction(lambda: runs.append("value") or 1)
    slider.ShellAttribute("value", "53")
    assert runs == ["value"]
    slider.ShellAttribute("value", "500")
    assert runs == ["value"]
