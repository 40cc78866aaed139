// Another program on the test's X display, in plain Xlib: it drags files onto a window,
// takes a drop, or manages the system tray, and reports on standard output.
//
//   X11Peer drag-files X Y PATH...   drops the files (text/uri-list) at the root point X Y
//   X11Peer drag-many-types X Y      offers a type list longer than any reader takes
//   X11Peer take-drop X Y W H        a window there takes one drop of text, prints it
//   X11Peer tray SECONDS [X Y]       manages the tray (at X, Y; else 1000, 0) for that long,
//                                    prints each docked icon's place and the size its hints asked
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// One connection and its default root window, set by main before any mode runs and used by every
// function below.
Display* d = nullptr;
Window root = 0;

// Interns with only-if-exists False, so a name the server lacks is created; each call is a
// separate request, made anew at every use.
Atom A(const char* name) { return XInternAtom(d, name, False); }

void Say(const std::string& line)
{
    std::printf("%s\n", line.c_str());
    // Flushed at each line so the test reading the pipe sees it at once rather than when the
    // program ends.
    std::fflush(stdout);
}

void Send(Window to, Atom type, long l0, long l1, long l2, long l3, long l4)
{
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = to;
    e.xclient.message_type = type;
    e.xclient.format = 32;
    long l[5] = {l0, l1, l2, l3, l4};
    std::memcpy(e.xclient.data.l, l, sizeof(l));
    // With an empty event mask the server delivers the event only to the client that created the
    // destination window; it is flushed at once so that it goes out without waiting.
    XSendEvent(d, to, False, NoEventMask, &e);
    XFlush(d);
}

// The next event, waiting up to the deadline; false when none came.
bool Next(XEvent* e, std::chrono::steady_clock::time_point deadline)
{
    // XPending is checked first so that events Xlib has already queued are returned without
    // waiting on the socket; otherwise poll waits at most the time left, and the loop checks
    // again.
    while (XPending(d) == 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd fd{ConnectionNumber(d), POLLIN, 0};
        poll(&fd, 1, static_cast<int>(left.count()));
    }
    XNextEvent(d, e);
    return true;
}

// The XdndAware window under the root point.
Window AwareAt(int x, int y)
{
    Window current = root;
    // Descends from the root along the child under the point, at most 16 levels; the root itself
    // is never checked for the property.
    for (int depth = 0; depth < 16; ++depth) {
        int cx = 0, cy = 0;
        Window child = None;
        XTranslateCoordinates(d, root, current, x, y, &cx, &cy, &child);
        if (current != root) {
            Atom type = None;
            int format = 0;
            unsigned long count = 0, after = 0;
            unsigned char* data = nullptr;
            // Only one atom is asked for, so a window counts as aware whenever the property is
            // present, whatever version it holds.
            XGetWindowProperty(d, current, A("XdndAware"), 0, 1, False, XA_ATOM, &type, &format, &count, &after, &data);
            if (data != nullptr)
                XFree(data);
            if (count > 0)
                return current;
        }
        // Nothing lies further under the point and no aware window was met, so there is no target.
        if (child == None)
            return 0;
        current = child;
    }
    return 0;
}

int DragFiles(int x, int y, const std::vector<std::string>& paths, bool manyTypes)
{
    // An unmapped 1x1 window that owns the selection and is named as the source in every message.
    Window source = XCreateSimpleWindow(d, root, 0, 0, 1, 1, 0, 0, 0);
    Window target = AwareAt(x, y);
    if (target == 0) {
        Say("no target");
        return 1;
    }
    std::string uris;
    for (const std::string& path : paths) {
        uris += "file://";
        for (unsigned char c : path) {
            char escaped[4];
            std::snprintf(escaped, sizeof(escaped), "%%%02X", c);
            uris += c == ' ' ? std::string(escaped) : std::string(1, char(c));
        }
        uris += "\r\n";
    }
    const Atom uriList = A("text/uri-list");
    // The top byte of the XdndEnter flags holds protocol version 5; bit 0, set below, tells the
    // target that there are more than three types and that it must read them from XdndTypeList.
    long flags = 5L << 24;
    if (manyTypes) {
        // 5000 copies of the same atom make a type list longer than a reader takes.
        std::vector<Atom> types(5000, uriList);
        XChangeProperty(d, source, A("XdndTypeList"), XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(types.data()), static_cast<int>(types.size()));
        flags |= 1;
    }
    XSetSelectionOwner(d, A("XdndSelection"), source, CurrentTime);
    Send(target, A("XdndEnter"), long(source), flags, long(uriList), 0, 0);
    // The root point is packed with x in the high 16 bits and y in the low, so 100, 200 becomes
    // 0x006400C8.
    Send(target, A("XdndPosition"), long(source), 0, (long(x) << 16) | y, CurrentTime, long(A("XdndActionCopy")));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(4);
    XEvent e;
    bool accepted = false, dropped = false;
    while (Next(&e, deadline)) {
        if (e.type == ClientMessage && e.xclient.message_type == A("XdndStatus")) {
            // Bit 0 of the second long is the target's acceptance; the first status decides
            // between dropping and leaving, and statuses after the drop only update the flag.
            accepted = (e.xclient.data.l[1] & 1) != 0;
            if (!dropped && accepted) {
                Send(target, A("XdndDrop"), long(source), 0, CurrentTime, 0, 0);
                dropped = true;
            } else if (!dropped) {
                Send(target, A("XdndLeave"), long(source), 0, 0, 0, 0);
                Say("refused");
                return 0;
            }
        } else if (e.type == SelectionRequest) {
            const XSelectionRequestEvent& r = e.xselectionrequest;
            XSelectionEvent reply{};
            reply.type = SelectionNotify;
            reply.requestor = r.requestor;
            reply.selection = r.selection;
            reply.target = r.target;
            reply.time = r.time;
            reply.property = None;
            // Only a request for text/uri-list gets the data written to the requestor's property;
            // any other target is answered with property None, a refused conversion.
            if (r.target == uriList) {
                XChangeProperty(d, r.requestor, r.property, uriList, 8, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(uris.data()), static_cast<int>(uris.size()));
                reply.property = r.property;
            }
            XSendEvent(d, r.requestor, False, 0, reinterpret_cast<XEvent*>(&reply));
            XFlush(d);
        } else if (e.type == ClientMessage && e.xclient.message_type == A("XdndFinished")) {
            // Prints bit 0 of the finished message's second long, the target's success flag.
            Say("finished " + std::to_string(e.xclient.data.l[1] & 1));
            return 0;
        }
    }
    // No finished message came within the four seconds after the first position.
    Say("timeout");
    return 1;
}

int TakeDrop(int x, int y, int width, int height)
{
    XSetWindowAttributes attributes{};
    // Override-redirect keeps any window manager from moving or framing the window, so it covers
    // exactly the given rectangle.
    attributes.override_redirect = True;
    attributes.background_pixel = 0x808080;
    attributes.event_mask = StructureNotifyMask | PropertyChangeMask;
    Window window = XCreateWindow(d, root, x, y, width, height, 0, CopyFromParent, InputOutput, CopyFromParent,
                                  CWOverrideRedirect | CWBackPixel | CWEventMask, &attributes);
    long version = 5;
    XChangeProperty(d, window, A("XdndAware"), XA_ATOM, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&version), 1);
    XMapRaised(d, window);
    // Synced before "ready", so that the window is created and mapped on the server by the time
    // the test reads the line.
    XSync(d, False);
    Say("ready");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(8);
    Window source = 0;
    XEvent e;
    while (Next(&e, deadline)) {
        // Other events, such as the structure and property notifications selected above, are
        // passed over.
        if (e.type != ClientMessage && e.type != SelectionNotify)
            continue;
        if (e.type == ClientMessage && e.xclient.message_type == A("XdndEnter")) {
            source = static_cast<Window>(e.xclient.data.l[0]);
        } else if (e.type == ClientMessage && e.xclient.message_type == A("XdndPosition")) {
            // Every position is accepted, with the copy action, without looking at the point.
            Send(source, A("XdndStatus"), long(window), 1, 0, 0, long(A("XdndActionCopy")));
        } else if (e.type == ClientMessage && e.xclient.message_type == A("XdndDrop")) {
            // Asks the source for the selection as UTF8_STRING into a property on this window,
            // using the timestamp the drop carried.
            XConvertSelection(d, A("XdndSelection"), A("UTF8_STRING"), A("PEER_DROP"), window,
                              static_cast<Time>(e.xclient.data.l[2]));
            XFlush(d);
        } else if (e.type == SelectionNotify) {
            std::string text = "(none)";
            if (e.xselection.property != None) {
                Atom type = None;
                int format = 0;
                unsigned long count = 0, after = 0;
                unsigned char* data = nullptr;
                // Reads up to 1 << 20 units and deletes the property; for 8-bit data the count is
                // the byte count. The text is "(none)" when the conversion was refused and empty
                // when no data came back.
                XGetWindowProperty(d, window, e.xselection.property, 0, 1 << 20, True, AnyPropertyType, &type, &format,
                                   &count, &after, &data);
                text = data != nullptr ? std::string(reinterpret_cast<char*>(data), count) : "";
                if (data != nullptr)
                    XFree(data);
            }
            // Always reports success and the copy action, then ends the program.
            Send(source, A("XdndFinished"), long(window), 1, long(A("XdndActionCopy")), 0, 0);
            Say("dropped:" + text);
            return 0;
        }
    }
    Say("timeout");
    return 1;
}

int Tray(int seconds, int left, int top)
{
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.background_pixel = 0x404040;
    attributes.event_mask = SubstructureNotifyMask;
    // A 200 by 24 override-redirect strip whose SubstructureNotifyMask reports what happens to the
    // icons put into it.
    Window tray = XCreateWindow(d, root, left, top, 200, 24, 0, CopyFromParent, InputOutput, CopyFromParent,
                                CWOverrideRedirect | CWBackPixel | CWEventMask, &attributes);
    XMapRaised(d, tray);
    const Atom selection = A("_NET_SYSTEM_TRAY_S0");
    // Owning _NET_SYSTEM_TRAY_S0 makes this window the tray for screen 0; the MANAGER message on
    // the root announces it to icons that are waiting for one.
    XSetSelectionOwner(d, selection, tray, CurrentTime);
    XEvent manager{};
    manager.xclient.type = ClientMessage;
    manager.xclient.window = root;
    manager.xclient.message_type = A("MANAGER");
    manager.xclient.format = 32;
    manager.xclient.data.l[0] = CurrentTime;
    manager.xclient.data.l[1] = static_cast<long>(selection);
    manager.xclient.data.l[2] = static_cast<long>(tray);
    XSendEvent(d, root, False, StructureNotifyMask, &manager);
    XFlush(d);
    Say("managing");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    int docked = 0;
    XEvent e;
    while (Next(&e, deadline)) {
        if (e.type == ClientMessage && e.xclient.message_type == A("_NET_SYSTEM_TRAY_OPCODE") &&
            e.xclient.data.l[1] == 0) {
            // As real trays do, the icon gets the size its hints ask for (one pixel without).
            const Window icon = static_cast<Window>(e.xclient.data.l[2]);
            XSizeHints hints{};
            long supplied = 0;
            int width = 1, height = 1;
            // Only a minimum size in the normal hints is used; the max with 1 turns a zero size
            // into one pixel.
            if (XGetWMNormalHints(d, icon, &hints, &supplied) && (hints.flags & PMinSize)) {
                width = std::max(1, hints.min_width);
                height = std::max(1, hints.min_height);
            }
            // The save set has the server reparent the icon back to the root if this program's
            // connection closes.
            XAddToSaveSet(d, icon);
            // Icons are placed left to right in 24-pixel slots; the printed place is the slot in
            // root coordinates, so the third icon of a tray at the default 1000, 0 prints "docked
            // 1048 0".
            XReparentWindow(d, icon, tray, docked * 24, 0);
            XResizeWindow(d, icon, width, height);
            XMapWindow(d, icon);
            XSync(d, False);
            Say("docked " + std::to_string(left + docked * 24) + " " + std::to_string(top) + " " +
                std::to_string(width) + "x" + std::to_string(height));
            ++docked;
        }
    }
    // Returns 0 once the time is up, however many icons docked.
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    d = XOpenDisplay(nullptr);
    // Exit status 2 means no display or no mode; the drag and drop modes use 1 for a missing
    // target or a timeout.
    if (d == nullptr || argc < 2)
        return 2;
    root = DefaultRootWindow(d);
    const std::string mode = argv[1];
    // The drag modes need X and Y; the paths may be none. Every number is read with atoi, so one
    // that does not parse is 0.
    if ((mode == "drag-files" || mode == "drag-many-types") && argc >= 4)
        return DragFiles(std::atoi(argv[2]), std::atoi(argv[3]), std::vector<std::string>(argv + 4, argv + argc),
                         mode == "drag-many-types");
    if (mode == "take-drop" && argc == 6)
        return TakeDrop(std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]));
    // The tray takes either the seconds alone, at the default place 1000, 0, or the seconds with X
    // and Y.
    if (mode == "tray" && (argc == 3 || argc == 5))
        return Tray(std::atoi(argv[2]), argc == 5 ? std::atoi(argv[3]) : 1000, argc == 5 ? std::atoi(argv[4]) : 0);
    // An unknown mode or a wrong count of arguments.
    return 2;
}
