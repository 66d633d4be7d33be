// The battle-rule fixture (see battle_fixture.h).
#include "battle_fixture.h"

#include <algorithm>
#include <cstring>

#include "app/sound.h"
#include "tests/battle/battle_start_values.h"
#include "battle/battle_message.h"
#include "battle/battle_random.h"
#include "battle/element_table.h"
#include "battle/battle_end.h"
#include "battle/battle_frame.h"
#include "battle/battle_globals.h"
#include "battle/end_of_turn.h"
#include "battle/replay.h"
#include "battle/battle_screen.h"
#include "battle/command_rules.h"
#include "battle/send_out_phase.h"
#include "app/message_window.h"
#include "net/net_message.h"
#include "net/net_time_limit.h"
#include "app/asset_queue.h"
#include "app/settings.h"
#include "battle/battle_setup.h"
#include "battle/abilities.h"
#include "battle/entry_anims.h"
#include "battle/status_anims.h"
#include "battle/skill_use.h"
#include "battle/command_phase.h"
#include "battle/turn_exchange.h"
#include "app/scenes.h"
#include "menus/doll_menu.h"
#include "data/doll_services.h"
#include "skill_rules/skill_rule_tables.h"
#include "tools/mkdata/dataset.h"

namespace {
// Each fixture doll gets its own species row, 400 + side x 6 + slot, far from the sample set's.
constexpr std::uint16_t kFixtureSpecies = 400;
}  // namespace

// The setters write straight into the global skill table. Ids at or above kSkillCount fall back to
// row 0. The changes last until TearDown copies back the snapshot.
SkillSpec::SkillSpec(std::uint16_t id) : id_(id) {}
SkillRecord& SkillSpec::record() { return GetSkillTable()[id_ < kSkillCount ? id_ : 0]; }
SkillSpec& SkillSpec::Element(std::uint8_t e) { record().element = e; return *this; }
SkillSpec& SkillSpec::Power(std::uint8_t p) { record().power = p; return *this; }
SkillSpec& SkillSpec::Accuracy(std::uint8_t a) { record().accuracy = a; return *this; }
SkillSpec& SkillSpec::Sp(std::uint8_t sp) { record().max_sp = sp; return *this; }
SkillSpec& SkillSpec::Priority(std::int8_t p) { record().priority = p; return *this; }
SkillSpec& SkillSpec::Category(std::uint8_t c) { record().category = c; return *this; }
SkillSpec& SkillSpec::Effect(std::uint16_t effect_id, std::uint8_t chance) {
    record().rule_effect_id = effect_id;
    record().effect_chance = chance;
    return *this;
}
SkillSpec& SkillSpec::Aim(std::uint8_t aim) { record().aim = aim; return *this; }

// Blanks the row first, so effect, chance and priority come out 0. It then names the skill "スキル"
// followed by the id and sets element 1, power 50, accuracy 100, 10 SP, category 0 and aim 1.
SkillSpec Skill(std::uint16_t id) {
    SkillSpec s(id);
    SkillRecord blank{};
    std::snprintf(blank.name, sizeof(blank.name), "スキル%u", static_cast<unsigned>(id));
    GetSkillTable()[id < kSkillCount ? id : 0] = blank;
    return s.Element(1).Power(50).Accuracy(100).Sp(10).Category(0).Aim(1);
}

// Keeps the first four ids, ignores any extra ones and zeroes the slots left unused.
DollSpec& DollSpec::Skills(std::initializer_list<std::uint16_t> ids) {
    int k = 0;
    for (std::uint16_t id : ids) {
        if (k < 4) skills[k++] = id;
    }
    for (; k < 4; ++k) skills[k] = 0;
    return *this;
}

// Takes at most six values. A shorter list leaves the remaining base stats unchanged.
DollSpec& DollSpec::Base(std::initializer_list<int> six) {
    int k = 0;
    for (int v : six) {
        if (k < 6) base[k++] = static_cast<std::uint8_t>(v);
    }
    return *this;
}

// The start-up values are put back before InitBattleGlobals runs, so initialisation starts from
// the state of a new process, as the comment below explains.
void ResetBattleGlobals() {
    message_window = MessageWindow{};  // closed: battle messages finish without a window to type into
    CloseReplay();
    // Every battle record as a new process has it (a fade a driver test left opaque would end a
    // replacement's fade before it began; an arrow of a stage change a rule test cut short would stand on
    // every frame of the next battle), then as the game's start-up sets it.
    battle_start_values.PutBack();
    ResetHiddenBattleWork();
    InitBattleGlobals();
    *GetPhaseQueue() = PhaseQueue{};
    *GetFieldState() = FieldState{};
    // -1 so that no battle starts out looking linked.
    net_connection = -1;
    scene_id = SceneBoot;
    net_time_limit = NetTimeLimit{};
    settings_block.message_speed = 0;  // the exchange tests type a character a frame
    ClearAssetLoadQueue();             // loads a stopped test queued point into its own records
}

void BattleRule::SetUp() {
    DataFolderTest::SetUp();
    // Snapshots both tables after the base set-up, before any test rewrites rows, so TearDown can
    // restore them.
    loaded_skills_.assign(GetSkillTable(), GetSkillTable() + kSkillCount);
    loaded_species_.assign(GetSpeciesTable(), GetSpeciesTable() + kSpeciesCount);
    ResetBattleGlobals();
    battle_kind = kBattleHandler;  // a handler's battle unless the test says otherwise
    own_command = BattleCommand{};  // the command menu's cursor on the skills, as a battle begins
    // Resets skill 1 to the defaults for tests that use it without describing it.
    Skill(1);
    UseSampleElementTable();
    // Runs after the element table is loaded.
    BuildSkillRuleTables();  // as start-up fills them
}

void BattleRule::UseSampleElementTable() {
    WriteGameFile("dat\\vh_dat3\\doll\\elements\\Compatibility.csv", mkdata::CompatibilityCsv());
    LoadElementTable();
}

// Every cell is 2 except the listed ones. If two cells name the same square, the later one wins,
// because the loop checks them all.
void BattleRule::UseFlatElementTable(std::initializer_list<ElementCell> cells) {
    std::string csv = "attack,0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16\r\n";
    for (int row = 0; row < kElementCount; ++row) {
        csv += "row" + std::to_string(row);
        for (int col = 0; col < kElementCount; ++col) {
            int v = 2;
            for (const ElementCell& c : cells)
                if (c.attack == row && c.defence == col) v = c.value;
            csv += "," + std::to_string(v);
        }
        csv += "\r\n";
    }
    WriteGameFile("dat\\vh_dat3\\doll\\elements\\Compatibility.csv", csv);
    LoadElementTable();
}

// A doll spec with species 0 gets its own row, 400 + side x 6 + slot (opponent slot 2 gives 408).
// Form 0 of that row takes the spec's elements, ability and base stats. An explicit species is
// used as it stands and its row is left untouched. Only the first six dolls are placed.
void BattleRule::FillSide(int side, const SideSpec& spec) {
    BattleSide& s = battle_sides[side];
    std::memset(&s, 0, sizeof(s));
    InitBattleSide(&s);
    s.seat = static_cast<std::uint8_t>(side);
    s.side_index = side;
    CopyName31(s.handler_name, side == 0 ? "プレイヤー" : "相手");
    s.active_slot = 0;
    for (std::size_t k = 0; k < spec.party.size() && k < 6; ++k) {
        const DollSpec& d = spec.party[k];
        std::uint16_t species = d.species;
        if (species == 0) {
            species = static_cast<std::uint16_t>(kFixtureSpecies + side * 6 + static_cast<int>(k));
            DollForm& form = GetSpeciesRecord(species)->forms[0];
            form.element1 = d.element1;
            form.element2 = d.element2;
            form.abilities[0] = d.ability;
            std::memcpy(form.base_stats, d.base, sizeof(form.base_stats));
        }
        DollCore core = EmptyDollCore();
        core.species = species;
        core.accessory = d.held;
        // Experience that matches the level, so that rewriting the core (an accessory used up) keeps it.
        core.exp = static_cast<std::uint32_t>(ExpAt(GetSpeciesRecord(species)->growth_curve, d.level));
        std::memcpy(core.skills, d.skills, sizeof(core.skills));
        CopyName31(core.nickname, d.name.c_str());
        PartyDoll& party = s.slots[k].party_doll;
        ScrambleDollCore(&party.stored, &core);
        // The level is set before RefreshPartyDoll, and HP is overridden only after it. A negative
        // spec HP keeps the value the refresh gave.
        party.level = static_cast<std::uint8_t>(d.level);
        RefreshPartyDoll(&party);
        if (d.hp >= 0) party.hp = static_cast<std::int16_t>(d.hp);
        party.status1 = d.status1;
        party.status2 = d.status2;
        s.slots[k].start_accessory = d.held;
        // Every filled slot starts with participation 1. Tests that need 0 or 3 set it afterwards.
        s.slots[k].participation = 1;
    }
}

void BattleRule::ApplyOverrides(int side, const DollSpec& d) {
    BattleDoll& doll = battle_sides[side].doll;
    // Overrides stats 1 to 5. A negative override leaves the stat as loaded.
    for (int t = 1; t < 6; ++t) {
        if (d.stat_override[t] >= 0) doll.stats[t] = static_cast<std::int16_t>(d.stat_override[t]);
    }
    // Adds the difference between the target and the current stage, so the stage ends at the
    // target: current 1 with target 3 adds 2.
    for (const auto& [type, value] : d.stages) {
        AddStatStage(&doll, static_cast<std::int8_t>(value - GetStatStage(static_cast<std::uint8_t>(type), doll)),
                     static_cast<std::uint8_t>(type));
    }
}

// Fills the parties and resets the field, random seed, logs, hit record, sounds and animations,
// but loads no active doll. Given does that.
void BattleRule::GivenParties(const SideSpec& player, const SideSpec& opponent) {
    FillSide(0, player);
    FillSide(1, opponent);
    std::memset(GetFieldState(), 0, sizeof(FieldState));
    SeedBattleRandom(kMasterSeed);
    ClearBattleRandomLog();
    ClearBattleMessageLog();
    // The fields are in SkillUseHit's declaration order.
    skill_use_hit = {1, 1.0, 0, 100};
    ability_state = 1000;
    // A fresh battle: no sound requests waiting and the screen's animations idle.
    std::memset(&se_queue, 0, sizeof(se_queue));
    ResetStatusAnims();
    ResetEntryAnims();
}

void BattleRule::Given(const SideSpec& player, const SideSpec& opponent) {
    GivenParties(player, opponent);
    const SideSpec* specs[2] = {&player, &opponent};
    for (int side = 0; side < 2; ++side) {
        BattleSide& s = battle_sides[side];
        LoadActiveDoll(&s);
        ResetSpriteDrawRecord(&s.doll);
        s.doll.in_play = 1;
        // Only the front doll's overrides apply, because it is the one LoadActiveDoll placed from
        // slot 0.
        if (!specs[side]->party.empty()) ApplyOverrides(side, specs[side]->party.front());
    }
}

void BattleRule::UseDistinctActionKeys() {
    // Saves only on the first call, so a second call cannot overwrite the real keys with ones
    // already changed.
    if (!keys_changed_) saved_keys_ = key_config;
    keys_changed_ = true;
    for (int a = 0; a < kActionCount; ++a) key_config.key_code[a] = static_cast<std::uint8_t>(20 + a);
    std::memset(key_hold, 0, sizeof(key_hold));
}

// Releases every key, then holds the one for `action`. Passing -1 or an unknown action leaves all
// keys up.
void BattleRule::PressAction(int action) {
    std::memset(key_hold, 0, sizeof(key_hold));
    if (action >= 0 && action < kActionCount) key_hold[key_config.key_code[action]] = 1;
}

void BattleRule::TearDown() {
    if (keys_changed_) {
        key_config = saved_keys_;
        std::memset(key_hold, 0, sizeof(key_hold));
        keys_changed_ = false;
    }
    // The empty check covers a SetUp that failed before the snapshot, so an empty vector never
    // overwrites a table.
    if (!loaded_skills_.empty()) std::copy(loaded_skills_.begin(), loaded_skills_.end(), GetSkillTable());
    if (!loaded_species_.empty()) std::copy(loaded_species_.begin(), loaded_species_.end(), GetSpeciesTable());
    DataFolderTest::TearDown();
}

void BattleRule::MatchExpToLevels(int side) {
    for (PartySlot& slot : battle_sides[side].slots) {
        DollCore core;
        UnscrambleDollCore(&slot.party_doll.stored, &core);
        if (core.species == 0) continue;
        // Recomputes experience from the party level on the species' growth curve. Empty slots
        // (species 0) are skipped.
        core.exp = static_cast<std::uint32_t>(ExpAt(GetSpeciesRecord(core.species)->growth_curve, slot.party_doll.level));
        ScrambleDollCore(&slot.party_doll.stored, &core);
    }
}

void BattleRule::PinRandom(std::initializer_list<std::uint32_t> values) {
    ASSERT_LE(values.size(), 127u) << "a pin of more than 127 values would wrap into a refill";
    // The values are written from index 1 with the read index at 0, the layout the tests rely on
    // for the next draw to take the first pinned value. Clearing the log means Draws and DrawTags
    // count only draws made after the pin.
    battle_random.value_index = 0;
    int k = 1;
    for (std::uint32_t v : values) battle_random.values[k++] = v;
    ClearBattleRandomLog();
}

// This is the full draw count, which can exceed the entries the log keeps.
int BattleRule::Draws() const { return static_cast<int>(BattleRandomDrawCount()); }

std::vector<std::string> BattleRule::DrawTags() const {
    std::vector<std::string> tags;
    // Capped at the log's size, so tags for draws beyond it are not returned.
    const std::int64_t n = std::min<std::int64_t>(BattleRandomDrawCount(), kBattleRandomLogSize);
    for (std::int64_t k = 0; k < n; ++k) tags.emplace_back(BattleRandomDrawLog()[k].tag);
    return tags;
}

void BattleRule::SetWeather(int weather, bool suppressed) {
    GetFieldState()->weather = static_cast<std::uint8_t>(weather);
    GetFieldState()->weather_suppressed = suppressed ? 1 : 0;
}

void BattleRule::SetTerrain(int terrain) { GetFieldState()->terrain = static_cast<std::uint8_t>(terrain); }

// The queue restarts at turn start, then command. While the command menu is in state 1 or 2,
// action 5 is held on alternate frames so each press is released. A doll-menu scene is answered
// with `replacement`. The frame is returned at the result phase or when new turn starts exceed
// `turns`: with 2, on the third. After 50000 frames it returns -1.
int BattleRule::PlayTurns(int turns, std::uint8_t replacement) {
    std::memset(GetPhaseQueue(), 0, sizeof(PhaseQueue));
    GetPhaseQueue()->phase[0] = kPhaseTurnStart;
    GetPhaseQueue()->phase[1] = kPhaseCommand;
    command_state = 0;
    remembered_skill_owner = 255;
    bool pressed = false;
    int starts = 0;
    for (int frame = 1; frame <= 50000; ++frame) {
        if (scene_id == SceneDollMenu) {
            doll_menu_choice = replacement;
            scene_id = SceneBattle;
        }
        const std::uint8_t head = GetPhaseQueue()->phase[0];
        if (head == kPhaseResult) return frame;
        if (head == kPhaseTurnStart && turn_exchange.start_step == kTurnStartNew && ++starts > turns) return frame;
        const bool menu = head == kPhaseCommand && (command_state == 1 || command_state == 2);
        pressed = menu && !pressed;
        PressAction(pressed ? 5 : -1);
        BattleFrame();
        if (after_battle_frame) after_battle_frame();
    }
    return -1;
}

int BattleRule::RunFrames(const std::function<int()>& frame, int* frames) {
    constexpr int kFrameLimit = 20000;
    int result = 0;
    int n = 0;
    while (n < kFrameLimit) {
        ++n;
        result = frame();
        if (after_battle_frame) after_battle_frame();
        // A frame result of 1 means the routine is still running. Any other value ends the loop
        // and is returned.
        if (result != 1) break;
    }
    EXPECT_LT(n, kFrameLimit) << "the routine never ended";
    if (frames) *frames = n;
    return result;
}

std::vector<std::string> BattleRule::Messages() const {
    std::vector<std::string> shown;
    for (int k = 0; k < BattleMessageLogCount(); ++k) shown.emplace_back(BattleMessageLogEntry(k));
    return shown;
}

bool BattleRule::Saw(const std::string& text) const {
    const std::vector<std::string> shown = Messages();
    // Matches only whole messages exactly, not text within a longer message.
    return std::find(shown.begin(), shown.end(), text) != shown.end();
}
