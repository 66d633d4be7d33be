// Fixture of the menu tests: the shell scenes' headless kit over the sample data set, a fresh game with
// a party of our choosing, frames run through the scene dispatcher with injected keys, the sounds the
// menus asked for and what they drew.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "app/shell_scene_fixture.h"
#include "app/sound.h"
#include "battle/battle_records.h"
#include "data/doll_services.h"
#include "data/player_state.h"
#include "data/text_tables.h"
#include "kit/kit.h"
#include "kit/test.h"
#include "battle/ailments.h"
#include "menus/doll_box.h"
#include "menus/doll_menu.h"
#include "menus/item_bag.h"
#include "menus/menu_services.h"
#include "net/net_time_limit.h"
#include "tests/kit/draw_ink.h"

namespace menu_test {

// Kit key codes of the default actions.
constexpr int kDown = kKeyDown, kUp = kKeyUp, kLeft = kKeyLeft, kRight = kKeyRight;
constexpr int kConfirm = kKeyZ, kCancel = kKeyX, kPick = kKeyC, kClose = kKeySpace, kMenuKey = kKeyS;

struct DollSpec {
    int species = 1;
    int level = 20;
    int hp = -1;  // -1: full
    int status1 = 0, status2 = 0;
    int accessory = 0;
};

// An owner's name and a nickname of 16 double-byte characters: exactly their 32-byte fields, no end
// inside them.
inline constexpr char kFullOwnerName[] = "ツヅキノナイオーナーノナマエデス";
inline constexpr char kFullNickname[] = "ナガイナガイナマエノニンギョウダ";
static_assert(sizeof(kFullOwnerName) == 33 && sizeof(kFullNickname) == 33);

// A doll, as a save may hold it, whose owner's name and nickname fill their fields and whose every
// byte after the owner's name is set as well (species 300 in style 1 and costume 1, level 100 from its
// EXP, the rest 1s): a menu that reads either name past its field runs off the record it decoded the
// doll into, which the sanitizers report.
inline DollCore CoreWithFullNames() {
    DollCore core = EmptyDollCore();
    auto* bytes = reinterpret_cast<unsigned char*>(&core);
    constexpr std::size_t from = offsetof(DollCore, owner_name);
    std::memset(bytes + from, 1, sizeof(DollCore) - from);
    std::memcpy(core.owner_name, kFullOwnerName, sizeof(core.owner_name));
    std::memcpy(core.nickname, kFullNickname, sizeof(core.nickname));
    core.species = 300;
    return core;
}

// The texts a frame's draws wrote.
inline std::vector<std::string> TextsOf(const std::vector<KitDrawRecord>& draws) {
    std::vector<std::string> texts;
    for (const KitDrawRecord& r : draws)
        if (r.op == KitOp::Text) texts.push_back(r.text);
    return texts;
}
inline bool HasText(const std::vector<std::string>& texts, const std::string& text) {
    for (const std::string& t : texts)
        if (t == text) return true;
    return false;
}

class MenuTest : public scene_test::ShellSceneTest {
protected:
    void SetUp() override { StartMenus(RecordMode()); }
    // RecordOnly: the draws are logged, nothing is rendered. A fixture that reads pixels (an image's,
    // the game buffer's) renders as well.
    virtual KitRecordMode RecordMode() const { return KitRecordMode::RecordOnly; }
    // The kit (Record also renders, for screenshots), a new game and the menus at rest.
    void StartMenus(KitRecordMode mode) {
        StartKit(true, mode);
        NewGameState();
        GetEFileKeyTable();
        std::memset(&se_queue, 0, sizeof(se_queue));
        battle_sides[0].active_slot = 255;
        doll_menu = DollMenuState{};
        doll_menu_images = DollMenuImages{};  // the kit restarted: handles of an earlier test are gone
        item_bag = ItemBagState{};
        item_bag_images = ItemBagImages{};
        doll_box = DollBoxState{};
        doll_box_images = DollBoxImages{};
        // The pose sheets' handles too: a sheet still held by an earlier test would not be loaded again,
        // and its release would delete whatever image of this kit now holds that number.
        std::memset(DollSprites, 0, sizeof(DollSprites));
        std::memset(sprite_in_use, 0, sizeof(sprite_in_use));
        std::memset(sprite_release_pending, 0, sizeof(sprite_release_pending));
        doll_menu_choice = 0;
        pause_close_requested = 0;
        battle_sides[0].doll = BattleDoll{};  // free to be recalled
        battle_sides[1].doll = BattleDoll{};
        net_time_limit = {KitMilliseconds(), 1000000};
    }

    // The party: one doll per entry given, the rest empty; menu_party points at the PlayerState party.
    void SetParty(std::initializer_list<DollSpec> dolls) {
        const DollCore empty = EmptyDollCore();
        for (int s = 0; s < 6; ++s) SetPartyDoll(s, &empty);
        int s = 0;
        for (const DollSpec& spec : dolls) {
            DollCore core;
            CreateDoll(static_cast<std::uint16_t>(spec.species), &core, 0, spec.level);
            core.accessory = static_cast<std::uint16_t>(spec.accessory);
            std::snprintf(core.nickname, sizeof(core.nickname), "DOLL%d", s);
            SetPartyDoll(s, &core);
            PartyDoll* doll = GetPartyDoll(s);
            if (spec.hp >= 0) doll->hp = static_cast<std::int16_t>(spec.hp);
            doll->status1 = static_cast<std::uint8_t>(spec.status1);
            doll->status2 = static_cast<std::uint8_t>(spec.status2);
            ++s;
        }
        for (int i = 0; i < 6; ++i) menu_party[i] = GetPartyDoll(i);
    }

    // Opens the menu and runs it until its main state (the images load through the queue).
    void Open(int kind, int cancel, int return_scene = 8, int time_limited = 0) {
        OpenDollPicker(static_cast<std::uint8_t>(kind), static_cast<std::uint8_t>(cancel),
                       static_cast<std::uint8_t>(return_scene), static_cast<std::uint8_t>(time_limited));
        scene_id = SceneDollMenu;
    }
    void RunToMain(int max_frames = 60) {
        for (int i = 0; i < max_frames && doll_menu.frame.state != kMenuMain; ++i) Frame();
        ASSERT_EQ(doll_menu.frame.state, kMenuMain);
    }

    // One frame of the scene with these keys held (a key held over frames counts on from 1).
    void Frame(std::initializer_list<int> keys = {}) {
        Input(keys);
        std::memset(&se_queue, 0, sizeof(se_queue));
        DispatchSceneOnly();
        for (int i = 0; i < se_queue.count; ++i) sounds_.push_back(se_queue.ids[i]);
        EndFrame();
    }
    // A key pressed for one frame, then released for two (the hold counter reads -1, then 0, so the
    // next press counts).
    void Press(int key) {
        Frame({key});
        Frame();
        Frame();
    }
    // The menu scenes run; the field and the battle are left alone (the test reads where the menu went).
    void DispatchSceneOnly() {
        if (scene_id >= SceneDollBook && scene_id <= SceneProfile) DispatchScene();
    }
    // Frames until the menu has left (scene_id no longer 12), at most max.
    int RunUntilLeft(int max = 200) {
        int n = 0;
        while (scene_id == SceneDollMenu && n < max) {
            Frame();
            ++n;
        }
        return n;
    }
    std::string Message() {
        DollCore core{};
        if (menu_party[doll_menu.cursor]) UnscrambleDollCore(&menu_party[doll_menu.cursor]->stored, &core);
        char buf[256];
        return DollMenuMessage(core, buf, sizeof(buf));
    }
    // One frame; the draws it made into the half-size menu page.
    std::vector<KitDrawRecord> PageDraws(std::initializer_list<int> keys = {}) {
        KitRecorderTake();
        Frame(keys);
        std::vector<KitDrawRecord> out;
        for (const KitDrawRecord& r : KitRecorderTake())
            if (r.target == menu_half_canvas) out.push_back(r);
        return out;
    }
    // Where a draw landed: the box around its destination corners; a frame around a plate.
    using Box = draw_ink::Box;
    static Box Bounds(const KitDrawRecord& r) { return draw_ink::Bounds(r); }
    static ::testing::AssertionResult Frames(const Box& frame, const Box& plate, float margin) {
        return draw_ink::Frames(frame, plate, margin);
    }
    // The draws of one image handle among a frame's draws.
    static std::vector<const KitDrawRecord*> Of(const std::vector<KitDrawRecord>& draws, int handle) {
        std::vector<const KitDrawRecord*> out;
        for (const KitDrawRecord& r : draws)
            if (r.handle == handle) out.push_back(&r);
        return out;
    }
    // The shared images the shell loads at start-up (the menu background, element and style icons...)
    // and the flags of which pose sheets exist, loaded through the queue as the boot scene does.
    void LoadCommonGraphics() {
        LoadDollImageFlags();
        std::memset(DollIcons, 0, sizeof(DollIcons));  // handles of an earlier test's kit are gone
        for (int i = 0; i < 40; ++i) {
            QueueCommonGraphics();
            EndFrame();
            if (CountPendingLoads() == 0) break;
        }
        ASSERT_GT(common_graphics[kCommonMenuBack], 0);
    }
    // Where a draw's visible pixels (alpha above 0) landed. Needs the kit rendering (Record), which
    // keeps the images' pixels.
    static Box InkBounds(const KitDrawRecord& r) { return draw_ink::InkBounds(r); }
    // The full-size menu pages lay the menu background over the whole screen at twice its size; its
    // image has a frame round its edge. Every pixel of that frame, as the game buffer shows it now, is
    // still the frame's: no plate or frame of the page reaches into it or runs off the screen.
    static ::testing::AssertionResult BackgroundBorderShows() {
        const int back = common_graphics[kCommonMenuBack];
        int bw = 0, bh = 0;
        if (KitGetImageSize(back, &bw, &bh) != 0 || bw * 2 != kGameWidth || bh * 2 != kGameHeight)
            return ::testing::AssertionFailure() << "the menu background is not half the screen's size";
        std::vector<unsigned char> bg(static_cast<std::size_t>(bw) * static_cast<std::size_t>(bh) * 4);
        std::vector<unsigned char> screen(static_cast<std::size_t>(kGameWidth) * kGameHeight * 4);
        if (KitTestReadPixels(back, 0, 0, bw, bh, bg.data()) != 0 ||
            KitTestReadPixels(game_buffer, 0, 0, kGameWidth, kGameHeight, screen.data()) != 0)
            return ::testing::AssertionFailure() << "pixels could not be read";
        const auto at = [](const std::vector<unsigned char>& px, int w, int x, int y) {
            const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4;
            return static_cast<unsigned>(px[i] << 16 | px[i + 1] << 8 | px[i + 2]);
        };
        // The frame's width: the run of the edge's colour in from the left, halfway down.
        const unsigned frame = at(bg, bw, 0, bh / 2);
        int t = 0;
        while (t < bw / 2 && at(bg, bw, t, bh / 2) == frame) ++t;
        if (t == 0 || t >= bw / 2) return ::testing::AssertionFailure() << "the menu background has no frame";
        const int ring = 2 * t;
        long covered = 0;
        int first_x = -1, first_y = -1;
        for (int y = 0; y < kGameHeight; ++y)
            for (int x = 0; x < kGameWidth; ++x) {
                if (x >= ring && x < kGameWidth - ring && y >= ring && y < kGameHeight - ring) continue;
                if (at(screen, kGameWidth, x, y) == frame) continue;
                if (covered++ == 0) first_x = x, first_y = y;
            }
        if (covered == 0) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << covered << " pixels of the screen's " << ring
                                             << "-pixel border are covered, the first at (" << first_x << ", "
                                             << first_y << ")";
    }
    std::vector<int> TakeSounds() {
        std::vector<int> s = sounds_;
        sounds_.clear();
        return s;
    }
    static int MaxHp(int slot) { return DollMaxHp(*GetPartyDoll(slot)); }

    std::vector<int> sounds_;
};

}  // namespace menu_test
