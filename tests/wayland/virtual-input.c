// A keyboard and a pointer for a compositor that has none: one virtual
// keyboard and one virtual pointer, kept alive as long as this program runs,
// so that the window under test keeps its keyboard focus between keys.
//
// Reads one command a line from standard input and answers one line on
// standard output once the compositor has handled it ("ok", or "error: ..."):
//
//   key NAME          press and release one key by its keysym name (Tab,
//                     space, Return, a, A, ...); Shift is added when the
//                     symbol needs it
//   keys MOD+...+NAME the same with modifiers held (ctrl, shift, alt, super)
//   move X Y          the pointer to X, Y in the compositor's layout
//   click             the left button pressed and released
//   press, release    the left button pressed, or released (a drag between)
//
// Usage: virtual-input LAYOUT_WIDTH LAYOUT_HEIGHT (the layout's size in
// logical pixels, which absolute moves are measured against).
// Says "ready" once both devices exist and the keymap is sent.

#define _GNU_SOURCE
#include "virtual-keyboard-unstable-v1-client-protocol.h"
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

#include <errno.h>
#include <fcntl.h>
#include <linux/input-event-codes.h>
#include <stdbool.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

// The offset between XKB keycodes and the kernel's, which the protocol carries.
enum { EvdevOffset = 8 };

struct input {
    struct wl_display* display;
    struct wl_seat* seat;
    struct zwp_virtual_keyboard_manager_v1* keyboardManager;
    struct zwlr_virtual_pointer_manager_v1* pointerManager;
    struct zwp_virtual_keyboard_v1* keyboard;
    struct zwlr_virtual_pointer_v1* pointer;
    struct xkb_context* context;
    struct xkb_keymap* keymap;
    struct xkb_state* state;
    xkb_mod_mask_t sentDepressed, sentLatched, sentLocked;
    xkb_layout_index_t sentGroup;
    unsigned layoutWidth, layoutHeight;
};

static void fail(const char* message) {
    fprintf(stderr, "virtual-input: %s\n", message);
    exit(1);
}

static uint32_t nowMilliseconds(void) {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (uint32_t)(now.tv_sec * 1000 + now.tv_nsec / 1000000);
}

static void announceGlobal(void* data, struct wl_registry* registry, uint32_t name,
                           const char* interface, uint32_t version) {
    struct input* input = data;
    (void)version;
    if (strcmp(interface, wl_seat_interface.name) == 0 && !input->seat)
        input->seat = wl_registry_bind(registry, name, &wl_seat_interface, 1);
    else if (strcmp(interface, zwp_virtual_keyboard_manager_v1_interface.name) == 0)
        input->keyboardManager =
            wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1);
    else if (strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0)
        input->pointerManager =
            wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1);
}

static void removeGlobal(void* data, struct wl_registry* registry, uint32_t name) {
    (void)data;
    (void)registry;
    (void)name;
}

static const struct wl_registry_listener registryListener = {announceGlobal, removeGlobal};

// The default keymap (the XKB_DEFAULT_* variables, else the library's own
// defaults), handed to the compositor as a sealed memory file.
static void sendKeymap(struct input* input) {
    input->context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    if (!input->context)
        fail("no XKB context");
    input->keymap = xkb_keymap_new_from_names(input->context, NULL, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (!input->keymap)
        fail("the default XKB keymap cannot be compiled");
    input->state = xkb_state_new(input->keymap);
    char* text = xkb_keymap_get_as_string(input->keymap, XKB_KEYMAP_FORMAT_TEXT_V1);
    if (!text)
        fail("the keymap cannot be written out");
    const size_t size = strlen(text) + 1;
    const int fd = memfd_create("virtual-input-keymap", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (fd < 0)
        fail("memfd_create failed");
    for (size_t written = 0; written < size;) {
        const ssize_t n = write(fd, text + written, size - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            fail("the keymap cannot be written to its memory file");
        written += (size_t)n;
    }
    fcntl(fd, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL);
    zwp_virtual_keyboard_v1_keymap(input->keyboard, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd,
                                   (uint32_t)size);
    close(fd);
    free(text);
}

// One key's change, followed by the modifier state it leads to when that
// differs from what the compositor was last told.
static void sendKey(struct input* input, xkb_keycode_t keycode, bool down) {
    zwp_virtual_keyboard_v1_key(input->keyboard, nowMilliseconds(), keycode - EvdevOffset,
                                down ? WL_KEYBOARD_KEY_STATE_PRESSED
                                     : WL_KEYBOARD_KEY_STATE_RELEASED);
    xkb_state_update_key(input->state, keycode, down ? XKB_KEY_DOWN : XKB_KEY_UP);
    const xkb_mod_mask_t depressed =
        xkb_state_serialize_mods(input->state, XKB_STATE_MODS_DEPRESSED);
    const xkb_mod_mask_t latched = xkb_state_serialize_mods(input->state, XKB_STATE_MODS_LATCHED);
    const xkb_mod_mask_t locked = xkb_state_serialize_mods(input->state, XKB_STATE_MODS_LOCKED);
    const xkb_layout_index_t group =
        xkb_state_serialize_layout(input->state, XKB_STATE_LAYOUT_EFFECTIVE);
    if (depressed == input->sentDepressed && latched == input->sentLatched &&
        locked == input->sentLocked && group == input->sentGroup)
        return;
    zwp_virtual_keyboard_v1_modifiers(input->keyboard, depressed, latched, locked, group);
    input->sentDepressed = depressed;
    input->sentLatched = latched;
    input->sentLocked = locked;
    input->sentGroup = group;
}

// The key of the first layout that gives `name`'s symbol, and the shift
// level it gives it at (0 plain, 1 with Shift). False when no key does.
static bool findKey(struct input* input, const char* name, xkb_keycode_t* keycode, int* level) {
    xkb_keysym_t wanted = xkb_keysym_from_name(name, XKB_KEYSYM_NO_FLAGS);
    if (wanted == XKB_KEY_NoSymbol)
        wanted = xkb_keysym_from_name(name, XKB_KEYSYM_CASE_INSENSITIVE);
    if (wanted == XKB_KEY_NoSymbol)
        return false;
    for (int wantedLevel = 0; wantedLevel < 2; ++wantedLevel) {
        const xkb_keycode_t last = xkb_keymap_max_keycode(input->keymap);
        for (xkb_keycode_t code = xkb_keymap_min_keycode(input->keymap); code <= last; ++code) {
            if (wantedLevel >= (int)xkb_keymap_num_levels_for_key(input->keymap, code, 0))
                continue;
            const xkb_keysym_t* symbols = NULL;
            const int count = xkb_keymap_key_get_syms_by_level(
                input->keymap, code, 0, (xkb_level_index_t)wantedLevel, &symbols);
            for (int i = 0; i < count; ++i) {
                if (symbols[i] == wanted) {
                    *keycode = code;
                    *level = wantedLevel;
                    return true;
                }
            }
        }
    }
    return false;
}

static const char* modifierKeyName(const char* word) {
    static const char* const names[][2] = {
        {"ctrl", "Control_L"}, {"control", "Control_L"}, {"shift", "Shift_L"},
        {"alt", "Alt_L"},      {"super", "Super_L"},
    };
    for (size_t i = 0; i < sizeof names / sizeof names[0]; ++i) {
        if (strcasecmp(word, names[i][0]) == 0)
            return names[i][1];
    }
    return NULL;
}

// Presses "MOD+MOD+NAME": the modifiers in order, the key, and releases them
// in reverse. Writes what went wrong into `error` and returns false.
static bool pressChord(struct input* input, char* chord, char* error, size_t errorSize) {
    xkb_keycode_t held[8];
    size_t heldCount = 0;
    char* key = chord;
    for (char* plus = strchr(key, '+'); plus && plus[1] != '\0'; plus = strchr(key, '+')) {
        *plus = '\0';
        const char* modifier = modifierKeyName(key);
        xkb_keycode_t code;
        int level;
        if (!modifier || !findKey(input, modifier, &code, &level)) {
            snprintf(error, errorSize, "no modifier key for '%s'", key);
            return false;
        }
        if (heldCount == sizeof held / sizeof held[0]) {
            snprintf(error, errorSize, "too many modifiers");
            return false;
        }
        held[heldCount++] = code;
        key = plus + 1;
    }
    xkb_keycode_t code;
    int level;
    if (!findKey(input, key, &code, &level)) {
        snprintf(error, errorSize, "no key gives '%s'", key);
        return false;
    }
    xkb_keycode_t shift = 0;
    if (level == 1) {
        int shiftLevel;
        if (!findKey(input, "Shift_L", &shift, &shiftLevel)) {
            snprintf(error, errorSize, "no Shift key for '%s'", key);
            return false;
        }
    }
    for (size_t i = 0; i < heldCount; ++i)
        sendKey(input, held[i], true);
    if (shift)
        sendKey(input, shift, true);
    sendKey(input, code, true);
    sendKey(input, code, false);
    if (shift)
        sendKey(input, shift, false);
    for (size_t i = heldCount; i > 0; --i)
        sendKey(input, held[i - 1], false);
    return true;
}

static void movePointer(struct input* input, unsigned x, unsigned y) {
    zwlr_virtual_pointer_v1_motion_absolute(input->pointer, nowMilliseconds(), x, y,
                                            input->layoutWidth, input->layoutHeight);
    zwlr_virtual_pointer_v1_frame(input->pointer);
}

static void leftButton(struct input* input, bool down) {
    zwlr_virtual_pointer_v1_button(input->pointer, nowMilliseconds(), BTN_LEFT,
                                   down ? WL_POINTER_BUTTON_STATE_PRESSED
                                        : WL_POINTER_BUTTON_STATE_RELEASED);
    zwlr_virtual_pointer_v1_frame(input->pointer);
}

// Carries out one command line; false with `error` filled when it is wrong.
static bool runCommand(struct input* input, char* line, char* error, size_t errorSize) {
    char* rest = NULL;
    const char* verb = strtok_r(line, " \t", &rest);
    if (!verb) {
        snprintf(error, errorSize, "empty command");
        return false;
    }
    if (strcmp(verb, "key") == 0 || strcmp(verb, "keys") == 0) {
        char* chord = strtok_r(NULL, " \t", &rest);
        if (!chord) {
            snprintf(error, errorSize, "%s needs a key name", verb);
            return false;
        }
        return pressChord(input, chord, error, errorSize);
    }
    if (strcmp(verb, "move") == 0) {
        unsigned x, y;
        if (!rest || sscanf(rest, "%u %u", &x, &y) != 2 || x >= input->layoutWidth ||
            y >= input->layoutHeight) {
            snprintf(error, errorSize, "move needs X Y inside %ux%u", input->layoutWidth,
                     input->layoutHeight);
            return false;
        }
        movePointer(input, x, y);
        return true;
    }
    if (strcmp(verb, "click") == 0) {
        leftButton(input, true);
        leftButton(input, false);
        return true;
    }
    if (strcmp(verb, "press") == 0 || strcmp(verb, "release") == 0) {
        leftButton(input, strcmp(verb, "press") == 0);
        return true;
    }
    snprintf(error, errorSize, "unknown command '%s'", verb);
    return false;
}

int main(int argc, char** argv) {
    struct input input = {0};
    if (argc != 3 || sscanf(argv[1], "%u", &input.layoutWidth) != 1 ||
        sscanf(argv[2], "%u", &input.layoutHeight) != 1 || input.layoutWidth == 0 ||
        input.layoutHeight == 0)
        fail("usage: virtual-input LAYOUT_WIDTH LAYOUT_HEIGHT");
    input.display = wl_display_connect(NULL);
    if (!input.display)
        fail("no Wayland display (WAYLAND_DISPLAY)");
    struct wl_registry* registry = wl_display_get_registry(input.display);
    wl_registry_add_listener(registry, &registryListener, &input);
    wl_display_roundtrip(input.display);
    if (!input.seat)
        fail("the compositor offers no seat");
    if (!input.keyboardManager)
        fail("the compositor offers no zwp_virtual_keyboard_manager_v1");
    if (!input.pointerManager)
        fail("the compositor offers no zwlr_virtual_pointer_manager_v1");

    input.keyboard =
        zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(input.keyboardManager, input.seat);
    sendKeymap(&input);
    input.pointer =
        zwlr_virtual_pointer_manager_v1_create_virtual_pointer(input.pointerManager, input.seat);
    if (wl_display_roundtrip(input.display) < 0)
        fail("the compositor refused the virtual devices");
    setvbuf(stdout, NULL, _IOLBF, 0);
    puts("ready");

    char* line = NULL;
    size_t capacity = 0;
    ssize_t length;
    while ((length = getline(&line, &capacity, stdin)) >= 0) {
        while (length > 0 && (line[length - 1] == '\n' || line[length - 1] == '\r'))
            line[--length] = '\0';
        char error[160];
        const bool done = runCommand(&input, line, error, sizeof error);
        // The answer waits until the compositor has handled every request.
        if (wl_display_roundtrip(input.display) < 0)
            fail("the connection to the compositor broke");
        if (done)
            puts("ok");
        else
            printf("error: %s\n", error);
    }
    free(line);
    zwlr_virtual_pointer_v1_destroy(input.pointer);
    zwp_virtual_keyboard_v1_destroy(input.keyboard);
    xkb_state_unref(input.state);
    xkb_keymap_unref(input.keymap);
    xkb_context_unref(input.context);
    wl_display_disconnect(input.display);
    return 0;
}
