import ctypes
import os

import pyTarnic
import pytest

DATA = os.path.join(os.path.dirname(__file__), "data")


def test_widget_flags_and_formats_at_module_level():
    assert [pyTarnic.WIDGET_FRAME_MAIN, pyTarnic.WIDGET_FRAME_POP, pyTarnic.WIDGET_TOOL,
            pyTarnic.WIDGET_RESIZABLE, pyTarnic.WIDGET_VISIBLE, pyTarnic.WIDGET_DISABLED,
            pyTarnic.WIDGET_TOPMOST, pyTarnic.WIDGET_TRANS] == [2, 4, 8, 16, 32, 64, 128, 256]


def test_initialize_twice_keeps_one_record(lib):
    lib.GetUISystem.restype = ctypes.c_void_p
    lib.ToastBox.restype = ctypes.c_void_p
    pyTarnic.InitializeUISystem()
    record, toast = lib.GetUISystem(), lib.ToastBox()
    assert record and toast
    pyTarnic.InitializeUISystem()
    assert (lib.GetUISystem(), lib.ToastBox()) == (record, toast)


def test_a_script_with_bound_callables_exits_cleanly(run_script):
    done = run_script("""
        import pyTarnic
        pyTarnic.InitializeUISystem()
        manager = pyTarnic.UIManager()
        window = pyTarnic.WindowPlatform()
        window.CreatePlatform(None, "exit", pyTarnic.WIDGET_FRAME_MAIN, 0, 0, 300, 200)
        window.InitPlatformAdapter(manager)
        control = pyTarnic.CControlUI()
        control.BindAction(lambda: 0)
        keep = [control]
        print("done")
    """)
    assert done.returncode == 0, done.stderr
    assert done.stdout.strip() == "done"
    assert "ERROR" not in done.stderr


def test_python_threads_run_while_the_window_loop_waits():
    import tarnic_testhooks as hooks
    import threading
    import time

    pyTarnic.InitializeUISystem()
    manager = pyTarnic.UIManager()
    window = pyTarnic.WindowPlatform()
    window.CreatePlatform(None, "loop", pyTarnic.WIDGET_FRAME_MAIN | pyTarnic.WIDGET_VISIBLE, 0, 0, 300, 200)
    window.InitPlatformAdapter(manager)
    counter = []

    def count_then_close():
        while len(counter) < 20:
            counter.append(1)
            time.sleep(0.005)
        hooks.post_close(window)

    thread = threading.Thread(target=count_then_close)
    thread.start()
    window.DoModal(0)
    thread.join()
    assert len(counter) == 20


def test_real_time_loop_leaves_real_time_rendering_on(lib):
    import tarnic_testhooks as hooks
    pyTarnic.InitializeUISystem()
    manager = pyTarnic.UIManager()
    window = pyTarnic.WindowPlatform()
    window.CreatePlatform(None, "real time", pyTarnic.WIDGET_FRAME_MAIN, 0, 0, 300, 200)
    window.InitPlatformAdapter(manager)
    hooks.post_close(window)
    window.DoModal(1)
    assert lib.GetRealRenderMode() == 1
    pyTarnic.SetRealRenderMode(0)


def test_other_threads_are_refused_while_the_window_loop_runs():
    import os
    import tarnic_testhooks as hooks
    import threading

    data = os.path.join(os.path.dirname(__file__), "data", "window.xml")
    pyTarnic.InitializeUISystem()
    manager = pyTarnic.UIManager()
    window = pyTarnic.WindowPlatform()
    window.CreatePlatform(None, "threads", pyTarnic.WIDGET_FRAME_MAIN | pyTarnic.WIDGET_VISIBLE, 0, 0, 300, 200)
    window.InitPlatformAdapter(manager)
    builder = pyTarnic.XmlBuilder()
    assert builder.LoadUIFileA(data, manager, None)
    label = pyTarnic.FindControl("label", manager)
    calls = [lambda: builder.LoadUIFileA(data, manager, None), lambda: label.Text(),
             lambda: label.MoveControl(1, 1, 50, 20), lambda: pyTarnic.UIManager(),
             lambda: pyTarnic.FindControl("label", manager), lambda: pyTarnic.ChangeThemeNo(1, 0)]
    refused = []

    def call_then_close():
        for call in calls * 20:
            try:
                call()
            except RuntimeError as error:
                refused.append(str(error))
        hooks.post_close(window)

    thread = threading.Thread(target=call_then_close)
    thread.start()
    window.DoModal(0)
    thread.join()
    assert len(refused) == len(calls) * 20
    assert "thread that imported it" in refused[0]
    assert label.Text() == "before"


def test_calls_after_the_exit_hook_raise(run_script):
    done = run_script("""
        import atexit, os, sys, threading, time

        def after_the_module():
            for call in (lambda: label.Text(), lambda: pyTarnic.UIManager(), lambda: pyTarnic.FindControl("label", None)):
                try:
                    call()
                    print("ran")
                except RuntimeError as error:
                    print("refused:", error)
            sys.stdout.flush()

        atexit.register(after_the_module)  # registered first, so it runs after the module's hook
        import pyTarnic
        pyTarnic.InitializeUISystem()
        manager = pyTarnic.UIManager()
        window = pyTarnic.WindowPlatform()
        window.CreatePlatform(None, "exit", pyTarnic.WIDGET_FRAME_MAIN, 0, 0, 300, 200)
        window.InitPlatformAdapter(manager)
        assert pyTarnic.XmlBuilder().LoadUIFileA(os.path.join(%r, "window.xml"), manager, None)
        label = pyTarnic.FindControl("label", manager)

        def busy():
            while True:
                try:
                    label.Text()
                except RuntimeError:
                    pass

        threading.Thread(target=busy, daemon=True).start()
        time.sleep(0.05)
        print("done")
    """ % DATA)
    assert done.returncode == 0, done.stderr
    lines = done.stdout.split("\n")
    assert lines[0] == "done"
    assert lines[1:4] == ["refused: pyTarnic has shut down: the interpreter is exiting"] * 3, done.stdout
    assert "ERROR" not in done.stderr


def test_a_script_showing_a_spinning_notice_exits_cleanly(run_script):
    done = run_script("""
        import time
        import pyTarnic
        import tarnic_testhooks as hooks
        pyTarnic.InitializeUISystem()
        pyTarnic.InitializeUISystem()
        manager = pyTarnic.UIManager()
        window = pyTarnic.WindowPlatform()
        window.CreatePlatform(None, "notice", pyTarnic.WIDGET_FRAME_MAIN, 0, 0, 300, 200)
        window.InitPlatformAdapter(manager)
        assert hooks.register_icon("spin")
        hooks.toast(manager, "spin", "saving", 5000, 20, 15)
        deadline = time.monotonic() + 5
        while time.monotonic() < deadline and hooks.toast_state()[1] == 0:
            hooks.pump()
            time.sleep(0.01)
        shown, angle, text = hooks.toast_state()
        print(shown, angle > 0, text)
    """)
    assert done.returncode == 0, done.stderr
    assert done.stdout.strip() == "True True saving"
    assert "Sanitizer" not in done.stderr and "runtime error" not in done.stderr
