// Sample images of the skill effects' shared sheets: sizes of the single images (the divided sheets take
// their grid's size). Used by the generator and the effect tests.
#pragma once

namespace mkdata {

struct EffectSingleImage {
    const char* name;
    int w, h;
};

// The single images among the shared sheets, with the sizes the sample data gives them.
inline constexpr EffectSingleImage kEffectSingleImages[] = {
    {"ironBall", 64, 64},      {"teppeki", 128, 160},      {"kobusi_dai", 96, 128},
    {"ironBall_dai", 128, 128}, {"tutikemuri", 160, 96},    {"iwa_temae", 320, 160},
    {"eigan", 64, 64},         {"syuutyuusen1", 960, 720}, {"maintrap", 128, 96},
};

}  // namespace mkdata
