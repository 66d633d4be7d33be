// The reincarnation scene's driver, its setup page input, the result page and the reincarnation itself
// (see reincarnation.h). Run by the scene dispatcher while scene 15 is shown.
#include "menus/reincarnation.h"

#include <algorithm>

#include "app/action_input.h"
#include "app/scenes.h"
#include "app/sound.h"
#include "data/data_tables.h"
#include "data/doll_services.h"
#include "data/player_state.h"
#include "kit/system.h"
#include "menus/doll_menu.h"
#include "menus/item_bag.h"
#include "menus/menu_frame.h"

ReincarnationSetup reincarnation = {};

namespace {

// A short alias for the scene record, used by every function below.
ReincarnationSetup& s = reincarnation;

// Moving past row 0 or past this row lands on the back button.
constexpr int kExecuteRow = 5;
constexpr int kInheritItemFirst = 49;

// Every fade passes through kReincFade. With out 1 the cover rises toward 255, with out 0 it falls
// toward 0, and next is the state entered when it arrives.
void StartFade(int out, int next, int slow) {
    s.fade_out = static_cast<std::uint8_t>(out);
    s.next_state = static_cast<std::uint8_t>(next);
    s.slow_fade = slow;
    s.state = kReincFade;
}

void StepFade() {
    // A slow fade moves 12 per frame and takes 22 frames to cross 0-255; the normal fade takes 11.
    const int step = s.slow_fade == 1 ? 12 : 24;
    if (StepMenuFade(s.fade, s.fade_out == 1 ? step : -step)) s.state = s.next_state;
}

void LeaveReincarnation() {
    PlaySe(4);
    // Leaving always fades out at normal speed into kReincFree, which frees the images and
    // switches scene.
    StartFade(1, kReincFree, 0);
}

void ClearTarget() {
    s.target_slot = kNoSlot;
    s.target = nullptr;
}
void ClearSource(int i) {
    s.source_slots[i] = kNoSlot;
    s.sources[i] = nullptr;
}

void ClearRow(int row) {
    switch (row) {
    case 0: ClearTarget(); break;
    case 1:
    case 2: ClearSource(row - 1); break;
    case 3: s.seal_item = 0; break;
    // Row 4, and any row above it, clears the inheritance item.
    default: s.inherit_item = 0; break;
    }
}

bool RowIsSet(int row) {
    switch (row) {
    case 0: return s.target != nullptr;
    case 1:
    case 2: return s.sources[row - 1] != nullptr;
    case 3: return s.seal_item != 0;
    case 4: return s.inherit_item != 0;
    default: return false;
    }
}

void RowsInput() {
    if (MenuPressed(6)) {
        LeaveReincarnation();
        return;
    }
    // Up wins when both are pressed in the same frame.
    const bool up = MenuPressed(3), down = !up && MenuPressed(0);
    if (s.on_back_button) {
        if (up || down) {
            s.on_back_button = 0;
            // From the back button, Up goes to the execute row and Down to the target row, so the
            // back button closes the loop between them.
            s.cursor = up ? kExecuteRow : 0;
            PlaySe(2);
        } else if (MenuPressed(5)) {
            LeaveReincarnation();
        }
        return;
    }
    if (up || down) {
        // The cursor does not wrap; past the first or last row it moves onto the back button.
        if ((up && s.cursor == 0) || (down && s.cursor == kExecuteRow)) s.on_back_button = 1;
        else s.cursor += up ? -1 : 1;
        PlaySe(2);
        return;
    }
    if (!MenuPressed(5)) return;
    // Execute with no target shows the no-target notice. Any other row opens the sub-menu with its
    // cursor on the first option.
    if (s.cursor == kExecuteRow && !s.target) {
        s.step = kReincNoTarget;
    } else {
        s.step = kReincSubMenu;
        s.option_cursor = 0;
    }
    PlaySe(3);
}

void SubMenuInput() {
    const int options = s.cursor == kExecuteRow ? 2 : 3;
    if (MenuPressed(3)) {
        // The cursor wraps; for example, Up from 0 with 3 options gives (0 + 2) % 3 = 2.
        s.option_cursor = (s.option_cursor + options - 1) % options;
        PlaySe(2);
    } else if (MenuPressed(0)) {
        s.option_cursor = (s.option_cursor + 1) % options;
        PlaySe(2);
    }
    if (MenuPressed(5)) {
        if (s.cursor < kExecuteRow && s.option_cursor == 0) {
            // Step 10 + row is acted on only after the fade out has brought the state back to
            // kReincSetup.
            s.step = kReincToPicker + s.cursor;
            PlaySe(3);
            StartFade(1, kReincSetup, 0);
        } else if (s.cursor < kExecuteRow && s.option_cursor == 1) {
            ClearRow(s.cursor);
            s.step = kReincRows;
            PlaySe(3);
        } else if (s.cursor == kExecuteRow && s.option_cursor == 0 && s.target) {
            s.step = kReincAnimation;
            s.anim_frame = 0;
            s.view = 1;
            PlaySe(3);
        } else {
            s.step = kReincRows;
            PlaySe(4);
        }
    } else if (MenuPressed(6)) {
        s.step = kReincRows;
        PlaySe(4);
    }
}

void TakePickerChoice() {
    // Steps 100-102 name the row the picker was opened for; the choice is read from
    // doll_menu_choice.
    const int row = s.step - kReincFromPicker;
    const std::uint8_t choice = doll_menu_choice;
    s.step = kReincBack;
    if (choice >= 6) return;  // cancelled: nothing changes
    // A party slot is used in one row only: choosing it as the target removes it from either
    // source.
    if (row == 0) {
        s.target_slot = choice;
        s.target = GetPartyDoll(choice);
        for (int i = 0; i < 2; ++i)
            if (s.source_slots[i] == choice) ClearSource(i);
        return;
    }
    const int i = row - 1;
    s.source_slots[i] = choice;
    s.sources[i] = GetPartyDoll(choice);
    // A slot chosen as a source is removed from the target and from the other source if either
    // held it.
    if (s.target_slot == choice) ClearTarget();
    if (s.source_slots[1 - i] == choice) ClearSource(1 - i);
}

// Back from a picker or a result: the cursor moves past the rows already set, then the page fades in
// and the reincarnation item is looked for.
void BackToSetup() {
    // For example, with the cursor at 0 and the target and source A set, the cursor moves to row
    // 2. The loop stops at the first unset row or at the execute row.
    for (int row = s.cursor; row >= 0 && row < kExecuteRow && RowIsSet(row); ++row) s.cursor = row + 1;
    s.step = kReincItemTest;
    StartFade(0, kReincSetup, 0);
}

void ItemTest() {
    // At least one reincarnation item lets the rows take input. Without one the page waits, and
    // confirm or cancel leaves the scene.
    if (GetItemCount(kReincarnationItem) >= 1) {
        s.step = kReincRows;
        return;
    }
    // The key check applies only in kReincSetup, not during the fade that BackToSetup has just
    // started.
    if (s.state == kReincSetup && (MenuPressed(5) || MenuPressed(6))) LeaveReincarnation();
}

// Unscrambles into a local copy, so the source doll's record is only read.
int Iv(const PartyDoll* doll, int stat) {
    DollCore core;
    UnscrambleDollCore(&doll->stored, &core);
    return GetDollIv(core, stat);
}

}  // namespace

void OpenReincarnation(std::uint8_t return_scene) {
    s.state = kReincInit;
    s.return_scene = return_scene;
    s.slow_fade = 0;
    scene_id = SceneReincarnation;
}

void ReincarnationInput() {
    switch (s.step) {
    case kReincRows: RowsInput(); break;
    case kReincSubMenu: SubMenuInput(); break;
    case kReincNoTarget:
        if (MenuPressed(5) || MenuPressed(6)) {
            s.step = kReincRows;
            PlaySe(4);
        }
        break;
    case kReincToPicker:
    case kReincToPicker + 1:
    case kReincToPicker + 2:
        // The picker returns to this scene. The six party dolls are handed to menu_party, and the
        // step moves from 10 + row to 100 + row, so the choice is taken on return.
        OpenDollPicker(kDollMenuReincarnate, 1, SceneReincarnation, 0);
        for (int i = 0; i < 6; ++i) menu_party[i] = GetPartyDoll(i);
        s.step += kReincFromPicker - kReincToPicker;
        scene_id = SceneDollMenu;
        break;
    case kReincToPicker + 3:
    case kReincToPicker + 4:
        // Row 3 opens the bag on seal items and row 4 on inheritance items. On return, kReincBack
        // runs BackToSetup.
        OpenItemBag(SceneReincarnation, s.step == kReincToPicker + 3 ? kBagSealItem : kBagInheritItem, 0);
        s.step = kReincBack;
        scene_id = SceneItemBag;
        break;
    case kReincFromPicker:
    case kReincFromPicker + 1:
    case kReincFromPicker + 2: TakePickerChoice(); break;
    case kReincBack:
        BackToSetup();
        // Runs on the same frame as BackToSetup, while the state is already kReincFade.
        ItemTest();
        break;
    case kReincItemTest: ItemTest(); break;
    case kReincAnimation:
        // The animation lasts 41 frames. Sound 41 plays on frame 20, and after frame 40 a slow
        // fade out leads to the result page.
        ++s.anim_frame;
        if (s.anim_frame == 20) PlaySe(41);
        if (s.anim_frame > 40) {
            s.result_step = 0;
            StartFade(1, kReincResult, 1);
        }
        break;
    default: break;
    }
}

void ReincarnationResultInput() {
    switch (s.result_step) {
    case 0:
        // This is the result state's first frame, with the cover fully up. The reincarnation is
        // done now and the result page fades in slowly.
        StartFade(0, kReincResult, 1);
        s.result_step = 1;
        s.view = 2;
        ExecuteReincarnation();
        break;
    case 1:
        if (MenuPressed(5) || MenuPressed(6)) {
            StartFade(1, kReincResult, 0);
            s.result_step = 2;
            PlaySe(3);
        }
        break;
    default:
        // Back through kReincBack, so the item is checked again. The target is cleared, while the
        // sources and items remain.
        s.state = kReincSetup;
        s.result_step = 0;
        s.step = kReincBack;
        s.view = 0;
        ClearTarget();
        s.cursor = 0;
        break;
    }
}

void ChooseInheritance(std::uint16_t inherit_item, bool has_a, bool has_b, int codes[6]) {
    // All six stats start as code 1, and 3 of them are to be inherited. Item 49 keeps all six and
    // inherits none, items 50-55 keep stat item - 50, and item 56 inherits 5.
    std::fill(codes, codes + 6, 1);
    int g = 3;
    if (inherit_item == kInheritItemFirst) {
        std::fill(codes, codes + 6, 0);
        g = 0;
    } else if (inherit_item >= 50 && inherit_item <= 55) {
        codes[inherit_item - 50] = 0;
    } else if (inherit_item == 56) {
        g = 5;
    }
    // One fewer when one or both sources are missing. For example, item 56 with only source A
    // chooses 4 stats.
    int count = has_a && has_b ? g : g - 1;
    // Never more than the stats still open to inheriting; a count of 0 or less chooses nothing.
    count = std::min<int>(count, static_cast<int>(std::count(codes, codes + 6, 1)));
    // Draws random stats, skipping those already chosen or kept, until count have been chosen.
    for (int chosen = 0; chosen < count;) {
        const int stat = KitRandom(5);
        if (codes[stat] != 1) continue;
        // Each chosen stat takes source A or source B at random. It falls back to the other source
        // when one is missing.
        int code = KitRandom(1) == 0 ? 2 : 3;
        if (code == 2 && !has_a) code = 3;
        if (code == 3 && !has_b) code = 2;
        codes[stat] = code;
        ++chosen;
    }
}

void ExecuteReincarnation() {
    // With no target nothing changes and no item is used.
    if (!s.target) return;
    DollCore core;
    UnscrambleDollCore(&s.target->stored, &core);
    const DollSpecies* species = GetSpeciesRecord(core.species);
    const DollForm& base = species->forms[0];
    core.style = 0;
    // The style goes back to 0. An ability slot that form 0 leaves empty falls back to slot 0.
    if (base.abilities[core.ability_slot & 3] == 0) core.ability_slot = 0;
    // The distinct first skills of form 0, in their order.
    std::uint16_t skills[4] = {};
    int known = 0;
    // Zeros and repeats are dropped. For example, first skills {10, 10, 0, 12} give skills {10,
    // 12, 0, 0}.
    for (int k = 0; k < 4; ++k) {
        const std::uint16_t skill = base.first_skills[k];
        if (skill != 0 && std::find(skills, skills + known, skill) == skills + known) skills[known++] = skill;
    }
    for (int k = 0; k < 4; ++k) core.skills[k] = skills[k];
    core.exp = static_cast<std::uint32_t>(ExpAt(species->growth_curve, 1));
    core.bonus_stat = static_cast<std::uint8_t>(KitRandom(4) + 1);
    // A mark stone fixes the bonus stat; for example, item 45 gives 3. Any other seal item keeps
    // the random pick.
    if (s.seal_item >= kFirstMarkStone && s.seal_item <= kLastMarkStone)
        core.bonus_stat = static_cast<std::uint8_t>(s.seal_item - kFirstMarkStone + 1);
    int codes[6];
    const PartyDoll* a = s.sources[0];
    const PartyDoll* b = s.sources[1];
    ChooseInheritance(s.inherit_item, a != nullptr, b != nullptr, codes);
    for (int stat = 0; stat < 6; ++stat) {
        // Code 1, or a copy code whose source is missing, rolls a new value. Code 0 leaves the
        // stat as it was.
        const PartyDoll* from = codes[stat] == 2 ? a : codes[stat] == 3 ? b : nullptr;
        if (codes[stat] == 1 || ((codes[stat] == 2 || codes[stat] == 3) && !from))
            SetDollIv(core, stat, KitRandom(15));
        else if (from)
            SetDollIv(core, stat, Iv(from, stat));
    }
    // PP and the six stat points start again at 0. One reincarnation item is removed before the
    // doll is packed back.
    core.pp = 0;
    std::fill(core.stat_points, core.stat_points + 6, std::uint8_t{0});
    RemoveItem(1, kReincarnationItem);
    PackPartyDoll(s.target, &core, 1);
}

void ReincarnationScene() {
    switch (s.state) {
    case kReincInit:
        // Each entry starts with no dolls and no items chosen, and the cursor on the target row.
        s.seal_item = 0;
        s.inherit_item = 0;
        s.on_back_button = 0;
        s.step = kReincRows;
        s.cursor = 0;
        ClearTarget();
        ClearSource(0);
        ClearSource(1);
        s.view = 0;
        s.state = kReincLoad;
        return;
    case kReincLoad:
        QueueReincarnationImages();
        // Queued again every frame until every image is in. The page then starts fully covered and
        // fades in.
        if (!MenuLoadsDone()) return;
        s.fade = 255;
        StartFade(0, kReincSetup, 0);
        return;
    case kReincSetup: ReincarnationInput(); break;
    case kReincResult: ReincarnationResultInput(); break;
    case kReincFade:
        StepFade();
        break;
    case kReincFree:
        FreeReincarnationImages();
        ReleaseAllDollSprites();
        // Returns to the opener's scene and goes back to init, so the next visit starts afresh.
        scene_id = s.return_scene;
        s.state = kReincInit;
        return;
    default: return;
    }
    // Not drawn on a frame that switched scenes to the picker, the bag or back to the opener. The
    // init, load and free states return earlier.
    if (scene_id == SceneReincarnation) DrawReincarnationScene();
}
