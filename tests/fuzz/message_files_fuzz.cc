// libFuzzer target of the message .txt files: the input's first byte picks the file, the rest is its
// text. The settings screen's help lines, the pause menu's lines (with the player's name put in), the
// doll status's lines of where a doll was met (with a map name put in), the gender choice's and the name
// input's lines are read by their loaders into their fixed buffers; a talk script is prepared and run in
// the message window with Z pressed every other frame, as a talk on the field runs.
// Seeds: VORNHAL_FUZZ_SEEDS=<corpus folder> ./message_files_fuzz <corpus folder> writes the sample data's
// message files and a few of its talks.
#include <cstring>

#include "app/action_input.h"
#include "app/settings.h"
#include "app/talk_window.h"
#include "data/player_state.h"
#include "data/text_tables.h"
#include "field/pause_menu.h"
#include "kit/file.h"
#include "kit/input.h"
#include "kit/window.h"
#include "menus/doll_status.h"
#include "menus/menu_scenes.h"
#include "tests/fuzz/fuzz_game.h"
#include "tools/mkdata/dataset.h"

namespace {

using fuzz_game::Check;

constexpr const char* kMessageFolder = "dat\\vh_dat1\\common\\message";
enum File : int { kConfig, kPause, kSealMap, kSexSelect, kTextInput, kTextCaption, kTalk, kFileCount };
const char* const kNames[kTalk] = {"ConfigMessage.txt", "PauseMessage.txt", "DollSealMapMessage.txt",
                                   "SexSelectMessage.txt", "TextInputMessage.txt", "TextInputCaption.txt"};
constexpr int kTalkId = 1;
constexpr const char* kTalkPath = "dat\\vh_dat3\\script\\talk\\000\\00001.txt";

std::string PathOf(int file) { return file == kTalk ? kTalkPath : std::string(kMessageFolder) + "\\" + kNames[file]; }

void WriteSeed(const std::string& corpus, const std::string& name, int file, const std::vector<std::uint8_t>& text) {
    std::vector<std::uint8_t> seed(1, static_cast<std::uint8_t>(file));
    seed.insert(seed.end(), text.begin(), text.end());
    fuzz_game::WriteFile(corpus + "/" + name, seed);
}

void WriteSeeds(const std::string& corpus) {
    mkdir(corpus.c_str(), 0755);
    mkdata::DataSet set;
    mkdata::AddShellFiles(set);
    mkdata::AddShellSceneFiles(set);
    mkdata::AddDollMenuImages(set);
    mkdata::AddPauseAndWorldMapFiles(set);
    mkdata::AddEventFiles(set);
    for (int file = 0; file < kTalk; ++file)
        if (auto it = set.Files().find(PathOf(file)); it != set.Files().end())
            WriteSeed(corpus, "message" + std::to_string(file), file, it->second);
    int talks = 0;
    for (const auto& [path, bytes] : set.Files()) {
        if (talks == 12 || path.find("\\script\\talk\\") == std::string::npos) continue;
        WriteSeed(corpus, "talk" + std::to_string(talks++), kTalk, bytes);
    }
}

void CheckEnds(const char* buffer, std::size_t size) { Check(std::memchr(buffer, 0, size) != nullptr); }

void ReadLines(int file, int count) {
    TextLines lines;
    LoadTextLines("message", count, kNames[file], kMessageFolder, &lines);
    Check(lines.count <= count && GetTextLine(-1, lines) == nullptr && GetTextLine(count, lines) == nullptr);
    for (int i = 0; i < count; ++i)
        if (const char* line = GetTextLine(i, lines)) Check(std::strlen(line) < 1 << 20);
    FreeTextLines(&lines);
}

void PressZOnOddFrames(int frame) {
    KitFrameInput in{};
    for (int& hat : in.pad_hat) hat = -1;
    if (frame % 2) in.keys[key_config.key_code[0]] = 1;
    KitTestSetInput(in);
    KitPumpMessages();
    PollInput();
}

void RunTheTalk() {
    talk_hooks = kDefaultTalkHooks;
    talk_hooks.play_se = [](int) {};
    talk_hooks.load_stand_image = [](std::int16_t) {};
    talk_hooks.release_stand_image = [] {};
    if (StartTalk(kTalkId) != 0) return;
    for (int frame = 0; frame < 400; ++frame) {
        PressZOnOddFrames(frame);
        const int result = RunTalk(0, 0);
        KitTestStepFrame();
        if (result != 1) break;
    }
    ResetTalk();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_game::Begin("vornhal-message-files-fuzz");
    KitCreateDirectory("save");
    if (const char* corpus = std::getenv("VORNHAL_FUZZ_SEEDS")) WriteSeeds(corpus);
    SetDefaultKeyConfig(&key_config);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const int file = data[0] % kFileCount;
    fuzz_game::WriteGameFile(PathOf(file), data + 1, size - 1);
    switch (file) {
    case kConfig:
        LoadSettings();
        for (const auto& line : config_help_lines) CheckEnds(line, sizeof(line));
        break;
    case kPause:
        // A name with the marks the lines use, put in where a line says \p.
        std::memset(player_state.player_name, 0, sizeof(player_state.player_name));
        std::strcpy(player_state.player_name, size % 2 ? "\\p\\n\x83\x41" : "\x82\xA0\x82\xA2\x82\xA4\x82\xA6\x82\xA8");
        LoadPauseMessages();
        for (const auto& line : pause_messages) CheckEnds(line, sizeof(line));
        break;
    case kSealMap: {
        LoadDollSealMapMessages();
        char out[160];
        for (const std::uint16_t place : {0, 1, 5, 511, 600}) {
            FormatPlaceMet(place, out, sizeof(out));
            CheckEnds(out, sizeof(out));
        }
        break;
    }
    case kSexSelect: ReadLines(file, 1); break;
    case kTextInput: ReadLines(file, 4); break;
    case kTextCaption: ReadLines(file, 3); break;
    default: RunTheTalk(); break;
    }
    std::remove(MakeGamePath(fuzz_game::Folder(), PathOf(file)).c_str());
    return 0;
}
