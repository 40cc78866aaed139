// The run-time class registry: every creatable class describes itself in one static record and
// links it into one process-wide list during static initialisation, so layout files, charts and
// hosts can create objects by class name.
//
// Each record carries the hierarchy its class belongs to. The creator returns a pointer to the
// hierarchy's root class (as void*), so a caller casts the result to that root and nothing else;
// creating for an expected hierarchy refuses a class of another one before constructing it.
//
// Usage, inside the class's namespace:
//
//     class CControlUI : public IEventHandler-like bases... {
//         UI_DECLARE_RUNTIME_ROOT(CControlUI, RuntimeHierarchy::Control)   // the hierarchy's root
//         ...
//     };
//     class CButtonUI : public CLabelUI {
//         UI_DECLARE_RUNTIME_CLASS(CButtonUI)
//         ...
//     };
//     // CButtonUI.cpp
//     UI_IMPLEMENT_RUNTIME_CLASS(CButtonUI)
//
// The declaring macros leave the access at public. A class needs a default constructor.
#pragma once

#include <new>
#include <type_traits>

enum class RuntimeHierarchy : int {
    Any = 0,  // for lookups only: accepts every class
    Control,
    NodeData,
    ChartElement,
    ChartSeries,
    ChartCoordinate,  // coordinate systems and their axes
    Window,
    Manager,
};

struct RuntimeInfo {
    const char* pClassName;  // static string, the class name without namespace
    RuntimeInfo* pNextClass;
    // Allocates and default-constructs one object; a pointer to its hierarchy root, or null when
    // allocation fails.
    void* (*pfnCreate)();
    RuntimeHierarchy hierarchy;

    // Head of the list; constant-initialised, so registration order does not matter.
    static RuntimeInfo* pFirstClass;

    // Null for a null or empty name and for unknown names; case-insensitive. Reports nothing.
    static void* CreateObject(const char* name);
    // The same, but a class of another hierarchy gives null and a log line, and is not
    // constructed. RuntimeHierarchy::Any accepts every class.
    static void* CreateObject(const char* name, RuntimeHierarchy expected);
    // The record of a name (case-insensitive), or null.
    static const RuntimeInfo* FindClass(const char* name);
};

// Links a record in front of the list; a record already listed is not linked again.
class UI_CLASS_INIT {
public:
    explicit UI_CLASS_INIT(RuntimeInfo* info);
    UI_CLASS_INIT(const UI_CLASS_INIT&) = delete;
    UI_CLASS_INIT& operator=(const UI_CLASS_INIT&) { return *this; }
    UI_CLASS_INIT& operator=(UI_CLASS_INIT&&) { return *this; }
};

// Creates a class by name as the root Root of its hierarchy; null when the name is unknown or
// names a class of another hierarchy. Casting to a derived class is the caller's dynamic_cast.
template <class Root>
Root* CreateRuntimeObject(const char* name)
{
    static_assert(std::is_same<Root, typename Root::RuntimeRoot>::value, "creators hand out the hierarchy root");
    return static_cast<Root*>(RuntimeInfo::CreateObject(name, Root::kRuntimeHierarchy));
}

#define UI_RUNTIME_MEMBERS_(X)                 \
public:                                        \
    static RuntimeInfo helper##X;              \
    static RuntimeInfo* GetRunTimeInfo##X();   \
    static void* CreateRuntime##X();

#define UI_DECLARE_RUNTIME_ROOT(X, HIERARCHY)                              \
    UI_RUNTIME_MEMBERS_(X)                                                 \
    using RuntimeRoot = X;                                                 \
    static constexpr RuntimeHierarchy kRuntimeHierarchy = HIERARCHY;       \
    virtual const char* GetObjectClassName() const;                        \
                                                                           \
protected:                                                                 \
    virtual void* CreateObjectThis();                                      \
                                                                           \
public:

#define UI_DECLARE_RUNTIME_CLASS(X)                \
    UI_RUNTIME_MEMBERS_(X)                         \
    const char* GetObjectClassName() const override; \
                                                   \
protected:                                         \
    void* CreateObjectThis() override;             \
                                                   \
public:

#define UI_IMPLEMENT_RUNTIME_CLASS(X)                                                           \
    RuntimeInfo X::helper##X = {#X, nullptr, &X::CreateRuntime##X, X::kRuntimeHierarchy};      \
    RuntimeInfo* X::GetRunTimeInfo##X() { return &helper##X; }                                  \
    void* X::CreateRuntime##X() { return static_cast<X::RuntimeRoot*>(new (std::nothrow) X()); } \
    const char* X::GetObjectClassName() const { return helper##X.pClassName; }                  \
    void* X::CreateObjectThis() { return CreateRuntime##X(); }                                  \
    static UI_CLASS_INIT g_registerRuntime##X(&X::helper##X);
