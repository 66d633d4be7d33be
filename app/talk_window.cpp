// Talk scripts and the talk window (see talk_window.h): the script reader and its text preparation, the
// per-frame talk state machine, the window's drawing and the text-field look.
#include "app/talk_window.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/action_input.h"
#include "app/asset_queue.h"
#include "app/geometry.h"
#include "app/image_draw.h"
#include "app/main_loop_state.h"
#include "app/message_window.h"
#include "app/scenes.h"
#include "app/settings.h"
#include "app/sound.h"
#include "app/text_draw.h"
#include "app/window.h"
#include "data/data_files.h"
#include "data/player_state.h"
#include "data/text_tables.h"
#include "field/field_services.h"
#include "kit/file.h"
#include "kit/gfx.h"
#include "kit/sjis.h"
#include "kit/text.h"

// Reads a numbered talk script, turns its lines into one prepared text with control codes, and
// runs it through a per-frame state machine: Waiting (until pending loads finish), Opening (the
// stand picture eases in), Typing (StepMessage results switch speakers, pictures and text size),
// Closing, then Idle, a question, or Waiting again for the next picture. StartTalk must run before
// RunTalk, while RunChoiceMenu draws whatever state talk_window holds, each frame. Message steps,
// sound effects and stand picture loading all go through talk_hooks, so tests can swap them
// without touching the state machine.
TalkWindow talk_window;
char message_arg[32] = {};
int talk_name_boxes[2] = {0, 0};
int talk_stand_image = 0;

// The lambda forwards the 16-bit id to LoadStandImage; the other three hooks are the functions
// themselves.
const TalkHooks kDefaultTalkHooks = {
    StepMessage,
    PlaySe,
    [](std::int16_t id) { LoadStandImage(id); },
    ReleaseStandImage,
};
TalkHooks talk_hooks = kDefaultTalkHooks;

namespace {

// Down to Up are 0-3, so RunTalk can loop over them as one range.
enum TalkAction : int { kActDown = 0, kActLeft = 1, kActRight = 2, kActUp = 3, kActConfirm = 5, kActCancel = 6 };
enum QuestionKind : std::uint8_t { kNoQuestion = 0, kYesNo = 1, kShop = 2 };

// With no stand picture the opening still lasts 11 frames; with one it also waits for the fade-in.
constexpr int kOpeningFrames = 11;
// Slide offset added to the picture's x, so a closed picture sits 20 pixels further right than an
// open one.
constexpr float kSlideClosed = 20.0f;
constexpr unsigned kBlack = 0x000000;
constexpr const char* kTalkFolder = "dat\\vh_dat3\\script\\talk";

// Only a result of exactly 1 from GetActionInput counts as a press.
bool Pressed(int action) { return GetActionInput(action) == 1; }

// Copies a name into a 32-byte field, cut on a character boundary.
void CopyName(char (&dst)[kTalkNameBytes], const std::string& src) { KitSjisCopy(dst, sizeof(dst), src.c_str()); }

// A script line as the 128-byte line reader would have left it.
std::string CutLine(const std::string& line, std::size_t max_bytes) {
    // PrepareTalkScript passes 127, so a line never grows past what a 128-byte buffer with its
    // terminator would hold.
    return line.substr(0, KitSjisFitBytes(line.c_str(), max_bytes));
}

// A stand picture id written in a script: a decimal number; anything else, or a number beyond the
// 16-bit id, means no picture.
std::uint16_t ParseStandId(const std::string& digits) {
    char* end = nullptr;
    const long value = std::strtol(digits.c_str(), &end, 10);
    // strtol stops at the first non-digit, so "12ab" gives 12, while "ab" (nothing read) and
    // "40000" (above 0x7FFF) both give 0.
    if (end == digits.c_str() || value < 0 || value > 0x7FFF) return 0;
    return static_cast<std::uint16_t>(value);
}

// An ordinary text line may not carry speaker or picture changes of its own.
std::string WithoutChangeCodes(const std::string& line) {
    std::string out;
    for (std::size_t i = 0; i < line.size();) {
        // "a\ob" becomes "ab"; stepping by whole characters keeps a Shift-JIS trail byte equal to
        // a backslash from being read as a code.
        if (line[i] == '\\' && i + 1 < line.size() && (line[i + 1] == 'o' || line[i + 1] == 's')) {
            i += 2;
            continue;
        }
        const std::size_t n = KitSjisCharBytes(line.c_str(), i, line.size());
        out.append(line, i, n);
        i += n;
    }
    return out;
}

// Replaces the name codes in one pass, so that text inserted for one code is never searched for the
// next; an escaped backslash of the script stays a pair.
std::string SubstituteNames(const std::string& text, const TalkSubstitutions& subs) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        // A lone backslash at the very end is copied as an ordinary byte. For "\\p" the pair is
        // copied as written and the 'p' after it stays plain text.
        if (text[i] == '\\' && i + 1 < text.size()) {
            const std::string* value = nullptr;
            switch (text[i + 1]) {
            case 'p': value = &subs.player_name; break;
            case 't': value = &subs.typed_text; break;
            case 'd': value = &subs.doll_nickname; break;
            case 'f': value = &subs.species_alt; break;
            case 'q': value = &subs.species_name; break;
            default: break;
            }
            if (value) {
                out += TalkTextOf(*value);
            } else {
                out.append(text, i, 2);  // another code, or an escaped backslash, stays as written
            }
            i += 2;
            continue;
        }
        const std::size_t n = KitSjisCharBytes(text.c_str(), i, text.size());
        out.append(text, i, n);
        i += n;
    }
    return out;
}

// One third of the way to the target, snapping when within 1.
void EaseThird(float* value, float target) {
    // From 20 towards 0 the slide goes 13.3, 8.9, 5.9, 4.0, 2.6, 1.8, 1.2, 0.8 and then snaps to
    // 0. Alpha going from 0 to 255 snaps on the 15th call.
    if (std::fabs(target - *value) < 1.0f) *value = target;
    else *value += (target - *value) / 3.0f;
}

bool HasStandPicture() { return talk_window.stand_id != 0; }

// Returns 1 while no answer is given. The shop cursor wraps over three rows (Up from 0 goes to 2),
// and moves are read before confirm, so a move and a confirm in one frame answer with the new row.
// Every answer sets the state back to idle.
int RunQuestion() {
    TalkWindow& t = talk_window;
    if (event_question_kind == kShop) {
        if (Pressed(kActUp)) {
            t.question_cursor = static_cast<std::uint8_t>((t.question_cursor + 2) % 3);
            talk_hooks.play_se(2);
        } else if (Pressed(kActDown)) {
            t.question_cursor = static_cast<std::uint8_t>((t.question_cursor + 1) % 3);
            talk_hooks.play_se(2);
        }
        if (Pressed(kActConfirm)) {
            talk_hooks.play_se(3);
            t.state = kTalkIdle;
            static constexpr int kShopAnswers[3] = {2, 3, 0};  // 買う, 売る, やめる
            return kShopAnswers[t.question_cursor % 3];
        }
        if (Pressed(kActCancel)) {
            talk_hooks.play_se(4);
            t.state = kTalkIdle;
            return 0;
        }
        return 1;
    }
    if (Pressed(kActUp)) {
        t.question_cursor = 0;
        talk_hooks.play_se(2);
    } else if (Pressed(kActDown)) {
        t.question_cursor = 1;
        talk_hooks.play_se(2);
    }
    if (Pressed(kActConfirm)) {
        talk_hooks.play_se(3);
        t.state = kTalkIdle;
        return t.question_cursor == 0 ? 0 : 2;  // はい, いいえ
    }
    if (Pressed(kActCancel)) {
        talk_hooks.play_se(4);
        t.state = kTalkIdle;
        return 2;
    }
    return 1;
}

}  // namespace

// Stops at the first NUL, as when the name comes from a fixed-size field. "a\b" becomes "a\\b";
// bytes below 0x20 and 0x7F are dropped.
std::string TalkTextOf(const std::string& name) {
    std::string out;
    for (std::size_t i = 0; i < name.size();) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (c == 0) break;
        if (KitIsLeadByte(c)) {
            // A lead byte without its trail would take the next byte of the script as its own.
            if (i + 1 >= name.size() || name[i + 1] == 0) break;
            out.append(name, i, 2);
            i += 2;
            continue;
        }
        if (c == '\\') out += "\\\\";  // the message window types an escaped backslash as one backslash
        else if (c >= 0x20 && c != 0x7F) out += static_cast<char>(c);
        ++i;
    }
    return out;
}

void PrepareTalkScript(const std::vector<std::string>& lines, const TalkSubstitutions& subs, TalkWindow* talk) {
    TalkWindow& t = *talk;
    t.text.clear();
    t.name_count = 0;
    t.stand_count = 0;
    std::memset(t.names, 0, sizeof(t.names));
    std::memset(t.stand_ids, 0, sizeof(t.stand_ids));
    CopyName(t.speaker_name, lines.empty() ? std::string() : lines[0]);
    t.stand_id = lines.size() > 1 ? ParseStandId(lines[1]) : 0;

    for (std::size_t i = 2; i < lines.size(); ++i) {
        const std::string line = CutLine(lines[i], kTalkLineBytes - 1);
        const bool last = i + 1 == lines.size();
        // The line becomes a marker: StepMessage reports 'o' there and RunTalk takes the next
        // stored name. Past 32 names the line is dropped entirely.
        if (line.compare(0, 2, "\\o") == 0) {
            if (t.name_count < kTalkMaxNames) {
                CopyName(t.names[t.name_count++], line.substr(2));
                t.text += "\\c\\o";
            }
        } else if (line.compare(0, 2, "\\s") == 0) {
            if (t.stand_count < kTalkMaxStands) {
                t.stand_ids[t.stand_count++] = ParseStandId(line.substr(2));
                t.text += "\\c\\s";
            }
        } else if (!line.empty() && line[0] == '\\') {
            t.text += line;
            if (!last) t.text += '\n';
        } else {
            t.text += WithoutChangeCodes(line);
            // No newline follows the last line, so the text does not end in an empty line.
            if (!last) t.text += '\n';
        }
    }

    std::string& s = t.text;
    // The written \n codes become real newlines first, so the two joins below also remove them
    // next to a \c.
    ReplaceAllInString("\\n", s, "\n");
    ReplaceAllInString("\\g", s, subs.gender == 1 ? "男" : "女");
    // Lines "abc" and "\l" become "abc\n\l", then "abc\n\c\l", then "abc\c\l": a clear code leaves
    // no empty line around it.
    ReplaceAllInString("\\l", s, "\\c\\l");
    ReplaceAllInString("\n\\c", s, "\\c");
    ReplaceAllInString("\\c\n", s, "\\c");
    // Every ・ is followed by a \w code.
    ReplaceAllInString("・", s, "・\\w");
    // Names come last: whatever they hold is typed as it stands and never meets a later replacement.
    s = SubstituteNames(s, subs);
}

TalkSubstitutions CurrentTalkSubstitutions() {
    TalkSubstitutions subs;
    // strnlen keeps the copy inside each fixed field, even when the field has no terminator.
    subs.player_name.assign(player_state.player_name, strnlen(player_state.player_name, sizeof(player_state.player_name)));
    subs.typed_text.assign(message_arg, strnlen(message_arg, sizeof(message_arg)));
    subs.doll_nickname.assign(event_nickname, strnlen(event_nickname, sizeof(event_nickname)));
    subs.gender = player_state.gender;
    const DollNames& names = GetDollNames();
    subs.species_alt = GetTableString(player_state.companion_species, names.alt2);
    subs.species_name = GetTableString(player_state.companion_species, names.name);
    return subs;
}

int LoadTalkScript(int id) {
    if (id < 0) return -1;
    char path[256];
    // Id 1234 opens "dat\vh_dat3\script\talk\012\01234.txt": the folder is the id divided by 100.
    std::snprintf(path, sizeof(path), "%s\\%03d\\%05d.txt", kTalkFolder, id / 100, id);
    UseGameArchives();
    const int h = KitFileOpen(path, 0);
    if (h <= 0) return -1;
    std::vector<std::string> lines;
    char name[kTalkNameBytes];
    // The first line goes into a name-sized buffer. If even that read fails, the talk is prepared
    // from no lines and still returns 0.
    if (KitFileReadLine(name, sizeof(name), h) >= 0) {
        lines.emplace_back(name);
        char buf[kTalkLineBytes];
        while (KitFileReadLine(buf, sizeof(buf), h) >= 0) lines.emplace_back(buf);
    }
    KitReleaseHandle(h);
    PrepareTalkScript(lines, CurrentTalkSubstitutions(), &talk_window);
    // Called even when stand_id is 0.
    talk_hooks.load_stand_image(static_cast<std::int16_t>(talk_window.stand_id));
    return 0;
}

int StartTalk(int id) {
    if (LoadTalkScript(id) != 0) return -1;
    TalkWindow& t = talk_window;
    t.next_name = 0;
    t.next_stand = 0;
    t.frame_counter = 0;
    ClearMessage(MessageSpeedInUse());
    t.last_step = 0;
    t.close_timer = 0;
    // Waiting first, so typing starts only after queued loads, such as the stand picture, are
    // done.
    t.state = kTalkWaiting;
    return 0;
}

void ResetTalk() {
    TalkWindow& t = talk_window;
    // 30 makes RunChoiceMenu draw nothing from the next frame on.
    t.close_timer = 30;
    t.large_text = 0;
    t.next_name = 0;
    t.next_stand = 0;
    ClearMessage(MessageSpeedInUse());
    t.state = kTalkIdle;
    t.last_step = 0;
    talk_hooks.release_stand_image();
    t.stand_id = 0;
}

int RunTalk(int mode, int no_skip) {
    TalkWindow& t = talk_window;
    t.mode = static_cast<std::uint8_t>(mode);
    const bool press = Pressed(kActConfirm) || Pressed(kActCancel);
    // no_skip stops a press from fast-forwarding the text, but it still counts towards closing.
    const int fast = press && !no_skip ? 1 : 0;
    int close = press && mode == 0 ? 1 : 0;
    // With event_direction_flag set, any direction also closes in mode 0.
    if (mode == 0 && event_direction_flag) {
        for (int a = kActDown; a <= kActUp; ++a)
            if (Pressed(a)) close = 1;
    }

    switch (t.state) {
    case kTalkWaiting:
        if (CountPendingLoads() != 0) return 1;
        t.state = kTalkOpening;
        t.slide = kSlideClosed;
        t.alpha = 0.0f;
        return 1;
    case kTalkOpening:
        ++t.frame_counter;
        if (HasStandPicture()) {
            EaseThird(&t.slide, 0.0f);
            EaseThird(&t.alpha, 255.0f);
            if (t.alpha == 255.0f && t.frame_counter >= kOpeningFrames) t.state = kTalkTyping;
        } else if (t.frame_counter >= kOpeningFrames) {
            t.state = kTalkTyping;
        }
        return 1;
    case kTalkTyping: {
        // Effect 9 plays only when a press skips and the previous step returned 2 or 3.
        if ((t.last_step == 2 || t.last_step == 3) && fast) talk_hooks.play_se(9);
        const int r = talk_hooks.step_message(t.text.c_str(), fast, close);
        t.last_step = r;
        // A step result of 0 or -1 ends the text. The picture slides out and no change follows.
        if (r == 0 || r == -1) {
            t.change_stand_pending = 0;
            t.state = kTalkClosing;
        } else if (r == 'l') {
            t.large_text = t.large_text ? 0 : 1;
        } else if (r == 'o') {
            // A script can write more \o codes into its text than it has names: those keep the name.
            if (t.next_name < t.name_count) {
                std::memcpy(t.speaker_name, t.names[t.next_name], kTalkNameBytes);
                ++t.next_name;
            }
        } else if (r == 's') {
            // The picture slides out. Closing then loads the next \s picture and goes back to
            // Waiting, which resumes typing through Opening. frame_counter is not reset, so that
            // second opening waits only for the fade-in.
            t.change_stand_pending = 1;
            t.state = kTalkClosing;
        }
        return 1;
    }
    case kTalkClosing:
        if (HasStandPicture()) {
            EaseThird(&t.slide, kSlideClosed);
            EaseThird(&t.alpha, 0.0f);
            // Falling from 255, alpha reaches 0 on the 15th closing frame; until then the talk
            // stays in Closing.
            if (t.alpha != 0.0f) return 1;
            talk_hooks.release_stand_image();
            t.stand_id = 0;
        }
        t.state = kTalkIdle;
        if (t.change_stand_pending) {
            // Past the script's own pictures a change shows none rather than reading beyond the list.
            t.stand_id = 0;
            if (t.next_stand < t.stand_count) t.stand_id = t.stand_ids[t.next_stand++];
            talk_hooks.load_stand_image(static_cast<std::int16_t>(t.stand_id));
            t.state = kTalkWaiting;
            return 1;
        }
        // With no question, the talk ends here with the state idle.
        if (event_question_kind == kNoQuestion) return 0;
        t.state = kTalkQuestion;
        t.question_cursor = 0;
        return 1;
    case kTalkQuestion:
        return RunQuestion();
    // Idle or any unknown state: counters reset and the talk reports it is over.
    default:
        t.next_name = 0;
        t.next_stand = 0;
        t.frame_counter = 0;
        return 0;
    }
}

void RunChoiceMenu() {
    TalkWindow& t = talk_window;
    // After a talk ends, the window is still drawn on the next two idle frames (timer 1 and 2) and
    // then hidden. The timer stops counting at 30.
    if (t.state == kTalkIdle) {
        if (t.close_timer < 30) ++t.close_timer;
        if (t.close_timer > 2) return;
    } else {
        t.close_timer = 0;
    }
    // The timers advance even on frames where nothing is drawn.
    t.arrow_timer = (t.arrow_timer + 1) % 48;
    if (!draw_this_frame) return;

    // The name, question and message are drawn on menu_half_canvas. The picture, the boxes and
    // then the stretched canvas go onto game_buffer, so the text lies over the text box.
    const int previous_target = KitGetDrawTarget();
    KitSetDrawTarget(menu_half_canvas);
    KitClearTarget(nullptr);
    const int font = GetFont19(-1);
    int box_w = 0;
    if (t.speaker_name[0]) {
        const int text_w = KitTextWidth(t.speaker_name, static_cast<int>(std::strlen(t.speaker_name)), font);
        // A name 50 wide gives a box of 78 (70 is the minimum, plus 8); one 100 wide gives 108.
        box_w = std::max(text_w, 70) + 8;
        DrawStringCentered(box_w / 2, font, t.speaker_name, 253, kBlack);
    }
    if (t.state == kTalkQuestion) {
        const int cursor = common_graphics[kCommonCursor];
        if (event_question_kind == kShop) {
            KitDrawImage(380, 189, common_graphics[kCommonShopBox], 1);
            KitDrawText(404, 195, "買う", kBlack, font);
            KitDrawText(404, 217, "売る", kBlack, font);
            KitDrawText(404, 239, "やめる", kBlack, font);
            // The rows start at y 195, 217 and 239, and the cursor sits 9 lower on the chosen row.
            KitDrawImageRotated(400, 204 + 22 * t.question_cursor, 1.0, -kPi / 2, cursor, 1, 0);
        } else {
            KitDrawImage(380, 211, common_graphics[kCommonYesNoBox], 1);
            KitDrawText(404, 217, "はい", kBlack, font);
            KitDrawText(404, 239, "いいえ", kBlack, font);
            KitDrawImageRotated(400, 226 + 22 * t.question_cursor, 1.0, -kPi / 2, cursor, 1, 0);
        }
    }
    DrawMessage(font, 15, 284, kBlack, 3, t.large_text ? 3.0 : 0.0);
    // The wait arrow shows only while typing in mode 0 after a step of 2 or 3. It spends 24 frames
    // at y 348, then 24 at 352.
    if ((t.last_step == 2 || t.last_step == 3) && t.state == kTalkTyping && t.mode == 0)
        KitDrawImage(466, t.arrow_timer < 24 ? 348 : 352, common_graphics[kCommonCursor], 1);

    KitSetDrawTarget(game_buffer);
    if (HasStandPicture() && t.state != kTalkWaiting && talk_stand_image > 0) {
        int w = 0, h = 0;
        KitGetImageSize(talk_stand_image, &w, &h);
        KitSetSamplingMode(1);
        KitSetBlendMode(17, static_cast<int>(t.alpha));
        // The picture is centred vertically on y 900; slide pushes it right as it closes.
        KitDrawImageRotatedF(760.0f + t.slide, 900.0f - h / 2.0f, 1.0, 0.0, talk_stand_image, 1, 0);
        // Blend and sampling modes go back to their defaults, so later drawing is not faded.
        KitSetBlendMode(17, 255);
        KitSetSamplingMode(0);
    }
    if (t.speaker_name[0]) {
        KitDrawImageStretched(0, 498, 2 * box_w, 544, talk_name_boxes[0], 0);
        DrawGraphScaled(2 * box_w, talk_name_boxes[1], 498, 2.0f, 1);
    }
    KitDrawImageStretched(0, 544, 960, 720, common_graphics[kCommonTextBox], 1);
    KitDrawImageStretched(0, 0, kGameWidth, kGameHeight, menu_half_canvas, 1);
    // The caller's draw target is restored.
    KitSetDrawTarget(previous_target);
}

void LoadTalkNameBoxes() {
    // The images are only queued; RunTalk's Waiting state holds the talk while CountPendingLoads
    // is not 0.
    QueueLoadGraph("dat\\vh_dat1\\talkImage\\box\\nameBox1.png", &talk_name_boxes[0]);
    QueueLoadGraph("dat\\vh_dat1\\talkImage\\box\\nameBox2.png", &talk_name_boxes[1]);
}

void SetupTextInputLook() {
    KitSetTextInputFont(GetFont19(-1));
    KitSetTextInputBlink(500);
    const unsigned black = KitPackColor(0, 0, 0), white = KitPackColor(255, 255, 255);
    KitSetTextInputColors(black, 0, black, 0, KitPackColor(220, 220, 220), 0, black, 0, black, 0,
                          KitPackColor(192, 192, 255), 0, black, 0, white, 0, black, 0, black, 0, black, 0, white, 0,
                          KitPackColor(0, 0, 255), 0, white, 0, black, 0, black, 0, black, 0);
}
