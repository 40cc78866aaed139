import ctypes
import os
import subprocess
import sys
import textwrap

import pytest

import pyTarnic


@pytest.fixture(scope="session")
def lib():
    """The library the module is linked with, for reading native switches."""
    return ctypes.CDLL(os.path.join(os.path.dirname(pyTarnic.__file__), "libtarnic.so"))


@pytest.fixture
def run_script(tmp_path):
    """Runs a script in a fresh interpreter (same environment) and returns the finished process."""
    def run(source, timeout=60):
        path = tmp_path / "script.py"
        path.write_text(textwrap.dedent(source))
        return subprocess.run([sys.executable, str(path)], cwd=tmp_path, capture_output=True,
                              text=True, timeout=timeout)
    return run


def pytest_configure(config):
    config.addinivalue_line("markers", "x11: needs an X display (run under xvfb-run)")
