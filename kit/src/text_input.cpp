// Text-entry fields and the clipboard: the game's single-line editor on SDL text-input events (typed
// UTF-8 kept as Shift-JIS, IME composition shown at the caret), clipboard text, and the test seams that
// type, compose, press editing keys and fill the clipboard. Game code uses them through kit/text.h.
#include <algorithm>
#include <cstring>
#include <map>

#include "kit/input.h"
#include "kit/sjis.h"
#include "kit/system.h"
#include "kit/test.h"
#include "kit/text.h"
#include "kit_internal.h"
#include "text_fonts.h"

namespace kit {
namespace {

// One text-entry field, kept in Fields::fields under its handle. The text is Shift-JIS and is
// edited only in whole characters, while the IME composition stays UTF-8 until it is drawn. state
// leaves 0 only through Finish, and KitActivateTextInput sets it back to 0.
struct Field {
    int max_bytes = 1;
    bool cancel_allowed = false, single_byte_only = false, digits_only = false;
    std::string text;        // Shift-JIS
    std::size_t caret = 0;   // byte offset, always on a character boundary
    int state = 0;           // 0 editing, 1 finished, 2 cancelled
    std::string composition; // UTF-8, as the IME sends it
    // SetComposition clamps both to 0 or more. KitDrawTextInput turns them into pixel offsets by
    // converting that many leading code points of the composition to Shift-JIS and measuring them.
    int comp_start = 0, comp_length = 0;  // in characters of the composition
};

// Colour roles: 0 text, 1 caret, 2 composition background, 3 composition text, 4 composition underline,
// 5 selected clause background, 6 composition caret; 7-16 are kept for the candidate lists the desktop
// IME draws itself.
constexpr unsigned kDefaultColours[17] = {0xFFFFFF, 0xFFFFFF, 0x303050, 0xFFFFFF, 0xFFFFFF, 0x5050A0,
                                          0xFFFF00, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
// This is the whole blink period, and the caret shows during its first half. KitSetTextInputBlink
// keeps the period at 100 ms or more, so the modulo in KitDrawTextInput never divides by zero.
constexpr int kDefaultBlinkMs = 500;

// Holds the state shared by the event handlers and the exported Kit* functions: every field by
// handle, the one field that receives keys and IME events (0 for none), and drawing settings
// common to all fields. FieldsShutdown replaces it with a default object.
struct Fields {
    std::map<int, Field> fields;
    int active = 0;
    int font = 0;  // 0: the kit's default font
    int blink_ms = kDefaultBlinkMs;
    // Colour per role as 0xRRGGBB. edges[i] is the edge colour drawn with role i and is zero by
    // default.
    unsigned colours[17];
    unsigned edges[17] = {};
    Fields() { std::copy(std::begin(kDefaultColours), std::end(kDefaultColours), colours); }
};
Fields fs;

// A handle is looked up only when the handle registry calls it a text-input handle. A handle of
// another kind, or one already released, therefore yields null.
Field* FindField(int h) {
    if (KindOf(h) != HandleKind::TextInput) return nullptr;
    auto it = fs.fields.find(h);
    return it == fs.fields.end() ? nullptr : &it->second;
}

// active is 0 when no field is active, so 0 is never looked up as a handle.
Field* ActiveField() { return fs.active ? FindField(fs.active) : nullptr; }

// Turns SDL text input, and with it IME composition events, on or off. It does nothing while the
// video subsystem is not started, as in headless tests.
void SetTextInputOn(bool on) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    if (on) SDL_StartTextInput();
    else SDL_StopTextInput();
}

// SDL text input is stopped only when some field was active, so a call with none active leaves SDL
// alone.
void Deactivate() {
    if (fs.active) SetTextInputOn(false);
    fs.active = 0;
}

// Ends editing with state 1 (finished) or 2 (cancelled). The composition is cleared so that a
// half-typed IME string is not drawn once the field is no longer active.
void Finish(Field& f, int state) {
    f.state = state;
    f.composition.clear();
    Deactivate();
}

// Walks forward from the start in whole characters, because a Shift-JIS trail byte can look like a
// lead or single byte and cannot be recognised going backwards. It returns the start of the
// character that ends at the caret. Example: for "aあ" (1 + 2 bytes) with the caret at 3, the walk
// steps through 0, 1, 3 and returns 1.
std::size_t PreviousBoundary(const std::string& text, std::size_t caret) {
    std::size_t i = 0, prev = 0;
    while (i < caret) {
        prev = i;
        i += KitSjisCharBytes(text.data(), i, text.size());
    }
    return prev;
}

// Inserts Shift-JIS text at the caret through the field's filters. Controls and refused characters
// are dropped; at the byte limit insertion stops, so no character is ever split.
void Insert(Field& f, const std::string& sjis) {
    // Each character is measured before any filter is applied, so i always advances by a whole
    // character, even past a skipped one.
    for (std::size_t i = 0; i < sjis.size();) {
        std::size_t n = KitSjisCharBytes(sjis.data(), i, sjis.size());
        auto b = static_cast<unsigned char>(sjis[i]);
        std::size_t at = i;
        i += n;
        // Drops control bytes, DEL, and a lead byte that is counted as a one-byte character.
        if (n == 1 && (b < 0x20 || b == 0x7F || KitIsLeadByte(b))) continue;
        // Digits-only fields accept ASCII 0-9 only. Full-width digits are two bytes long and are
        // dropped.
        if (f.digits_only && !(n == 1 && b >= '0' && b <= '9')) continue;
        if (f.single_byte_only && n == 2) continue;
        // The loop uses break, not continue, so every later character is dropped as well. Example:
        // with max_bytes 4 and 3 bytes already held, inserting "あb" stops at "あ" (3 + 2 > 4), and
        // "b" is not inserted even though it would fit.
        if (f.text.size() + n > static_cast<std::size_t>(f.max_bytes)) break;
        f.text.insert(f.caret, sjis, at, n);
        f.caret += n;
    }
}

// SDL allocates the returned string, so it is copied into out and freed here. Returns false
// without video, without clipboard text, or when the text is empty.
bool ClipboardUtf8(std::string* out) {
    if (!SDL_WasInit(SDL_INIT_VIDEO) || !SDL_HasClipboardText()) return false;
    char* text = SDL_GetClipboardText();
    if (!text) return false;
    *out = text;
    SDL_free(text);
    return !out->empty();
}

// Only the first line is pasted: the text is cut at the first CR or LF. Insert's filters and byte
// limit then apply to it as they do to typed text.
void Paste(Field& f) {
    std::string utf8;
    if (!ClipboardUtf8(&utf8)) return;
    std::size_t end = utf8.find_first_of("\r\n");
    if (end != std::string::npos) utf8.resize(end);
    Insert(f, Utf8ToSjis(utf8.c_str()));
}

// Caret moves and deletions step by whole characters, backwards through PreviousBoundary and
// forwards through KitSjisCharBytes, so the caret stays on a character boundary.
void HandleKey(Field& f, const SDL_Keysym& key) {
    // While the IME composes, its keys edit the composition, not the field.
    if (!f.composition.empty()) return;
    std::string& t = f.text;
    switch (key.sym) {
    case SDLK_RETURN:
    // Enter finishes the field and deactivates it. Escape does the same only for fields created
    // with cancel allowed; otherwise it is ignored.
    case SDLK_KP_ENTER: Finish(f, 1); break;
    case SDLK_ESCAPE:
        if (f.cancel_allowed) Finish(f, 2);
        break;
    case SDLK_BACKSPACE:
        if (f.caret > 0) {
            std::size_t prev = PreviousBoundary(t, f.caret);
            t.erase(prev, f.caret - prev);
            f.caret = prev;
        }
        break;
    case SDLK_DELETE:
        if (f.caret < t.size()) t.erase(f.caret, KitSjisCharBytes(t.data(), f.caret, t.size()));
        break;
    case SDLK_LEFT:
        if (f.caret > 0) f.caret = PreviousBoundary(t, f.caret);
        break;
    case SDLK_RIGHT:
        if (f.caret < t.size()) f.caret += KitSjisCharBytes(t.data(), f.caret, t.size());
        break;
    case SDLK_HOME: f.caret = 0; break;
    case SDLK_END: f.caret = t.size(); break;
    case SDLK_v:
        // Only Ctrl+V pastes here. Typed letters reach the field as SDL_TEXTINPUT events, not
        // through this switch.
        if (key.mod & KMOD_CTRL) Paste(f);
        break;
    default: break;
    }
}

// A null text from SDL becomes an empty composition, which ends composing, so HandleKey edits the
// field again.
void SetComposition(Field& f, const char* utf8, int start, int length) {
    f.composition = utf8 ? utf8 : "";
    f.comp_start = std::max(0, start);
    f.comp_length = std::max(0, length);
}

// The first `chars` code points of UTF-8 text.
std::string Utf8Prefix(const std::string& utf8, int chars) {
    // A code point is counted as one byte plus the continuation bytes (10xxxxxx) after it.
    // Example: "かa" (3 + 1 bytes) with chars 1 gives i = 3. A count past the end returns the whole
    // string.
    std::size_t i = 0;
    for (int k = 0; k < chars && i < utf8.size(); ++k) {
        ++i;
        while (i < utf8.size() && (static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80) ++i;
    }
    return utf8.substr(0, i);
}

int Width(const std::string& sjis, int font) {
    return KitTextWidth(sjis.c_str(), static_cast<int>(sjis.size()), font);
}

// Uses the font set by KitSetTextInputFont while that font is live, otherwise the kit's default
// font.
int FieldFont() { return IsLiveFont(fs.font) ? fs.font : DefaultFont(); }

// The window id put into synthesized test events; 0 when no window exists.
Uint32 WindowId() { return core().window ? SDL_GetWindowID(core().window) : 0; }

}  // namespace

// Returning true consumes the event, so KitPumpMessages does not also pass it to the keyboard
// input handler.
bool TextHandleEvent(const SDL_Event& e) {
    Field* f = ActiveField();
    switch (e.type) {
    // This event carries a heap string, so it is consumed and freed even when no field is active.
    // Plain SDL_TEXTEDITING is left to the input handler when no field is active.
    case SDL_TEXTEDITING_EXT:
        if (f) SetComposition(*f, e.editExt.text, e.editExt.start, e.editExt.length);
        SDL_free(e.editExt.text);  // ours to free, whether a field took it or not
        return true;
    case SDL_TEXTEDITING:
        if (!f) return false;
        SetComposition(*f, e.edit.text, e.edit.start, e.edit.length);
        return true;
    case SDL_TEXTINPUT:
        if (!f) return false;
        // Committed text ends the composition before it is inserted at the caret.
        f->composition.clear();
        Insert(*f, Utf8ToSjis(e.text.text));
        return true;
    case SDL_KEYDOWN:
        // The field edits, and the key still reaches the keyboard state (the game mutes itself).
        if (f) HandleKey(*f, e.key.keysym);
        return false;
    default: return false;
    }
}

// The field is deactivated first if it is the active one, so fs.active never names a released
// handle. Returns -1 for a handle that is not a live text field.
int FieldRelease(int h) {
    if (!FindField(h)) return -1;
    if (fs.active == h) Deactivate();
    fs.fields.erase(h);
    ForgetHandle(h);
    return 0;
}

// Stops text input if a field was active. It then resets all fields, the active handle and the
// drawing settings to their defaults.
void FieldsShutdown() {
    Deactivate();
    fs = Fields{};
}

}  // namespace kit

using kit::fs;

// Returns -1 for a limit below 1, and caps larger limits at 1 << 20 bytes. The fifth argument is
// ignored. A new field starts empty and inactive, in state 0.
int KitCreateTextInput(int max_bytes, int cancel_allowed, int single_byte_only, int digits_only, int) {
    if (max_bytes < 1) return -1;
    kit::Field f;
    f.max_bytes = std::min(max_bytes, 1 << 20);
    f.cancel_allowed = cancel_allowed != 0;
    f.single_byte_only = single_byte_only != 0;
    f.digits_only = digits_only != 0;
    int h = kit::NewHandles(kit::HandleKind::TextInput);
    fs.fields[h] = f;
    return h;
}

// -1 deactivates whichever field is active. Activating a field restarts its editing: state 0,
// caret at the end, no composition. SDL text input is restarted only when the active field
// changes.
int KitActivateTextInput(int h) {
    if (h == -1) {
        kit::Deactivate();
        return 0;
    }
    kit::Field* f = kit::FindField(h);
    if (!f) return -1;
    f->state = 0;
    f->caret = f->text.size();
    f->composition.clear();
    if (fs.active != h) {
        kit::Deactivate();
        fs.active = h;
        kit::SetTextInputOn(true);
    }
    return 0;
}

int KitSetTextInputText(int h, const char* sjis) {
    kit::Field* f = kit::FindField(h);
    if (!f || !sjis) return -1;
    // Keeps as much of the text as KitSjisFitBytes fits into max_bytes and moves the caret to the
    // end. The insertion filters are not applied here.
    f->text.assign(sjis, KitSjisFitBytes(sjis, static_cast<std::size_t>(f->max_bytes)));
    f->caret = f->text.size();
    return 0;
}

// Returns -1 without writing when the buffer is null or has no room. For an unknown handle the
// buffer is set to an empty string.
int KitGetTextInputText(int h, char* buf, int size) {
    const kit::Field* f = kit::FindField(h);
    if (!buf || size < 1) return -1;
    if (!f) {
        buf[0] = '\0';
        return -1;
    }
    KitSjisCopy(buf, static_cast<std::size_t>(size), f->text.c_str());
    return 0;
}

// 0 editing, 1 finished, 2 cancelled, -1 for an unknown handle.
int KitTextInputState(int h) {
    const kit::Field* f = kit::FindField(h);
    return f ? f->state : -1;
}

// Draws the text before the caret, then the composition, then the rest of the text shifted right
// by the composition's width. The composition is drawn with its background, selected clause, text,
// underline and its own caret. It appears only for the active field and is converted to Shift-JIS
// for measuring and drawing.
int KitDrawTextInput(int h, int x, int y) {
    const kit::Field* f = kit::FindField(h);
    if (!f) return -1;
    int font = kit::FieldFont();
    if (!kit::IsLiveFont(font)) return -1;
    bool active = fs.active == h;
    std::string comp = active ? kit::Utf8ToSjis(f->composition.c_str()) : std::string();
    // With the default 500 ms, the caret shows while the clock modulo 500 is below 250.
    bool blink_on = KitMilliseconds() % fs.blink_ms < fs.blink_ms / 2;
    std::string before = f->text.substr(0, f->caret), after = f->text.substr(f->caret);
    // One record holds the whole line with the composition spliced in at the caret. args[2] and
    // args[3] give the caret's byte offset and the composition's byte length, which let the parts
    // be told apart.
    if (kit::GfxRecording()) {
        KitDrawRecord r{};
        r.op = KitOp::TextInput;
        r.handle = h;
        r.aux = font;
        r.args[0] = x;
        r.args[1] = y;
        r.args[2] = static_cast<double>(f->caret);
        r.args[3] = static_cast<double>(comp.size());
        r.args[4] = active && blink_on ? 1 : 0;  // caret shown
        r.colour = fs.colours[0];
        r.edge_colour = fs.edges[0];
        r.text = before + comp + after;
        kit::GfxRecord(r);
    }
    // In record-only mode nothing is drawn.
    if (kit::GfxRecordOnly()) return 0;

    int size = kit::FontLineHeight(font);
    // One pixel of caret width per 12 pixels of line height, at least 1. Example: a height of 16
    // gives 1, and 24 gives 2.
    int caret_w = std::max(1, size / 12);
    double x0 = x, top = y, bottom = y + size;
    if (kit::DrawFontLine(font, x0, top, 1, 1, before.data(), before.size(), fs.colours[0], fs.edges[0]) < 0)
        return -1;
    // The composition starts where the text before the caret ends.
    double cx = x0 + kit::Width(before, font);
    int comp_w = 0;
    if (!comp.empty()) {
        comp_w = kit::Width(comp, font);
        kit::FillFontBox(font, cx, top, cx + comp_w, bottom, fs.colours[2]);
        // Converts the first comp_start code points of the composition and measures them to get
        // the clause start and caret offset in pixels. The selected clause ends at comp_start +
        // comp_length code points.
        int start_x = kit::Width(kit::Utf8ToSjis(kit::Utf8Prefix(f->composition, f->comp_start).c_str()), font);
        if (f->comp_length > 0) {
            int end_x = kit::Width(kit::Utf8ToSjis(kit::Utf8Prefix(f->composition, f->comp_start + f->comp_length).c_str()),
                              font);
            kit::FillFontBox(font, cx + start_x, top, cx + end_x, bottom, fs.colours[5]);
        }
        kit::DrawFontLine(font, cx, top, 1, 1, comp.data(), comp.size(), fs.colours[3], fs.edges[3]);
        // The underline is the bottom pixel row of the line box, across the whole composition.
        kit::FillFontBox(font, cx, bottom - 1, cx + comp_w, bottom, fs.colours[4]);
        if (blink_on) kit::FillFontBox(font, cx + start_x, top, cx + start_x + caret_w, bottom, fs.colours[6]);
    }
    kit::DrawFontLine(font, cx + comp_w, top, 1, 1, after.data(), after.size(), fs.colours[0], fs.edges[0]);
    // The field caret shows only when nothing is being composed. While composing, the composition
    // caret drawn above takes its place.
    if (active && comp.empty() && blink_on) kit::FillFontBox(font, cx, top, cx + caret_w, bottom, fs.colours[1]);
    return 0;
}

int KitDeleteTextInput(int h) { return kit::FieldRelease(h); }

// Arguments come in (colour, edge) pairs, one pair per role 0..16. Each value is masked to 24-bit
// RGB.
int KitSetTextInputColors(unsigned c0, unsigned e0, unsigned c1, unsigned e1, unsigned c2, unsigned e2,
                          unsigned c3, unsigned e3, unsigned c4, unsigned e4, unsigned c5, unsigned e5,
                          unsigned c6, unsigned e6, unsigned c7, unsigned e7, unsigned c8, unsigned e8,
                          unsigned c9, unsigned e9, unsigned c10, unsigned e10, unsigned c11, unsigned e11,
                          unsigned c12, unsigned e12, unsigned c13, unsigned e13, unsigned c14, unsigned e14,
                          unsigned c15, unsigned e15, unsigned c16, unsigned e16) {
    const unsigned colours[17] = {c0, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12, c13, c14, c15, c16};
    const unsigned edges[17] = {e0, e1, e2, e3, e4, e5, e6, e7, e8, e9, e10, e11, e12, e13, e14, e15, e16};
    for (int i = 0; i < 17; ++i) {
        fs.colours[i] = colours[i] & 0xFFFFFFu;
        fs.edges[i] = edges[i] & 0xFFFFFFu;
    }
    return 0;
}

// Returns -1 for a font that is not live and keeps the current choice.
int KitSetTextInputFont(int font) {
    if (!kit::IsLiveFont(font)) return -1;
    fs.font = font;
    return 0;
}

// Periods below 100 ms are raised to 100.
int KitSetTextInputBlink(int period_ms) {
    fs.blink_ms = std::max(period_ms, 100);
    return 0;
}

// Returns the buffer size the clipboard text needs as Shift-JIS, counting the terminating NUL, or
// -1 when there is no text.
int KitClipboardText(std::nullptr_t) {
    std::string utf8;
    if (!kit::ClipboardUtf8(&utf8)) return -1;
    return static_cast<int>(kit::Utf8ToSjis(utf8.c_str()).size()) + 1;
}

// The return value is the full Shift-JIS length plus 1, as in KitClipboardText. A result larger
// than size tells the caller the buffer was too small.
int KitClipboardTextCopy(char* buf, int size) {
    std::string utf8;
    if (!kit::ClipboardUtf8(&utf8)) {
        if (buf && size > 0) buf[0] = '\0';
        return -1;
    }
    std::string sjis = kit::Utf8ToSjis(utf8.c_str());
    if (buf && size > 0) KitSjisCopy(buf, static_cast<std::size_t>(size), sjis.c_str());
    return static_cast<int>(sjis.size()) + 1;
}

// ---- test seams: SDL events pushed into the queue that the next KitPumpMessages reads ----

void KitTestTypeText(const char* utf8) {
    // Nothing is pushed unless the events subsystem is running.
    if (!utf8 || !SDL_WasInit(SDL_INIT_EVENTS)) return;
    std::size_t len = std::strlen(utf8);
    for (std::size_t i = 0; i < len;) {
        // SDL carries at most 31 bytes per event; cut only between UTF-8 sequences.
        std::size_t n = std::min(len - i, static_cast<std::size_t>(SDL_TEXTINPUTEVENT_TEXT_SIZE - 1));
        while (n > 0 && i + n < len && (static_cast<unsigned char>(utf8[i + n]) & 0xC0) == 0x80) --n;
        // n falls to 0 only when no sequence boundary lies within the limit, and typing stops
        // there. Example: with 40 bytes of 3-byte characters, n starts at 31, byte 31 is a
        // continuation byte, so n becomes 30 and ten characters are sent.
        if (n == 0) break;
        // The event is zero-initialised, so the n copied bytes are followed by a NUL.
        SDL_Event e{};
        e.text.type = SDL_TEXTINPUT;
        e.text.windowID = kit::WindowId();
        std::memcpy(e.text.text, utf8 + i, n);
        SDL_PushEvent(&e);
        i += n;
    }
}

// The caret is the composition caret in code points, and no clause is selected. Text too long for
// SDL_TEXTEDITING's fixed buffer is sent as SDL_TEXTEDITING_EXT with a heap copy, which
// TextHandleEvent frees.
void KitTestCompose(const char* utf8, int caret) {
    if (!utf8 || !SDL_WasInit(SDL_INIT_EVENTS)) return;
    std::size_t len = std::strlen(utf8);
    SDL_Event e{};
    // The strict less-than leaves room for the NUL that the zeroed event supplies.
    if (len < SDL_TEXTEDITINGEVENT_TEXT_SIZE) {
        e.edit.type = SDL_TEXTEDITING;
        e.edit.windowID = kit::WindowId();
        std::memcpy(e.edit.text, utf8, len);
        e.edit.start = caret;
        e.edit.length = 0;
    } else {
        e.editExt.type = SDL_TEXTEDITING_EXT;
        e.editExt.windowID = kit::WindowId();
        e.editExt.text = SDL_strdup(utf8);
        e.editExt.start = caret;
        e.editExt.length = 0;
    }
    // A failed push never reaches TextHandleEvent, so the heap copy is freed here.
    if (SDL_PushEvent(&e) != 1 && e.type == SDL_TEXTEDITING_EXT) SDL_free(e.editExt.text);
}

// Pushes a press and then a release of the key code in the low 8 bits. The kKitTestCtrl bit holds
// Ctrl, as Ctrl+V paste needs.
void KitTestPressKey(int code) {
    const bool ctrl = (code & kKitTestCtrl) != 0;
    kit::PushKeyEvent(code & 0xFF, true, false, ctrl);
    kit::PushKeyEvent(code & 0xFF, false, false, ctrl);
}

// A null text sets the clipboard to an empty string. Without video nothing happens.
void KitTestSetClipboard(const char* utf8) {
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_SetClipboardText(utf8 ? utf8 : "");
}
