// Owned-doll records: the encoding with its check value, the record checks, and the level, stat,
// experience, reinforcement, drop and skill rules computed from a core.
#include "data/doll_records.h"

#include <algorithm>
#include <cstring>

#include "data/doll_encoding.h"
#include "kit/system.h"

namespace {

// Encoded positions run from byte 0 in steps of the stride while below the limit: (144 - 1) / 7 +
// 1 = 21, so the last one is byte 140.
constexpr int kEncodedPositions = (kDollEncodeLimit - 1) / kDollEncodeStride + 1;  // 21
// Keeps the last position (20 * 7 = 140) below the limit, so every position read or written lies
// inside the record.
static_assert((kEncodedPositions - 1) * kDollEncodeStride < kDollEncodeLimit);
// StoredDollSpecies reads the species from the encoded bytes as they stand, which holds only while
// neither species byte is a position.
static_assert(79 % kDollEncodeStride != 0 && 80 % kDollEncodeStride != 0, "the species bytes stay plain");

// The whole 32-bit key entry decides the complement, while only its low byte is added; for
// example, key 9 complements and key 10 does not.
bool Complements(std::uint32_t key) {
    return key % kDollEncodeDivisor == 0;
}

// Sums the plain bytes at the 21 positions. Each is at most 255, so the sum stays at most 21 * 255
// = 5355, below the modulus.
std::uint32_t CheckValueOf(const std::uint8_t* plain) {
    std::uint32_t check = 0;
    for (int n = 0; n < kEncodedPositions; ++n)
        check = (check + plain[n * kDollEncodeStride]) % kDollCheckModulus;
    return check;
}

// Undoes ScrambleDollCore by reversing its steps in reverse order: complement first, then subtract
// the key's low byte. For example, plain 0x10 with key 6 is stored as ~(0x10 + 6) = 0xE9, and
// decodes as ~0xE9 - 6 = 0x10.
void DecodeBytes(const StoredDoll& src, std::uint8_t* out) {
    const std::uint32_t* key = GetEFileKeyTable();
    std::memcpy(out, src.encoded, sizeof(src.encoded));
    for (int n = kEncodedPositions - 1; n >= 0; --n) {
        std::uint8_t b = out[n * kDollEncodeStride];
        if (Complements(key[n])) b = static_cast<std::uint8_t>(~b);
        out[n * kDollEncodeStride] = static_cast<std::uint8_t>(b - (key[n] & 0xFF));
    }
}

bool AllZero(const void* p, std::size_t n) {
    const auto* b = static_cast<const std::uint8_t*>(p);
    return std::all_of(b, b + n, [](std::uint8_t v) { return v == 0; });
}

// Decodes without comparing the check value, so a damaged record still yields a core.
DollCore DecodeParty(const PartyDoll* party) {
    DollCore core;
    UnscrambleDollCore(&party->stored, &core);
    return core;
}

// Maximum HP of the core's own form, with the alternate form never applied.
int MaxHpAt(const DollCore& core, int level) {
    return ComputeStat(core, level, kStatHp, 0);
}

}  // namespace

// The six IVs are 4-bit fields packed into 24 bits, stat n at bits 4n to 4n+3. For example, stat 2
// is the low nibble of ivs[1]. A stat outside 0-5 reads as 0.
int GetDollIv(const DollCore& core, int stat) {
    if (stat < 0 || stat > 5) return 0;
    std::uint32_t v = core.ivs[0] | (core.ivs[1] << 8) | (core.ivs[2] << 16);
    return static_cast<int>((v >> (4 * stat)) & 15);
}

// Only the low 4 bits of value are stored, so 17 is stored as 1; the other five fields keep their
// bits.
void SetDollIv(DollCore& core, int stat, int value) {
    if (stat < 0 || stat > 5) return;
    std::uint32_t v = core.ivs[0] | (core.ivs[1] << 8) | (core.ivs[2] << 16);
    v &= ~(15u << (4 * stat));
    v |= (static_cast<std::uint32_t>(value) & 15u) << (4 * stat);
    core.ivs[0] = static_cast<std::uint8_t>(v);
    core.ivs[1] = static_cast<std::uint8_t>(v >> 8);
    core.ivs[2] = static_cast<std::uint8_t>(v >> 16);
}

// ---- Record handling ----

DollCore* ClearDollCore(DollCore* core) {
    // byte87 survives the clear and field92 becomes 1. EmptyDollCore gives the same result, except
    // that byte87 is 0.
    std::uint8_t kept = core->byte87;
    std::memset(core, 0, sizeof(*core));
    core->byte87 = kept;
    core->field92 = 1;
    return core;
}

DollCore EmptyDollCore() {
    DollCore core;
    std::memset(&core, 0, sizeof(core));
    core.field92 = 1;
    return core;
}

// The check value is taken from the plain bytes before any transform, and the reader compares it
// against the decoded bytes. Only a null src fails; dst is written whole.
int ScrambleDollCore(StoredDoll* dst, const DollCore* src) {
    if (!src) return -1;
    const std::uint32_t* key = GetEFileKeyTable();
    std::uint8_t bytes[sizeof(DollCore)];
    std::memcpy(bytes, src, sizeof(bytes));
    std::uint32_t check = CheckValueOf(bytes);
    for (int n = 0; n < kEncodedPositions; ++n) {
        std::uint8_t b = static_cast<std::uint8_t>(bytes[n * kDollEncodeStride] + (key[n] & 0xFF));
        if (Complements(key[n])) b = static_cast<std::uint8_t>(~b);
        bytes[n * kDollEncodeStride] = b;
    }
    std::memcpy(dst->encoded, bytes, sizeof(bytes));
    dst->check = check;
    return 0;
}

// Checks only the ranges that later code uses as indices: species, skills, style, ability slot,
// bonus stat and costume.
bool IsValidDollCore(const DollCore& core) {
    if (core.species >= kSpeciesCount || core.style > 3 || core.ability_slot > 3 || core.bonus_stat > 5 ||
        core.costume > 3) {
        return false;
    }
    for (int k = 0; k < 4; ++k) {
        if (core.skills[k] >= kSkillCount) return false;
    }
    return true;
}

// The shortcut is needed because decoding zero bytes applies the keys, so the check of an empty
// slot would not match its stored check of 0.
bool StoredDollCheckHolds(const StoredDoll& src) {
    // An all-zero record is an empty slot (the boxes of a new game), not a damaged one.
    if (AllZero(&src, sizeof(src))) return true;
    std::uint8_t plain[sizeof(DollCore)];
    DecodeBytes(src, plain);
    return CheckValueOf(plain) == src.check;
}

// dst is always written, even when the result is false. An all-zero record returns true without
// the range checks.
bool DecodeStoredDoll(const StoredDoll& src, DollCore* dst) {
    DecodeBytes(src, reinterpret_cast<std::uint8_t*>(dst));
    if (AllZero(&src, sizeof(src))) return true;
    return CheckValueOf(reinterpret_cast<const std::uint8_t*>(dst)) == src.check && IsValidDollCore(*dst);
}

DollCore* UnscrambleDollCore(const StoredDoll* src, DollCore* dst) {
    DecodeBytes(*src, reinterpret_cast<std::uint8_t*>(dst));
    return dst;
}

// Copies the two bytes in native order, which the little-endian assertion of the data tables
// fixes.
std::uint16_t StoredDollSpecies(const StoredDoll& stored) {
    // The species bytes are never transformed: the stored bytes are the species.
    std::uint16_t species;
    std::memcpy(&species, stored.encoded + offsetof(DollCore, species), sizeof(species));
    return species;
}

// ---- Levels and stats ----

int LevelFromExp(std::uint32_t exp, const ExpTable& exp_table, std::uint16_t species) {
    const int curve = GrowthCurveOf(species);
    for (int level = 2; level <= 100; ++level) {
        if (static_cast<std::int64_t>(exp) < exp_table[curve][level]) return level - 1;
    }
    return 100;
}

int GetCoreLevel(const DollCore& core) {
    return LevelFromExp(core.exp, GetExpTable(), core.species);
}

// A base of 1 gives 1 at any level. For example, base 50, IV 10, 64 points and level 50 give f =
// (64 + 120) * 50 / 100 = 92. As HP that is 92 + 50 + 10 = 152; as the bonus stat it is (92 + 5) *
// 1.1 = 106. Points above 64 count as 64, and results are capped at 999.
int ComputeStat(const DollCore& core, int level, int stat, int alt_form) {
    if (stat < 0 || stat > 5) return 1;
    int base = GetDollForm(core.species, core.style).base_stats[stat];
    if (alt_form && stat != kStatHp) base = GetDollForm(kAltFormSpecies, kAltFormStyle).base_stats[stat];
    if (base == 1) return 1;
    int points = std::min<int>(core.stat_points[stat], 64);
    int f = (points + (base + GetDollIv(core, stat)) * 2) * level / 100;
    int result;
    if (stat == kStatHp) {
        result = f + level + 10;
    } else {
        // The personality table: 1.1 where the bonus stat is this stat, 1.0 elsewhere.
        double multiplier = core.bonus_stat == stat ? 1.1 : 1.0;
        result = static_cast<int>((f + 5) * multiplier);
    }
    return std::min(result, 999);
}

// ---- Party dolls ----

void PackPartyDoll(PartyDoll* party, const DollCore* core, int refresh) {
    if (!core) return;
    ScrambleDollCore(&party->stored, core);
    party->level = static_cast<std::uint8_t>(GetCoreLevel(*core));
    if (refresh) RefreshPartyDoll(party);
}

// The stored bytes are copied as they are, without checking; only the level is derived from them.
void UnpackStoredDoll(const StoredDoll* stored, PartyDoll* party, int refresh) {
    if (!stored) return;
    std::memcpy(&party->stored, stored, sizeof(StoredDoll));
    UpdatePartyDollLevel(party);
    if (refresh) RefreshPartyDoll(party);
}

// Returns the SP of slot 3, which is the last one set.
int RefreshPartyDoll(PartyDoll* party) {
    DollCore core = DecodeParty(party);
    party->hp = static_cast<std::int16_t>(MaxHpAt(core, party->level));
    party->status1 = 0;
    party->status2 = 0;
    party->status_counter = 0;
    int last = 0;
    for (int k = 0; k < 4; ++k) {
        party->sp[k] = GetSkillRecord(core.skills[k]).max_sp;
        last = party->sp[k];
    }
    return last;
}

int UpdatePartyDollLevel(PartyDoll* party) {
    party->level = static_cast<std::uint8_t>(GetCoreLevel(DecodeParty(party)));
    return party->level;
}

int GetPartyDollStat(const PartyDoll* party, int stat, int alt_form) {
    return ComputeStat(DecodeParty(party), party->level, stat, alt_form);
}

// The query itself changes the record: an empty first status takes the second one, so callers see
// the statuses compacted.
bool PartyDollHasStatus(PartyDoll* party, std::uint8_t ailment) {
    if (party->status1 == 0) {
        party->status1 = party->status2;
        party->status2 = 0;
    }
    if (ailment == 0) return party->status1 == 0 && party->status2 == 0;
    return party->status1 == ailment || party->status2 == ailment;
}

// The result is capped at maximum HP but has no lower bound, so HP can go negative. The return is
// the change actually applied after clamping to the 16-bit field.
int AddPartyDollHp(PartyDoll* party, int amount) {
    int max_hp = MaxHpAt(DecodeParty(party), party->level);
    int old_hp = party->hp;
    std::int64_t hp = static_cast<std::int64_t>(old_hp) + amount;
    if (hp > max_hp) hp = max_hp;
    // No lower bound of its own, but never past what the 16-bit field holds.
    hp = std::clamp<std::int64_t>(hp, INT16_MIN, INT16_MAX);
    party->hp = static_cast<std::int16_t>(hp);
    return party->hp - old_hp;
}

// Reaching level 100 pins exp at the level-100 threshold. PackPartyDoll updates party->level
// before the new maximum is computed. HP shifts by the change in maximum: for example, 80/100
// becoming a maximum of 110 gives 90. A living doll never drops below 1.
int AddPartyDollExp(PartyDoll* party, std::int64_t amount) {
    DollCore core = DecodeParty(party);
    int old_max = MaxHpAt(core, party->level);
    int old_hp = party->hp;
    std::int64_t exp = std::clamp<std::int64_t>(static_cast<std::int64_t>(core.exp) + amount, 0, UINT32_MAX);
    core.exp = static_cast<std::uint32_t>(exp);
    if (GetCoreLevel(core) >= 100)
        core.exp = static_cast<std::uint32_t>(ExpAt(GrowthCurveOf(core.species), 100));
    PackPartyDoll(party, &core, 0);
    int new_max = MaxHpAt(core, party->level);
    int hp = std::min(old_hp + (new_max - old_max), new_max);
    if (hp < 1) hp = old_hp > 0 ? 1 : 0;
    party->hp = static_cast<std::int16_t>(hp);
    return party->level;
}

// pp stays within 0-999 whatever amount is given.
int AddPartyDollPp(PartyDoll* party, int amount) {
    DollCore core = DecodeParty(party);
    core.pp = static_cast<std::uint16_t>(std::clamp(core.pp + amount, 0, 999));
    PackPartyDoll(party, &core, 0);
    return core.pp;
}

int SetHeldItem(PartyDoll* party, std::uint16_t item) {
    DollCore core = DecodeParty(party);
    core.accessory = item;
    PackPartyDoll(party, &core, 0);
    return party->level;
}

// ---- Rewards and learning ----

int ComputeExpYield(const DollCore& defeated, int receiver_level) {
    if (defeated.species == 0 || defeated.species >= kSpeciesCount) return 0;
    int d = GetCoreLevel(defeated);
    int bonus = d >= receiver_level ? (d - receiver_level) * (d - receiver_level) / 2 : 0;
    const int curve = GrowthCurveOf(defeated.species);
    int gap = ExpAt(curve, d + 1) - ExpAt(curve, d);
    double multiplier = defeated.style != 0 ? 1.5 : 1.0;
    return static_cast<int>((d + gap / (d / 6.0 + 1) + bonus) * multiplier);
}

// The second item of a pair is chosen when KitRandom(99) returns 80 or more. The second pair is
// possible only above level 20, when KitRandom(1) returns 1.
std::uint16_t RollDropItem(const DollCore& defeated) {
    int level = GetCoreLevel(defeated);
    int second = KitRandom(99) >= 80 ? 1 : 0;
    int pair = 0;
    if (level > 20) pair = KitRandom(1) == 1 ? 1 : 0;
    return GetSpeciesRecord(defeated.species)->drop_items[pair * 2 + second];
}

// The first scheduled nonzero skill within the gained levels decides the answer, species skills
// before style skills. Later levels are not looked at, even when that skill is already known.
bool HasNewSkillAtLevelUp(int old_level, const DollCore& core) {
    int level_now = GetCoreLevel(core);
    if (old_level >= 100 || old_level >= level_now) return false;
    const DollSpecies* species = GetSpeciesRecord(core.species);
    const DollForm& form = GetDollForm(core.species, core.style);
    auto knows = [&core](std::uint16_t skill) {
        for (int k = 0; k < 4; ++k) {
            if (core.skills[k] == skill) return true;
        }
        return false;
    };
    for (int level = old_level + 1; level <= level_now; ++level) {
        for (int k = 0; k < 5; ++k) {
            if (kSpeciesSkillLevels[k] == level && species->species_skills[k] != 0)
                return !knows(species->species_skills[k]);
        }
        for (int k = 0; k < 11; ++k) {
            if (kStyleSkillLevels[k] == level && form.level_skills[k] != 0)
                return !knows(form.level_skills[k]);
        }
    }
    return false;
}
