// The Python module: a script starts the UI system, opens a window, loads a layout file and
// binds callables to controls. Controls the module hands out are borrowed from the control
// tree; every call on one first checks that the control registry still holds it.
#include "framework/CControlGC.h"
#include "framework/FunctorAction.h"
#include "framework/UIManager.h"
#include "framework/UISwitches.h"
#include "foundation/GlobalScale.h"
#include "foundation/UtilsFileSystem.h"
#include "platform/UISystemStartUp.h"
#include "platform/WindowPlatform.h"
#include "uicontrol/CControlUI.h"
#include "uicontrol/CToastBox.h"
#include "xmldesigner/XmlBuilder.h"

#include <pybind11/pybind11.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <unordered_set>
#include <vector>

namespace py = pybind11;
using namespace TNC;

namespace {

// The toolkit's state belongs to one thread: the one that imported the module. Other Python
// threads keep running, but their calls are refused, since the UI thread runs toolkit code
// without the interpreter lock while a window loop waits. A bound callable the toolkit runs on
// another thread (a timer's, say) may call back in: the toolkit is already running there.
std::thread::id g_uiThread;
thread_local int t_callbackDepth = 0;
// Set by the exit hook before it lets go of the interpreter lock; every call raises after it.
std::atomic<bool> g_shutDown{false};

// Every entry point starts here.
void Enter()
{
    if (g_shutDown.load())
        throw std::runtime_error("pyTarnic has shut down: the interpreter is exiting");
    if (std::this_thread::get_id() != g_uiThread && t_callbackDepth == 0)
        throw std::runtime_error("pyTarnic is called only from the thread that imported it "
                                 "(or from a callable the toolkit runs)");
}

// Controls made from Python: alive while their Python object is, registry or not.
std::unordered_set<const CControlUI*> g_ownedControls;

class PythonOwnedControl : public CControlUI {
public:
    PythonOwnedControl()
    {
        SetExternalOwner(true);
        g_ownedControls.insert(this);
    }
    ~PythonOwnedControl() override { g_ownedControls.erase(this); }
};

// A bound Python callable. The control's action list may drop it on any thread and after the
// interpreter has gone, so the reference is released under the GIL, and only while Python lives.
class PythonCallable {
public:
    explicit PythonCallable(py::function fn) : m_fn(std::move(fn)) {}
    PythonCallable(const PythonCallable&) = delete;
    PythonCallable& operator=(const PythonCallable&) = delete;
    ~PythonCallable() { Drop(); }

    // A raising callable or one that returns no int prints the error (with its traceback) to
    // standard error and counts as done: the click path above cannot handle a Python error.
    int operator()()
    {
        if (!Py_IsInitialized())
            return 0;
        py::gil_scoped_acquire gil;
        if (!m_fn)
            return 0;
        struct Depth {
            Depth() { ++t_callbackDepth; }
            ~Depth() { --t_callbackDepth; }
        } depth;
        try {
            py::object result = m_fn();
            if (!PyLong_Check(result.ptr())) {
                PyErr_Format(PyExc_TypeError, "a bound action must return an int, not %s",
                             Py_TYPE(result.ptr())->tp_name);
                PyErr_WriteUnraisable(m_fn.ptr());
                return 0;
            }
            int value = int(PyLong_AsLong(result.ptr()));
            if (PyErr_Occurred())
                PyErr_WriteUnraisable(m_fn.ptr());
            return value;
        } catch (py::error_already_set& error) {
            error.discard_as_unraisable(m_fn);
            return 0;
        }
    }

    void Drop()
    {
        if (!m_fn)
            return;
        if (Py_IsInitialized()) {
            py::gil_scoped_acquire gil;
            m_fn = py::function();
        } else {
            m_fn.release();  // the interpreter is gone: nothing left to free it with
        }
    }

private:
    py::function m_fn;
};

// Every callable bound so far, so that the exit hook can let go of them while Python still
// runs (controls, and their action lists, may outlive the interpreter).
std::mutex g_callablesLock;
std::vector<std::weak_ptr<PythonCallable>> g_callables;

void Remember(const std::shared_ptr<PythonCallable>& callable)
{
    std::lock_guard<std::mutex> lock(g_callablesLock);
    // Before the list grows, forget the callables whose controls let go of them.
    if (g_callables.size() == g_callables.capacity())
        g_callables.erase(std::remove_if(g_callables.begin(), g_callables.end(),
                                         [](const std::weak_ptr<PythonCallable>& weak) { return weak.expired(); }),
                          g_callables.end());
    g_callables.push_back(callable);
}

void DropAllCallables()
{
    std::vector<std::shared_ptr<PythonCallable>> alive;
    {
        std::lock_guard<std::mutex> lock(g_callablesLock);
        for (auto& weak : g_callables)
            if (auto callable = weak.lock())
                alive.push_back(std::move(callable));
        g_callables.clear();
    }
    for (auto& callable : alive)
        callable->Drop();
}

// The UI system the script started, and its toast box.
std::shared_ptr<UISystemStartUp> g_system;
std::shared_ptr<CToastBox> g_toast;

void InitializeSystem()
{
    if (g_system)
        return;
    g_system = std::make_shared<UISystemStartUp>();
    InitializeUISystem(g_system.get());
    g_toast = std::make_shared<CToastBox>();
    InstallToastBox(g_toast.get());
    UtilsFileSystem::Win32EnableDpiAwareness();
    set_system_point_dpi_scale(UtilsFileSystem::GetCursorMonitorDpiScale());
}

// At interpreter exit, while Python still runs: callables first, then the toast box and the
// system (which deletes the controls left and saves the settings). The timer wheel's thread may
// be waiting for the GIL to run a callable, so the wheel stops without it.
void ShutDownSystem()
{
    g_shutDown = true;
    DropAllCallables();
    py::gil_scoped_release release;
    InstallToastBox(nullptr);
    g_toast.reset();
    g_system.reset();
}

// A borrowed control is used only while the registry still holds it; without a registry only
// the controls Python owns are known to be alive.
CControlUI& Live(CControlUI* control)
{
    Enter();
    CControlGC* registry = GCManager();
    if (!control || (!g_ownedControls.count(control) && !(registry && registry->Contains(control))))
        throw py::value_error("the control has been destroyed");
    return *control;
}

}  // namespace

PYBIND11_MODULE(pyTarnic, m)
{
    g_uiThread = std::this_thread::get_id();
    m.doc() = "Tarnic GUI toolkit: windows from layout files, driven from Python (see the README of the Tarnic sources).";

    m.def("InitializeUISystem", [] {
        Enter();
        InitializeSystem();
    });
    m.def("SetRealRenderMode",
          [](int check) {
              Enter();
              SetRealRenderMode(check);
          },
          py::arg("check") = true);
    m.def("ChangeThemeNo", [](int theme, int force) {
        Enter();
        ChangeThemeNo(theme, force);
    });
    m.def("EnableGlobalGrayscaleMode", [](int mode) {
        Enter();
        EnableGlobalGrayscaleMode(mode);
    });

    for (auto [name, value] : {std::pair{"WIDGET_FRAME_MAIN", WIDGET_FRAME_MAIN}, {"WIDGET_FRAME_POP", WIDGET_FRAME_POP},
                               {"WIDGET_TOOL", WIDGET_TOOL}, {"WIDGET_RESIZABLE", WIDGET_RESIZABLE},
                               {"WIDGET_VISIBLE", WIDGET_VISIBLE}, {"WIDGET_DISABLED", WIDGET_DISABLED},
                               {"WIDGET_TOPMOST", WIDGET_TOPMOST}, {"WIDGET_TRANS", WIDGET_TRANS}})
        m.attr(name) = int(value);

    py::enum_<DataTextFormat>(m, "DataTextFormat")
        .value("Format_Auto", Format_Auto)
        .value("Format_JSON", Format_JSON)
        .value("Format_XML", Format_XML)
        .export_values();

    py::class_<UIManager, std::shared_ptr<UIManager>>(m, "UIManager").def(py::init([] {
        Enter();
        return std::make_shared<UIManager>();
    }));

    // The window keeps the manager it serves alive. The loops run without the GIL, so other
    // Python threads go on while a window is open; bound callables take it back.
    py::class_<WindowPlatform>(m, "WindowPlatform")
        .def(py::init([] {
            Enter();
            return std::make_unique<WindowPlatform>();
        }))
        .def("CreatePlatform",
             [](WindowPlatform& window, WindowPlatform* parent, const std::string& title, unsigned flags, int left,
                int top, int right, int bottom) {
                 Enter();
                 window.CreatePlatform(parent, title.c_str(), flags, RECT{left, top, right, bottom});
             })
        .def("InitPlatformAdapter",
             [](WindowPlatform& window, std::shared_ptr<UIManager> manager) {
                 Enter();
                 if (manager)
                     manager->InitPlatformAdapter(window.CreateAapter(manager.get(), 1));
             },
             py::keep_alive<1, 2>())
        .def("CenterWindow",
             [](WindowPlatform& window) {
                 Enter();
                 window.CenterWindow();
             })
        .def("DoModal",
             [](WindowPlatform& window, int renderMode) {
                 Enter();
                 SetRealRenderMode(renderMode);
                 py::gil_scoped_release release;
                 if (renderMode)
                     window.DoModalRealTime(&UIManager::DoRealTimeRender);
                 else
                     window.DoModal();
             });
    py::class_<IEventHandler>(m, "IEventHandler").def(py::init([] {
        Enter();
        return std::make_unique<IEventHandler>();
    }));
    py::class_<IControlUI, IEventHandler>(m, "IControlUI");
    py::class_<ICommitTarget>(m, "ICommitTarget").def(py::init([] {
        Enter();
        return std::make_unique<ICommitTarget>();
    }));

    // A control made from Python belongs to its Python object, not to the registry.
    py::class_<CControlUI, ICommitTarget, IControlUI>(m, "CControlUI")
        .def(py::init([]() -> std::unique_ptr<CControlUI> {
            Enter();
            return std::make_unique<PythonOwnedControl>();
        }))
        .def("VarName", [](CControlUI* c) { return std::string(Live(c).GetVarName().c_str()); })
        .def("Text", [](CControlUI* c) { return std::string(Live(c).GetControlText().c_str()); })
        .def("ClearAction", [](CControlUI* c) { Live(c).ClearAction(); })
        .def("TriggerAction", [](CControlUI* c) { Live(c).TriggerAction(); })
        .def("BindAction",
             [](CControlUI* c, py::object action) {
                 if (action.is_none() || !PyCallable_Check(action.ptr()))
                     throw py::type_error("BindAction needs a callable");
                 CControlUI& control = Live(c);
                 auto callable = std::make_shared<PythonCallable>(action.cast<py::function>());
                 Remember(callable);
                 control.BindAction(std::make_shared<FunctorAction>([callable] { return (*callable)(); }));
             })
        .def("FindControlByName",
             [](CControlUI* c, const std::string& name, bool deep) {
                 return Live(c).FindControlByName(name.c_str(), deep);
             },
             py::return_value_policy::reference)
        .def("ShellAttribute",
             [](CControlUI* c, const std::string& name, const std::string& value) {
                 Live(c).ShellAttribute(TnStringA(name.c_str()), TnStringA(value.c_str()));
             })
        .def("ShowControl", [](CControlUI* c, bool show) { Live(c).ShowControl(show, true); })
        .def("IsVisible", [](CControlUI* c) { return Live(c).IsVisible(); })
        .def("IsEnabled", [](CControlUI* c) { return Live(c).IsEnabled(); })
        .def("Refresh", [](CControlUI* c) { Live(c).Refresh(0); })
        .def("MoveControl", [](CControlUI* c, int x, int y, int w, int h) { Live(c).MoveControl(x, y, w, h, 1); })
        .def("GetParent", [](CControlUI* c) { return Live(c).GetParent(); },
             py::return_value_policy::reference)
        .def("ChangeThemeColors", [](CControlUI* c, int theme) { Live(c).ChangeThemeColors(theme); });

    m.def("FindControl",
          [](const std::string& name, UIManager* manager) -> CControlUI* {
              Enter();
              CControlGC* registry = GCManager();
              return registry ? registry->FindControl(name.c_str(), manager) : nullptr;
          },
          py::return_value_policy::reference);

    py::class_<XmlBuilder>(m, "XmlBuilder")
        .def(py::init([] {
            Enter();
            return std::make_unique<XmlBuilder>();
        }))
        .def_static("ApplyResourceWithFile",
                    [](const std::string& path, DataTextFormat format) {
                        Enter();
                        return XmlBuilder::ApplyResourceWithFile(path.c_str(), format) != 0;
                    })
        // With a control: into its box layout (the window keeps its size).
        .def("LoadUIFileA", [](XmlBuilder& builder, const std::string& path, UIManager* manager, CControlUI* control) {
            Enter();
            if (!manager)
                throw py::type_error("LoadUIFileA needs a UIManager");
            CControlUI* parent = control ? &Live(control) : nullptr;
            return builder.LoadUIFileA(path.c_str(), manager, parent, parent ? parent->BoxLayoutMgr() : nullptr,
                                       nullptr) != 0;
        });

    // Let go of Python's callables while the interpreter still runs.
    py::module_::import("atexit").attr("register")(py::cpp_function(&ShutDownSystem));
}
