// Checks of the messages that come from a peer or a replay, and of typed addresses (see
// net_validate.h). ASCII literals only.
#include "net/net_validate.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "battle/battle_command.h"
#include "kit/system.h"
#include "net/net_team.h"

// The avatar ids a message may carry; any other id refuses the message.
const std::int16_t AvatarImageIds[kAvatarCount] = {1000, 1001, 300, 303, 306, 307, 308, 309, 310, 311, 312,
                                                   313,  314,  315, 317, 318, 319, 320, 321, 322, 324, 325,
                                                   326,  327,  328, 329, 330, 331, 332, 340, 341, 342};

namespace {

constexpr int kMaxAccessory = 1024;
constexpr int kMaxPp = 999;

// A name field ends inside when any of its bytes is zero; a field full of non-zero bytes does not.
bool EndsInside(const char* field, std::size_t size) { return std::memchr(field, 0, size) != nullptr; }

// Every field failure returns kNetMessageVersion, so only the log line tells which field failed
// and with what value.
NetMessageCheck Fail(const char* who, const char* field, long value) {
    KitLogFormat("net: %s refused: %s (%ld)", who, field, value);
    return kNetMessageVersion;
}

// One doll of a peer or replay message; its name fields are cut in place when they do not end.
NetMessageCheck CheckDoll(StoredDoll* doll, int slot, std::int32_t rule, const char* who) {
    DollCore core;
    // A doll that does not decode refuses the whole message; it is not repaired.
    if (!DecodeStoredDoll(*doll, &core)) return Fail(who, "a doll that does not decode, slot", slot);
    // An empty slot (species 0) is held to the same fields: nothing of a peer's record goes unchecked.
    if (core.accessory >= kMaxAccessory) return Fail(who, "doll accessory", core.accessory);
    if (core.pp > kMaxPp) return Fail(who, "doll pp", core.pp);
    // The level cap applies only to non-empty dolls under rules 0 and 2, so rule 1 allows any
    // level.
    if (core.species != 0 && (rule == 0 || rule == 2) && StoredDollLevel(core) > kNetLevelCap)
        return Fail(who, "doll level above the cap, slot", slot);
    bool cut = false;
    if (!EndsInside(core.nickname, sizeof(core.nickname))) {
        CutNameField(core.nickname, sizeof(core.nickname));
        cut = true;
    }
    if (!EndsInside(core.owner_name, sizeof(core.owner_name))) {
        CutNameField(core.owner_name, sizeof(core.owner_name));
        cut = true;
    }
    // Only a cut writes the core back, rescrambled. A doll whose names already end keeps its
    // stored bytes.
    if (cut) {
        KitLogFormat("net: %s: a doll's name in slot %d did not end; it was cut", who, slot);
        ScrambleDollCore(doll, &core);
    }
    return kNetMessageOk;
}

// Both dolls are decoded and their nicknames zeroed, so a selection whose nickname was hidden
// still matches its hello doll. Every other byte of the decoded cores must be equal.
bool SameDollButNickname(const StoredDoll& a, const StoredDoll& b) {
    DollCore x, y;
    UnscrambleDollCore(&a, &x);
    UnscrambleDollCore(&b, &y);
    std::memset(x.nickname, 0, sizeof(x.nickname));
    std::memset(y.nickname, 0, sizeof(y.nickname));
    return std::memcmp(&x, &y, sizeof(x)) == 0;
}

// A decimal number at p of at most `digits` digits after its leading zeros; the end goes to *end.
bool ReadNumber(const char* p, int digits, long* value, const char** end) {
    // Leading zeros are skipped and do not count as digits, so "007" reads as 7 even with a limit
    // of 1, and "0" alone passes as 0. Text with no digit fails. An extra significant digit fails
    // at once, before the value grows.
    int n = 0;
    while (p[n] == '0') ++n;
    int significant = 0;
    long v = 0;
    while (p[n] >= '0' && p[n] <= '9') {
        if (++significant > digits) return false;
        v = v * 10 + (p[n] - '0');
        ++n;
    }
    if (n == 0) return false;
    *value = v;
    *end = p + n;
    return true;
}

}  // namespace

NetMessageCheck CheckNetMessage(NetMessage* m, std::int32_t phase, std::int32_t rule, const char* who) {
    // kNetGameTitle is copied into a zeroed buffer of the field's size, so the whole field is
    // compared and the bytes after the text must be zero too.
    char title[sizeof(m->game_title)] = {};
    std::memcpy(title, kNetGameTitle, sizeof(kNetGameTitle));
    if (std::memcmp(m->game_title, title, sizeof(title)) != 0) {
        KitLogFormat("net: %s refused: another game's title", who);
        return kNetMessageTitle;
    }
    // The title, version, phase and rule are checked before any other field, so another game's or
    // version's message is refused before the rest of it is read.
    if (m->version != kNetVersion) return Fail(who, "version", m->version);
    if (m->phase != phase) return Fail(who, "phase", m->phase);
    if (m->rule != rule) {
        KitLogFormat("net: %s refused: rule %d, ours %d", who, m->rule, rule);
        return kNetMessageRule;
    }
    if (m->title_id < 0 || m->title_id >= kNetTitleCount) return Fail(who, "title_id", m->title_id);
    bool avatar_known = false;
    // The loop does not stop at a match; it always runs through all 32 entries.
    for (std::int16_t id : AvatarImageIds) avatar_known = avatar_known || id == m->avatar_id;
    if (!avatar_known) return Fail(who, "avatar_id", m->avatar_id);
    // An unterminated player name is cut, and the message is not refused for it.
    if (!EndsInside(m->player_name, sizeof(m->player_name))) {
        CutNameField(m->player_name, sizeof(m->player_name));
        KitLogFormat("net: %s: player_name did not end; it was cut", who);
    }
    // CheckDoll cuts names in place. Dolls before a failing one may already have been changed when
    // the message is refused.
    for (int k = 0; k < 6; ++k) {
        if (CheckDoll(&m->dolls[k], k, rule, who) != kNetMessageOk) return kNetMessageVersion;
    }
    // The team check runs only after every doll has passed, on the dolls as cut.
    const std::int32_t team = CheckNetTeamDolls(m->dolls, rule);
    if (team != kNetErrorNone) return Fail(who, "doll-team check, code", team);
    return kNetMessageOk;
}

bool SelectionMatchesHello(const NetMessage& selection, const NetMessage& hello, std::int32_t seed,
                           std::int32_t rule) {
    auto refuse = [](const char* what) {
        KitLogFormat("net: the peer's selection refused: %s", what);
        return false;
    };
    if (selection.title_id != hello.title_id) return refuse("title_id differs from its hello");
    if (std::memcmp(selection.player_name, hello.player_name, sizeof(hello.player_name)) != 0)
        return refuse("player_name differs from its hello");
    if (selection.avatar_id != hello.avatar_id) return refuse("avatar_id differs from its hello");
    // Both the selection and its hello must carry our rule.
    if (selection.rule != rule || hello.rule != rule) return refuse("rule");
    if (selection.battle_seed != seed) return refuse("battle_seed");
    int count = 0;
    // Once an empty slot is seen, any later doll is a refusal. For example, dolls in slots 0, 1
    // and 3 fail at slot 3.
    bool empty_seen = false;
    bool used[6] = {};
    for (const StoredDoll& doll : selection.dolls) {
        if (StoredDollSpecies(doll) == 0) {
            empty_seen = true;
            continue;
        }
        if (empty_seen) return refuse("a doll behind an empty slot");
        ++count;
        bool found = false;
        // used marks each hello doll once it is matched, so two identical picks need two identical
        // hello dolls. The first unused match is taken.
        for (int k = 0; k < 6 && !found; ++k) {
            if (used[k] || StoredDollSpecies(hello.dolls[k]) == 0) continue;
            if (SameDollButNickname(doll, hello.dolls[k])) used[k] = found = true;
        }
        if (!found) return refuse("a doll its hello did not offer");
    }
    // For example, four dolls pass under rules 1 and 2 but fail under rule 0, which needs exactly
    // three.
    const bool count_ok = rule == 0 ? count == 3 : (count >= 3 && count <= 6);
    if (!count_ok) return refuse("the number of dolls");
    return true;
}

bool ParseNetAddress(const char* text, std::uint8_t ip[4], std::int32_t* port) {
    const char* p = text;
    std::uint8_t parsed[4];
    for (int k = 0; k < 4; ++k) {
        long v = 0;
        if (!ReadNumber(p, 3, &v, &p) || v > 255) return false;
        parsed[k] = static_cast<std::uint8_t>(v);
        if (*p != (k < 3 ? '.' : ':')) return false;
        ++p;
    }
    long v = 0;
    if (!ReadNumber(p, 5, &v, &p) || v < 1 || v > 65535 || *p != '\0') return false;
    std::memcpy(ip, parsed, 4);
    *port = static_cast<std::int32_t>(v);
    return true;
}

// "00080" reads as 80 because leading zeros are skipped, while "0" reads as 0 and fails the range.
bool ParseNetPort(const char* text, std::int32_t* port) {
    long v = 0;
    const char* end = text;
    if (!ReadNumber(text, 5, &v, &end) || *end != '\0' || v < 1 || v > 65535) return false;
    *port = static_cast<std::int32_t>(v);
    return true;
}
