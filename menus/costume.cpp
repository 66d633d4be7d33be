// The costume scene's driver, list keys and preview animation (see costume.h).
#include "menus/costume.h"

#include <algorithm>

#include "app/asset_queue.h"
#include "app/image_draw.h"
#include "app/message_window.h"
#include "app/scenes.h"
#include "app/sound.h"
#include "app/text_draw.h"
#include "data/doll_records.h"
#include "data/doll_services.h"
#include "data/player_state.h"
#include "kit/kit.h"
#include "menus/doll_menu.h"
#include "menus/menu_services.h"

CostumeState costume = {};
CostumeImages costume_images = {};
const char CostumeNames[4][32] = {"いつもの", "カラー１", "衣装１", "NULL"};

namespace {

constexpr const char* kDollFolder = "dat\\vh_dat3\\doll\\";

// False when doll_slot is kPartySize or more, that is, when no party slot was chosen.
bool HasDoll() { return costume.doll_slot < kPartySize; }

// Builds the costume list from the species' sprite sheets: each of the 4 sheets whose load flag is
// set becomes an entry, in sheet order. Species 0 (no doll) and species outside 1..511 give an
// empty list. Example: flags set for sheets 0 and 2 give the list {0, 2}, and a doll wearing sheet
// 2 starts with the cursor on 1.
void InitCostume() {
    CostumeState& c = costume;
    c.pose = 0;
    c.pose_shown = 0;
    c.pose_frames = 0;
    c.doll_slot = doll_menu_choice;
    DollCore core;
    GetPartyDollCore(c.doll_slot, &core);
    c.costume_species = HasDoll() ? core.species : 0;
    c.costume_count = 0;
    if (c.costume_species >= 1 && c.costume_species < 512)
        for (int sheet = 0; sheet < 4; ++sheet)
            if (DollSpriteLoadFlags[c.costume_species][sheet]) c.costume_list[c.costume_count++] = static_cast<std::uint8_t>(sheet);
    // The cursor starts on the doll's own sheet in the list, so the preview shows what a confirm stores.
    c.costume_cursor = 0;
    for (int i = 0; i < c.costume_count; ++i)
        if (HasDoll() && c.costume_list[i] == core.costume) c.costume_cursor = i;
    c.costume_mode = kCostumeList;
    c.answer_no = 0;
    c.cancelled = 0;
}

// Also queues the sprites of the doll's species for the preview. The command and item-base strips
// are cut into 13 and 5 pieces.
void QueueCostumeImages() {
    CostumeImages& im = costume_images;
    QueueMenuImage(kDollFolder, "visual\\back.png", &im.back);
    QueueMenuImage(kDollFolder, "visual\\back2.png", &im.back2);
    QueueLoadDivGraph(im.command, "dat\\vh_dat3\\doll\\menu\\command.png", 13, 2, 7, 73, 38);
    QueueMenuImage(kDollFolder, "menu\\commandCsr.png", &im.command_csr);
    QueueMenuImage(kDollFolder, "reincarnation\\footer.png", &im.footer);
    QueueLoadDivGraph(im.item_base, "dat\\vh_dat3\\item\\itemBase.png", 5, 1, 5, 218, 49);
    LoadDollSprites(costume.costume_species);
}

// Each divided strip is passed to FreeMenuImage by its first handle, and then every handle in its
// array is zeroed.
void FreeCostumeImages() {
    CostumeImages& im = costume_images;
    FreeMenuImage(im.back);
    FreeMenuImage(im.back2);
    FreeMenuImage(im.command[0]);
    for (int& h : im.command) h = 0;
    FreeMenuImage(im.command_csr);
    FreeMenuImage(im.footer);
    FreeMenuImage(im.item_base[0]);
    for (int& h : im.item_base) h = 0;
    ReleaseAllDollSprites();
}

void Leave() { LeaveMenuScene(costume.frame, costume.frame.return_scene); }

// Keys 8 and 9 cycle the preview pose through 0..2; (pose + 2) % 3 steps back, so 0 goes to 2. Key
// 3 before the first entry, or key 0 past the last, moves to the return button with answer_no 1.
// Key 6 cancels. Key 5 asks for confirmation only when the entry differs from the costume being
// worn.
void ListKeys() {
    CostumeState& c = costume;
    if (MenuPressed(8)) {
        c.pose = (c.pose + 2) % 3;
        PlaySe(2);
    } else if (MenuPressed(9)) {
        c.pose = (c.pose + 1) % 3;
        PlaySe(2);
    }
    if (MenuRepeats(3)) {
        if (c.costume_cursor <= 0) c.costume_mode = kCostumeReturn, c.answer_no = 1;
        else --c.costume_cursor;
        PlaySe(2);
    } else if (MenuRepeats(0)) {
        if (c.costume_cursor >= c.costume_count - 1) c.costume_mode = kCostumeReturn, c.answer_no = 1;
        else ++c.costume_cursor;
        PlaySe(2);
    } else if (MenuPressed(6)) {
        PlaySe(4);
        c.cancelled = 1;
        Leave();
    } else if (MenuPressed(5)) {
        // An empty list (no doll in the chosen slot) has nothing to wear.
        if (c.costume_count == 0 || CurrentCostume() == c.costume_list[c.costume_cursor]) {
            PlaySe(5);
        } else {
            c.costume_mode = kCostumeQuestion;
            c.answer_no = 0;
            PlaySe(3);
        }
    }
}

// From the return button, key 3 goes to the last entry (0 for an empty list) and key 0 to the
// first. Key 5 leaves as a cancel.
void ReturnButtonKeys() {
    CostumeState& c = costume;
    if (MenuRepeats(3)) {
        c.costume_mode = kCostumeList;
        c.costume_cursor = std::max(c.costume_count - 1, 0);
        PlaySe(2);
    } else if (MenuRepeats(0)) {
        c.costume_mode = kCostumeList;
        c.costume_cursor = 0;
        PlaySe(2);
    } else if (MenuPressed(5)) {
        PlaySe(3);
        c.cancelled = 1;
        Leave();
    }
}

// answer_no 0 means yes, which applies the costume, and 1 means no, which goes back to the list.
// Keys 3 and 0 toggle the answer; key 6 returns to the list.
void QuestionKeys() {
    CostumeState& c = costume;
    if (MenuRepeats(3) || MenuRepeats(0)) {
        c.answer_no = 1 - c.answer_no;
        PlaySe(2);
    } else if (MenuPressed(6)) {
        c.costume_mode = kCostumeList;
        PlaySe(4);
    } else if (MenuPressed(5)) {
        if (c.answer_no == 1) {
            c.costume_mode = kCostumeList;
        } else {
            // The costume only picks the sheet that draws the doll: HP, SP and ailments stay as they are.
            DollCore core;
            // The doll is read, its sheet changed and packed back. With no party doll in the slot
            // nothing is written, but the mode still becomes done.
            GetPartyDollCore(c.doll_slot, &core);
            core.costume = c.costume_list[c.costume_cursor];
            if (PartyDoll* doll = GetPartyDoll(c.doll_slot)) PackPartyDoll(doll, &core, 0);
            c.costume_mode = kCostumeDone;
        }
        PlaySe(3);
    }
}

// Any other mode, such as kCostumeDone after a confirm, leaves the scene.
void CostumeMain() {
    switch (costume.costume_mode) {
    case kCostumeList: ListKeys(); break;
    case kCostumeReturn: ReturnButtonKeys(); break;
    case kCostumeQuestion: QuestionKeys(); break;
    default: Leave(); break;
    }
}

}  // namespace

int CurrentCostume() {
    // Returns 255 when no doll is chosen. That never matches a list entry, because entries are
    // sheets 0..3.
    if (!HasDoll()) return 255;
    DollCore core;
    GetPartyDollCore(costume.doll_slot, &core);
    return core.costume;
}

// Sets the frame to kMenuInit and records where to return. The next CostumeScene call works from
// that state.
void OpenCostume(std::uint8_t return_scene) {
    costume.frame.state = kMenuInit;
    costume.frame.return_scene = return_scene;
}

// Advances the preview one frame and returns the sprite frame. A pose change restarts the count.
// Pose 0 loops every 56 frames, others every 192. Idle steps every 14 frames through 0, 1, 2, 1.
// Pose 1 shows 5 for 8 frames, alternates 3 and 4 every 8 frames until 128, shows 5 until 136,
// then idles. Pose 2 alternates 6 and 7 for 128 frames, then idles. Example: pose 1 at n = 20
// gives 3 + (12 / 8) % 2 = 4.
int StepCostumePreview() {
    CostumeState& c = costume;
    ++c.pose_frames;
    if (c.pose != c.pose_shown) {
        c.pose_shown = c.pose;
        c.pose_frames = 0;
    }
    const int wrap = c.pose == 0 ? 56 : 192;
    if (c.pose_frames >= wrap) c.pose_frames = 0;
    const int n = c.pose_frames;
    auto idle = [](int frames) {
        const int k = (frames / 14) % 4;
        return k == 3 ? 1 : k;
    };
    switch (c.pose) {
    case 1:
        if (n < 8) return 5;
        if (n < 128) return 3 + ((n - 8) / 8) % 2;
        if (n < 136) return 5;
        return idle(n - 136);
    case 2:
        if (n < 128) return 6 + (n / 8) % 2;
        return idle(n - 128);
    default: return idle(n);
    }
}

void CostumeScene() {
    static const MenuSceneSteps steps = {InitCostume, QueueCostumeImages, CostumeMain, DrawCostume, FreeCostumeImages,
                                         false};
    RunMenuFrame(costume.frame, steps);
}
