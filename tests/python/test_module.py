import pyTarnic
import pytest


def test_import_creates_no_thread_and_no_window(run_script):
    done = run_script("""
        import os
        before = len(os.listdir('/proc/self/task'))
        import pyTarnic
        after = len(os.listdir('/proc/self/task'))
        print(before, after)
    """)
    assert done.returncode == 0, done.stderr
    before, after = done.stdout.split()
    assert before == after


def test_real_render_mode_defaults_to_on(lib):
    pyTarnic.SetRealRenderMode(0)
    assert lib.GetRealRenderMode() == 0
    pyTarnic.SetRealRenderMode()
    assert lib.GetRealRenderMode() == 1
    pyTarnic.SetRealRenderMode(check=0)
    assert lib.GetRealRenderMode() == 0


def test_bound_actions_run_in_order_until_cleared():
    control = pyTarnic.CControlUI()
    calls = []
    control.BindAction(lambda: calls.append("a") or 0)
    control.BindAction(lambda: calls.append("b") or 0)
    control.TriggerAction()
    assert calls == ["a", "b"]
    control.ClearAction()
    control.TriggerAction()
    assert calls == ["a", "b"]


def test_bind_action_refuses_none_and_non_callables():
    control = pyTarnic.CControlUI()
    for bad in (None, 3, "text"):
        with pytest.raises(TypeError):
            control.BindAction(bad)


def test_a_failing_action_is_reported_and_the_process_goes_on(run_script):
    done = run_script("""
        import pyTarnic
        control = pyTarnic.CControlUI()
        calls = []
        control.BindAction(lambda: 1 / 0)
        control.BindAction(lambda: "not an int")
        control.BindAction(lambda: calls.append("after") or 0)
        control.TriggerAction()
        print(calls)
    """)
    assert done.returncode == 0, done.stderr
    assert done.stdout.strip() == "['after']"
    assert "Traceback" in done.stderr and "ZeroDivisionError" in done.stderr
    assert "must return an int" in done.stderr


def test_wrong_argument_types_raise_type_error():
    control = pyTarnic.CControlUI()
    with pytest.raises(TypeError):
        control.MoveControl("x", 0, 1, 1)
    with pytest.raises(TypeError):
        pyTarnic.ChangeThemeNo("2", 0)
