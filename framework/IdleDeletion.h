// Deletion that waits until nothing runs. An object that is running (an action, a script, a
// paint, a layout pass, a modal loop, a UI task) is never freed under itself: a deletion asked
// for meanwhile happens when the outermost run on the thread returns.
#pragma once

namespace TNC {

// One run of UI code on this thread. With an object, that object counts as running until the
// run ends (what a modal loop needs: runs it dispatches return to it, the object stays).
class UIRun {
public:
    explicit UIRun(const void* object = nullptr);
    ~UIRun();
    UIRun(const UIRun&) = delete;
    UIRun& operator=(const UIRun&) = delete;

private:
    const void* m_object;
};

// The runs a modal loop dispatches count from the loop: deletions asked for in one of them
// happen when it returns to the loop, except of objects that still run below the loop.
class UIModalLevel {
public:
    UIModalLevel();
    ~UIModalLevel();
    UIModalLevel(const UIModalLevel&) = delete;
    UIModalLevel& operator=(const UIModalLevel&) = delete;

private:
    int m_saved;
};

// Deletes the object now (deleter(object)) when no run is in progress on this thread, else
// when the outermost run returns. Asked again for a pending object: nothing.
void DeleteObjectWhenIdle(const void* object, void (*deleter)(const void*));
// Drops a pending deletion: the object was deleted another way.
void CancelDeleteWhenIdle(const void* object);
bool IsDeletePending(const void* object);
// How many runs are in progress on this thread.
int UIRunDepth();

template <class T>
void DeleteWhenIdle(T* object)
{
    DeleteObjectWhenIdle(object, [](const void* p) { delete static_cast<const T*>(p); });
}

}  // namespace TNC
