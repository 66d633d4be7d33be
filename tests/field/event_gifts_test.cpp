// Event scripts that give and keep: a doll with its fanfare and nickname, items with their jingle, the
// shop's talks around the bag, the save point and its message box, and the bag opened without a fade.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/name_input.h"
#include "data/text_tables.h"
#include "field/event_gifts.h"
#include "field/map_files.h"
#include "field/town_tables.h"
#include "menus/item_bag.h"
#include "menus/menu_scenes.h"
#include "tests/field/pause_save_fixture.h"
#include "tests/menus/doll_record_patch.h"

namespace pause_test {
namespace {

using event_test::Op;

// Tests the event instructions that give dolls and items, run the shop, save the game and open the
// bag. Each test starts a small event program, steps frames with scripted key presses, and checks
// shared globals: party and box contents, the doll book bits, message_arg, the requested music,
// the talk window text and the event flags. SetUp clears the bag, book, boxes, party and buy lists
// and writes the gift talks, so rows can run one after another. Reached and WentTo write and read
// flag 100 + slot to show which instruction ran after the one under test. SavePoint adds helpers
// that run the save until its result sound and detect the message box.
constexpr int kMarker = 43;  // toggles the money box: shows whether the program went on
// An instruction that marks that the program reached `slot` (event flag 100 + slot).
EventInstruction Reached(int slot) { return Op(6, 100 + slot, 1); }
// Reads the flag that Reached(slot) sets, so a row can tell whether control went to the next slot
// (1) or to a jump target.
bool WentTo(int slot) { return IsEventFlagSet(100 + slot); }
// Species index given the name "Pipi" in the doll test and handed to instruction 19 in the fanfare
// test.
constexpr int kSpecies = 3;

// A text table entry changed for one test and put back afterwards.
class TableEntryPatch {
public:
    // The table is written through const_cast because its getter only hands out a const reference;
    // the old entry is copied before it is overwritten so the destructor can restore it.
    TableEntryPatch(const StringTable& table, int index, const std::string& text)
        : table_(const_cast<StringTable&>(table)), index_(index), saved_(table_[index]) {
        table_[index] = text;
    }
    // Runs on scope exit, including when an ASSERT returns early, so later tests see the original
    // entry.
    ~TableEntryPatch() { table_[index_] = saved_; }

private:
    // Held by reference: the patched table must outlive the patch.
    StringTable& table_;
    int index_;
    std::string saved_;
};

class EventGifts : public PauseSaveTest {
protected:
    void SetUp() override {
        PauseSaveTest::SetUp();
        // The music ids start at 0 so the fanfare checks and the "no fanfare" rows compare against
        // a clean value.
        bgm_requested = bgm_current = 0;
        input_disabled = 0;
        // Empty bag, so AddItem and GetItemCount in the item rows start from zero.
        std::memset(player_state.item_counts, 0, sizeof(player_state.item_counts));
        std::memset(player_state.item_list, 0, sizeof(player_state.item_list));
        std::memset(player_state.doll_book, 0, sizeof(player_state.doll_book));
        std::memset(player_state.boxes, 0, sizeof(player_state.boxes));
        player_state.current_box = 0;
        SetParty({});
        event_save_state = 0;
        buy_list = BuyList{};
        // The shop test reads GetBuyList(), so that list is cleared as well as buy_list.
        GetBuyList() = BuyList{};
        // Talks 10 and 11 serve the doll gift and 20 and 21 the item gift; the tests expect \t to
        // show message_arg in the talk text.
        WriteTalkText(10, "\\t を もらった！");
        WriteTalkText(11, "\\t は ボックスへ おくられた");
        WriteTalkText(20, "\\t を もらった！");
        WriteTalkText(21, "\\t は もう もてない");
        // The last typed name differs from what the gifts hand over: the talks must show the latter.
        std::snprintf(name_input_text, sizeof(name_input_text), "Typed");
    }
    void TearDown() override {
        // Clearing name_input_text keeps the "Typed" from SetUp out of other suites.
        bgm_requested = bgm_current = 0;
        input_disabled = 0;
        name_input_text[0] = '\0';
        PauseSaveTest::TearDown();
    }

    // A talk file: no speaker, no stand picture, one line of text.
    void WriteTalkText(int id, const std::string& text) { WriteTalk(id, "0\r\n" + text); }
    // Frames, pressing confirm every other frame, until the talk asks its question (at most 100).
    static void TalkToQuestion() {
        // Confirm (key 5) goes down on even frames and not on odd ones; the loop stops as soon as
        // the question shows, and the assertion fails the test if 100 frames pass without one.
        for (int f = 0; f < 100 && talk_window.state != kTalkQuestion; ++f)
            f % 2 ? Frame() : Frame({5});
        ASSERT_EQ(talk_window.state, kTalkQuestion);
    }
    // Frames, pressing confirm every other frame, while the instruction at `slot` runs (at most 100).
    static int PressThrough(int slot) {
        int f = 0;
        // Stops when the program ends or moves off `slot`, and returns how many frames that took.
        for (; f < 100 && event_running && event_index == slot; ++f) f % 2 ? Frame() : Frame({5});
        return f;
    }
    // The fanfare was asked for from the top, once, and has started: the talk now takes keys.
    static void FanfareStarted(int bgm) {
        EXPECT_EQ(bgm_requested, bgm);
        EXPECT_EQ(bgm_loop, 0) << "plays once";
        EXPECT_EQ(bgm_from_top, 1);
        // Setting the current music to the requested id is what lets a waiting talk accept
        // confirm, as TheDollTalkWaitsForItsFanfare shows.
        bgm_current = static_cast<std::uint8_t>(bgm);
    }
    // Box slots hold scrambled records, so the core is unscrambled before its fields are compared.
    static DollCore BoxDoll(int box, int slot) {
        DollCore core;
        UnscrambleDollCore(&player_state.boxes[box][slot], &core);
        return core;
    }
    // Puts a species-1 doll in every slot of every box, so no box has room.
    static void FillBoxes() {
        DollCore core = EmptyDollCore();
        core.species = 1;
        for (auto& box : player_state.boxes)
            for (StoredDoll& s : box) ScrambleDollCore(&s, &core);
    }
};

TEST_F(EventGifts, ADollJoinsThePartyOrABoxWithItsNickname) {
    SpeciesPatch species(kSpecies, [](DollSpecies& s) { std::snprintf(s.name, sizeof(s.name), "Pipi"); });
    // The gift reads the species name from this table (message_arg must be "Pipi"), not only from
    // the species record.
    TableEntryPatch name(GetDollNames().name, kSpecies, "Pipi");
    // The companion's species has a name of its own, unlike species 0 (the instruction's a0): the gift
    // line must name the companion.
    constexpr int kCompanionSpecies = 9;
    TableEntryPatch companion_name(GetDollNames().name, kCompanionSpecies, "Kuku");
    // One gift case: the starting party, the box room, the answer given and what should follow.
    struct Row {
        const char* what;
        int party;        // dolls already in the party
        bool boxes_full;
        // place_flag 1 makes met_place the loaded map id; 0 leaves it 0 (checked below).
        int species, place_flag;
        bool answer_yes;  // name it
        // 33 goes on to the next instruction when there is no room; any other value is the slot
        // jumped to.
        int jump;         // a4
        // expected
        int party_slot;   // where it went: 0-5, 7 a box, -1 nowhere
        int after_slot;   // program slot after the instruction
        const char* nickname;
    } rows[] = {
        {"free party slot, nickname declined", 2, false, kSpecies, 0, false, 33, 2, 1, "Pipi"},
        {"full party, named: to a box", 6, false, kSpecies, 1, true, 33, 7, 1, "Momo"},
        {"no room at all, 33 = next", 6, true, kSpecies, 0, false, 33, -1, 1, ""},
        {"no room at all, a jump", 6, true, kSpecies, 0, false, 5, -1, 5, ""},
        {"species 512 is refused", 0, false, 512, 0, false, 5, -1, 5, ""},
        {"species 0 is the companion", 0, false, 0, 0, false, 33, 0, 1, "Comp"},
    };
    // The companion row (species 0) expects this doll in party slot 0, registered as species 9
    // with style 1 and nickname "Comp".
    companion_doll = EmptyDollCore();
    companion_doll.species = kCompanionSpecies;
    companion_doll.style = 1;
    std::snprintf(companion_doll.nickname, sizeof(companion_doll.nickname), "Comp");
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // Boxes and book are cleared per row, so the box row reads slot 0 of box 0 and the refused
        // species is never in the book.
        std::memset(player_state.boxes, 0, sizeof(player_state.boxes));
        std::memset(player_state.doll_book, 0, sizeof(player_state.doll_book));
        if (r.boxes_full) FillBoxes();
        SetParty({});
        // Fills the first r.party slots with species-1 dolls; 6 fills the party and forces a box
        // or a refusal.
        for (int s = 0; s < r.party; ++s) {
            DollCore core = EmptyDollCore();
            core.species = 1;
            SetPartyDoll(s, &core);
        }
        bgm_requested = bgm_current = 0;
        scene_id = SceneField;
        std::memset(player_state.event_flags, 0, sizeof(player_state.event_flags));
        player_state.companion_species = kCompanionSpecies;
        // The 2 is the book style expected below for non-companion gifts; Place puts a marker at
        // slot 5 so a jump there is visible.
        Start({Op(19, r.species, 2, 5, r.place_flag, r.jump), Reached(1)});
        Place(5, Reached(5));
        Frame();
        // Refused rows: jump 33 must reach slot 1 and not 5; jump 5 must reach 5 and not 1;
        // nothing is played or registered.
        if (r.party_slot == -1) {
            EXPECT_TRUE(WentTo(r.after_slot));
            EXPECT_FALSE(WentTo(r.after_slot == 1 ? 5 : 1));
            EXPECT_EQ(bgm_requested, 0) << "no fanfare";
            EXPECT_FALSE(IsInDollBook(r.species));
            continue;
        }
        FanfareStarted(6);
        // The companion is registered under its own species with style 1; other gifts use the
        // species given, with style 2.
        const int registered = r.species == 0 ? kCompanionSpecies : r.species;
        const int style = r.species == 0 ? 1 : 2;
        EXPECT_TRUE(IsInDollBook(registered));
        // Bit (registered & 7) of byte (registered >> 3): species 3 is byte 0 bit 3, species 9 is
        // byte 1 bit 1.
        EXPECT_NE(player_state.doll_book[style][registered >> 3] & (1 << (registered & 7)), 0);
        // The gift line uses the species name: "Kuku" for the companion, even though its nickname
        // is "Comp".
        EXPECT_STREQ(message_arg, r.species == 0 ? "Kuku" : "Pipi");
        TalkToQuestion();
        EXPECT_NE(talk_window.text.find(std::string(message_arg) + " を もらった"), std::string::npos)
            << "the talk names the doll: " << talk_window.text;
        // Yes opens the name input within 40 frames; the test plays the input's part by leaving
        // "Momo" in message_arg and returning to the field.
        if (r.answer_yes) {
            Frame({5});
            for (int f = 0; f < 40 && scene_id == SceneField; ++f) Frame();
            ASSERT_EQ(scene_id, SceneNameInput);
            std::snprintf(message_arg, sizeof(message_arg), "Momo");
            scene_id = SceneField;
        } else {
            // Key 0 moves the choice down to the decline answer, then confirm.
            Frame({0});
            Frame({5});
        }
        PressThrough(0);
        EXPECT_TRUE(WentTo(1)) << "the next instruction ran";
        DollCore got{};
        // Box rows read box 0 slot 0, the only free place after the clear.
        if (r.party_slot == 7) {
            got = BoxDoll(0, 0);
        } else {
            GetPartyDollCore(r.party_slot, &got);
        }
        EXPECT_EQ(static_cast<int>(got.species), registered);
        // A declined name keeps the species name "Pipi"; a named doll carries "Momo"; refused rows
        // never get here.
        EXPECT_STREQ(got.nickname, r.nickname);
        EXPECT_EQ(static_cast<int>(got.met_place), r.place_flag == 1 ? loaded_map_id : 0);
        if (r.party_slot == 7) {
            // Talk 11 must name the doll by its new nickname, not its species.
            EXPECT_STREQ(message_arg, "Momo") << "talk 11 names the doll sent to the box";
            EXPECT_NE(talk_window.text.find("Momo は ボックスへ"), std::string::npos) << talk_window.text;
        }
    }
}

TEST_F(EventGifts, TheDollTalkWaitsForItsFanfare) {
    SetParty({1});
    Start({Op(19, kSpecies, 0, 5, 0, 33), Op(kMarker)});
    Frame();
    ASSERT_EQ(bgm_requested, 6);
    // Requested but not yet playing: confirm does nothing, however often it is pressed.
    for (int f = 0; f < 60; ++f) f % 2 ? Frame() : Frame({5});
    EXPECT_NE(talk_window.state, kTalkQuestion);
    EXPECT_EQ(event_index, 0);
    bgm_current = 6;  // started and ended: the talk takes keys
    TalkToQuestion();
}

TEST_F(EventGifts, ItemsAreGivenWithTheirJingle) {
    const int kRepel = 10, kKey = 20, kNothing = 30;
    // The genres are set through const_cast and put back by hand after the loop.
    ItemTable& table = const_cast<ItemTable&>(GetItemTable());
    const std::uint8_t saved_genres[3] = {table.genre[kRepel], table.genre[kKey], table.genre[kNothing]};
    // Genre 0 gives jingle 8 and a counted message, genre 6 jingle 9 and the bare name, kNoGenre
    // gives nothing and leaves message_arg empty.
    table.genre[kRepel] = 0, table.genre[kKey] = 6, table.genre[kNothing] = kNoGenre;
    TableEntryPatch repel(table.name, kRepel, "Repel");
    TableEntryPatch key(table.name, kKey, "Key");
    struct Row {
        const char* what;
        // fail_jump 33 goes to the next instruction, 34 shows talk 21 and ends the program, any
        // other value is a slot; silent drops jingle and talk.
        int item, count, fail_jump, silent, held_before;
        // expected
        int jingle;                 // 0: none asked for
        const char* message;        // message_arg
        int talk;                   // 20, 21 or 0
        int held_after;
        int after_slot;             // 32: the program ended
    } rows[] = {
        {"one key item: jingle 9", kKey, 1, 33, 0, 0, 9, "Key", 20, 1, 1},
        {"three repels: jingle 8 and the count", kRepel, 3, 33, 0, 0, 8, "Repel 3個", 20, 3, 1},
        {"silent", kRepel, 3, 33, 1, 0, 0, "Repel 3個", 0, 3, 1},
        {"no genre: nothing", kNothing, 1, 33, 0, 0, 0, "", 0, 0, 1},
        {"past 255, 33: next", kRepel, 3, 33, 0, 254, 0, "Repel 3個", 0, 254, 1},
        {"past 255, 34: talk 21 then the end", kRepel, 3, 34, 0, 254, 0, "Repel 3個", 21, 254, 32},
        {"past 255, a jump", kRepel, 3, 7, 0, 254, 0, "Repel 3個", 0, 254, 7},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        std::memset(player_state.item_counts, 0, sizeof(player_state.item_counts));
        std::memset(player_state.item_list, 0, sizeof(player_state.item_list));
        if (r.held_before) {
            // Starting at 254 makes 3 more pass 255; AddItem returns 0 when it succeeds.
            ASSERT_EQ(AddItem(r.held_before, r.item), 0);
        }
        bgm_requested = bgm_current = 0;
        message_arg[0] = '\0';
        talk_window = TalkWindow{};
        std::memset(player_state.event_flags, 0, sizeof(player_state.event_flags));
        Start({Op(20, r.item, r.count, r.fail_jump, r.silent), Reached(1)});
        // A marker at slot 7 makes the "a jump" row visible.
        Place(7, Reached(7));
        Frame();
        EXPECT_STREQ(message_arg, r.message);
        // Past 255 nothing is added: 254 + 3 = 257, so the count stays 254.
        EXPECT_EQ(GetItemCount(r.item), r.held_after);
        EXPECT_EQ(bgm_requested, r.jingle);
        if (r.jingle) {
            EXPECT_EQ(jingle_bgm, r.jingle);
            // 20 presses during the jingle must leave the program on slot 0.
            for (int f = 0; f < 40; ++f) f % 2 ? Frame() : Frame({5});
            EXPECT_EQ(event_index, 0) << "the talk waits for the jingle";
            FanfareStarted(r.jingle);
        }
        if (r.talk) {
            // For example "Repel 3個 を もらった" for three repels, "Key を もらった" for the key item.
            const std::string said =
                std::string(r.message) + (r.talk == 20 ? " を もらった" : " は もう もてない");
            EXPECT_NE(talk_window.text.find(said), std::string::npos)
                << "the talk names the item: " << talk_window.text;
            PressThrough(0);
        }
        // Every row ends the program; after_slot 32 means neither marker ran, because talk 21
        // ended it.
        EXPECT_EQ(event_running, 0);
        EXPECT_EQ(WentTo(1), r.after_slot == 1);
        EXPECT_EQ(WentTo(7), r.after_slot == 7);
    }
    table.genre[kRepel] = saved_genres[0], table.genre[kKey] = saved_genres[1], table.genre[kNothing] = saved_genres[2];
}

TEST_F(EventGifts, ACountedNameIsCutWholeCharactersAtThirtyTwoBytes) {
    // 14 double-byte characters (28 bytes) and " 3" fill 30 bytes; the lead byte of 個 would be the
    // 31st and its trail byte the 32nd, past the room for the terminator: 個 goes whole.
    const std::string name = "ＡＢＣＤＥＦＧＨＩＪＫＬＭＮ";
    ASSERT_EQ(name.size(), 28u);
    char out[32];
    // Filling with 'x' makes a missing terminator or an extra byte show in the string compare.
    std::memset(out, 'x', sizeof(out));
    FormatItemGift(out, sizeof(out), name.c_str(), 3);
    // 28 bytes of name plus " 3" is 30; the terminator takes the 31st, so 個 is dropped whole
    // rather than split.
    EXPECT_EQ(std::string(out), name + " 3");
    FormatItemGift(out, sizeof(out), "Repel", 12);
    // A short name keeps the counter: "Repel 12個" fits easily.
    EXPECT_STREQ(out, "Repel 12個");
}

TEST_F(EventGifts, TheShopGreetsOpensTheBagAndSaysGoodbye) {
    // The row's three numbers are the talks the shop uses: 101 greeting, 102 the again talk after
    // the bag, 103 farewell.
    WriteGameFile("dat\\vh_dat3\\item\\ItemBuyList007.csv", mkdata::Bytes{'1', '0', '1', ',', '1', '0', '2', ',', '1', '0', '3', '\r', '\n'});
    WriteTalkText(101, "いらっしゃい");
    WriteTalkText(102, "ほかに ごようは？");
    WriteTalkText(103, "まいど");
    struct Row {
        const char* what;
        // Key 0 presses before confirm pick the answer; -1 cancels with key 6, which ends like
        // quit.
        int downs;  // 0 buy, 1 sell, 2 quit; -1 cancel
        int bag_mode;
    } rows[] = {{"buy", 0, 4}, {"sell", 1, 3}, {"quit", 2, -1}, {"cancel", -1, -1}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        talk_window = TalkWindow{};
        scene_id = SceneField;
        // 99 is a mode the shop never sets, so an unchanged mode shows the bag was not opened.
        item_bag.mode = 99;
        Start({Op(28, 7), Op(kMarker)});
        // Reset after Start: the marker after the shop sets it to 1 only when the shop instruction
        // has finished.
        money_display_on = 0;
        Frame();
        EXPECT_EQ(GetBuyList().list_number, 7);
        // The shop talks use question kind 2; the farewell below sets it back to 0.
        EXPECT_EQ(event_question_kind, 2);
        EXPECT_NE(talk_window.text.find("いらっしゃい"), std::string::npos);
        TalkToQuestion();
        if (r.downs < 0) {
            Frame({6});
        } else {
            // Each move is a press frame and a release frame.
            for (int d = 0; d < r.downs; ++d) {
                Frame({0});
                Frame();
            }
            Frame({5});
        }
        if (r.bag_mode >= 0) {
            for (int f = 0; f < 40 && scene_id == SceneField; ++f) Frame();
            ASSERT_EQ(scene_id, SceneItemBag);
            EXPECT_EQ(item_bag.mode, r.bag_mode);
            EXPECT_EQ(item_bag.return_scene, SceneField);
            // The bag scene is not run here, so its queued loads are dropped before the test
            // returns to the field by hand.
            ClearAssetLoadQueue();  // the bag's images: the bag does not run here
            scene_id = SceneField;
            // Waits for talk 102, which asks the shop question again after the bag.
            for (int f = 0; f < 40 && talk_window.text.find("ごようは") == std::string::npos; ++f) Frame();
            EXPECT_EQ(event_question_kind, 2) << "the again talk asks the same question";
            TalkToQuestion();
            // Cancelling the again question leads to the farewell.
            Frame({6});
        } else {
            EXPECT_EQ(item_bag.mode, 99) << "no bag";
        }
        // One frame brings in the farewell talk 103.
        Frame();
        EXPECT_NE(talk_window.text.find("まいど"), std::string::npos);
        EXPECT_EQ(event_question_kind, 0);
        PressThrough(0);
        EXPECT_EQ(event_running, 0);
        EXPECT_EQ(money_display_on, 1) << "the next instruction ran";
    }
}

TEST_F(EventGifts, AFarewellTalkOfZeroEndsAtOnce) {
    // The third number is 0: no farewell talk, so cancel ends the shop at once.
    WriteGameFile("dat\\vh_dat3\\item\\ItemBuyList008.csv", mkdata::Bytes{'1', '0', '1', ',', '1', '0', '2', ',', '0', '\r', '\n'});
    WriteTalkText(101, "いらっしゃい");
    Start({Op(28, 8), Op(kMarker)});
    money_display_on = 0;
    Frame();
    TalkToQuestion();
    Frame({6});
    // The cancel frame itself still leaves the program on slot 0.
    EXPECT_EQ(event_index, 0);
    Frame();
    EXPECT_EQ(money_display_on, 1) << "the farewell state goes on in the frame it starts";
    EXPECT_EQ(event_running, 0);
}

// Op(48) opens the bag in mode 3; the fade instruction at slot 2 adds 24 to the alpha per frame,
// so its value shows how many frames the program ran.
TEST_F(EventGifts, TheBagOpensWithoutAFadeAndTheProgramGoesOn) {
    screen_fade_alpha = 0;
    item_bag.mode = 99;
    Start({Op(48), Op(kMarker), Op(10, 0, 255, 24)});
    money_display_on = 0;
    Frame();
    EXPECT_EQ(scene_id, SceneItemBag);
    EXPECT_EQ(item_bag.mode, 3);
    EXPECT_EQ(item_bag.return_scene, SceneField);
    EXPECT_EQ(money_display_on, 1) << "the next instruction ran in the same frame";
    // Both the bag instruction and the marker ran in the first frame.
    EXPECT_EQ(event_index, 2);
    EXPECT_EQ(screen_fade_alpha, 24) << "no cover before the bag: only the script's own fade";
    scene_id = SceneField;
    Frame();
    EXPECT_EQ(screen_fade_alpha, 48) << "the program continues after the bag";
}

class SavePoint : public EventGifts {
protected:
    // Frames from the first run until the result sound; the sound.
    std::pair<int, int> RunUntilResultSound() {
        // Op(37) is the save instruction; the marker after it shows the program went on.
        Start({Op(37), Op(kMarker)});
        money_display_on = 0;
        Frame();
        // Sounds from the first frame are dropped so only the result sound is returned.
        TakeSounds();
        EXPECT_EQ(event_save_state, 1);
        SettleWriter();
        // Returns the frame count and the first sound, or {-1, 0} if no sound comes within 200
        // frames.
        for (int f = 1; f <= 200; ++f) {
            Frame();
            const std::vector<int> se = TakeSounds();
            if (!se.empty()) return {f, se[0]};
        }
        return {-1, 0};
    }
    static bool SaveBoxDrawn() {
        // Emptying the recorder first leaves only the records from DrawEventSaveMessage to check.
        KitRecorderTake();
        DrawEventSaveMessage();
        bool box = false, text = false;
        for (const KitDrawRecord& r : KitRecorderTake()) {
            // The box is a stretched draw over x 0-480, y 272-360 of the half canvas, and the text
            // starts at (15, 284); both must be drawn.
            if (r.op == KitOp::Stretched && r.target == menu_half_canvas && r.args[0] == 0 && r.args[1] == 272 &&
                r.args[2] == 480 && r.args[3] == 360)
                box = true;
            if (r.op == KitOp::Text && r.target == menu_half_canvas && r.args[0] == 15 && r.args[1] == 284) text = true;
        }
        return box && text;
    }
};

TEST_F(SavePoint, SavesTheLivePositionsWaitsShowsTheResultAndGoesOn) {
    // The live cell is 6 while the stored position is 0, so player_x 6 afterwards shows the save
    // took the live position.
    field_player.cell = {6.0f, 8.0f};
    player_state.player_x = 0;
    EXPECT_FALSE(SaveBoxDrawn()) << "nothing before the save";
    const auto [frames, se] = RunUntilResultSound();
    EXPECT_EQ(se, 7);
    EXPECT_EQ(frames, 23 + 33) << "the text's 23 characters, one a frame, then more than 32 frames";
    EXPECT_EQ(writer_runs, 1);
    EXPECT_EQ(static_cast<int>(player_state.player_x), 6);
    EXPECT_EQ(event_save_state, 2);
    int shown = 0;
    // Counts frames while the save instruction still runs; the box must be drawn in each, and once
    // the wait starts the message is complete.
    while (event_index == 0 && shown < 100) {
        Frame();
        ++shown;
        if (event_index == 0) {
            EXPECT_TRUE(SaveBoxDrawn());
        }
        if (event_index == 0 && event_wait_frames > 0) {
            EXPECT_NE(MessageText().find("記録が完了しました！"), std::string::npos);
        }
    }
    EXPECT_EQ(shown, 10 + 31) << "the text's 10 characters, one a frame, then more than 30 frames";
    EXPECT_EQ(money_display_on, 1);
    EXPECT_FALSE(SaveBoxDrawn()) << "the box goes with the text";
    EXPECT_FALSE(SaveFileBytes().empty());
}

TEST_F(SavePoint, AFailedWriteSaysSoAndKeepsThePreviousSave) {
    const std::string previous = "an earlier save";
    WriteGameFile("save\\vornhal.sav", mkdata::Bytes(previous.begin(), previous.end()));
    save_writer_function = FailingWriter;
    const auto [frames, se] = RunUntilResultSound();
    EXPECT_EQ(se, 5);
    // Once event_wait_frames is set, the failure message is fully typed.
    for (int f = 0; f < 20 && event_wait_frames == 0; ++f) Frame();  // typed
    EXPECT_NE(MessageText().find("記録できませんでした。"), std::string::npos);
    // The failed writer leaves the earlier file bytes as they were.
    EXPECT_EQ(SaveFileBytes(), previous);
}

}  // namespace
}  // namespace pause_test
