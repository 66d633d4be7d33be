// The replay list (see replay_list.h): listing, paging, and the checks before a replay plays.
#include "net/replay_list.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/action_input.h"
#include "app/sound.h"
#include "battle/replay.h"
#include "kit/file.h"
#include "kit/system.h"
#include "net/net_battle_start.h"
#include "net/net_message.h"
#include "net/net_scene.h"
#include "net/net_validate.h"

ReplayListState replay_list;

namespace {

void ReadPageVersions() {
    ReplayListState& r = replay_list;
    std::fill(std::begin(r.replay_versions), std::end(r.replay_versions), 0.0);
    std::fill(std::begin(r.replay_refused), std::end(r.replay_refused), std::uint8_t{0});
    for (int i = 0; i < r.replay_on_page; ++i)
        r.replay_versions[i] = ReadReplayVersion(net_strings[static_cast<std::size_t>(r.replay_page * kReplaysPerPage + i)]);
}

// Whether the entry under the cursor may be tried: a version that plays, and not refused already.
bool CursorEntryPlayable(const ReplayListState& r) {
    return IsReplayPlayable(r.replay_versions[r.replay_cursor]) && r.replay_refused[r.replay_cursor] == 0;
}

// A chosen replay that cannot play: the refusal sound, and the entry turns red like a version that
// cannot play, so that the player sees which one it was.
void RefuseCursorEntry(ReplayListState& r) {
    r.replay_refused[r.replay_cursor] = 1;
    PlaySe(kNetSeRefused);
}

}  // namespace

int ListReplays() {
    std::vector<std::string> found;
    if (KitListFiles(kReplayListFolder, ".rep", &found) < 1 || found.empty()) return -1;
    std::vector<std::string> names;
    for (std::string& name : found) {
        // A backslash inside a name would read as a folder separator and open another file.
        if (name.find('\\') != std::string::npos) {
            KitLogFormat("replay list: a name holding a backslash is left out");
            continue;
        }
        names.push_back(std::move(name));
    }
    if (names.empty()) return -1;
    std::sort(names.begin(), names.end());  // byte-wise: the names are dates, so the oldest comes first
    net_strings = std::move(names);
    ReplayListState& r = replay_list;
    r.replay_count = static_cast<std::int32_t>(net_strings.size());
    r.replay_pages = (r.replay_count + kReplaysPerPage - 1) / kReplaysPerPage;
    r.replay_on_page = std::min(kReplaysPerPage, r.replay_count);
    r.replay_page = 0;
    r.replay_cursor = 0;
    ReadPageVersions();
    return 0;
}

void RunReplayList() {
    ReplayListState& r = replay_list;
    if (r.replay_on_page < 1 || r.replay_pages < 1) {
        ReturnToNetMenu(0);
        return;
    }
    if (NetRepeats(3, 8, 32)) {
        r.replay_cursor = (r.replay_cursor + r.replay_on_page - 1) % r.replay_on_page;
        PlaySe(kNetSeCursor);
    } else if (NetRepeats(0, 8, 32)) {
        r.replay_cursor = (r.replay_cursor + 1) % r.replay_on_page;
        PlaySe(kNetSeCursor);
    } else if (NetRepeats(2, 8, 32) || NetRepeats(1, 8, 32)) {
        if (NetRepeats(2, 8, 32)) r.replay_page = (r.replay_page + 1) % r.replay_pages;
        else r.replay_page = (r.replay_page + r.replay_pages - 1) % r.replay_pages;
        PlaySe(kNetSeCursor);
        r.replay_cursor = 0;
        r.replay_on_page = std::min(kReplaysPerPage, r.replay_count - kReplaysPerPage * r.replay_page);
        ReadPageVersions();
    } else if (NetPressed(6)) {
        PlaySe(kNetSeCancel);
        ReturnToNetMenu(0);
    } else if (NetPressed(5)) {
        if (!CursorEntryPlayable(r)) {
            PlaySe(kNetSeRefused);
            return;
        }
        CloseReplay();  // a replay left open is closed before the next one
        const std::string& name = net_strings[static_cast<std::size_t>(r.replay_page * kReplaysPerPage + r.replay_cursor)];
        if (OpenReplay(name.c_str(), 1) != 1) {
            KitLogFormat("replay list: %s did not open as a replay", name.c_str());
            RefuseCursorEntry(r);
            return;
        }
        // Selections and starting sides are checked before anything of the replay is used: a refused
        // replay starts no battle.
        if (!ReadReplaySelections() || !CheckReplaySidesAhead()) {
            KitLogFormat("replay list: %s was refused", name.c_str());
            CloseReplay();
            RefuseCursorEntry(r);
            return;
        }
        PlaySe(kNetSeConfirm);
        net_battle_step = kNetBattleStartReplay;
        net_connection_lost = 0;
        FadeNetSceneOut(kNetBattleStart);
    }
}
