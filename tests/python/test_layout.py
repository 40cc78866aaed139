import os

import pyTarnic
import pytest
import tarnic_testhooks as hooks

DATA = os.path.join(os.path.dirname(__file__), "data")


def open_window(path=os.path.join(DATA, "window.xml")):
    pyTarnic.InitializeUISystem()
    manager = pyTarnic.UIManager()
    window = pyTarnic.WindowPlatform()
    window.CreatePlatform(None, "layout", pyTarnic.WIDGET_FRAME_MAIN | pyTarnic.WIDGET_VISIBLE, 0, 0, 300, 200)
    window.InitPlatformAdapter(manager)
    assert pyTarnic.XmlBuilder().LoadUIFileA(path, manager, None)
    hooks.show(window)
    return manager, window


def test_a_missing_layout_file_loads_nothing():
    pyTarnic.InitializeUISystem()
    manager = pyTarnic.UIManager()
    assert pyTarnic.XmlBuilder().LoadUIFileA(os.path.join(DATA, "missing.xml"), manager, None) is False
    with pytest.raises(TypeError):
        pyTarnic.XmlBuilder().LoadUIFileA(os.path.join(DATA, "window.xml"), None, None)


def test_find_control_ignores_case_and_searches_only_the_given_manager():
    first, _ = open_window()
    second, _ = open_window()
    found = pyTarnic.FindControl("OK", None)
    assert found is not None and found.VarName() == "ok"
    assert pyTarnic.FindControl("OK", first).VarName() == "ok"
    assert pyTarnic.FindControl("nothing", first) is None
    in_second = pyTarnic.FindControl("label", second)
    assert in_second is not None and in_second.Text() == "before"
    parent = in_second.GetParent()
    assert parent is None or isinstance(parent, pyTarnic.CControlUI)


def test_a_click_runs_a_python_action_that_changes_what_the_window_shows():
    manager, window = open_window()
    label = pyTarnic.FindControl("label", manager)
    ok = pyTarnic.FindControl("ok", manager)
    probe = (150, 40)  # inside the label
    assert hooks.shown_pixel(window, *probe) == 0x3A6FD8

    def recolour():
        label.ShellAttribute("back-colors", "all:#D84A3A")
        label.ShellAttribute("text", "after")
        label.Refresh()
        return 1

    ok.BindAction(recolour)
    hooks.click(window, 150, 110)  # inside "ok"
    assert label.Text() == "after"
    assert hooks.shown_pixel(window, *probe) == 0xD84A3A


def test_a_destroyed_control_raises_instead_of_dangling():
    manager, window = open_window()
    label = pyTarnic.FindControl("label", manager)
    assert label.IsVisible()
    label.ShowControl(False)
    assert not label.IsVisible()
    hooks.delete_control(label)
    for call in (label.Text, label.IsVisible, lambda: label.BindAction(lambda: 0)):
        with pytest.raises(ValueError):
            call()


def test_resource_files_apply_by_suffix():
    assert pyTarnic.XmlBuilder.ApplyResourceWithFile(os.path.join(DATA, "theme.xml"), pyTarnic.Format_Auto)
    assert pyTarnic.DataTextFormat.Format_XML == pyTarnic.Format_XML
    assert int(pyTarnic.Format_JSON) == 1
    assert not pyTarnic.XmlBuilder.ApplyResourceWithFile(os.path.join(DATA, "window.txt"), pyTarnic.Format_Auto)


def test_a_layout_files_popwindow_registers_in_the_records_pool(tmp_path):
    (tmp_path / "menu.xml").write_text("<UI><Control Class='CControlUI' Name='item' layout='80,20'/></UI>")
    (tmp_path / "main.xml").write_text(
        "<UI><popwindow id='context' url='menu.xml'/><popwindow id='again' url='menu.xml'/></UI>")
    pyTarnic.InitializeUISystem()
    manager = pyTarnic.UIManager()
    pyTarnic.XmlBuilder().LoadUIFileA(str(tmp_path / "main.xml"), manager, None)
    assert hooks.pool_has("context")
    assert hooks.pool_has("menu.xml")
    assert not hooks.pool_has("again")
