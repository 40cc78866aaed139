import ctypes

import pyTarnic
import pytest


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
