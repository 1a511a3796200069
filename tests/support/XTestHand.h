#pragma once
// The user's hand on an X display: the XTEST extension's fake input, which
// the server takes as its own devices' and sends to the windows as any
// click or key (not events sent by a client, which a program may tell);
// and what the user sees there: which window has the keyboard, whether a
// window is on the screen, where a point of it lies.
// A connection of its own, so that a thread of the test can act while the
// program's thread is inside a wait.

#include <sys/uio.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <cstdint>
#include <cstdlib>

namespace testenv {

class Hand {
public:
    Hand() : connection_(xcb_connect(std::getenv("DISPLAY"), nullptr))
    {
        if (xcb_connection_has_error(connection_))
            return;
        const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection_, &xtest);
        present_ = extension && extension->present;
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    }
    ~Hand() { xcb_disconnect(connection_); }
    Hand(const Hand&) = delete;
    Hand& operator=(const Hand&) = delete;

    bool present() const { return present_; }
    void click(int x, int y)
    {
        fake(XCB_MOTION_NOTIFY, 0, x, y);
        fake(XCB_BUTTON_PRESS, 1);
        fake(XCB_BUTTON_RELEASE, 1);
    }
    // Clicks the point (x, y) of the window, wherever the window manager
    // has put the window by now; false, and no click, where the window is
    // gone or another window lies over the point.
    bool clickIn(xcb_window_t window, int x, int y)
    {
        int screenX = 0, screenY = 0;
        if (!onScreen(window, x, y, screenX, screenY) || topLevelAt(screenX, screenY) != topLevelOf(window))
            return false;
        click(screenX, screenY);
        return true;
    }
    // Presses and releases the key of a character of the keyboard's map
    // (or of a key symbol: 0xff1b is Escape).
    bool type(std::uint32_t symbol)
    {
        const std::uint8_t code = keyOf(symbol);
        if (code == 0)
            return false;
        fake(XCB_KEY_PRESS, code);
        fake(XCB_KEY_RELEASE, code);
        return true;
    }
    // Asks the window manager to close the window, as its title bar's
    // close button does (_NET_CLOSE_WINDOW); false where the name of the
    // request cannot be had.
    bool askToClose(xcb_window_t window)
    {
        static const char name[] = "_NET_CLOSE_WINDOW";
        xcb_intern_atom_reply_t* atom =
            xcb_intern_atom_reply(connection_, xcb_intern_atom(connection_, 0, sizeof name - 1, name), nullptr);
        if (!atom)
            return false;
        xcb_client_message_event_t request{};
        request.response_type = XCB_CLIENT_MESSAGE;
        request.format = 32;
        request.window = window;
        request.type = atom->atom;
        std::free(atom);
        request.data.data32[0] = XCB_CURRENT_TIME;
        request.data.data32[1] = 2; // from the user's hand
        xcb_send_event(connection_, 0, root_,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&request));
        return true;
    }
    // Returns once the server has dealt with everything sent: the events
    // are on their way to the windows.
    void sync() { std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr)); }

    // The window the keyboard's input goes to now (the window manager
    // gives it, or the program takes it when the window manager offers it:
    // a window the window manager calls active may not have it yet).
    xcb_window_t keyboardWindow()
    {
        xcb_get_input_focus_reply_t* focus =
            xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr);
        const xcb_window_t window = focus ? focus->focus : XCB_NONE;
        std::free(focus);
        return window;
    }
    // Whether the window is mapped with all its ancestors: on the screen.
    bool viewable(xcb_window_t window)
    {
        xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
            connection_, xcb_get_window_attributes(connection_, window), nullptr);
        const bool shown = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(attributes);
        return shown;
    }
    // The point (x, y) of the window on the screen, as the server places
    // the window now; false where the window is gone.
    bool onScreen(xcb_window_t window, int x, int y, int& screenX, int& screenY)
    {
        xcb_translate_coordinates_reply_t* at = xcb_translate_coordinates_reply(
            connection_,
            xcb_translate_coordinates(connection_, window, root_, static_cast<std::int16_t>(x),
                                      static_cast<std::int16_t>(y)),
            nullptr);
        if (!at)
            return false;
        screenX = at->dst_x;
        screenY = at->dst_y;
        std::free(at);
        return true;
    }

    // The window on top at a point of the screen, as a child of the root
    // window: the window manager's frame of a client window.
    xcb_window_t topLevelAt(int x, int y)
    {
        xcb_translate_coordinates_reply_t* at = xcb_translate_coordinates_reply(
            connection_,
            xcb_translate_coordinates(connection_, root_, root_, static_cast<std::int16_t>(x),
                                      static_cast<std::int16_t>(y)),
            nullptr);
        const xcb_window_t child = at ? at->child : XCB_NONE;
        std::free(at);
        return child;
    }
    // The child of the root window that holds the window (its frame).
    xcb_window_t topLevelOf(xcb_window_t window)
    {
        for (int depth = 0; depth < 32; ++depth) {
            xcb_query_tree_reply_t* tree = xcb_query_tree_reply(connection_, xcb_query_tree(connection_, window), nullptr);
            if (!tree)
                return XCB_NONE;
            const xcb_window_t parent = tree->parent;
            std::free(tree);
            if (parent == root_ || parent == XCB_NONE)
                return window;
            window = parent;
        }
        return XCB_NONE;
    }

private:
    static inline xcb_extension_t xtest{"XTEST", 0};

    // FakeInput: an event of `type` with `detail` (button, key code), at
    // a point of the root window for a motion.
    void fake(std::uint8_t type, std::uint8_t detail, int x = 0, int y = 0)
    {
        struct {
            std::uint8_t major, minor;
            std::uint16_t length;
            std::uint8_t type, detail;
            std::uint16_t unused1;
            std::uint32_t time, root;
            std::uint8_t unused2[8];
            std::int16_t rootX, rootY;
            std::uint8_t unused3[7];
            std::uint8_t device;
        } request{};
        static_assert(sizeof request == 36);
        request.type = type;
        request.detail = detail;
        request.root = root_;
        request.rootX = static_cast<std::int16_t>(x);
        request.rootY = static_cast<std::int16_t>(y);
        // xcb fills in the opcodes and the length, and needs two parts of
        // its own before the request's.
        iovec parts[3]{};
        parts[2].iov_base = &request;
        parts[2].iov_len = sizeof request;
        xcb_protocol_request_t protocol{1, &xtest, 2, 1};
        xcb_send_request(connection_, 0, parts + 2, &protocol);
    }

    std::uint8_t keyOf(std::uint32_t symbol)
    {
        const xcb_setup_t* setup = xcb_get_setup(connection_);
        const std::uint8_t first = setup->min_keycode;
        const int count = setup->max_keycode - first + 1;
        xcb_get_keyboard_mapping_reply_t* map = xcb_get_keyboard_mapping_reply(
            connection_, xcb_get_keyboard_mapping(connection_, first, static_cast<std::uint8_t>(count)), nullptr);
        std::uint8_t code = 0;
        if (map) {
            const xcb_keysym_t* symbols = xcb_get_keyboard_mapping_keysyms(map);
            for (int k = 0; k < count && code == 0; ++k)
                if (map->keysyms_per_keycode > 0 && symbols[k * map->keysyms_per_keycode] == symbol)
                    code = static_cast<std::uint8_t>(first + k);
            std::free(map);
        }
        return code;
    }

    xcb_connection_t* connection_;
    xcb_window_t root_ = XCB_NONE;
    bool present_ = false;
};

} // namespace testenv
