// Every menu page and question of the sample game, opened by keys through the real main loop from a game
// saved in the village, lies wholly on the screen: the pause menu and its save question; the party menu
// with its commands, the status pages and the reinforce scene; the bag, the compass's world map, the
// profile, the doll book and the settings; the shop; the shrine maiden's reincarnation with the doll
// picker and the reborn doll's result; the tailor's costumes; the doll box with a doll's and an
// accessory's commands. On each, nothing but the page's background reaches into the screen's border
// (the frame of the menu background on the pages laid on it), and each cursor lies inside the panel it
// belongs to (or frames the plate it stands on). And nothing lies over what it should not: a question's
// plates over the frame of the panel under them (or anything over the plates), a doll's head or feet
// past the element backdrop it stands on, a doll's icon out of its plate. On the world map, with its
// cursor on each place, and in the doll box, with its cursor on each party slot and on the header, a
// cursor covers nothing but what it frames and lies on, and the words are written clear of the cursor,
// the marks and the figures. Each page is pictured in test-output/scenario (menu_page_*.png).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <functional>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/scenes.h"
#include "app/settings_screen.h"
#include "app/talk_window.h"
#include "data/doll_services.h"
#include "data/player_state.h"
#include "field/field_services.h"
#include "field/pause_menu.h"
#include "field/player.h"
#include "field/world_map.h"
#include "menus/costume.h"
#include "menus/doll_book.h"
#include "menus/doll_box.h"
#include "menus/doll_menu.h"
#include "menus/doll_status.h"
#include "menus/item_bag.h"
#include "menus/menu_services.h"
#include "menus/profile.h"
#include "menus/reincarnation.h"
#include "menus/reinforce.h"
#include "tests/kit/draw_ink.h"
#include "tests/scenario/game_run_fixture.h"

namespace {

using draw_ink::Box;
using scenario::FieldGameRun;

constexpr int kCompass = 585;

// The alpha of every pixel of an image (0 outside it); w is 0 when the pixels could not be read.
struct Alphas {
    int w = 0, h = 0;
    std::vector<unsigned char> a;
    int At(int u, int v) const {
        if (u < 0 || v < 0 || u >= w || v >= h) return 0;
        return a[static_cast<std::size_t>(v) * static_cast<std::size_t>(w) + static_cast<std::size_t>(u)];
    }
};
Alphas ReadAlphas(int handle) {
    Alphas out;
    if (KitGetImageSize(handle, &out.w, &out.h) != 0 || out.w < 1 || out.h < 1) return Alphas{};
    std::vector<unsigned char> px(static_cast<std::size_t>(out.w) * static_cast<std::size_t>(out.h) * 4);
    if (KitTestReadPixels(handle, 0, 0, out.w, out.h, px.data()) != 0) return Alphas{};
    out.a.resize(px.size() / 4);
    for (std::size_t i = 0; i < out.a.size(); ++i) out.a[i] = px[i * 4 + 3];
    return out;
}

// How a cursor stands to its panel: inside it, framing it (round it, at most 4 screen pixels out on
// each side) or clear of it (no draw of the one overlapping a draw of the other: plates not cut by a
// box drawn over them).
enum class Stands { Inside, Frames, ClearOf };

struct CursorCheck {
    const char* what;
    std::function<int()> cursor, panel;  // image handles, read once the page is open
    Stands stands;
};

// One row of the table: a page or question, the keys that open it from where the row before left the
// game, its cursors, and the images that the page lays across the screen's edge by design (a stand
// picture rising from below, a name plate sliding in from the side).
struct Page {
    using Images = std::function<bool(int handle)>;
    Page(const char* name, std::function<void()> open, std::vector<CursorCheck> cursors = {},
         Images beyond_edge = nullptr, Images own = nullptr)
        : name(name),
          open(std::move(open)),
          cursors(std::move(cursors)),
          beyond_edge(std::move(beyond_edge)),
          own(std::move(own)) {}
    const char* name;
    std::function<void()> open;
    std::vector<CursorCheck> cursors;
    Images beyond_edge;
    Images own;  // only these draws belong to the page (the pause menu lies over the field); all when null
};

class MenuPagesRun : public FieldGameRun {
  protected:
    void SetUp() override {
        record_ = KitRecordMode::Record;
        FieldGameRun::SetUp();
        // Image handles a scene kept from an earlier game of this process (one left while the scene was
        // open) name other images of this kit: every scene opened here loads its own afresh.
        doll_menu_images = DollMenuImages{};
        doll_status_images = DollStatusImages{};
        reinforce_images = ReinforceImages{};
        item_bag_images = ItemBagImages{};
        worldmap_images = WorldMapImages{};
        doll_book_images = DollBookImages{};
        costume_images = CostumeImages{};
        doll_box_images = DollBoxImages{};
        reincarnation_images = ReincarnationImages{};
        profile = ProfileState{};
    }
    // Three party dolls, the first with points to spend and an accessory, and their species in the doll
    // book; the compass, a seal and an inheritance item, two reincarnation incenses, a healing item, an
    // accessory and a skill card.
    static void MakeGame() {
        KitSeedRandom(7);  // the same party, stats and marks on every run
        FillParty(3, 20);
        DollCore lead;
        GetPartyDollCore(0, &lead);
        lead.pp = 40;
        lead.accessory = 130;
        SetPartyDoll(0, &lead);
        for (int item : {kCompass, 45, 50, 71, 130, 394}) AddItem(1, item);
        AddItem(2, kReincarnationItem);
        player_state.money = 5000;
        SetEventFlag(3, true);    // the doll book is offered
        SetEventFlag(115, true);  // the shrine maiden gave her incense before
        for (int species = 1; species <= 3; ++species) RegisterDollBook(species, 0);
    }

    // ---- Keys ----
    // Walks the legs (the key held and the cell it ends on), then talks to whoever stands towards
    // `facing` and answers the question yes.
    struct Leg {
        int key;
        float x, y;
    };
    void WalkAndAsk(std::initializer_list<Leg> legs, int facing) {
        for (const Leg& leg : legs) {
            WalkTo(leg.key, leg.x, leg.y);
            if (HasFatalFailure()) return;
        }
        AskAndAnswerYes(facing);
    }
    // A short press turns the player towards `key` without a step; then the talk is read on to its
    // question, which is answered yes.
    void AskAndAnswerYes(int key) {
        Frame({key});
        for (int i = 0; i < 8; ++i) Frame();
        Tap(kKeyZ);
        ReadToQuestion();
        Tap(kKeyZ);
    }
    // Talks read on until the field is idle again.
    void ReadOnToIdle() {
        ASSERT_TRUE(RunUntil([] { return scene_id == SceneField; }, 300));
        for (int i = 0; i < 200 && !Idle(); ++i) Tap(kKeyZ);
        ASSERT_TRUE(RunUntil(Idle, 300));
    }
    void PauseOn(int icon) {
        ASSERT_TRUE(RunUntil(Idle, 300));
        Tap(kKeySpace);
        ASSERT_TRUE(RunUntil([] { return pause_state == kPauseMain; }, 120));
        for (int i = 0; i < 8 && pause_cursor != icon; ++i) Tap(icon > pause_cursor ? kKeyRight : kKeyLeft);
        ASSERT_EQ(pause_cursor, icon);
    }
    // Cancel until the field runs again with the pause menu closed.
    void BackToField() {
        for (int i = 0; i < 12 && !(scene_id == SceneField && pause_state == kPauseClosed); ++i) {
            Tap(kKeyX);
            RunUntil(
                [] {
                    return scene_id == SceneField &&
                           (pause_state == kPauseClosed || pause_state == kPauseMain);
                },
                60);
        }
        ASSERT_TRUE(RunUntil(Idle, 300));
    }
    void Until(const std::function<bool()>& done, const char* what) {
        ASSERT_TRUE(RunUntil(done, 600)) << what;
    }
    static bool MenuAt(std::uint8_t scene, const MenuFrame& frame) {
        return scene_id == scene && frame.state == kMenuMain;
    }
    void DollMenuCommandTo(int code) {
        for (int i = 0; i < 6 && doll_menu.commands[doll_menu.command_cursor] != code; ++i) Tap(kKeyDown);
        ASSERT_EQ(doll_menu.commands[doll_menu.command_cursor], code);
    }
    static bool ReincarnationRows() {
        return scene_id == SceneReincarnation && reincarnation.state == kReincSetup &&
               reincarnation.fade == 0 && reincarnation.step == kReincRows;
    }
    // Holds the arrow keys that take the world map's cursor towards `cell` until it lies on that cell.
    void MapCursorTo(int cell) {
        const TownMapGeometry& g = kTownMapGeometry[ClampTownMap(worldmap_town)];
        for (int f = 0; f < 1200 && worldmap_cell != cell; ++f) {
            const int across = cell % g.columns - worldmap_cell % g.columns;
            const int down = cell / g.columns - worldmap_cell / g.columns;
            Frame({across > 0 ? kKeyRight : across < 0 ? kKeyLeft : down > 0 ? kKeyDown : kKeyUp});
        }
        ASSERT_EQ(worldmap_cell, cell) << "the cursor reached the place";
    }
    static bool BoxAtRest() {
        const int st = doll_box.state;
        return scene_id == SceneDollBox && (st == kBoxPartyRow || st == kBoxHeader || st == kBoxGrid);
    }

    // ---- What the screen shows ----
    // The draws of the frame just run that put an image on the screen, each with its ink's box in screen
    // pixels: a draw into a canvas that is then stretched over the screen (the half-size pages) is
    // carried through that stretch. Draws of the canvases themselves are left out.
    struct OnScreen {
        const KitDrawRecord* draw;
        Box at, ink;  // the destination's box and the ink's, on the screen
        bool Covers() const {
            return at.x0 <= 0 && at.y0 <= 0 && at.x1 >= kGameWidth && at.y1 >= kGameHeight;
        }
    };
    std::vector<OnScreen> ScreenDraws(const std::vector<KitDrawRecord>& frame) {
        std::map<int, Box> inks;
        const auto ink_of = [&](int handle) {
            auto it = inks.find(handle);
            if (it == inks.end()) it = inks.emplace(handle, draw_ink::ImageInk(handle)).first;
            return it->second;
        };
        std::map<int, const KitDrawRecord*> canvas_shown;  // canvas handle -> its draw onto the screen
        std::map<int, bool> is_canvas;
        for (const KitDrawRecord& r : frame) {
            is_canvas[r.target] = true;
            if (r.target == game_buffer) canvas_shown[r.handle] = &r;
        }
        std::vector<OnScreen> out;
        for (const KitDrawRecord& r : frame) {
            const bool image = r.op == KitOp::Image || r.op == KitOp::Mirrored || r.op == KitOp::Stretched ||
                               r.op == KitOp::Rotated || r.op == KitOp::Pivot || r.op == KitOp::Quad;
            if (!image || r.handle <= 0 || is_canvas.count(r.handle)) continue;
            Box at = draw_ink::Bounds(r), ink = draw_ink::InkOnTarget(r, ink_of(r.handle));
            if (r.target != game_buffer) {
                const auto shown = canvas_shown.find(r.target);
                if (shown == canvas_shown.end()) continue;  // a canvas not shown this frame
                int cw = 0, ch = 0;
                KitGetImageSize(r.target, &cw, &ch);
                const Box to = draw_ink::Bounds(*shown->second);
                const float sx = (to.x1 - to.x0) / cw, sy = (to.y1 - to.y0) / ch;
                const auto carry = [&](const Box& b) {
                    return Box{to.x0 + b.x0 * sx, to.y0 + b.y0 * sy, to.x0 + b.x1 * sx, to.y0 + b.y1 * sy};
                };
                at = carry(at), ink = carry(ink);
            }
            out.push_back(OnScreen{&r, at, ink});
        }
        return out;
    }
    // The page's background: its first draw that covers the whole screen. The width of the frame round
    // the menu background, on the screen; one pixel of the screen's scale (two screen pixels) for a
    // background of a page's own.
    static float BorderWidth(const std::vector<OnScreen>& draws) {
        for (const OnScreen& d : draws) {
            if (!d.Covers()) continue;
            if (d.draw->handle != common_graphics[kCommonMenuBack]) return 2;
            int w = 0, h = 0;
            KitGetImageSize(d.draw->handle, &w, &h);
            std::vector<unsigned char> px(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
            if (KitTestReadPixels(d.draw->handle, 0, 0, w, h, px.data()) != 0) return 2;
            const auto colour = [&](int x) {
                const std::size_t i = (static_cast<std::size_t>(h / 2) * static_cast<std::size_t>(w) +
                                       static_cast<std::size_t>(x)) *
                                      4;
                return static_cast<unsigned>(px[i] << 24 | px[i + 1] << 16 | px[i + 2] << 8 | px[i + 3]);
            };
            int run = 0;
            while (run < w / 2 && colour(run) == colour(0)) ++run;
            return run < w / 2 ? static_cast<float>(run) * kGameWidth / w : 2;
        }
        return 2;
    }
    static std::string Where(const Box& b) {
        char text[96];
        std::snprintf(text, sizeof(text), "(%g, %g)-(%g, %g)", b.x0, b.y0, b.x1, b.y1);
        return text;
    }

    // Checks the page now on the screen against its row.
    void CheckPage(const Page& page, const std::vector<KitDrawRecord>& frame) {
        SCOPED_TRACE(page.name);
        const std::vector<OnScreen> draws = ScreenDraws(frame);
        ASSERT_FALSE(draws.empty()) << "nothing was drawn";
        const float ring = BorderWidth(draws);
        const Box inside{ring, ring, kGameWidth - ring, kGameHeight - ring};
        for (const OnScreen& d : draws) {
            const int h = d.draw->handle;
            if (page.own && !page.own(h)) continue;
            if (d.Covers()) continue;  // the background, or a frame laid over the whole page
            if ((page.beyond_edge && page.beyond_edge(h)) || d.ink.x1 <= d.ink.x0) continue;
            if (!draw_ink::Overlap(d.ink, Box{0, 0, kGameWidth, kGameHeight}))
                continue;  // a page waiting off the screen
            EXPECT_TRUE(draw_ink::Within(d.ink, inside))
                << page.name << ": image " << h << " drawn at " << Where(d.at)
                << " reaches into the screen's " << ring << "-pixel border with its ink at " << Where(d.ink);
        }
        for (const CursorCheck& c : page.cursors) {
            const int cursor = c.cursor(), panel = c.panel();
            const OnScreen* csr = nullptr;
            std::vector<const OnScreen*> panels;
            for (const OnScreen& d : draws) {
                if (d.draw->handle == cursor) csr = &d;
                if (d.draw->handle == panel) panels.push_back(&d);
            }
            ASSERT_NE(csr, nullptr) << page.name << ": the cursor of " << c.what << " is drawn";
            ASSERT_FALSE(panels.empty()) << page.name << ": the panel of " << c.what << " is drawn";
            // The panel's draw nearest the cursor (a list draws its plate once a row).
            const OnScreen* near = panels[0];
            const auto gap = [&](const OnScreen* p) {
                const float dx = (p->ink.x0 + p->ink.x1 - csr->ink.x0 - csr->ink.x1) / 2;
                const float dy = (p->ink.y0 + p->ink.y1 - csr->ink.y0 - csr->ink.y1) / 2;
                return dx * dx + dy * dy;
            };
            for (const OnScreen* p : panels)
                if (gap(p) < gap(near)) near = p;
            switch (c.stands) {
                case Stands::Inside:
                    EXPECT_TRUE(draw_ink::Within(csr->ink, near->ink))
                        << page.name << ": the cursor of " << c.what << " at " << Where(csr->ink)
                        << " is not inside its panel at " << Where(near->ink);
                    break;
                case Stands::Frames:
                    EXPECT_TRUE(draw_ink::Frames(csr->ink, near->ink, 4))
                        << page.name << ": the cursor of " << c.what;
                    break;
                case Stands::ClearOf:  // every draw of the one clear of every draw of the other
                    for (const OnScreen& d : draws) {
                        if (d.draw->handle != cursor) continue;
                        for (const OnScreen* p : panels)
                            EXPECT_FALSE(draw_ink::Overlap(d.ink, p->ink))
                                << page.name << ": " << c.what << ": " << Where(d.ink) << " is covered by "
                                << Where(p->ink);
                    }
                    break;
            }
        }
    }

    // ---- Overlaps: what lies over what ----
    // Where a draw puts an image's pixel (u, v) on the screen: o + u a + v b.
    struct Placed {
        float ox, oy, ax, ay, bx, by;
    };
    static Placed PlacedOf(const OnScreen& d, int w, int h) {
        const KitDrawRecord& r = *d.draw;
        const Box t = draw_ink::Bounds(r);
        const float sx = t.x1 > t.x0 ? (d.at.x1 - d.at.x0) / (t.x1 - t.x0) : 1;
        const float sy = t.y1 > t.y0 ? (d.at.y1 - d.at.y0) / (t.y1 - t.y0) : 1;
        const auto X = [&](float x) { return d.at.x0 + (x - t.x0) * sx; };
        const auto Y = [&](float y) { return d.at.y0 + (y - t.y0) * sy; };
        const float w_ = static_cast<float>(w), h_ = static_cast<float>(h);
        return Placed{X(r.qx[0]),
                      Y(r.qy[0]),
                      (X(r.qx[1]) - X(r.qx[0])) / w_,
                      (Y(r.qy[1]) - Y(r.qy[0])) / w_,
                      (X(r.qx[3]) - X(r.qx[0])) / h_,
                      (Y(r.qy[3]) - Y(r.qy[0])) / h_};
    }
    // A pixel of an image's edge: a solid one (alpha 128 or more) beside a clear one or on the image's
    // border (not for an image over the whole screen, whose border is the screen's): the outline of a
    // panel and both sides of a frame drawn as a line.
    static bool EdgeAt(const Alphas& al, int u, int v, bool border) {
        if (al.At(u, v) < 128) return false;
        const int next[4][2] = {{u - 1, v}, {u + 1, v}, {u, v - 1}, {u, v + 1}};
        for (const auto& n : next) {
            const bool out = n[0] < 0 || n[1] < 0 || n[0] >= al.w || n[1] >= al.h;
            if (out ? border : al.At(n[0], n[1]) == 0) return true;
        }
        return false;
    }
    // A question's plates lie over no edge of what the page drew before them: they stand clear of the
    // panels under them, inside one or in the place of one (the いいえ plate over the return button),
    // never across a panel's frame; and they show whole. Draw by draw, the screen keeps which draw's
    // edge shows at each pixel; a plate's ink on such a pixel hides that edge.
    void CheckQuestionPlates(const Page& page, const std::vector<OnScreen>& draws,
                             const std::vector<int>& plates) {
        std::map<int, Alphas> alphas;
        std::vector<int> edge(static_cast<std::size_t>(kGameWidth) * kGameHeight, -1);
        std::map<std::pair<int, int>, int> hidden;  // (under, plate) -> edge pixels hidden
        int plates_drawn = 0;
        for (std::size_t i = 0; i < draws.size(); ++i) {
            const OnScreen& q = draws[i];
            const int h = q.draw->handle;
            if (page.own && !page.own(h)) continue;
            const bool plate = std::find(plates.begin(), plates.end(), h) != plates.end();
            plates_drawn += plate;
            auto it = alphas.find(h);
            if (it == alphas.end()) it = alphas.emplace(h, ReadAlphas(h)).first;
            const Alphas& al = it->second;
            ASSERT_GT(al.w, 0) << page.name << ": the pixels of image " << h << " are read";
            const Placed pl = PlacedOf(q, al.w, al.h);
            const float det = pl.ax * pl.by - pl.bx * pl.ay;
            if (det == 0) continue;
            const bool border = !q.Covers();
            const int x0 = std::max(0, static_cast<int>(q.at.x0));
            const int x1 = std::min(kGameWidth, static_cast<int>(q.at.x1) + 1);
            const int y0 = std::max(0, static_cast<int>(q.at.y0));
            const int y1 = std::min(kGameHeight, static_cast<int>(q.at.y1) + 1);
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) {
                    const float px = static_cast<float>(x) + 0.5f - pl.ox;
                    const float py = static_cast<float>(y) + 0.5f - pl.oy;
                    const float fu = (px * pl.by - py * pl.bx) / det, fv = (py * pl.ax - px * pl.ay) / det;
                    if (fu < 0 || fv < 0 || fu >= static_cast<float>(al.w) || fv >= static_cast<float>(al.h))
                        continue;
                    const int u = static_cast<int>(fu), v = static_cast<int>(fv);
                    const int a = al.At(u, v);
                    if (a == 0) continue;
                    int& e = edge[static_cast<std::size_t>(y) * kGameWidth + static_cast<std::size_t>(x)];
                    if (plate && e >= 0) ++hidden[{e, static_cast<int>(i)}];
                    if (a >= 128) e = EdgeAt(al, u, v, border) ? static_cast<int>(i) : -1;
                }
        }
        EXPECT_EQ(plates_drawn, static_cast<int>(plates.size()))
            << page.name << ": each plate of the question is drawn";
        // And nothing drawn after a plate lies over it but the question's cursor.
        std::set<int> cursors;
        for (const CursorCheck& c : page.cursors) cursors.insert(c.cursor());
        for (std::size_t i = 0; i < draws.size(); ++i) {
            const OnScreen& plate = draws[i];
            if (std::find(plates.begin(), plates.end(), plate.draw->handle) == plates.end()) continue;
            for (std::size_t k = i + 1; k < draws.size(); ++k) {
                const OnScreen& over = draws[k];
                const bool skip = (page.own && !page.own(over.draw->handle)) || over.Covers();
                if (skip || cursors.count(over.draw->handle)) continue;
                EXPECT_FALSE(draw_ink::Overlap(over.ink, plate.ink))
                    << page.name << ": image " << over.draw->handle << " at " << Where(over.ink)
                    << " lies over the question's plate at " << Where(plate.ink);
            }
        }
        for (const auto& [pair, count] : hidden) {
            const OnScreen& under = draws[static_cast<std::size_t>(pair.first)];
            const OnScreen& over = draws[static_cast<std::size_t>(pair.second)];
            if (draw_ink::Within(under.ink, over.ink)) continue;  // laid in its place, hiding it whole
            ADD_FAILURE() << page.name << ": the question's plate " << over.draw->handle << " at "
                          << Where(over.ink) << " hides " << count << " pixels of the edge of image "
                          << under.draw->handle << " at " << Where(under.ink);
        }
    }
    // A doll drawn over its element backdrop stands on it: its head and feet lie between the top and the
    // bottom of the backdrops it is drawn over (their sides fade out, so its hands may reach past them).
    static void CheckDollsOnBackdrops(const Page& page, const std::vector<OnScreen>& draws) {
        std::set<int> poses;
        for (const auto& species : DollSprites)
            for (const auto& sheet : species)
                for (int cell : sheet)
                    if (cell > 0) poses.insert(cell);
        const auto backdrop = [](int h) {
            for (int k = 0; k < 17; ++k)
                if (h == common_graphics[kCommonElmBack + k]) return true;
            return false;
        };
        for (const OnScreen& doll : draws) {
            if (!poses.count(doll.draw->handle) || doll.ink.x1 <= doll.ink.x0) continue;
            bool on = false;
            Box ground{};
            for (const OnScreen& b : draws) {
                if (!backdrop(b.draw->handle) || !draw_ink::Overlap(b.ink, doll.ink)) continue;
                ground = on ? Box{std::min(ground.x0, b.ink.x0), std::min(ground.y0, b.ink.y0),
                                  std::max(ground.x1, b.ink.x1), std::max(ground.y1, b.ink.y1)}
                            : b.ink;
                on = true;
            }
            if (!on) continue;
            EXPECT_TRUE(doll.ink.y0 >= ground.y0 && doll.ink.y1 <= ground.y1)
                << page.name << ": the doll at " << Where(doll.ink) << " stands out of its backdrop at "
                << Where(ground);
        }
    }
    // A doll's icon laid over a plate lies within it, as on the doll book's name plates.
    static void CheckIconsOnPlates(const Page& page, const std::vector<OnScreen>& draws) {
        std::set<int> icons;
        for (int icon : DollIcons)
            if (icon > 0) icons.insert(icon);
        for (std::size_t i = 0; i < draws.size(); ++i) {
            const OnScreen& icon = draws[i];
            if (!icons.count(icon.draw->handle) || icon.ink.x1 <= icon.ink.x0) continue;
            if (page.own && !page.own(icon.draw->handle)) continue;
            for (std::size_t k = 0; k < i; ++k) {
                const OnScreen& plate = draws[k];
                if (plate.Covers() || icons.count(plate.draw->handle) ||
                    !draw_ink::Overlap(plate.ink, icon.ink))
                    continue;
                EXPECT_TRUE(draw_ink::Within(icon.ink, plate.ink))
                    << page.name << ": the icon at " << Where(icon.ink) << " stands out of image "
                    << plate.draw->handle << " at " << Where(plate.ink);
            }
        }
    }
    // A panel that slides in over the page hides what it comes to lie on whole: each image drawn before
    // it lies wholly under it or clear of it, unless it is a ground the panel lies on (reaching past the
    // panel on both sides, across or down). A label half under the panel would peek out at its edge.
    static void CheckSlidingPanel(const Page& page, const std::vector<OnScreen>& draws, int panel_handle) {
        const auto panel = std::find_if(draws.begin(), draws.end(),
                                        [panel_handle](const OnScreen& d) { return d.draw->handle == panel_handle; });
        ASSERT_NE(panel, draws.end()) << page.name << ": the sliding panel is drawn";
        const Box& p = panel->ink;
        for (auto under = draws.begin(); under != panel; ++under) {
            const Box& u = under->ink;
            if (under->Covers() || u.x1 <= u.x0 || !draw_ink::Overlap(u, p) || draw_ink::Within(u, p)) continue;
            const bool ground = (u.x0 < p.x0 && u.x1 > p.x1) || (u.y0 < p.y0 && u.y1 > p.y1);
            EXPECT_TRUE(ground) << page.name << ": image " << under->draw->handle << " at " << Where(u)
                                << " peeks out from under the panel at " << Where(p);
        }
    }
};

// ---- What a cursor covers and what a word is written over ----
// Pixel by pixel, in the target both are drawn into: a cursor's ink touches no word, and no image but
// those it lies on (a ground: an image that reaches past the cursor on both sides, across or down) and
// the ones it frames (whose ink lies inside the cursor's); a word is written over no image but its
// grounds. A word's place is the box its font gives it, with a pixel round it for the edge.
class Coverings {
  public:
    explicit Coverings(const std::vector<KitDrawRecord>& frame) {
        std::map<int, bool> canvas;
        for (const KitDrawRecord& r : frame) canvas[r.target] = true;
        for (const KitDrawRecord& r : frame) {
            const bool image = r.op == KitOp::Image || r.op == KitOp::Mirrored || r.op == KitOp::Stretched ||
                               r.op == KitOp::Rotated || r.op == KitOp::Pivot || r.op == KitOp::Quad;
            if (r.op == KitOp::Text && !r.text.empty()) {
                const Box b = draw_ink::Bounds(r);
                words_.push_back({&r, Box{b.x0 - 1, b.y0 - 1, b.x1 + 1, b.y1 + 1}});
            } else if (image && r.handle > 0 && !canvas.count(r.handle)) {
                const Mask& m = MaskOf(r.handle);
                if (m.ink.x1 > m.ink.x0) images_.push_back({&r, draw_ink::InkOnTarget(r, m.ink)});
            }
        }
    }
    // Failures for every draw of image `cursor` in the frame.
    std::vector<std::string> UnderCursor(int cursor) {
        std::vector<std::string> found;
        for (const Drawn& c : images_) {
            if (c.draw->handle != cursor) continue;
            for (const Drawn& w : words_)
                if (w.draw->target == c.draw->target && Touch(c, w, true))
                    found.push_back("covers the word \"" + w.draw->text + "\" at " + Where(w.box));
            for (const Drawn& d : images_) {
                if (&d == &c || d.draw->target != c.draw->target || d.draw->handle == cursor) continue;
                if (Ground(d.box, c.box) || draw_ink::Within(d.box, c.box)) continue;
                if (Touch(c, d, false))
                    found.push_back("covers image " + std::to_string(d.draw->handle) + " at " + Where(d.box));
            }
        }
        return found;
    }
    // Failures for every word of the frame.
    std::vector<std::string> UnderWords() {
        std::vector<std::string> found;
        for (const Drawn& w : words_)
            for (const Drawn& d : images_) {
                if (d.draw->target != w.draw->target || Ground(d.box, w.box)) continue;
                if (Touch(d, w, true))
                    found.push_back("the word \"" + w.draw->text + "\" at " + Where(w.box) +
                                    " is written over image " + std::to_string(d.draw->handle) + " at " +
                                    Where(d.box));
            }
        return found;
    }

  private:
    struct Mask {
        int w = 0, h = 0;
        std::vector<unsigned char> alpha;
        Box ink{};
    };
    struct Drawn {
        const KitDrawRecord* draw;
        Box box;  // the ink's box (an image's) or the word's place, in the target's pixels
    };
    static std::string Where(const Box& b) {
        char text[96];
        std::snprintf(text, sizeof(text), "(%g, %g)-(%g, %g)", b.x0, b.y0, b.x1, b.y1);
        return text;
    }
    static bool Ground(const Box& under, const Box& over) {
        return (under.x0 <= over.x0 && under.x1 >= over.x1) || (under.y0 <= over.y0 && under.y1 >= over.y1);
    }
    const Mask& MaskOf(int handle) {
        auto it = masks_.find(handle);
        if (it != masks_.end()) return it->second;
        Mask& m = masks_[handle];
        if (KitGetImageSize(handle, &m.w, &m.h) != 0 || m.w < 1 || m.h < 1) return m;
        std::vector<unsigned char> px(static_cast<std::size_t>(m.w) * static_cast<std::size_t>(m.h) * 4);
        if (KitTestReadPixels(handle, 0, 0, m.w, m.h, px.data()) != 0) return m;
        m.alpha.resize(px.size() / 4);
        for (std::size_t i = 0; i < m.alpha.size(); ++i) m.alpha[i] = px[i * 4 + 3];
        m.ink = draw_ink::ImageInk(handle);
        return m;
    }
    // Whether the image draw has ink at the target point: the point carried back onto the image through
    // the draw's corners (top-left, top-right, bottom-left).
    bool InkAt(const KitDrawRecord& r, float x, float y) {
        const Mask& m = MaskOf(r.handle);
        if (m.alpha.empty()) return false;
        const float ux = (r.qx[1] - r.qx[0]) / m.w, uy = (r.qy[1] - r.qy[0]) / m.w;
        const float vx = (r.qx[3] - r.qx[0]) / m.h, vy = (r.qy[3] - r.qy[0]) / m.h;
        const float det = ux * vy - uy * vx;
        if (det == 0) return false;
        const float dx = x - r.qx[0], dy = y - r.qy[0];
        const float u = (dx * vy - dy * vx) / det, v = (ux * dy - uy * dx) / det;
        if (u < 0 || v < 0 || u >= m.w || v >= m.h) return false;
        return m.alpha[static_cast<std::size_t>(v) * static_cast<std::size_t>(m.w) +
                       static_cast<std::size_t>(u)] != 0;
    }
    // Whether `a` (an image) has ink on a pixel where `b` has ink (an image) or its place (a word).
    bool Touch(const Drawn& a, const Drawn& b, bool b_is_word) {
        const int x0 = static_cast<int>(std::floor(std::max(a.box.x0, b.box.x0)));
        const int x1 = static_cast<int>(std::ceil(std::min(a.box.x1, b.box.x1)));
        const int y0 = static_cast<int>(std::floor(std::max(a.box.y0, b.box.y0)));
        const int y1 = static_cast<int>(std::ceil(std::min(a.box.y1, b.box.y1)));
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const float px = x + 0.5f, py = y + 0.5f;
                if (!InkAt(*a.draw, px, py)) continue;
                if (b_is_word ? (px > b.box.x0 && px < b.box.x1 && py > b.box.y0 && py < b.box.y1)
                              : InkAt(*b.draw, px, py))
                    return true;
            }
        return false;
    }
    std::map<int, Mask> masks_;
    std::vector<Drawn> words_, images_;
};

int DollMenuPlate() {
    return doll_menu_images.command[doll_menu.commands[doll_menu.command_cursor]];
}
int DollMenuCsr() {
    return doll_menu_images.command_csr;
}
int BoxCsr() {
    return doll_box_images.command_csr;
}

// On the pages whose cursor frames one of many slots or places, the doll box and the world map, every
// cursor (those of the page's row that stand inside or frame their panel, and the box's slot cursor)
// covers nothing but what it frames and lies on, and every word is written clear of other images.
void CheckCoverings(const Page& page, const std::vector<KitDrawRecord>& frame) {
    if (scene_id != SceneDollBox && scene_id != SceneWorldMap) return;
    SCOPED_TRACE(page.name);
    std::vector<int> cursors;
    for (const CursorCheck& c : page.cursors)
        if (c.stands != Stands::ClearOf) cursors.push_back(c.cursor());
    const DollBoxImages& box = doll_box_images;
    if (scene_id == SceneDollBox)
        cursors.insert(cursors.end(), {box.cursor1, box.cursor2, box.c_cursor1, box.c_cursor2});
    Coverings coverings(frame);
    for (int cursor : cursors)
        for (const std::string& fault : coverings.UnderCursor(cursor))
            ADD_FAILURE() << page.name << ": the cursor (image " << cursor << ") " << fault;
    for (const std::string& fault : coverings.UnderWords()) ADD_FAILURE() << page.name << ": " << fault;
}

TEST_F(MenuPagesRun, EveryPageLiesWhollyOnTheScreen) {
    ContinueSavedAt(1, 19, 6, MakeGame);  // before the shop's counter
    KitSeedRandom(7);                     // the townspeople walk the same way on every run
    const CursorCheck doll_command{"the doll menu's command", DollMenuCsr, DollMenuPlate, Stands::Frames};
    const CursorCheck world_map_cursor{"the places",
                                       [] { return worldmap_images.csr[(worldmap_frames / 16) % 2]; },
                                       [] { return worldmap_images.base[worldmap_town]; }, Stands::Inside};
    const CursorCheck box_command{"the doll box's command", BoxCsr,
                                  [] { return doll_box_images.command_menu; }, Stands::Inside};
    const auto pause_own = [](int h) {
        const PauseImages& p = pause_images;
        for (int icon : p.icons)
            if (h == icon) return true;
        return h == p.text_box || h == p.close || h == p.end || h == p.yes_no_box ||
               h == common_graphics[kCommonCursor];
    };
    std::vector<Page> pages = {
        {"the pause menu", [&] { PauseOn(kPauseDollMenu); }, {}, nullptr, pause_own},
        {"the pause menu's lower row", [&] { Tap(kKeyDown); }, {}, nullptr, pause_own},
        {"the pause menu's save question",
         [&] {
             Tap(kKeyUp);
             for (int i = 0; i < 8 && pause_cursor != kPauseSave; ++i) Tap(kKeyRight);
             Tap(kKeyZ);
             Until([] { return pause_step == 1; }, "the question");
         },
         {{"yes and no", [] { return common_graphics[kCommonCursor]; },
           [] { return pause_images.yes_no_box; }, Stands::Inside}},
         nullptr,
         pause_own},
        {"the party menu",
         [&] {
             Tap(kKeyX);
             Until([] { return pause_state == kPauseMain && pause_step == 0; }, "the icons");
             for (int i = 0; i < 8 && pause_cursor != kPauseDollMenu; ++i) Tap(kKeyLeft);
             Tap(kKeyZ);
             Until([] { return MenuAt(SceneDollMenu, doll_menu.frame); }, "the party menu");
         },
         {}},
        {"the party menu's commands, on status", [&] { Tap(kKeyZ); }, {doll_command}},
        {"the party menu's commands, on back", [&] { DollMenuCommandTo(kCmdBack); }, {doll_command}},
        {"the party menu's accessory commands",
         [&] {
             DollMenuCommandTo(kCmdAccessory);
             Tap(kKeyZ);
             ASSERT_EQ(doll_menu.mode, kModeAccessory);
         },
         {doll_command}},
        {"the status's profile page",
         [&] {
             Tap(kKeyX);
             DollMenuCommandTo(kCmdStatus);
             Tap(kKeyZ);
             Until([] { return scene_id == SceneDollStatus && doll_status_view.state == kStatusMain; },
                   "the status");
         },
         {}},
        {"the status's stats page", [&] { Tap(kKeyRight); }, {}},
        {"the status's skill page, the order changed",
         [&] {
             Tap(kKeyRight);
             Tap(kKeyZ);
             ASSERT_EQ(doll_status_view.order_mode, 1);
         },
         {{"the skill rows", [] { return doll_status_images.skill_csr; },
           [] { return doll_status_images.base[2]; }, Stands::Inside}}},
        {"the reinforce scene's commands",
         [&] {
             Tap(kKeyX);
             Tap(kKeyX);
             Until([] { return MenuAt(SceneDollMenu, doll_menu.frame); }, "back in the party menu");
             if (doll_menu.submode != kSubCommands) Tap(kKeyZ);
             DollMenuCommandTo(kCmdReinforce);
             Tap(kKeyZ);
             Until(
                 [] {
                     return scene_id == SceneReinforce && reinforce_entry.state == kReinforceMenu &&
                            reinforce_entry.fade == 0;
                 },
                 "the reinforce scene");
         },
         {}},
        {"the reinforce scene's stat points question",
         [&] {
             Tap(kKeyZ);
             Until([] { return reinforce_entry.state == kReinforcePoints && reinforce_entry.fade == 0; },
                   "the points");
             Tap(kKeyZ);
             ASSERT_EQ(reinforce_entry.yes_no_shown, 1);
         },
         {{"yes and no", [] { return reinforce_images.ret_csr; }, [] { return reinforce_images.yes_no[0]; },
           Stands::Frames}}},
        {"the bag",
         [&] {
             BackToField();
             PauseOn(kPauseItemBag);
             Tap(kKeyZ);
             Until([] { return MenuAt(SceneItemBag, item_bag.frame); }, "the bag");
         },
         {}},
        {"the bag's commands",
         [&] {
             Tap(kKeyZ);
             ASSERT_NE(item_bag.selected_item, 0);
         },
         {{"the item's commands", [] { return item_bag_images.command_csr; },
           [] { return item_bag_images.select_base; }, Stands::Inside}}},
        {"the world map",
         [&] {
             Tap(kKeyX);
             for (int i = 0; i < 8 && item_bag.tab != GetItemGenre(kCompass); ++i) Tap(kKeyD);
             ASSERT_EQ(
                 int{player_state.item_list[GenreFirst(item_bag.tab) + item_bag.tab_cursor[item_bag.tab]]},
                 kCompass);
             Tap(kKeyZ);
             Tap(kKeyZ);  // use
             Until([] { return scene_id == SceneWorldMap && worldmap_state == kWorldMapMain; },
                   "the world map");
         },
         {world_map_cursor},
         [](int h) { return h == worldmap_images.name; }},  // it slides in from the left edge
        {"the profile",
         [&] {
             BackToField();
             PauseOn(kPauseProfile);
             Tap(kKeyZ);
             Until([] { return MenuAt(SceneProfile, profile.frame); }, "the profile");
         },
         {},
         [](int h) { return h == talk_stand_image || h == profile.companion; }},  // they rise from below
        {"the doll book",
         [&] {
             BackToField();
             PauseOn(kPauseDollBook);
             Tap(kKeyZ);
             Until([] { return scene_id == SceneDollBook && doll_book.state == kBookMain; }, "the doll book");
         },
         {}},
        {"the settings",
         [&] {
             BackToField();
             PauseOn(kPauseSettings);
             Tap(kKeyZ);
             Until([] { return scene_id == SceneSettings && settings_screen.state == kSettingsMain; },
                   "the settings");
         },
         {}},
        {"the shop",
         [&] {
             BackToField();
             AskAndAnswerYes(kKeyRight);  // the shop keeper: buy
             Until([] { return MenuAt(SceneItemBag, item_bag.frame); }, "the shop");
             ASSERT_EQ(item_bag.mode, kBagBuy);
             ASSERT_EQ(item_bag.tab_count[0], 8) << "the list reaches the fifth row";
         },
         {{"the list's plates over the help box", [] { return item_bag_images.item_base[0]; },
           [] { return item_bag_images.footer1; }, Stands::ClearOf}}},
        {"the shop's list, on back",
         [&] {
             for (int i = 0; i < 8 && item_bag.tab_cursor[0] != item_bag.tab_count[0]; ++i) Tap(kKeyDown);
             ASSERT_EQ(item_bag.tab_cursor[0], item_bag.tab_count[0]) << "on the place after the last item";
         },
         {{"the list under the help box", [] { return item_bag_images.item_base[1]; },
           [] { return item_bag_images.footer1; }, Stands::ClearOf}}},
        {"the shop's quantity",
         [&] {
             Tap(kKeyUp);
             Tap(kKeyZ);
             ASSERT_EQ(item_bag.sub_mode, 9);
         },
         {}},
        {"the reincarnation",
         [&] {
             for (int i = 0; i < 6 && scene_id != SceneField; ++i) Tap(kKeyX);
             ReadToQuestion();  // the shop keeper asks again
             Tap(kKeyDown);
             Tap(kKeyDown);
             Tap(kKeyZ);  // nothing more
             ReadOnToIdle();
             WalkAndAsk({{kKeyLeft, 17, 6},
                         {kKeyDown, 17, 10},
                         {kKeyRight, 22, 10},
                         {kKeyUp, 22, 9},
                         {kKeyRight, 25, 9}},
                        kKeyUp);  // the shrine maiden
             Until(ReincarnationRows, "the reincarnation");
         },
         {{"the rows", [] { return reincarnation_images.csr; }, [] { return reincarnation_images.futi; },
           Stands::Inside}}},
        {"the reincarnation's fifth row's choices",
         [&] {
             for (int i = 0; i < 4; ++i) Tap(kKeyDown);
             Tap(kKeyZ);
             ASSERT_EQ(reincarnation.step, kReincSubMenu);
         },
         {{"choose, clear and back", [] { return reincarnation_images.ret_csr; },
           [] { return reincarnation_images.set_csr[0]; }, Stands::Frames}}},
        {"the doll picker",
         [&] {
             Tap(kKeyX);
             for (int i = 0; i < 4; ++i) Tap(kKeyUp);
             Tap(kKeyZ);
             Tap(kKeyZ);  // choose
             Until([] { return MenuAt(SceneDollMenu, doll_menu.frame); }, "the picker");
             ASSERT_EQ(doll_menu.kind, kDollMenuReincarnate);
         },
         {}},
        {"the doll picker's commands, on choose", [&] { Tap(kKeyZ); }, {doll_command}},
        {"the doll picker's commands, on back", [&] { DollMenuCommandTo(kCmdBack); }, {doll_command}},
        {"the reincarnation's question",
         [&] {
             DollMenuCommandTo(kCmdChoose);
             Tap(kKeyZ);
             Until(ReincarnationRows, "back in the reincarnation");
             ASSERT_EQ(reincarnation.target_slot, 0);
             for (int i = 0; i < 12 && (reincarnation.cursor != 5 || reincarnation.on_back_button); ++i)
                 Tap(kKeyDown);
             ASSERT_EQ(reincarnation.cursor, 5) << "on the execute row";
             Tap(kKeyZ);
             ASSERT_EQ(reincarnation.step, kReincSubMenu);
         },
         {{"yes and no", [] { return reincarnation_images.ret_csr; },
           [] { return reincarnation_images.yes_no[0]; }, Stands::Frames}}},
        {"the reincarnation's result",
         [&] {
             Tap(kKeyZ);  // yes
             Until(
                 [] {
                     return scene_id == SceneReincarnation && reincarnation.state == kReincResult &&
                            reincarnation.view == 2 && reincarnation.result_step == 1 &&
                            reincarnation.fade == 0;
                 },
                 "the result");
         },
         {}},
        {"the costumes",
         [&] {
             Tap(kKeyZ);
             Until(ReincarnationRows, "back in the reincarnation");
             Tap(kKeyX);
             ReadOnToIdle();  // the maiden's goodbye
             WalkAndAsk({{kKeyLeft, 22, 9}, {kKeyDown, 22, 13}, {kKeyRight, 23, 13}}, kKeyUp);  // the tailor
             Until([] { return MenuAt(SceneDollMenu, doll_menu.frame); }, "the picker");
             Tap(kKeyZ);
             DollMenuCommandTo(kCmdChoose);
             Tap(kKeyZ);
             Until([] { return MenuAt(SceneCostume, costume.frame); }, "the costumes");
         },
         {{"the list", [] { return costume_images.item_base[2]; }, [] { return costume_images.item_base[4]; },
           Stands::Frames}}},
        {"the costume question",
         [&] {
             Tap(kKeyDown);
             Tap(kKeyZ);
             ASSERT_EQ(costume.costume_mode, kCostumeQuestion);
         },
         {{"yes and no", [] { return costume_images.command_csr; }, [] { return costume_images.command[10]; },
           Stands::Frames}}},
        {"the doll box",
         [&] {
             Tap(kKeyX);
             Tap(kKeyX);
             ReadOnToIdle();  // the tailor's goodbye
             WalkAndAsk({{kKeyLeft, 22, 13},
                         {kKeyUp, 22, 10},
                         {kKeyRight, 25, 10},
                         {kKeyDown, 25, 18},
                         {kKeyLeft, 22, 18}},
                        kKeyDown);  // the box's notice
             Until(
                 [] { return scene_id == SceneDollBox && doll_box.state == kBoxGrid && doll_box.fade == 0; },
                 "the box");
         },
         {}},
        {"the doll box's commands of a party doll, on move",
         [&] {
             for (int i = 0; i < 5 && doll_box.state == kBoxGrid; ++i) {
                 Frame({kKeyDown});
                 RunUntil(BoxAtRest, 40);
             }
             ASSERT_EQ(doll_box.state, kBoxPartyRow);
             Tap(kKeyZ);
             ASSERT_EQ(doll_box.state, kBoxCommands);
         },
         {box_command}},
        {"the doll box's commands of a party doll, on back",
         [&] {
             Tap(kKeyDown);
             Tap(kKeyDown);
             ASSERT_EQ(doll_box.command_cursor, 2);
         },
         {box_command}},
        {"the doll box's commands of an accessory, on back",
         [&] {
             Tap(kKeyX);
             Until(BoxAtRest, "back on the party row");
             Tap(kKeyLeftShift);
             ASSERT_EQ(doll_box.hold_mode, 1);
             Tap(kKeyZ);
             for (int i = 0; i < 3; ++i) Tap(kKeyDown);
             ASSERT_EQ(doll_box.command_cursor, 3);
         },
         {{"the doll box's accessory command", BoxCsr, [] { return doll_box_images.command_menu2; },
           Stands::Inside}}},
    };
    // The plates of each question on the way, by the page's name.
    std::map<std::string, std::function<std::vector<int>()>> question_plates = {
        {"the pause menu's save question", [] { return std::vector<int>{pause_images.yes_no_box}; }},
        {"the reinforce scene's stat points question",
         [] {
             return std::vector<int>{reinforce_images.yes_no[0], reinforce_images.yes_no[1]};
         }},
        {"the reincarnation's question",
         [] {
             return std::vector<int>{reincarnation_images.yes_no[0], reincarnation_images.yes_no[1]};
         }},
        {"the costume question",
         [] {
             return std::vector<int>{costume_images.command[10], costume_images.command[11]};
         }},
    };
    // The world map with its cursor moved by keys onto each other place of the town map, and the doll
    // box's cursor on each party slot after the first (three dolls: the fourth is the first empty one)
    // and on the box's header.
    std::deque<std::string> names;
    const auto named = [&names](std::string name) { return names.emplace_back(std::move(name)).c_str(); };
    std::vector<Page> places;
    {
        const TownMapTables& t = GetTownMapTables();
        const int town = ClampTownMap(t.map_town[loaded_map_id]);
        const TownMapGeometry& g = kTownMapGeometry[town];
        for (int cell = 1; cell < g.columns * g.rows; ++cell) {
            if (cell == t.map_cell[loaded_map_id]) continue;  // where the cursor starts
            if (t.caption_visited[town][cell].empty() && t.caption_unvisited[town][cell].empty()) continue;
            places.push_back({named("the world map on the place of cell " + std::to_string(cell)),
                              [this, cell] { MapCursorTo(cell); },
                              {world_map_cursor},
                              [](int h) { return h == worldmap_images.name; }});
        }
    }
    for (std::size_t n = 0; n < pages.size(); ++n)
        if (std::string(pages[n].name) == "the world map") {
            pages.insert(pages.begin() + static_cast<std::ptrdiff_t>(n) + 1, places.begin(), places.end());
            break;
        }
    pages.push_back({"the doll box's party row", [&] {
                         Tap(kKeyX);
                         Until(BoxAtRest, "back on the party row");
                         Tap(kKeyLeftShift);
                         ASSERT_EQ(doll_box.hold_mode, 0);
                         ASSERT_EQ(doll_box.state, kBoxPartyRow);
                     }});
    for (int slot = 1; slot < 6; ++slot)
        pages.push_back({named("the doll box's party row on slot " + std::to_string(slot)), [&, slot] {
                             Tap(kKeyRight);
                             Until(BoxAtRest, "the party row");
                             ASSERT_EQ(doll_box.cursor, slot);
                         }});
    pages.push_back({"the doll box's header", [&] {
                         Tap(kKeyDown);
                         Until(BoxAtRest, "the header");
                         ASSERT_EQ(doll_box.state, kBoxHeader);
                     }});
    for (std::size_t n = 0; n < pages.size(); ++n) {
        const Page& page = pages[n];
        std::printf("[pages] %s\n", page.name);
        page.open();
        if (HasFatalFailure()) {
            ADD_FAILURE() << "the keys did not open " << page.name;
            return;
        }
        for (int i = 0; i < 30; ++i) Frame();  // slides and fades come to rest
        const std::vector<KitDrawRecord> frame = KitRecorderTake();
        char shot[48];
        std::snprintf(shot, sizeof(shot), "menu_page_%02zu", n);
        Shot(shot);
        CheckPage(page, frame);
        // What lies over what: questions, dolls on their backdrops, icons on their plates.
        const std::vector<OnScreen> draws = ScreenDraws(frame);
        if (auto plates = question_plates.find(page.name); plates != question_plates.end()) {
            CheckQuestionPlates(page, draws, plates->second());
            question_plates.erase(plates);
        }
        CheckDollsOnBackdrops(page, draws);
        CheckIconsOnPlates(page, draws);
        if (std::string(page.name) == "the status's skill page, the order changed")
            CheckSlidingPanel(page, draws, doll_status_images.skill_base);
        CheckCoverings(page, frame);
    }
    for (const auto& [name, plates] : question_plates) ADD_FAILURE() << "no page is named " << name;
}

}  // namespace
