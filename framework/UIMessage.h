// The toolkit's message numbers (2126 to 2326) and the packing rules of their arguments. The
// numbers travel through the native window queue and reach hosts' event handlers: they never
// change. Every receiver answers with an int, non-zero meaning handled (or the answer).
#pragma once

#include "win32/WinTypes.h"

#include <cstdint>
#include <memory>

struct ImageDrawInfo;

namespace TNC {

// [SECTION] Input from the window
constexpr UINT UIMSG_BUTTONDOWN = 2126;       // wparam modifiers << 16 | button, lparam point
constexpr UINT UIMSG_BUTTONUP = 2127;
constexpr UINT UIMSG_BUTTONDBLCLK = 2128;
constexpr UINT UIMSG_MOUSEENTER = 2129;       // wparam the control, lparam point
constexpr UINT UIMSG_MOUSEMOVE = 2130;        // wparam modifiers << 16 | buttons down, lparam point
constexpr UINT UIMSG_MOUSELEAVE = 2131;       // lparam point, or 0 when the new hot control is a sibling
constexpr UINT UIMSG_MOUSEWHEEL = 2132;       // wparam UIMouseWheelData*, lparam client point
constexpr UINT UIMSG_GET_CURSORPOS = 2133;    // lparam out POINT* (screen)
constexpr UINT UIMSG_NCHITTEST = 2134;        // lparam screen point
constexpr UINT UIMSG_KEYDOWN = 2135;          // wparam virtual key, lparam modifiers << 16
constexpr UINT UIMSG_KEYUP = 2136;
constexpr UINT UIMSG_SHORTCUT = 2137;         // wparam virtual key, lparam shortcut code
constexpr UINT UIMSG_CHAR = 2138;             // wparam character code, lparam modifiers << 16
constexpr UINT UIMSG_CHAR_CODEPOINT = 2139;
constexpr UINT UIMSG_IME_COMMIT = 2140;       // wparam UTF-8 text, lparam its length in bytes
constexpr UINT UIMSG_IME_PREEDIT = 2141;
constexpr UINT UIMSG_IME_COMPOSITION = 2142;

// [SECTION] Requests to the window adapter
constexpr UINT UIMSG_IME_SETPOS = 2143;
constexpr UINT UIMSG_FILE_DIALOG = 2144;
constexpr UINT UIMSG_FONT_DIALOG = 2145;
constexpr UINT UIMSG_COLOR_DIALOG = 2146;
constexpr UINT UIMSG_CLIPBOARD_SET = 2147;    // wparam text, lparam length
constexpr UINT UIMSG_CLIPBOARD_GET = 2148;    // lparam out TnStringA*
constexpr UINT UIMSG_CARET_CREATE = 2149;
constexpr UINT UIMSG_CARET_SHOW = 2150;
constexpr UINT UIMSG_CARET_SETPOS = 2151;

// [SECTION] Drag and drop notifications
constexpr UINT UIMSG_DRAGENTER = 2152;
constexpr UINT UIMSG_DRAGOVER = 2153;
constexpr UINT UIMSG_DRAGLEAVE = 2154;
constexpr UINT UIMSG_DROP = 2155;             // lparam dropped text

constexpr UINT UIMSG_THEME_CHANGED = 2156;    // wparam theme number
constexpr UINT UIMSG_SETFOCUS = 2157;
constexpr UINT UIMSG_KILLFOCUS = 2158;        // wparam the window getting the focus
constexpr UINT UIMSG_SETCURSOR = 2159;
constexpr UINT UIMSG_SIZE = 2160;             // lparam size
constexpr UINT UIMSG_WINDOW_MOVE = 2161;      // lparam screen point
constexpr UINT UIMSG_WINDOW_RESIZE = 2162;    // lparam size
constexpr UINT UIMSG_WINDOW_DRAGMOVE = 2163;  // lparam point
constexpr UINT UIMSG_CLOSE = 2164;            // wparam exit code
constexpr UINT UIMSG_WINDOW_SHOW = 2165;      // wparam 0 hide, else show
constexpr UINT UIMSG_IS_ZOOMED = 2166;
constexpr UINT UIMSG_IS_VISIBLE = 2167;
constexpr UINT UIMSG_GET_CLIENTRECT = 2168;   // lparam out RECT*
constexpr UINT UIMSG_GET_WINDOWRECT = 2169;   // lparam out RECT*
constexpr UINT UIMSG_SETCAPTURE = 2170;
constexpr UINT UIMSG_RELEASECAPTURE = 2171;
constexpr UINT UIMSG_SET_BKCOLOR = 2174;      // wparam COLORREF
constexpr UINT UIMSG_SET_CANMOVE = 2175;
constexpr UINT UIMSG_MOUSEMOVE_PASS = 2176;   // wparam out int* (1 done, 2 no hot control), lparam point
constexpr UINT UIMSG_WINDOW_DRAGBEGIN = 2177; // lparam point
constexpr UINT UIMSG_GET_CLIENTSIZE = 2178;   // wparam out SIZE*
constexpr UINT UIMSG_ASYNC_PAINT = 2179;       // wparam UI_ASYNC_RUN_TASKS: run the tasks handed to the UI thread
constexpr UINT UIMSG_SET_TITLE = 2180;        // wparam text
constexpr UINT UIMSG_SET_WINDOWFLAGS = 2181;  // wparam WIDGET_* bits
constexpr UINT UIMSG_DPI_CHANGED = 2182;
constexpr UINT UIMSG_GET_WORKAREA = 2183;     // wparam out RECT*
constexpr UINT UIMSG_COMPARE_TITLE = 2184;    // wparam window, lparam text; 0 when equal
constexpr UINT UIMSG_MODAL_LOOP = 2185;       // wparam the control it runs for or 0, lparam out int* result

// [SECTION] Requests to the manager
constexpr UINT UIMSG_INVALIDATE_REALTIME = 2186; // wparam RECT*
constexpr UINT UIMSG_INVALIDATE_ALL = 2187;   // lparam erase
constexpr UINT UIMSG_REFRESH = 2188;          // wparam RECT* or null, lparam erase
constexpr UINT UIMSG_REFRESH_ASYNC = 2189;    // lparam RECT* or null
constexpr UINT UIMSG_UI_LOADED = 2190;
constexpr UINT UIMSG_ATTACH_WINDOW = 2191;
constexpr UINT UIMSG_PAINT = 2192;            // wparam ISurface*, lparam dirty RECT*
constexpr UINT UIMSG_MANAGER_DESTROYED = 2193;
constexpr UINT UIMSG_DETACH_ADAPTER = 2194;
constexpr UINT UIMSG_SET_FOCUS_CONTROL = 2195;   // wparam the control
constexpr UINT UIMSG_SET_CAPTURE_CONTROL = 2196; // wparam the control, lparam 1 capture, 0 release
constexpr UINT UIMSG_POPUP_VISIBLE = 2197;    // wparam the control, lparam shown
constexpr UINT UIMSG_TABFOCUS_LIST = 2198;    // wparam the control, lparam 0 append, else remove
constexpr UINT UIMSG_CONTROL_SHOWN = 2199;    // wparam the control, lparam visible
constexpr UINT UIMSG_REGISTER_CONTROL = 2200; // wparam the control, lparam 1 add, 0 remove
constexpr UINT UIMSG_REGISTER_SHORTCUT = 2201;
constexpr UINT UIMSG_REGISTER_TABSTOP = 2202;
constexpr UINT UIMSG_TOOLTIP = 2203;          // wparam 1 show, else hide; lparam UITooltipData*
constexpr UINT UIMSG_SET_CANVAS = 2204;       // wparam GImage*, lparam RECT*
constexpr UINT UIMSG_ERASE_BKGND = 2205;      // wparam device context, lparam RECT*
constexpr UINT UIMSG_SET_BLUR = 2206;         // wparam blur radius

// [SECTION] Messages between controls
constexpr UINT UIMSG_LOAD_SETTING = 2207;
constexpr UINT UIMSG_DOCK_SIDE = 2208;        // wparam side 0 to 8, or -1
constexpr UINT UIMSG_FONT_CHANGED = 2209;     // wparam GFont*
constexpr UINT UIMSG_CTRL_KILLFOCUS = 2210;
constexpr UINT UIMSG_CTRL_SETFOCUS = 2211;
constexpr UINT UIMSG_SHOW_CONTROL = 2212;
constexpr UINT UIMSG_ENABLE_CONTROL = 2213;
constexpr UINT UIMSG_DESTROY = 2216;
constexpr UINT UIMSG_TEXT_CHANGED = 2217;
constexpr UINT UIMSG_SELECT_ALL = 2218;       // lparam 1 select all, 0 none
constexpr UINT UIMSG_SET_TEXT = 2219;         // wparam the sender, lparam text
constexpr UINT UIMSG_SET_COLOR = 2220;        // wparam colour
constexpr UINT UIMSG_CONTROL_MOVED = 2221;    // wparam the control
constexpr UINT UIMSG_CHILD_MOVED = 2222;
constexpr UINT UIMSG_SET_CURSOR = 2223;       // wparam cursor shape
constexpr UINT UIMSG_TAB_ADDPAGE = 2224;      // wparam page id, lparam CContainLayoutUI*
constexpr UINT UIMSG_TAB_SELECT = 2225;       // wparam page id
constexpr UINT UIMSG_CHILD_DELEGATE = 2226;   // wparam the child, lparam DelegateChild set
constexpr UINT UIMSG_CHILD_ADDED = 2227;      // wparam the child, lparam 1 added, 0 removed
constexpr UINT UIMSG_OPTION_GROUP = 2228;     // wparam the option, lparam 1 join, 0 leave
constexpr UINT UIMSG_QUERY_MODAL = 2229;      // wparam out int*
constexpr UINT UIMSG_QUERY_SELECTED = 2230;   // wparam out int*
constexpr UINT UIMSG_SYNC_INPUT = 2231;       // wparam the source control, lparam UISyncInputData*
constexpr UINT UIMSG_ZORDER = 2232;           // wparam 0 top, 1 bottom; lparam the control
constexpr UINT UIMSG_SYSCOMMAND = 2233;       // wparam the button, lparam CmdEventType
constexpr UINT UIMSG_PREPAINT = 2234;         // wparam ISurface*, lparam RECT*
constexpr UINT UIMSG_PASSTHROUGH = 2235;
constexpr UINT UIMSG_REFRESH_HOST = 2236;
constexpr UINT UIMSG_DESTROY_CHILDREN = 2237;
constexpr UINT UIMSG_HSCROLL = 2238;          // wparam UIPackScrollBar(position, bar id), lparam the bar
constexpr UINT UIMSG_VSCROLL = 2239;
constexpr UINT UIMSG_ROW_HEIGHT = 2240;
constexpr UINT UIMSG_ADD_NODEDATA = 2241;     // wparam UIAddNodeData*
constexpr UINT UIMSG_LANGUAGE_CHANGED = 2242;
constexpr UINT UIMSG_ROW_VISIBLE = 2243;
constexpr UINT UIMSG_CELL_CHANGED = 2244;     // wparam CNodeCell*
constexpr UINT UIMSG_ROW_CHANGED = 2245;      // wparam TableRow*
constexpr UINT UIMSG_ACTION = 2246;           // wparam the control
constexpr UINT UIMSG_SPIN_REPARSE = 2247;
constexpr UINT UIMSG_CHAR_MIRROR = 2248;
constexpr UINT UIMSG_AUTOSCROLL_LEFT = 2252;
constexpr UINT UIMSG_AUTOSCROLL_RIGHT = 2253;
constexpr UINT UIMSG_AUTOSCROLL_UP = 2254;
constexpr UINT UIMSG_AUTOSCROLL_DOWN = 2255;
constexpr UINT UIMSG_DATE_CHANGED = 2256;     // wparam the date control
constexpr UINT UIMSG_TIP_POPUP = 2257;        // wparam text, lparam point
constexpr UINT UIMSG_TIP_HIDE = 2258;
constexpr UINT UIMSG_OPTION_SHOWN = 2259;
constexpr UINT UIMSG_SELECTION_CHANGED = 2260;
constexpr UINT UIMSG_SET_SELECTED = 2261;     // wparam 1 or 0, lparam the initiator
constexpr UINT UIMSG_HSCROLL_RANGE = 2264;    // wparam the bar, lparam maximum
constexpr UINT UIMSG_VSCROLL_RANGE = 2265;
constexpr UINT UIMSG_SCROLLBAR_SHOWN = 2266;
constexpr UINT UIMSG_SCROLL_CHANGED = 2267;   // wparam 1 horizontal, 2 vertical; lparam UIPackScrollPos
constexpr UINT UIMSG_SCROLL_SETPOS = 2268;    // as 2267
constexpr UINT UIMSG_SCROLL_END = 2269;       // wparam the owner
constexpr UINT UIMSG_DROP_SETOWNER = 2270;
constexpr UINT UIMSG_DROP_SETCONTENT = 2271;
constexpr UINT UIMSG_DROP_LOSTFOCUS = 2272;
constexpr UINT UIMSG_DROP_CLOSECHECK = 2273;
constexpr UINT UIMSG_DROP_CLOSE = 2274;
constexpr UINT UIMSG_DROP_SHOW = 2275;
constexpr UINT UIMSG_COMBO_SELCHANGE = 2276;  // wparam the combo, lparam combo id << 16
constexpr UINT UIMSG_DROP_QUERYSIZE = 2277;   // lparam out SIZE*
constexpr UINT UIMSG_POPUP_CLOSED = 2282;
constexpr UINT UIMSG_MENU_SHOWCHAIN = 2283;
constexpr UINT UIMSG_MENU_QUERY = 2284;       // wparam out CControlUI**
constexpr UINT UIMSG_MENU_SETSUB = 2285;
constexpr UINT UIMSG_MENU_TRACKSUB = 2286;    // wparam placement, lparam screen point
constexpr UINT UIMSG_POPUP_SHOW = 2287;
constexpr UINT UIMSG_CLIENT_TO_SCREEN = 2288; // lparam in/out POINT*
constexpr UINT UIMSG_POPUP_TRACK = 2289;      // wparam flags (8 x is the left edge, 0x20 y is the top edge)
constexpr UINT UIMSG_POPUP_MOVE = 2290;       // lparam RECT*

// [SECTION] Charts
constexpr UINT UIMSG_CHART_EXTENDRANGE = 2291; // wparam double*, lparam axis 0 or 1
constexpr UINT UIMSG_CHART_NEWESTPOS = 2292;
constexpr UINT UIMSG_CHART_USERLINE = 2293;
constexpr UINT UIMSG_CHART_MOUSEPOS = 2294;   // lparam point
constexpr UINT UIMSG_CHART_MARKSTYLE = 2295;
constexpr UINT UIMSG_CHART_MARKSIZE = 2296;
constexpr UINT UIMSG_CHART_MARKCOLOR = 2297;
constexpr UINT UIMSG_CHART_DRAWBAR = 2298;
constexpr UINT UIMSG_CHART_HITBAR = 2299;
constexpr UINT UIMSG_CHART_BARINVIEW = 2300;
constexpr UINT UIMSG_CHART_SERIESPATH = 2301; // wparam series name, lparam GPathStorage*
constexpr UINT UIMSG_CHART_SETVALUE = 2304;

// [SECTION] Layout messages (ILayout::OnLayoutMessageProc; 2319 goes to a control)
constexpr UINT UIMSG_LAYOUT_SCALE = 2305;
constexpr UINT UIMSG_LAYOUT_VISIBLE = 2306;   // wparam visible, lparam notify flag
constexpr UINT UIMSG_LAYOUT_REMOVEALL = 2307;
constexpr UINT UIMSG_LAYOUT_ADD = 2308;       // wparam ILayout*, lparam owned flag
constexpr UINT UIMSG_LAYOUT_SETBOXTYPE = 2309;
constexpr UINT UIMSG_LAYOUT_DRAGRESIZE = 2310; // wparam change, lparam edge 0 left, 1 right, 2 top, 3 bottom
constexpr UINT UIMSG_LAYOUT_DRAGEND = 2311;
constexpr UINT UIMSG_LAYOUT_INTERVAL = 2312;
constexpr UINT UIMSG_LAYOUT_CROSSOFFSET = 2313;
constexpr UINT UIMSG_LAYOUT_REVERSE = 2314;
constexpr UINT UIMSG_LAYOUT_KEEPVIEW = 2315;
constexpr UINT UIMSG_LAYOUT_SELECT = 2316;    // lparam index or name text
constexpr UINT UIMSG_LAYOUT_SETPARENT = 2317; // wparam ILayout* or null
constexpr UINT UIMSG_LAYOUT_SETNAME = 2318;   // wparam name
constexpr UINT UIMSG_LAYOUT_FIND = 2319;      // wparam out ILayout**, lparam name
constexpr UINT UIMSG_RELAYOUT = 2320;
constexpr UINT UIMSG_LAYOUT_SETTYPE = 2321;

// [SECTION] Snapshots and shut-down
constexpr UINT UIMSG_SNAPSHOT_BACK = 2323;    // wparam the control, lparam UISnapshotData*
constexpr UINT UIMSG_SNAPSHOT = 2324;
constexpr UINT UIMSG_PAINT_IMAGE = 2325;      // wparam ImageDrawInfo*, lparam RECT*
constexpr UINT UIMSG_SYSTEM_QUIT = 2326;

constexpr UINT UIMSG_FIRST = UIMSG_BUTTONDOWN;
constexpr UINT UIMSG_LAST = UIMSG_SYSTEM_QUIT;
// The base control handles no number above this one.
constexpr UINT UIMSG_LAST_CONTROL = UIMSG_RELAYOUT;

// [SECTION] Argument bits
// Mouse buttons: low word of a mouse message's wparam.
constexpr unsigned UI_MOUSE_LEFT = 2;
constexpr unsigned UI_MOUSE_MIDDLE = 4;
constexpr unsigned UI_MOUSE_RIGHT = 8;
// Modifiers: high word of a mouse message's wparam, high word of a key message's lparam.
constexpr unsigned UI_KEY_SHIFT = 2;
constexpr unsigned UI_KEY_CTRL = 4;
constexpr unsigned UI_KEY_ALT = 8;
// Shortcut code of UIMSG_SHORTCUT: always 1, plus these.
constexpr unsigned UI_SHORTCUT_CTRL = 4;
constexpr unsigned UI_SHORTCUT_ALT = 8;
constexpr unsigned UI_SHORTCUT_SHIFT = 0x10;

// wparam of UIMSG_ASYNC_PAINT when the wake-up is for tasks other threads handed over.
constexpr WPARAM UI_ASYNC_RUN_TASKS = 1;

// [SECTION] Packing helpers
// Point and size: signed 16-bit halves, x (width) low; receivers sign-extend both.
inline LPARAM UIPackPoint(int x, int y) { return MAKELPARAM(x, y); }
inline POINT UIUnpackPoint(LPARAM value) { return POINT{GET_X_LPARAM(value), GET_Y_LPARAM(value)}; }
inline LPARAM UIPackSize(int cx, int cy) { return MAKELPARAM(cx, cy); }
inline SIZE UIUnpackSize(LPARAM value) { return SIZE{GET_X_LPARAM(value), GET_Y_LPARAM(value)}; }
// A point outside every control, the farthest a packed point reaches: where a press ends whose
// release never came, and where the pointer is for a window it is no longer over.
inline LPARAM UIPointNowhere() { return UIPackPoint(-32768, -32768); }

inline WPARAM UIMouseWParam(unsigned buttons, unsigned modifiers)
{
    return static_cast<WPARAM>(((modifiers & 0xFFFF) << 16) | (buttons & 0xFFFF));
}
inline unsigned UIMouseButtons(WPARAM wparam) { return static_cast<unsigned>(wparam & 0xFFFF); }
inline unsigned UIMouseModifiers(WPARAM wparam) { return static_cast<unsigned>((wparam >> 16) & 0xFFFF); }
inline LPARAM UIKeyLParam(unsigned modifiers) { return static_cast<LPARAM>((modifiers & 0xFFFF) << 16); }
inline unsigned UIKeyModifiers(LPARAM lparam) { return static_cast<unsigned>((lparam >> 16) & 0xFFFF); }

// Modifier bits (UI_KEY_*) to the shortcut code of UIMSG_SHORTCUT.
inline unsigned UIShortcutCode(unsigned modifiers)
{
    return 1 | ((modifiers & UI_KEY_CTRL) ? UI_SHORTCUT_CTRL : 0) | ((modifiers & UI_KEY_ALT) ? UI_SHORTCUT_ALT : 0) |
           ((modifiers & UI_KEY_SHIFT) ? UI_SHORTCUT_SHIFT : 0);
}

// Scroll-bar wparam of UIMSG_HSCROLL/UIMSG_VSCROLL: position << 16 | bar id, 16 bits each.
inline WPARAM UIPackScrollBar(int position, int barId)
{
    return static_cast<WPARAM>((static_cast<uint32_t>(static_cast<uint16_t>(position)) << 16) |
                               static_cast<uint16_t>(barId));
}
inline int UIScrollBarPosition(WPARAM wparam) { return static_cast<int16_t>(static_cast<uint16_t>(wparam >> 16)); }
inline int UIScrollBarId(WPARAM wparam) { return static_cast<int16_t>(static_cast<uint16_t>(wparam)); }

// Scroll positions of UIMSG_SCROLL_CHANGED/UIMSG_SCROLL_SETPOS: vertical in the high, horizontal
// in the low 32 bits, so content taller than 65,535 pixels keeps its position.
inline LPARAM UIPackScrollPos(int horizontal, int vertical)
{
    return static_cast<LPARAM>((static_cast<uint64_t>(static_cast<uint32_t>(vertical)) << 32) |
                               static_cast<uint32_t>(horizontal));
}
inline int UIScrollPosH(LPARAM value) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value))); }
inline int UIScrollPosV(LPARAM value) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value) >> 32)); }

// [SECTION] Argument records (borrowed for the duration of a sent message)
class CNodeData;

// wparam of UIMSG_MOUSEWHEEL.
struct UIMouseWheelData {
    int32_t reserved0 = 0;
    int32_t reserved1 = 0;
    int32_t deltaH = 0;
    int32_t deltaV = 0;
};

// lparam of UIMSG_TOOLTIP.
struct UITooltipData {
    int x = 0;
    int y = 0;
    const char* text = nullptr;
};

// lparam of UIMSG_SYNC_INPUT: the relayed input message.
struct UISyncInputData {
    UINT message = 0;
    WPARAM wparam = 0;
    LPARAM lparam = 0;
};

// wparam of UIMSG_ADD_NODEDATA; target "right" adds at the end.
struct UIAddNodeData {
    std::shared_ptr<CNodeData> nodeData;
    const char* target = nullptr;
};

// lparam of UIMSG_SNAPSHOT_BACK and UIMSG_SNAPSHOT.
struct UISnapshotData {
    ImageDrawInfo* image = nullptr;
    RECT* rect = nullptr;
};

}  // namespace TNC
