// The network menu's panels and their texts (see net_menu_draw.h), the stand names read from
// StandName.csv, and the replay list's page.
#include "net/net_menu_draw.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/action_input.h"
#include "app/message_window.h"
#include "app/scenes.h"
#include "app/settings.h"
#include "app/text_draw.h"
#include "battle/battle_frame.h"
#include "data/data_files.h"
#include "data/doll_services.h"
#include "field/object_services.h"
#include "kit/kit.h"
#include "kit/sjis.h"
#include "menus/menu_frame.h"
#include "net/net_battle_start.h"
#include "net/net_message.h"
#include "net/net_scene.h"
#include "net/net_team.h"
#include "net/net_validate.h"
#include "net/replay_list.h"
#include "net/statistics.h"

namespace {

// Index into common_graphics; DrawNetMenu draws it as the full background behind every panel.
constexpr int kMenuBack = 0;     // common_graphics: the menus' background
// Replay names are cut to 40 bytes, so DrawReplayList's buffer holds 41 to leave room for the
// terminator.
constexpr int kNameDrawBytes = 40;
// Opened only after UseGameArchives, so the path is looked up within the game archives.
constexpr char kStandNamePath[] = "dat\\vh_dat3\\name\\StandName.csv";

// Indexed by rule through NetRuleName, with 128 bytes per entry.
const char kRuleNames[kNetRuleCount][128] = {"６３基本ルール", "フリールール", "６６基本ルール"};

// Indexed by net_error through NetErrorText. Entry 0 serves code 0 and any code outside the table.
const char* const kErrorTexts[] = {
    "不明なエラーです！",
    "入力された値が不正です！",
    "人形が重複しています！",
    "不正な人形がいます！",
    "手持ちの人形数が足りません！",
    "人形の装飾品が重複しています！",
    "使用できないスキルを持つ\\n人形がいます！",
    "接続が切断されました。",
    "バージョンが違います！",
    "サーバーが見つかりません！",
    "リプレイがありません！",
    "通信相手とルールが違います！",
    "ポートを開けませんでした！",
    "通信エラーが発生しました。",
    "エラーが発生しました。",
};

// Indexed by the settings' net_bgm, the same index CommonEnd uses for NetBgmIds, so each title
// matches its track.
const char kBgmTitles[kNetBgmCount][64] = {
    "人形たちの円舞曲", "夜明けの対局",   "風見の丘",     "硝子の決闘場", "糸を手繰る者",
    "星降る待合室",     "雨上がりの広場", "紅い糸の行方", "木漏れ日の番", "遠雷",
    "からくり行進曲",   "月影の舞台",     "祭囃子の向こう", "凍てつく鍵盤", "最後の一手",
};

// Indexed by rule and shown through NetSettingsHelp for settings row 0.
const char* const kRuleHelp[kNetRuleCount] = {
    "・手持ちの人形３体以上 ・人形のレベル50制限\\n・同種同スタイルの人形禁止 ・装飾品の重複禁止\\n・選出可能人形３体",
    "・手持ちの人形３体以上 ・選出可能人形３～６体\\n・その他制限なし",
    "・手持ちの人形３体以上 ・人形のレベル50制限\\n・同種同スタイルの人形禁止 ・装飾品の重複禁止\\n・選出可能人形３～６体",
};

// The default text colour of this file's drawing helpers.
unsigned Black() { return KitPackColor(0, 0, 0); }
int Font16() { return GetFont16(0); }

// Draws the image at twice its size with its top-left corner at (x, y). Handles of 0 or below, and
// images whose size cannot be read, are skipped.
void Draw2x(int x, int y, int image) {
    int w = 0, h = 0;
    if (image <= 0 || KitGetImageSize(image, &w, &h) != 0) return;
    KitDrawImageStretched(x, y, x + 2 * w, y + 2 * h, image, 1);
}
// Spans w on each side of the centre, so the doubled image is centred on (cx, cy).
void Draw2xCentred(int cx, int cy, int image) {
    int w = 0, h = 0;
    if (image <= 0 || KitGetImageSize(image, &w, &h) != 0) return;
    KitDrawImageStretched(cx - w, cy - h, cx + w, cy + h, image, 1);
}
// Draws at natural size. Integer halving puts a 101-pixel-wide image at cx - 50.
void DrawCentred(int cx, int cy, int image) {
    int w = 0, h = 0;
    if (image <= 0 || KitGetImageSize(image, &w, &h) != 0) return;
    KitDrawImage(cx - w / 2, cy - h / 2, image, 1);
}
void Text2xCentred(int x, int y, const char* text, unsigned colour = Black()) {
    DrawStringScaledCentered(x, y, colour, 2.0, 2.0, text, Font16());
}
// Centres text on x 240, the same centre as the boxes the half panels draw at (240, 180).
void Centred(int y, const char* text, unsigned colour = Black()) { DrawStringCentered(240, Font16(), text, y, colour); }

const char* RuleName() { return NetRuleName(settings_block.net_rule); }

// Six team slots, with slot k at x = 214 + 92k (slot 0 at 214, slot 5 at 674). Empty slots are
// skipped, the style icon appears only for kinds below 6, and the item icon appears when an
// accessory is held.
void DrawTeam() {
    for (int k = 0; k < 6; ++k) {
        DollCore core;
        UnscrambleDollCore(&net_team_dolls[k], &core);
        if (core.species == 0) continue;
        const int x = 214 + 92 * k;
        KitDrawImage(x - 10, 164, GetDollIcon(core.species), 1);
        const int kind = GetDollForm(core.species, core.style).style_kind;
        if (kind < 6) KitDrawImage(x, 172, common_graphics[kCommonStyleIcon + kind], 1);
        if (core.accessory != 0) KitDrawImage(x + 42, 226, common_graphics[kCommonItemIcon], 1);
    }
    // Each arrow turns red while its action input is held.
    const bool left = GetActionInput(1) > 0, right = GetActionInput(2) > 0;
    DrawStringScaledCentered(180, 190, left ? KitPackColor(255, 0, 0) : Black(), 2.0, 2.0, "＜", Font16());
    DrawStringScaledCentered(780, 190, right ? KitPackColor(255, 0, 0) : Black(), 2.0, 2.0, "＞", Font16());
}

// Draws, in order: header, rule name, name, team, footer and return button, menu base, and music
// title.
void DrawMainPanel() {
    const NetImages& i = net_images;
    const NetSceneState& s = net_scene;
    Draw2x(0, 16, i.header);
    Text2xCentred(480, 40, RuleName());
    Draw2xCentred(480, 124, i.bgm_base);
    Text2xCentred(480, 110, KitFieldText(settings_block.net_name).c_str());
    Draw2x(168, 156, i.doll_base);
    DrawTeam();
    Draw2x(12, 620, i.footer);
    Draw2x(816, 626, i.return_button);
    Draw2xCentred(480, 406, i.menu_base);
    Draw2xCentred(480, 588, i.bgm_base);
    Text2xCentred(480, 576, NetBgmTitle(settings_block.net_bgm));
    // L and R turn red while inputs 8 and 9 are held, matching the music title drawn between them.
    const bool l = GetActionInput(8) > 0, r = GetActionInput(9) > 0;
    DrawStringScaledCentered(184, 576, l ? KitPackColor(255, 0, 0) : Black(), 2.0, 2.0, "L", Font16());
    DrawStringScaledCentered(768, 576, r ? KitPackColor(255, 0, 0) : Black(), 2.0, 2.0, "R", Font16());
    // While on the return button, only its cursor is drawn and the menu cursor is hidden.
    if (s.on_return_button) {
        Draw2x(814, 626, i.return_cursor);
        return;
    }
    // Clamps the cursor to 0-4. Item 2 puts its command image at y 380 and the two cursors at y
    // 374.
    const int item = s.menu_cursor >= 0 && s.menu_cursor < 5 ? s.menu_cursor : 0;
    Draw2x(184, 268 + 56 * item, i.menu_command[item]);
    Draw2x(178, 262 + 56 * item, i.cursor[0]);
    Draw2x(764, 262 + 56 * item, i.cursor[1]);
}

// line3 and example may be null to leave them out. The text input is drawn only while a handle
// above 0 is held.
void DrawEntryPanel(const char* line1, const char* line2, const char* line3, const char* example) {
    DrawCentred(240, 180, net_images.input_box);
    Centred(120, line1);
    Centred(140, line2);
    if (line3) Centred(220, line3);
    if (example) DrawStringRight(400, Font16(), example, 240, Black());
    if (net_scene.text_input > 0) KitDrawTextInput(net_scene.text_input, 150, 174);
}

// Row n has its cursor at y 24 + 54n and its value at y 26 + 54n: rule 0, avatar 1, title 2, name
// 3, port 4, nicknames 5, replays 6, statistics 7. Rows 5 and 7 are the ones NetSettingsHelp
// describes.
void DrawSettingsPanel() {
    const NetImages& i = net_images;
    const SettingsRecord& r = settings_block;
    const int row = net_scene.settings_cursor;
    KitDrawImage(0, 0, i.setting_back, 1);
    Draw2x(54, 24 + 54 * row, i.setting_cursor);
    Text2xCentred(628, 26, RuleName());
    const std::vector<std::string>& stands = GetStandNames();
    const int avatar = r.net_avatar >= 0 && r.net_avatar < kAvatarCount ? r.net_avatar : 0;
    const int image_id = AvatarImageIds[avatar];
    // The stand name appears only when the avatar's image id lies within the loaded list; the
    // character chip is drawn in either case.
    if (image_id >= 0 && image_id < static_cast<int>(stands.size()))
        Text2xCentred(650, 80, stands[static_cast<std::size_t>(image_id)].c_str());
    KitDrawImage(380, 58, GetCharacterChip(image_id), 1);
    Text2xCentred(628, 134, PlayerTitle(r.net_title_index));
    Text2xCentred(628, 188, KitFieldText(r.net_name).c_str());
    char port[16];
    std::snprintf(port, sizeof(port), "%d", r.net_port);
    Text2xCentred(628, 242, port);
    Text2xCentred(628, 296, r.net_show_nicknames ? "使う" : "使わない");
    Text2xCentred(628, 350, r.net_save_replays ? "リプレイを保存する" : "リプレイを保存しない");
    Text2xCentred(628, 404, r.net_no_statistics ? "集計に協力しない" : "集計に協力する");
    const char* help = NetSettingsHelp(row);
    // Help is drawn only for rows whose text is not empty.
    if (help[0]) DrawWrappedTextScaled(30, 580, 950, help, Black(), Font16(), 2.0, 2.0);
}

void DrawErrorPanel() {
    DrawCentred(240, 180, net_images.message_box);
    const int code = net_error;
    // Codes 1, 7, 8, 10 and 12 and above are drawn as one centred line. Every other code, 0
    // included, is drawn under the rule name as centred lines.
    if (code == 1 || code == 7 || code == 8 || code == 10 || code >= 12) {
        Centred(170, NetErrorText(code));
        return;
    }
    Centred(150, RuleName());
    DrawCenteredLinesScaled(240, 175, Black(), Font16(), 1.0, 1.0, NetErrorText(code));
}

// Only panels from the address panel to the port panel in the enum get the header with the rule
// name. Panel contents are drawn between BeginHalfPage and ShowHalfPage.
void DrawHalfPanel() {
    const NetSceneState& s = net_scene;
    if (s.panel >= kNetPanelAddress && s.panel <= kNetPanelPort) {
        Draw2x(0, 64, net_images.header);
        Text2xCentred(480, 88, RuleName());
    }
    BeginHalfPage();
    char line[96];
    switch (s.panel) {
    case kNetPanelAddress:
        DrawEntryPanel("キーボードでIPとポートを入力し", "Enterキーを押してください",
                       "Ctrl+Vでクリップボードから貼り付けできます", "例　123.456.789.0:10800");
        break;
    case kNetPanelQuestion:
        DrawCentred(240, 180, net_images.message_box);
        // Each address byte is drawn zero-padded to three digits.
        std::snprintf(line, sizeof(line), "%03d.%03d.%03d.%03d:%d に", net_target_address[0], net_target_address[1],
                      net_target_address[2], net_target_address[3], settings_block.net_port);
        Centred(140, line);
        Centred(162, "接続しますか？");
        DrawStringCentered(190, Font16(), "はい", 200, Black());
        DrawStringCentered(290, Font16(), "いいえ", 200, Black());
        // The marker sits at x 150 beside the first choice, or at x 250 when answer_no is set.
        DrawStringCentered(s.answer_no ? 250 : 150, Font16(), "＞", 200, Black());
        break;
    case kNetPanelWaiting:
        DrawCentred(240, 180, net_images.message_box);
        if (net_is_host) std::snprintf(line, sizeof(line), "ポート %d で待機中", settings_block.net_port);
        else
            std::snprintf(line, sizeof(line), "%03d.%03d.%03d.%03d:%d に接続中", net_target_address[0],
                          net_target_address[1], net_target_address[2], net_target_address[3], settings_block.net_port);
        Centred(170, line);
        break;
    case kNetPanelPort:
        DrawEntryPanel("キーボードでポート番号を入力し", "Enterキーを押してください",
                       "Ctrl+Vでクリップボードから貼り付けできます", nullptr);
        break;
    case kNetPanelName:
        DrawEntryPanel("キーボードで名前を入力し", "Enterキーを押してください", "10文字以内　【\\ %】は使用不可。",
                       nullptr);
        break;
    case kNetPanelError: DrawErrorPanel(); break;
    case kNetPanelReplays: DrawReplayList(); break;
    default: break;
    }
    ShowHalfPage();
    // The replay header is drawn after ShowHalfPage, outside the half page and over the list.
    if (s.panel == kNetPanelReplays) {
        Draw2x(0, 16, net_images.header);
        Text2xCentred(480, 40, "リプレイを見る");
    }
}

}  // namespace

// Returns an empty string for a rule outside 0 to kNetRuleCount-1.
const char* NetRuleName(std::int32_t rule) { return rule >= 0 && rule < kNetRuleCount ? kRuleNames[rule] : ""; }

const char* NetErrorText(std::int32_t code) {
    // count follows the table's length, so adding a text extends the accepted codes.
    constexpr int count = static_cast<int>(sizeof(kErrorTexts) / sizeof(kErrorTexts[0]));
    return code > 0 && code < count ? kErrorTexts[code] : kErrorTexts[0];
}

const char* NetBgmTitle(std::int32_t choice) { return choice >= 0 && choice < kNetBgmCount ? kBgmTitles[choice] : ""; }

// Row 7's text is built in a static buffer, so the returned pointer stays valid only until the
// next call for that row. Row 0 falls back to rule 0's help when the rule is out of range.
const char* NetSettingsHelp(int row) {
    static char statistics[512];
    switch (row) {
    case 0: return kRuleHelp[settings_block.net_rule >= 0 && settings_block.net_rule < kNetRuleCount ? settings_block.net_rule : 0];
    case 5:
        return settings_block.net_show_nicknames
                   ? "自分の人形のニックネームを相手に見せ\\n相手の人形のニックネームが見えます。"
                   : "自分の人形のニックネームを相手に見せず\\n相手の人形のニックネームが見えません。";
    case 7:
        if (settings_block.net_no_statistics) return "人形の使用情報を集計サーバーに送りません。";
        // With no statistics host set, the row says that nothing is sent instead of formatting an
        // empty host.
        if (StatisticsHost().empty()) return "集計サーバーが設定されていないため、情報は送られません。";
        std::snprintf(statistics, sizeof(statistics),
                      "人形の使用情報を集計サーバーに送ります。\\n情報は【http:%s】で閲覧出来ます。",
                      StatisticsHost().c_str());
        return statistics;
    default: return "";
    }
}

// Passes bytes + 1 as the buffer size, so out must hold bytes + 1 chars, as DrawReplayList's
// 41-byte buffer does.
void CutForDrawing(const char* text, char* out, int bytes) { KitSjisCopy(out, static_cast<std::size_t>(bytes) + 1, text); }

namespace {
std::vector<std::string> stand_names;
bool stand_names_loaded = false;
}  // namespace

// Loads on first use only, because LoadStandNames sets the flag even when the file is missing.
const std::vector<std::string>& GetStandNames() {
    if (!stand_names_loaded) LoadStandNames();
    return stand_names;
}

// Every slot starts empty. If the file opens, slot i gets the fallback "Chara%03d" (for example
// Chara007), which is replaced by line i when that read returns a positive length. Lines beyond
// the file keep the fallback.
void LoadStandNames() {
    std::vector<std::string>& names = stand_names;
    stand_names_loaded = true;
    names.assign(kStandNameCount, std::string());
    UseGameArchives();
    const int h = KitFileOpen(kStandNamePath);
    if (h == 0 || h == -1) return;  // no file: every name stays empty
    char line[256];
    for (int i = 0; i < kStandNameCount; ++i) {
        char fallback[16];
        std::snprintf(fallback, sizeof(fallback), "Chara%03d", i);
        names[static_cast<std::size_t>(i)] = fallback;
        const int got = h > 0 ? KitFileReadLine(line, sizeof(line), h) : -1;
        if (got > 0) names[static_cast<std::size_t>(i)] = std::string(line, static_cast<std::size_t>(got));
    }
    // Released only on the path where the file was opened; the early return opened nothing.
    KitReleaseHandle(h);
}

// Draws nothing when MenuDrawAllowed is false. The main and settings panels fill the screen and
// every other panel goes through DrawHalfPanel. The fade cover is drawn last, over all of them.
void DrawNetMenu() {
    if (!MenuDrawAllowed()) return;
    Draw2x(0, 0, common_graphics[kMenuBack]);
    switch (net_scene.panel) {
    case kNetPanelMain: DrawMainPanel(); break;
    case kNetPanelSettings: DrawSettingsPanel(); break;
    default: DrawHalfPanel(); break;
    }
    DrawMenuCover(net_scene.fade);
}

void DrawReplayList() {
    const ReplayListState& r = replay_list;
    KitDrawImage(0, 0, net_images.replay_back, 1);
    // Entry index = page × kReplaysPerPage + row. The loop stops at replay_count or at the end of
    // net_strings, whichever comes first.
    for (int i = 0; i < kReplaysPerPage; ++i) {
        const int index = kReplaysPerPage * r.replay_page + i;
        if (index >= r.replay_count || index >= static_cast<int>(net_strings.size())) break;
        char name[kNameDrawBytes + 1];
        CutForDrawing(net_strings[static_cast<std::size_t>(index)].c_str(), name, kNameDrawBytes);
        char line[96];
        std::snprintf(line, sizeof(line), "ver%3.2f %s", r.replay_versions[i], name);
        // A replay is drawn in red when its version cannot be played or it is marked refused.
        const bool plays = IsReplayPlayable(r.replay_versions[i]) && r.replay_refused[i] == 0;
        const unsigned colour = plays ? Black() : KitPackColor(255, 0, 0);
        KitDrawText(50, 60 + 27 * i, line, colour, GetFont16(0));
    }
    char page[32];
    // Shows the page number 1-based, as page + 1 of replay_pages.
    std::snprintf(page, sizeof(page), "Page %d/%d", r.replay_page + 1, r.replay_pages);
    DrawStringRight(440, GetFont14(0), page, 330, Black());
    // The cursor sits at 59 + 27 × row, one pixel above its row's text. replay_base is then drawn
    // over the whole list.
    KitDrawImage(30, 59 + 27 * r.replay_cursor, net_images.setting_cursor, 1);
    KitDrawImage(0, 0, net_images.replay_base, 1);
}
