// The doll menu (scene 12): the game's one doll picker. The pause menu, the events, the battle, the item
// bag and the reincarnation scene open it with OpenDollPicker, fill menu_party and read
// doll_menu_choice when they resume. Items and accessories on dolls and the page are in the
// doll_menu_items and doll_menu_draw files.
#pragma once

#include <cstdint>

#include "data/data_tables.h"
#include "data/doll_records.h"
#include "field/pause_menu.h"
#include "menus/menu_frame.h"

enum DollMenuKind : std::uint8_t {
    kDollMenuParty = 0,        // pause menu
    kDollMenuEvent = 1,        // event interpreter
    kDollMenuUseItem = 2,      // item bag on the field
    kDollMenuGive = 3,         // item bag: give an accessory
    kDollMenuSendOut = 4,      // battle
    kDollMenuBattleItem = 5,   // item bag in battle
    kDollMenuLearnCard = 6,    // item bag: skill card
    kDollMenuReincarnate = 7,  // reincarnation scene
};

// Command codes; also the cells of command.png.
enum DollMenuCommand : std::uint8_t {
    kCmdStatus = 1,
    kCmdGiveAccessory = 2,
    kCmdReorder = 3,
    kCmdTakeAccessory = 4,
    kCmdAccessory = 5,
    kCmdReinforce = 7,
    kCmdChoose = 8,
    kCmdSendOut = 9,
    kCmdBack = 12,
};

enum DollMenuMode : std::uint8_t { kModeList = 0, kModeReorder = 3, kModeAccessory = 5, kModeSendOut = 9 };
enum DollMenuSubmode : std::uint8_t { kSubDolls = 0, kSubCommands = 1, kSubUseItem = 2, kSubGive = 3 };

struct DollMenuState {
    std::uint8_t opened;  // set by OpenDollPicker; cleared when the menu leaves for good
    std::uint8_t kind;
    std::uint8_t cancel_allowed;
    std::uint8_t return_scene;  // where the menu normally returns
    std::uint8_t time_limited;  // obeys net_time_limit
    // The frame: frame.return_scene is the scene the menu leaves to (next_scene).
    MenuFrame frame;
    std::uint8_t mode;
    std::uint8_t submode;
    std::int8_t step;
    std::int8_t cursor;
    std::int8_t party_count;
    std::uint8_t commands[5];
    std::int32_t command_count;
    std::int8_t command_cursor;
    std::uint16_t item;
    std::uint16_t card_skill;
    std::uint16_t old_accessory;
    std::int32_t learnable[6];  // kind 6: 1 can learn, 0 cannot, -1 knows it or an exclusive skill
    float hp_shown[6];          // drawn HP bar width, 0-95
    float slot_offset[6];       // 0 at rest, -16 selected, -409 swapped out
    std::uint8_t on_back_button;
    std::uint8_t swap_step;
    std::int8_t swap_source;
    std::int8_t swap_target;
    std::int32_t timer;
    std::int16_t restored_hp;  // HP the last healing item added, for its message
};
extern DollMenuState doll_menu;
inline std::uint8_t& DollMenuNextScene() { return doll_menu.frame.return_scene; }

// Filled by the opener: the six dolls shown (the PlayerState party, or the battle's party slots).
extern PartyDoll* menu_party[6];
// The chosen party slot, 255 for none.
extern std::uint8_t doll_menu_choice;

// Opens the menu: kind, cancel, return scene, network time limit; state 0, mode, submode, command
// count, cursor and item 0; queues the images. The caller may then set the cursor and the item.
void OpenDollPicker(std::uint8_t kind, std::uint8_t cancel_allowed, std::uint8_t return_scene,
                    std::uint8_t time_limited);
// The scene driver (scene 12).
void DollMenuScene();
// Prepares the reinforce scene for the doll under the cursor (mode 0 the pages, 1 learn card_skill).
void OpenReinforce(std::uint8_t mode);
// False only when both skill and card_skill are skills of the exclusive cards (items 465-478).
bool IsCardSkillCompatible(std::uint16_t skill);
const SkillRecord& GetCardSkillRecord();

// ---- Parts of the scene in the other files ----
// The message line of the current mode (nickname of the cursor's doll in `core`).
const char* DollMenuMessage(const DollCore& core, char* buf, int size);
void QueueDollMenuImages();
void FreeDollMenuImages();
void DrawDollMenuPage();
// Items on dolls (submode 2), the accessory menu (mode 5) and the give (submode 3).
void DollMenuUseItem();
void DollMenuAccessory();
void DollMenuGiveAccessory();
// The effect of a usable item on a doll: 1 applied, 0 no effect (restored_hp set for healing).
int ApplyDollItem(std::uint16_t item, PartyDoll* doll);
// One level more for a party doll, with the max-HP gain added to its HP; the new level.
std::uint8_t LevelUpPartyDoll(PartyDoll* doll);
// The active slot of the player's battle side (255 none).
std::uint8_t ActiveBattleSlot();
// The menu's images (dat\vh_dat3\doll\menu), held from the load state to the free state.
constexpr int kCommandCells = 13;
struct DollMenuImages {
    int box, slc_box[3], btl_box, btl_slc_box[3];
    int hp_base, hp_green, hp_yellow, hp_red, hp_target;
    int exp_bar, message_box, command[kCommandCells], command_csr, battle_icon;
};
extern DollMenuImages doll_menu_images;
// The shared frame counter of the icon hop.
extern std::int32_t doll_menu_hop_counter;
// Max HP of a party doll (stat 0, normal form).
int DollMaxHp(const PartyDoll& doll);
