// An input method server for the X11 back end's tests (XIM over XCB), started by the test.
//
//   X11Xim NAME on-the-spot    offers the pre-edit on the spot (callbacks), over it and none
//   X11Xim NAME over-the-spot  offers the pre-edit over the spot and none
//
// It composes letters as their full-width forms: a letter starts or extends the pre-edit, the
// left arrow moves its caret back, Return commits it; other keys go back to the client. On
// the spot it draws the pre-edit through the client's callbacks; F2 there draws a pre-edit of
// 1100 characters, more than the back end takes (Xlib itself drops a message above 2 KiB). It prints, a line each:
// "ready PID", "style 0xSTYLE" for a new input context, "spot X Y" whenever a context's spot
// location is set, "commit TEXT". It runs until the display closes or it is killed.
#include <xcb-imdkit/encoding.h>
#include <xcb-imdkit/imdkit.h>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

struct Composer {
    std::vector<std::string> characters;  // UTF-8, one a character
    uint32_t caret = 0;
    bool started = false;
};

bool g_onTheSpot = false;
std::vector<uint32_t> g_keysyms;  // first keysym of each key code from the minimum
uint8_t g_minKeycode = 0;
uint8_t g_perKeycode = 0;

uint32_t KeysymOf(uint8_t keycode)
{
    const size_t at = size_t(keycode - g_minKeycode) * g_perKeycode;
    return keycode >= g_minKeycode && at < g_keysyms.size() ? g_keysyms[at] : 0;
}

std::string Joined(const Composer& c)
{
    std::string text;
    for (const std::string& character : c.characters)
        text += character;
    return text;
}

// The pre-edit from the first changed character on, drawn through the client's callback.
void Draw(xcb_im_t* im, xcb_im_input_context_t* ic, Composer& c, uint32_t first, uint32_t changed,
          bool feedback = true)
{
    std::string text;
    for (size_t i = first; i < c.characters.size(); ++i)
        text += c.characters[i];
    size_t length = 0;
    char* compound = text.empty() ? nullptr : xcb_utf8_to_compound_text(text.data(), text.size(), &length);
    std::vector<uint32_t> underline(feedback ? c.characters.size() - first : 0, XCB_XIM_UNDERLINE);
    xcb_im_preedit_draw_fr_t frame{};
    frame.caret = c.caret;
    frame.chg_first = first;
    frame.chg_length = changed;
    frame.status = (text.empty() ? 1 : 0) | (underline.empty() ? 2 : 0);  // no string, no feedback
    frame.length_of_preedit_string = static_cast<uint16_t>(length);
    frame.preedit_string = reinterpret_cast<uint8_t*>(compound);
    frame.feedback_array.size = static_cast<uint32_t>(underline.size());
    frame.feedback_array.items = underline.data();
    xcb_im_preedit_draw_callback(im, ic, &frame);
    free(compound);
}

void Commit(xcb_im_t* im, xcb_im_input_context_t* ic, Composer& c)
{
    const std::string text = Joined(c);
    if (g_onTheSpot) {
        const uint32_t count = static_cast<uint32_t>(c.characters.size());
        c.characters.clear();
        c.caret = 0;
        Draw(im, ic, c, 0, count);
        xcb_im_preedit_done_callback(im, ic);
    }
    c.characters.clear();
    c.caret = 0;
    c.started = false;
    size_t length = 0;
    char* compound = xcb_utf8_to_compound_text(text.data(), text.size(), &length);
    xcb_im_commit_string(im, ic, XCB_XIM_LOOKUP_CHARS, compound, static_cast<uint32_t>(length), 0);
    free(compound);
    std::printf("commit %s\n", text.c_str());
}

void OnKey(xcb_im_t* im, xcb_im_input_context_t* ic, xcb_key_press_event_t* event)
{
    auto* c = static_cast<Composer*>(xcb_im_input_context_get_data(ic));
    const bool press = (event->response_type & 0x7F) == XCB_KEY_PRESS;
    const uint32_t keysym = KeysymOf(event->detail);
    const bool letter = keysym >= 'a' && keysym <= 'z' && !(event->state & ~1u);
    const bool composing = c != nullptr && !c->characters.empty();
    if (c != nullptr && g_onTheSpot && keysym == 0xFFBF) {  // F2
        if (press) {
            Composer huge;
            huge.characters.assign(1100, "x");
            xcb_im_preedit_start_callback(im, ic);
            Draw(im, ic, huge, 0, 0, false);  // without feedback, so that Xlib's buffer takes it
            xcb_im_preedit_done_callback(im, ic);
        }
        return;
    }
    if (c == nullptr || (!letter && !composing)) {
        xcb_im_forward_event(im, ic, event);
        return;
    }
    if (!press)
        return;
    if (letter) {
        const uint32_t wide = 0xFF41 + (keysym - 'a');  // U+FF41 FULLWIDTH LATIN SMALL LETTER A
        const char bytes[] = {static_cast<char>(0xE0 | wide >> 12), static_cast<char>(0x80 | (wide >> 6 & 0x3F)),
                              static_cast<char>(0x80 | (wide & 0x3F)), 0};
        if (g_onTheSpot && !c->started)
            xcb_im_preedit_start_callback(im, ic);
        c->started = true;
        const uint32_t first = c->caret, old = static_cast<uint32_t>(c->characters.size());
        c->characters.insert(c->characters.begin() + c->caret, bytes);
        ++c->caret;
        if (g_onTheSpot)
            Draw(im, ic, *c, first, old - first);
    } else if (keysym == 0xFF51 && c->caret > 0) {  // left
        --c->caret;
        if (g_onTheSpot) {
            xcb_im_preedit_caret_fr_t frame{};
            frame.position = c->caret;
            frame.direction = 10;  // absolute
            xcb_im_preedit_caret_callback(im, ic, &frame);
        }
    } else if (keysym == 0xFF0D) {  // return
        Commit(im, ic, *c);
    }
}

void OnRequest(xcb_im_t* im, xcb_im_client_t*, xcb_im_input_context_t* ic, const xcb_im_packet_header_fr_t* header,
               void*, void* arg, void*)
{
    switch (header->major_opcode) {
    case XCB_XIM_CREATE_IC:
        xcb_im_input_context_set_data(ic, new Composer, [](void* data) { delete static_cast<Composer*>(data); });
        std::printf("style 0x%x\n", xcb_im_input_context_get_input_style(ic));
        [[fallthrough]];
    case XCB_XIM_SET_IC_VALUES:
        if (xcb_im_input_context_get_preedit_attr_mask(ic) & XCB_XIM_XNSpotLocation_MASK) {
            const xcb_point_t spot = xcb_im_input_context_get_preedit_attr(ic)->spot_location;
            std::printf("spot %d %d\n", spot.x, spot.y);
        }
        break;
    case XCB_XIM_FORWARD_EVENT:
        OnKey(im, ic, static_cast<xcb_key_press_event_t*>(arg));
        break;
    default:
        break;
    }
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    g_onTheSpot = std::strcmp(argv[2], "on-the-spot") == 0;
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection))
        return 1;
    const xcb_setup_t* setup = xcb_get_setup(connection);
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(setup);
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&screens);
    xcb_screen_t* screen = screens.data;

    g_minKeycode = setup->min_keycode;
    xcb_get_keyboard_mapping_reply_t* mapping = xcb_get_keyboard_mapping_reply(
        connection,
        xcb_get_keyboard_mapping(connection, setup->min_keycode, uint8_t(setup->max_keycode - setup->min_keycode + 1)),
        nullptr);
    if (mapping != nullptr) {
        g_perKeycode = mapping->keysyms_per_keycode;
        const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(mapping);
        g_keysyms.assign(keysyms, keysyms + xcb_get_keyboard_mapping_keysyms_length(mapping));
        free(mapping);
    }

    xcb_window_t window = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
    uint32_t styleList[] = {XCB_IM_PreeditCallbacks | XCB_IM_StatusNothing,
                            XCB_IM_PreeditPosition | XCB_IM_StatusNothing,
                            XCB_IM_PreeditNothing | XCB_IM_StatusNothing};
    xcb_im_styles_t styles{g_onTheSpot ? 3u : 2u, g_onTheSpot ? styleList : styleList + 1};
    char compoundText[] = "COMPOUND_TEXT";
    xcb_im_encoding_t encodingList[] = {compoundText};
    xcb_im_encodings_t encodings{1, encodingList};
    xcb_im_trigger_keys_t keys{0, nullptr};
    xcb_compound_text_init();
    xcb_im_t* im = xcb_im_create(connection, screenNumber, window, argv[1], XCB_IM_ALL_LOCALES, &styles, &keys, &keys,
                                 &encodings, 0, &OnRequest, nullptr);
    if (im == nullptr || !xcb_im_open_im(im))
        return 1;
    xcb_flush(connection);
    std::printf("ready %d\n", static_cast<int>(getpid()));
    std::fflush(stdout);
    while (xcb_generic_event_t* event = xcb_wait_for_event(connection)) {
        xcb_im_filter_event(im, event);
        free(event);
        xcb_flush(connection);
    }
    xcb_im_close_im(im);
    xcb_im_destroy(im);
    xcb_disconnect(connection);
    return 0;
}
