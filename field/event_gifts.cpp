// The event opcodes that give and keep: a doll joins the party or a box with a fanfare and a nickname,
// an item is handed over with its jingle, the shopkeeper greets and opens the bag to buy or sell, the
// save point saves, and the bag opens in sell mode. Run by the event interpreter; the saving text is
// drawn with the event overlays.
#include "field/event_gifts.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "app/action_input.h"
#include "app/message_window.h"
#include "app/name_input.h"
#include "app/save_thread.h"
#include "app/scenes.h"
#include "app/settings.h"
#include "app/sound.h"
#include "app/talk_window.h"
#include "data/doll_services.h"
#include "data/player_state.h"
#include "data/text_tables.h"
#include "field/event_handover.h"
#include "field/event_interpreter.h"
#include "field/field_overlays.h"
#include "field/field_services.h"
#include "field/map_files.h"
#include "field/pause_menu.h"
#include "field/town_tables.h"
#include "kit/kit.h"
#include "kit/sjis.h"
#include "menus/item_bag.h"
#include "menus/menu_scenes.h"
#include "menus/menu_services.h"

// Shared stage of the doll, item and shop opcodes; each resets it on its first run, so only one of
// them may be mid-run at a time.
std::uint8_t event_menu_state = 0;
// 0 when idle, 1 while the saving text shows, 2 while the result text shows; DrawEventSaveMessage
// draws only in 1 and 2.
std::int32_t event_save_state = 0;
std::int32_t event_wait_frames = 0;
// Kept outside the opcode so that the kItemJingle stage waits on the same fanfare that kItemStart
// requested.
std::uint8_t jingle_bgm = 8;

namespace {

constexpr int kNextSlot = 33;      // a jump operand meaning the next instruction
constexpr int kTalkThenEnd = 34;   // opcode 20's failure operand: say talk 21, then end the program
constexpr int kSpeciesCount = 512;
constexpr int kDollFanfare = 6;
constexpr int kQuestionNone = 0, kQuestionYesNo = 1, kQuestionShop = 2;
constexpr int kSaveMinFrames = 32;   // the saving text stays more than this once typed
constexpr int kSaveDoneFrames = 30;  // the result text stays more than this once typed

// kDollFailed and any unlisted value reach the default case of RunGiveDoll, which jumps to a4.
enum GiveDollState : std::uint8_t {
    kDollStart = 0, kDollAskNickname = 1, kDollNaming = 2, kDollStore = 10, kDollToldBox = 11, kDollDone = 15,
    kDollFailed = 100,
};
enum GiveItemState : std::uint8_t { kItemStart = 0, kItemJingle = 1, kItemTellNoRoom = 2 };
enum ShopState : std::uint8_t {
    kShopGreet = 0, kShopChoose = 1, kShopBuy = 2, kShopSell = 3, kShopAgain = 5, kShopChooseAgain = 6,
    kShopFarewell = 10, kShopFarewellTalk = 11, kShopDone = 12,
};

// The three turns of a frame; Jump(33) turns into Next, so Jump(5) gives {false, 5} and Jump(33)
// gives {false, -1}.
GiftResult Wait() { return {true, -1}; }
GiftResult Next() { return {false, -1}; }
GiftResult Jump(int target) { return {false, target == kNextSlot ? -1 : target}; }

// A talk of the event: the question kind of its end; id 0 closes the window instead.
void BeginTalk(int id, int question) {
    event_question_kind = static_cast<std::uint8_t>(question);
    event_direction_flag = 0;
    if (id != 0)
        StartTalk(id);
    else
        talk_window.state = kTalkIdle;
}

// The talk runs on while the fanfare plays, deaf to the keys.
void RunTalkDeaf() {
    // The old value is restored rather than cleared, so input that was already disabled stays
    // disabled.
    const std::uint8_t was = input_disabled;
    input_disabled = 1;
    RunTalk(0, 1);
    input_disabled = was;
}

// message_arg carries the name the talks show, and after name input it holds the typed name that
// kDollNaming reads back.
void SetMessageArg(const char* text) { KitSjisCopy(message_arg, sizeof(message_arg), text); }

// Passed to RunSceneHandover, which calls it once the screen is fully covered; the input starts
// from the event doll's nickname.
void OpenNicknameInput(const EventInstruction&) {
    OpenNameInput(KitFieldText(event_doll.nickname).c_str(), 1, SceneField);
    scene_id = SceneNameInput;
}
// Bag mode 4 buys from list a0; mode 3 sells, as in OpenShopSell and OpenBagFromEvent.
void OpenShopBuy(const EventInstruction& in) {
    OpenItemBag(SceneField, 4, in.a0);
    scene_id = SceneItemBag;
}
void OpenShopSell(const EventInstruction&) {
    OpenItemBag(SceneField, 3, 0);
    scene_id = SceneItemBag;
}

GiftResult GiveDollStart(const EventInstruction& in) {
    // Fails to a4 before any doll is built when no box slot is free or the species is 512 or
    // above; a0 of 0 gives the companion doll instead.
    if (FindFreeBoxSlot() == -1 || in.a0 >= kSpeciesCount) return Jump(in.a4);
    DollCore doll;
    if (in.a0 == 0) {
        doll = companion_doll;
        SetMessageArg(GetTableString(player_state.companion_species, GetDollNames().name));
    } else {
        doll = EmptyDollCore();
        SetMessageArg(GetTableString(in.a0, GetDollNames().name));
        CreateDoll(in.a0, &doll, static_cast<std::uint8_t>(in.a1), in.a2);
        // The origin records the loaded map only when a3 is 1, else 0.
        SetDollOrigin(0, &doll, in.a3 == 1 ? loaded_map_id : 0);
    }
    SetEventDoll(doll);
    // The book entry is made here, before storing, so it stays even if AddDollToPartyOrBox later
    // fails.
    RegisterDollBook(doll.species, doll.style);
    BeginTalk(10, kQuestionYesNo);
    RequestBgm(kDollFanfare, 0, 1);
    event_menu_state = kDollAskNickname;
    return Wait();
}

}  // namespace

// Stages run start, yes/no talk over the fanfare, optional naming, store, box notice, done; each
// call handles one stage and returns.
GiftResult RunGiveDoll(const EventInstruction& in, bool first_run) {
    if (first_run) event_menu_state = kDollStart;
    switch (event_menu_state) {
        case kDollStart: return GiveDollStart(in);
        case kDollAskNickname: {
            // While fanfare 6 plays the talk keeps typing but cannot be answered.
            if (IsBgmPlaying(kDollFanfare) != 0) {
                RunTalkDeaf();
                return Wait();
            }
            // A result of 0 goes to naming and 2 stores the doll unnamed; any other result repeats
            // this stage. RunSceneHandover only starts its fade itself when event_step is 0, so
            // scene_fade_out is set here.
            const int r = RunTalk(0, 0);
            if (r == 0) {
                event_menu_state = kDollNaming;
                scene_fade_out = 1;
            } else if (r == 2) {
                event_menu_state = kDollStore;
            }
            return Wait();
        }
        case kDollNaming: {
            if (RunSceneHandover(in, OpenNicknameInput) != 0) return Wait();
            // SetEventDoll takes a whole doll, so the nickname is written into a copy.
            DollCore named = event_doll;
            KitSjisCopy(named.nickname, sizeof(named.nickname), message_arg);
            SetEventDoll(named);
            event_menu_state = kDollStore;
            return Wait();
        }
        case kDollStore: {
            // -1 fails to a4; 7 means the doll went to a box and talk 11 names it; any other value
            // finishes at once.
            const int where = AddDollToPartyOrBox(&event_doll);
            if (where == -1) return Jump(in.a4);
            if (where == 7) {
                SetMessageArg(KitFieldText(event_doll.nickname).c_str());
                BeginTalk(11, kQuestionNone);
                event_menu_state = kDollToldBox;
                return Wait();
            }
            event_menu_state = kDollDone;
            return Wait();
        }
        case kDollToldBox: {
            const int r = RunTalk(0, 0);
            if (r == 0 || r == 2) event_menu_state = kDollDone;
            return Wait();
        }
        case kDollDone: return Next();
        default: return Jump(in.a4);
    }
}

// For name "X" and 3 this builds "X 3個", then KitSjisCopy fits it into out.
void FormatItemGift(char* out, int size, const char* name, int count) {
    char count_text[16];
    std::snprintf(count_text, sizeof(count_text), " %d個", count);
    const std::string whole = std::string(name) + count_text;
    KitSjisCopy(out, static_cast<std::size_t>(size), whole.c_str());
}

GiftResult RunGiveItem(const EventInstruction& in, bool first_run) {
    if (first_run) event_menu_state = kItemStart;
    switch (event_menu_state) {
        case kItemStart: {
            const std::uint8_t genre = GetItemGenre(in.a0);
            // The jingle is chosen before the genre check, so even an unknown item changes
            // jingle_bgm.
            jingle_bgm = genre == 6 ? 9 : 8;
            if (genre == kNoGenre) return Next();
            // Only the low byte of a1 counts: 257 gives 1, 256 gives 0.
            const int count = in.a1 & 0xff;
            const char* name = GetTableString(in.a0, GetItemTable().name);
            if (count == 1)
                SetMessageArg(name);
            else
                FormatItemGift(message_arg, sizeof(message_arg), name, count);
            // A result of 0 means the items were added; a3 other than 0 gives them without a talk
            // or jingle.
            if (AddItem(count, in.a0) == 0) {
                if (in.a3 != 0) return Next();
                BeginTalk(20, kQuestionNone);
                RequestBgm(jingle_bgm, 0, 1);
                event_menu_state = kItemJingle;
                return Wait();
            }
            // With no room: a2 of 33 goes on, 34 says talk 21 and ends the program through the
            // default stage, and any other value jumps there.
            if (in.a2 == kNextSlot) return Next();
            if (in.a2 != kTalkThenEnd) return Jump(in.a2);
            BeginTalk(21, kQuestionNone);
            event_menu_state = kItemTellNoRoom;
            return Wait();
        }
        case kItemJingle:
            if (IsBgmPlaying(jingle_bgm) != 0) {
                RunTalkDeaf();
                return Wait();
            }
            return RunTalk(0, 0) != 0 ? Wait() : Next();
        default:
            return RunTalk(0, 0) == 0 ? Jump(kEventSlots) : Wait();
    }
}

GiftResult RunShop(const EventInstruction& in, bool first_run) {
    if (first_run) event_menu_state = kShopGreet;
    // The list is fetched every frame but loaded only by the greeting, from a0.
    BuyList& list = GetBuyList();
    switch (event_menu_state) {
        case kShopGreet:
            LoadBuyList(in.a0, &list);
            BeginTalk(list.greeting_talk, kQuestionShop);
            event_menu_state = kShopChoose;
            return Wait();
        case kShopChoose:
        case kShopChooseAgain: {
            const int r = RunTalk(0, 0);
            // A result of 2 buys and 3 sells, both through a fade; 0 says farewell; any other
            // result keeps asking.
            if (r == 2 || r == 3) {
                event_menu_state = r == 2 ? kShopBuy : kShopSell;
                scene_fade_out = 1;
            } else if (r == 0) {
                event_menu_state = kShopFarewell;
            }
            return Wait();
        }
        case kShopBuy:
        case kShopSell:
            // One stage both opens the bag after the fade out and waits through the fade back; a
            // result of 0 means the screen is clear again.
            if (RunSceneHandover(in, event_menu_state == kShopBuy ? OpenShopBuy : OpenShopSell) != 0)
                return Wait();
            event_menu_state = kShopAgain;
            return Wait();
        case kShopAgain:
            BeginTalk(list.again_talk, kQuestionShop);
            event_menu_state = kShopChooseAgain;
            return Wait();
        case kShopFarewell:
            // The farewell talk is started and run in the same frame; if that first run already
            // leaves it not running, the program goes on at once.
            BeginTalk(list.farewell_talk, kQuestionNone);
            if (RunTalk(0, 0) == 1) {
                event_menu_state = kShopFarewellTalk;
                return Wait();
            }
            return Next();
        case kShopFarewellTalk:
            return RunTalk(0, 0) == 1 ? Wait() : Next();
        default: return Next();
    }
}

// The save runs on a thread; stage 1 shows the saving text until the thread is done and the typed
// text has stayed more than 32 frames, then stage 2 shows the result more than 30 frames.
GiftResult RunSaveOpcode(const EventInstruction&, bool first_run) {
    if (first_run) {
        BeginFieldSave();
        ClearMessage(MessageSpeedInUse());
        event_save_state = 1;
        event_wait_frames = 0;
        return Wait();
    }
    if (event_save_state == 1) {
        // StepMessage returns 3 once the text is fully typed; frames are counted only from then.
        if (StepMessage(kSavingText, 0, 0) == 3) ++event_wait_frames;
        if (!IsSaveThreadRunning() && event_wait_frames > kSaveMinFrames) {
            // The thread is joined even though it has stopped, before its result text and sound
            // are read.
            WaitSaveThread();
            event_save_state = 2;
            event_wait_frames = 0;
            ClearMessage(MessageSpeedInUse());
            PlaySe(FieldSaveResultSe());
        }
        return Wait();
    }
    if (StepMessage(FieldSaveResultText(), 0, 0) == 3) ++event_wait_frames;
    if (event_wait_frames <= kSaveDoneFrames) return Wait();
    event_wait_frames = 0;
    ClearMessage(MessageSpeedInUse());
    // The text box goes with the text.
    event_save_state = 0;
    return Next();
}

void OpenBagFromEvent() {
    // Unlike the shop, there is no fade and no handover.
    scene_id = SceneItemBag;
    OpenItemBag(SceneField, 3, 0);
}

void DrawEventSaveMessage() {
    // Drawing follows event_save_state, so resetting it to 0 removes the box in the same frame.
    if (event_save_state == 1 || event_save_state == 2) DrawMessageOverField();
}
