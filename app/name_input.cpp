// The name input scene (see name_input.h): its per-frame steps, the name check and its drawing.
#include "app/name_input.h"

#include <cstdio>
#include <cstring>

#include "app/action_input.h"
#include "app/asset_queue.h"
#include "app/image_draw.h"
#include "app/main_loop_state.h"
#include "app/message_window.h"
#include "app/scenes.h"
#include "app/settings.h"
#include "app/sound.h"
#include "app/talk_window.h"
#include "app/text_draw.h"
#include "app/window.h"
#include "data/data_tables.h"
#include "data/doll_services.h"
#include "data/player_state.h"
#include "data/text_tables.h"
#include "field/field_services.h"
#include "kit/gfx.h"
#include "kit/input.h"
#include "kit/sjis.h"
#include "kit/text.h"
#include "kit/window.h"

// The scene's state persists between frames. OpenNameInput fills it, RunNameInputScene steps it
// once per frame, and FinishNameInput hands control back to return_scene.
NameInputScene name_input;
// Emptied at each setup and filled only when a checked name is taken, so a left scene with no text
// field leaves it empty.
char name_input_text[kNameBytes] = {};

// The lambdas fit the kit's calls to the hook signatures; the other hooks are plain function
// pointers.
const NameInputHooks kDefaultNameInputHooks = {
    [](int max_bytes, int cancel_allowed, int single_byte_only, int digits_only) {
        return KitCreateTextInput(max_bytes, cancel_allowed, single_byte_only, digits_only);
    },
    KitSetTextInputText,
    KitActivateTextInput,
    KitTextInputState,
    [](int h, char* buf, int size) { return KitGetTextInputText(h, buf, size); },
    KitDeleteTextInput,
    PlaySe,
    [](const char* name) { SetPlayerName(name); },
};
// The hooks the scene calls are a writable copy of the defaults, so tests can swap single entries.
NameInputHooks name_input_hooks = kDefaultNameInputHooks;

namespace {

constexpr const char* kMessageFolder = "dat\\vh_dat1\\common\\message";
constexpr const char* kInputBoxPath = "dat\\vh_dat1\\common\\graphic\\inputBox.png";
constexpr unsigned kBlack = 0x000000;
// An error message stays up for 120 frames after a rejected name.
constexpr int kErrorFrames = 120;
// At 16 per frame a fade from 255 reaches -1 on the 16th frame and is clamped to 0.
constexpr int kFadeStep = 16;
enum CommonSlot : int { kCommonMenuBack = 0, kCommonTextBox = 1 };

int ModeIndex() { return name_input.mode <= kNameBox ? static_cast<int>(name_input.mode) : 0; }

void CopyLine(char (&dst)[kNameInputTextBytes], const TextLines& lines, int index) {
    const char* line = GetTextLine(index, lines);
    // A missing text line becomes an empty string.
    KitSjisCopy(dst, sizeof(dst), line ? line : "");
}

void SetupNameInput() {
    NameInputScene& s = name_input;
    input_disabled = 1;
    name_input_text[0] = 0;
    // An existing field is kept, and its initial text is set only when the field is first created.
    if (s.field == 0) {
        s.field = name_input_hooks.create_field(kNameInputFieldBytes, 0, 0, 0);
        if (s.field != 0 && s.field != -1) name_input_hooks.set_field_text(s.field, s.initial_text);
    }
    // When the field cannot be made, the scene goes straight to leaving, and RunNameInputScene
    // finishes it in the same frame.
    if (s.field == 0 || s.field == -1) {
        s.state = kNameLeave;
        return;
    }
    TextLines messages, captions;
    LoadTextLines("message", 4, "TextInputMessage.txt", kMessageFolder, &messages);
    LoadTextLines("caption", 3, "TextInputCaption.txt", kMessageFolder, &captions);
    CopyLine(s.prompt, messages, ModeIndex());
    CopyLine(s.error, messages, 3);
    CopyLine(s.caption, captions, ModeIndex());
    if (s.mode == kNameDoll) {
        std::string species = GetTableString(event_doll.species, GetDollNames().name);
        species += " ";
        // In doll mode, the \t in the caption is replaced by the doll's species name followed by a
        // space.
        ReplaceAll(species.c_str(), "\\t", s.caption, sizeof(s.caption));
    }
    FreeTextLines(&messages);
    FreeTextLines(&captions);
    // The scene starts fully black and fades in once the input box image has loaded.
    s.fade_alpha = 255;
    ClearMessage(0);
    s.state = kNameLoading;
}

// The field reported Enter: the text is checked before it is taken as the name.
void TakeFinishedText() {
    NameInputScene& s = name_input;
    // 33 bytes hold a full 32-byte field plus a terminator. A failed read leaves the text empty,
    // and an empty text fails the name check.
    char text[kNameInputFieldBytes + 1] = {};
    if (name_input_hooks.get_field_text(s.field, text, sizeof(text)) < 0) text[0] = 0;
    // The length check keeps the copy within the 32-byte name_input_text, terminator included.
    if (IsValidName(text) && std::strlen(text) < sizeof(name_input_text)) {
        KitSjisCopy(name_input_text, sizeof(name_input_text), text);
        KitSjisCopy(message_arg, sizeof(message_arg), text);  // where the events read the typed name
        TextLines check;
        LoadTextLines("message", 1, "TextInputCheckMessage.txt", kMessageFolder, &check);
        CopyLine(s.confirm, check, 0);
        FreeTextLines(&check);
        // The \t in the check message is replaced by the typed name.
        ReplaceAll(name_input_text, "\\t", s.confirm, sizeof(s.confirm));
        ClearMessage(0);
        s.state = kNameConfirming;
        input_disabled = 0;
        name_input_hooks.play_se(3);
    } else {
        // A rejected name gives the field back for editing and restarts the 120-frame error timer
        // at 0.
        name_input_hooks.activate_field(s.field);
        s.error_shown = 1;
        ClearMessage(0);
        s.error_timer = 0;
        name_input_hooks.play_se(4);
    }
}

void NameInputEdit() {
    NameInputScene& s = name_input;
    StepMessage(s.error_shown ? s.error : s.prompt, 0, 0);
    // The timer starts at 121 from OpenNameInput, so it counts upward past 120 and this check
    // fires only after a rejection has set it to 0.
    if (++s.error_timer == kErrorFrames) {
        s.error_shown = 0;
        ClearMessage(0);
    }
    if (name_input_hooks.field_state(s.field) == 1) TakeFinishedText();
}

void NameInputConfirm() {
    NameInputScene& s = name_input;
    StepMessage(s.confirm, 0, 0);
    // Backspace returns to editing with the name still in the field; Enter accepts it.
    if (GetKeyHold(kKeyBackspace) == 1) {
        name_input_hooks.activate_field(s.field);
        ClearMessage(0);
        s.state = kNameEditing;
        input_disabled = 1;
        name_input_hooks.play_se(4);
    } else if (GetKeyHold(kKeyEnter) == 1) {
        s.state = kNameFadeOut;
        name_input_hooks.play_se(3);
        // Only player mode stores the name. Doll and box names stay in name_input_text for the
        // caller to read.
        if (s.mode == kNamePlayer) name_input_hooks.set_player_name(name_input_text);
    }
}

void FinishNameInput() {
    NameInputScene& s = name_input;
    input_disabled = 0;
    name_input_hooks.activate_field(-1);
    // The field is deleted and reset to 0, so the next opening creates a fresh one.
    if (s.field != 0 && s.field != -1) name_input_hooks.delete_field(s.field);
    s.field = 0;
    ReleaseGraph(&s.input_box);
    scene_id = s.return_scene;
}

void DrawNameInput() {
    NameInputScene& s = name_input;
    // The counter advances even on skipped frames, so the doll's bob keeps time: y 245 for counts
    // 0 to 7 and y 237 for counts 8 to 15.
    s.bob_counter = (s.bob_counter + 1) % 16;
    if (!draw_this_frame || (!KitIsWindowed() && !KitIsWindowActive())) return;
    const int previous_target = KitGetDrawTarget();
    // The menu part is composed at 480-pixel coordinates on menu_half_canvas and stretched onto
    // game_buffer; the sprites and the fade are then drawn on top.
    KitSetDrawTarget(menu_half_canvas);
    KitClearTarget(nullptr);
    KitDrawImage(0, 0, common_graphics[kCommonMenuBack], 0);
    KitDrawImageStretched(0, 272, 480, 360, common_graphics[kCommonTextBox], 1);
    DrawMessage(GetFont19(-1), 15, 284, kBlack, 3, 1.0);
    int w = 0, h = 0;
    KitGetImageSize(s.input_box, &w, &h);
    // The input box is centred on (240, 160).
    KitDrawImage(240 - w / 2, 160 - h / 2, s.input_box, 1);
    DrawWrappedText(120, 128, 400, s.caption, kBlack, GetFont16(-1));
    if (s.state == kNameEditing) KitDrawTextInput(s.field, 80, 178);

    KitSetDrawTarget(game_buffer);
    KitDrawImageStretched(0, 0, kGameWidth, kGameHeight, menu_half_canvas, 0);
    if (s.mode == kNamePlayer) {
        DrawGraphScaled(150, GetPlayerWalkCell(player_state.gender), 230, 3.0f, 1);
    } else if (s.mode == kNameDoll && event_doll.species < kSpeciesCount) {
        DrawGraphScaled(150, DollIcons[event_doll.species], s.bob_counter >= 8 ? 237 : 245, 2.0f, 1);
    }
    // The fade draws a black screen_work over everything at fade_alpha, then resets the blend
    // alpha to 255.
    if (s.fade_alpha > 0) {
        KitFillImage(screen_work, 0, 0, 0, 255);
        KitSetBlendMode(17, s.fade_alpha);
        KitDrawImage(0, 0, screen_work, 1);
        KitSetBlendMode(17, 255);
    }
    // The caller's draw target is restored.
    KitSetDrawTarget(previous_target);
}

}  // namespace

bool IsValidName(const char* text) {
    if (!text) return false;
    const std::size_t len = std::strlen(text);
    const unsigned char* b = reinterpret_cast<const unsigned char*>(text);
    // A name may not start with a half-width space or the 0x81 0x40 double-byte character.
    if (len >= 1 && b[0] == ' ') return false;
    if (len >= 2 && b[0] == 0x81 && b[1] == 0x40) return false;
    int chars = 0;
    for (std::size_t i = 0; i < len;) {
        const unsigned char c = b[i];
        // Only bytes at character starts are tested here, because trail bytes are stepped over
        // together with their lead.
        if (c == '%' || c == '\\' || c < 0x20 || c == 0x7F) return false;
        // A lead byte at the end is half a character: pasted into a text it would swallow what follows.
        if (KitIsLeadByte(c) && i + 1 >= len) return false;
        i += KitSjisCharBytes(text, i, len);  // always at least one byte
        // The eleventh character fails the name, and a loop that never runs leaves chars at 0,
        // which fails it too.
        if (++chars > kNameMaxChars) return false;
    }
    return chars >= 1;
}

void OpenNameInput(const char* initial_text, std::uint8_t mode, std::uint8_t return_scene) {
    NameInputScene& s = name_input;
    s.return_scene = return_scene;
    s.mode = mode;
    s.state = kNameSetup;
    s.error_shown = 0;
    // 121 keeps the error-timer check silent until the first rejection.
    s.error_timer = 121;
    KitSjisCopy(s.initial_text, sizeof(s.initial_text), initial_text ? initial_text : "");
}

void RunNameInputScene() {
    NameInputScene& s = name_input;
    switch (s.state) {
    case kNameSetup:
        SetupNameInput();
        if (s.state == kNameLeave) FinishNameInput();  // no text field: back at once with no name
        return;
    case kNameLoading:
        QueueLoadGraph(kInputBoxPath, &s.input_box);
        // Once nothing is pending, the fade-in begins in the same frame.
        if (CountPendingLoads() != 0) return;
        s.state = kNameFadeIn;
        [[fallthrough]];
    case kNameFadeIn:
        s.fade_alpha -= kFadeStep;
        if (s.fade_alpha <= 0) {
            s.fade_alpha = 0;
            // The field is activated only after the fade has ended, so typing starts when the
            // screen is fully shown.
            name_input_hooks.activate_field(s.field);
            s.state = kNameEditing;
        }
        break;
    case kNameEditing: NameInputEdit(); break;
    case kNameConfirming: NameInputConfirm(); break;
    case kNameFadeOut:
        s.fade_alpha += kFadeStep;
        if (s.fade_alpha >= 255) {
            s.fade_alpha = 255;
            s.state = kNameLeave;
        }
        break;
    // kNameLeave, and any unknown state, finish the scene without drawing.
    default:
        FinishNameInput();
        return;
    }
    DrawNameInput();
}
