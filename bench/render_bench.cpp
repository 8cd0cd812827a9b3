#include "battle/BattleScreen.hpp"
#include "content/Tile.hpp"
#include "content/TileBoard.hpp"
#include "content/WordBoard.hpp"
#include "effects/Particle.hpp"
#include "effects/WeaponEffect.hpp"
#include "platform/frame_painter.hpp"
#include "platform/library.hpp"
#include "platform/movie_clip.hpp"
#include "platform/render_cairo.hpp"
#include "platform/render_turned.hpp"
#include "platform/renderer.hpp"
#include "platform/runtime.hpp"
#include "platform/stage.hpp"
#include "platform/text_field.hpp"
#include "platform/xml_element.hpp"
#include "robots/Mecha.hpp"
#include "robots/RobotRoster.hpp"
#include "shell/GameClasses.hpp"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace pf = vz::platform;

namespace {

// Shapes (solid, gradient and stroked), text fields in both fonts and glowing clips.
void buildScene(pf::Stage& stage, int shapes, int fields, int glows) {
    for (int i = 0; i < shapes; ++i) {
        auto s = std::make_shared<pf::Shape>();
        auto& g = s->graphics();
        double x = (i * 37) % 600, y = (i * 53) % 920;
        switch (i % 3) {
        case 0:
            g.beginFill(0x224466 + i * 97);
            g.drawRoundRect(0, 0, 40, 30, 10);
            break;
        case 1:
            g.beginGradientFill(pf::GradientType::Linear, {0xFF0000, 0x0000FF}, {1, 0.5}, {0, 255},
                                pf::Matrix::gradientBox(40, 40, 45, 0, 0));
            g.drawCircle(20, 20, 20);
            break;
        default:
            g.lineStyle(3, 0xFFFFFF);
            g.moveTo(0, 0);
            g.curveTo(20, -20, 40, 0);
            g.lineTo(40, 30);
            break;
        }
        s->setPosition(x, y);
        s->setRotation(i * 7);
        stage.addChild(s);
    }
    for (int i = 0; i < fields; ++i) {
        auto t = std::make_shared<pf::TextField>();
        pf::TextFormat f;
        f.font = i % 2 ? "Aldrich" : "Audiowide";
        f.size = 18 + i % 10;
        f.color = 0xFFCC99;
        t->setDefaultTextFormat(f);
        t->setWidth(300);
        t->setHeight(40);
        t->setText("Field " + std::to_string(i) + ": SPELL A WORD");
        t->setPosition((i % 2) * 320, i * 24);
        stage.addChild(t);
    }
    for (int i = 0; i < glows; ++i) {
        auto clip = std::make_shared<pf::MovieClip>();
        clip->graphics().beginFill(0x333333);
        clip->graphics().drawCircle(0, 0, 40);
        clip->setFilters({pf::GlowFilter{0x00FFFF, 1, 12, 12, 2, false, false}});
        clip->setPosition(60 + (i % 5) * 120, 300 + (i / 5) * 300);
        stage.addChild(clip);
    }
}

} // namespace

// One frame of the scene of state.range(0..2) shapes, fields and glowing clips, at 640 x 960.
// With state.range(3) set, everything moves by a fraction of a pixel each frame, so that no
// image kept from the frame before can be reused.
static void BM_RenderFrame(benchmark::State& state) {
    pf::Runtime rt;
    auto& stage = rt.stage();
    buildScene(stage, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
               static_cast<int>(state.range(2)));
    bool moving = state.range(3) != 0;
    auto image = pf::makeImage(640, 960);
    pf::CairoPtr<cairo_t> cr(cairo_create(image.get()));
    for (auto _ : state) {
        if (moving) {
            for (const auto& child : stage.children())
                child->setX(child->x() + 0.37);
        }
        cairo_set_source_rgb(cr.get(), 0, 0, 0);
        cairo_paint(cr.get());
        pf::renderTree(cr.get(), stage, pf::fitDesignArea(640, 960));
        cairo_surface_flush(image.get());
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
// The busy frame still and moving, then each kind of content alone, moving.
BENCHMARK(BM_RenderFrame)
    ->ArgNames({"shapes", "fields", "glows", "moving"})
    ->Args({300, 40, 10, 0})
    ->Args({300, 40, 10, 1})
    ->Args({300, 0, 0, 1})
    ->Args({0, 40, 0, 1})
    ->Args({0, 0, 10, 1})
    ->Unit(benchmark::kMillisecond);

namespace {

// Each frame's wall and thread CPU time, for percentiles.
class FrameTimes {
public:
    struct Start {
        std::chrono::steady_clock::time_point wall = std::chrono::steady_clock::now();
        double cpu = threadCpuMs();
    };
    void add(const Start& s) {
        wall_.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - s.wall)
                .count());
        cpu_.push_back(threadCpuMs() - s.cpu);
    }
    void report(benchmark::State& state) {
        state.counters["wall_p50_ms"] = percentile(wall_, 0.5);
        state.counters["wall_p99_ms"] = percentile(wall_, 0.99);
        state.counters["cpu_p50_ms"] = percentile(cpu_, 0.5);
        state.counters["cpu_p99_ms"] = percentile(cpu_, 0.99);
    }
    double wallMax() const {
        return wall_.empty() ? 0 : *std::max_element(wall_.begin(), wall_.end());
    }

private:
    static double threadCpuMs() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
    }
    static double percentile(std::vector<double> v, double share) {
        if (v.empty()) return 0;
        auto at =
            v.begin() + static_cast<std::ptrdiff_t>(share * static_cast<double>(v.size() - 1));
        std::nth_element(v.begin(), at, v.end());
        return *at;
    }
    std::vector<double> wall_, cpu_;
};

// The particles of a busy match: health bar shards (each with its spark), sparks, and the heal
// and energy particles of the bars, at the scales the game shows them.
constexpr const char* BATTLE_PARTICLES[] = {"healthBarShatter", "spark1", "healParticle",
                                            "prosodyParticle"};

// Makes as many particles as the registry has free slots, as a battle's bursts replace the ones
// that died. A newcomer on a taken slot evicts its holder, so the registry stays near full
// rather than full, but is not churned through evictions that no battle makes.
void topUpParticles(pf::DisplayObjectContainer& layer, int& made) {
    for (int n = vz::Particle::SLOTS - vz::Particle::registeredCount(); n > 0; --n) {
        const char* kind = BATTLE_PARTICLES[made % 4];
        auto p = pf::Library::create<vz::Particle>(kind);
        p->setPosition(40 + (made * 71) % 560, 120 + (made * 37) % 700);
        if (made % 4 >= 2) {
            p->setVelocity(-1, -2, 1, 0);
            p->setScale(0.5, 1, -0.005, 0.005);
            p->setRot(-180, 180, -3, 3);
            p->setAlpha(1, 1.5, -0.02, -0.01);
            p->startParticle(60);
        }
        layer.addChild(p);
        ++made;
    }
}

// Two robots face each other above the board.
constexpr double ROBOT_SCALE = 0.6;

// The shots of a busy match, one after another from both sides.
constexpr const char* BATTLE_SHOTS[] = {"helix", "streakBlast", "fireBeam",
                                        "shock", "blast",       "impact"};

// The tile types of the game's core data beside the benchmark (build/*/data/core.xml).
void loadTileTypes() {
    const auto exe = std::filesystem::read_symlink("/proc/self/exe");
    std::ifstream in(exe.parent_path().parent_path() / "data" / "core.xml");
    std::stringstream text;
    text << in.rdbuf();
    auto parsed = pf::parseXml(text.str());
    if (!parsed.error.empty()) throw std::runtime_error("core.xml: " + parsed.error);
    vz::Tile::tileTypes = parsed.root.child("tiles");
    vz::Tile::tileTags.clear();
    for (const auto& tile : vz::Tile::tileTypes.children("tile"))
        vz::Tile::tileTags.push_back(tile.attribute("tag").value_or(""));
}

// A full board of plain tiles and its word row, where the battle screen places them.
void addFullBoard(vz::BattleScreen& screen) {
    loadTileTypes();
    auto row = std::make_shared<vz::WordBoard>();
    auto board = pf::Library::create<vz::TileBoard>("tileboardClass");
    board->linkedWordboard = row;
    board->initialize();
    const std::string letters = "VOCABRAZORSPELLWORDSFIRETHESHOTQUICK";
    for (int p = 0; p < 36; ++p)
        board->setLetter(letters.substr(p, 1), 100, "n", p, false);
    board->setPosition(20, 520);
    row->setPosition(20, 440);
    screen.addChild(row);
    screen.addChild(board);
}

} // namespace

// One frame of a battle in full flight at 640 x 960: the arena backdrop, the board of 36
// tiles and its word row, two robots animating (when this build has them), 128 live particles
// and a shot clip under way, fired again every 20 frames. Each iteration is one tick (timelines,
// frame updates, tweens) and one paint of the stage: all of it, or as the window paints it, what
// changed since the frame before (changed_only). The counters give the median and the 99th
// percentile of a frame's time, on the wall clock and in this thread's CPU time (which a busy
// machine disturbs less), after a first round of every shot, whose worst frame (art built on
// first use) is first_round_max_ms.
static void BM_BattleFrame(benchmark::State& state) {
    pf::Runtime rt;
    vz::registerGameClasses();
    vz::Particle::resetShared();
    auto& stage = rt.stage();
    auto screen = std::make_shared<vz::BattleScreen>();
    vz::BattleScreen::CURRENT_GAME = screen;
    screen->setVisible(true);
    stage.addChild(screen);

    addFullBoard(*screen);

    for (int side = 0; side < 2; ++side) {
        if (auto robot = pf::Library::create("basicMecha")) {
            robot->setPosition(side ? 480 : 160, 430);
            robot->setScale(ROBOT_SCALE);
            if (side) robot->setScaleX(-ROBOT_SCALE);
            screen->addChild(robot);
        }
    }
    auto layer = std::make_shared<pf::Sprite>();
    screen->addChild(layer);
    int made = 0;
    vz::WeaponEffect shots;
    const bool changedOnly = state.range(0) != 0;
    pf::FramePainter painter;
    std::uint64_t frame = 0;
    const auto step = [&] {
        if (frame % 20 == 0) {
            const double direction = (frame / 20) % 2 ? -1 : 1;
            rt.runCallback([&] {
                shots.drawFireEffect(40, direction > 0 ? 280 : 440, 175 + 200, direction,
                                     BATTLE_SHOTS[(frame / 20) % 6], screen.get());
            });
        }
        rt.runCallback([&] { topUpParticles(*layer, made); });
        rt.runFrames(1);
        if (!changedOnly) painter.invalidate();
        painter.paint(stage, 640, 960);
        ++frame;
    };
    // Each class's art is built on its first use, once in the game's life: the first round of
    // shots is timed apart, and the frames measured are those of a match under way.
    FrameTimes first;
    for (std::size_t i = 0; i < std::size(BATTLE_SHOTS) * 20; ++i) {
        const FrameTimes::Start start;
        step();
        first.add(start);
    }
    FrameTimes times;
    const int madeBefore = made;
    for (auto _ : state) {
        const FrameTimes::Start start;
        step();
        times.add(start);
    }
    state.counters["particles"] = vz::Particle::registeredCount();
    state.counters["made_per_frame"] =
        static_cast<double>(made - madeBefore) / static_cast<double>(state.iterations());
    times.report(state);
    state.counters["first_round_max_ms"] = first.wallMax();
    vz::BattleScreen::CURRENT_GAME.reset();
}
BENCHMARK(BM_BattleFrame)
    ->ArgName("changed_only")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->MinTime(2.0);

namespace {

// The main menu as the router shows it: the title's glow flickers, nothing else moves.
std::shared_ptr<pf::DisplayObject> stillMenu(pf::Stage& stage) {
    auto menu = pf::Library::create("mainMenu");
    stage.addChild(menu);
    return menu;
}

// Every robot class of the game once, in the pairs of quick matches: player, then opponent.
constexpr std::pair<const char*, const char*> ROBOT_PAIRS[] = {
    {"melMecha", "vadodoMecha"},          {"auxexisMecha", "viviMecha"},
    {"duruvuMecha", "zanwuMecha"},        {"zavizodaMecha", "darkzavizodaMecha"},
    {"dizadeviMecha", "theobardepMecha"}, {"theodoubleMecha", "empathMecha"},
    {"rezuvaMecha", "rudodarodaMecha"},   {"sabinemkiiMecha", "devilMecha"},
    {"basicMecha", "gideondebugMecha"},
};

// A battle waiting for the player's word: the board and two robots in their idle loops (and
// whatever exhaust they give off, lifted into the screen), with no shot under way. The robots
// come in held still, as the battle brings them in, and start once their first frame has run.
std::vector<std::shared_ptr<vz::Mecha>>
waitingBattle(pf::Stage& stage, const std::pair<const char*, const char*>& pair) {
    auto screen = std::make_shared<vz::BattleScreen>();
    screen->setVisible(true);
    stage.addChild(screen);
    vz::BattleScreen::CURRENT_GAME = screen;
    addFullBoard(*screen);
    std::vector<std::shared_ptr<vz::Mecha>> robots;
    for (int side = 0; side < 2; ++side) {
        auto robot =
            std::dynamic_pointer_cast<vz::Mecha>(vz::createRobot(side ? pair.second : pair.first));
        robot->setPosition(side ? 480 : 160, 200);
        robot->setScale(ROBOT_SCALE);
        if (side) robot->setScaleX(-ROBOT_SCALE);
        robot->setPrimaryStyle("basic");
        robot->setSecondaryStyle("basic");
        robot->setSupressAnimations(true);
        screen->addChild(robot);
        robots.push_back(robot);
    }
    return robots;
}

// The match begins: the robots move, and the player's aims while the word is spelled.
void beginMatch(const std::vector<std::shared_ptr<vz::Mecha>>& robots) {
    for (const auto& robot : robots)
        robot->setSupressAnimations(false);
    robots.front()->addToStateQueue("hero_aim");
    robots.front()->setCurrentPlayerState("hero_aim");
}

} // namespace

// One frame of a screen that waits for the player, as the window paints it at 1920 x 1080: a
// tick, then only what changed since the frame before. Scene 0 is the main menu, scene 1 a
// battle waiting for the player's word between the robots of ROBOT_PAIRS[pair], at low quality
// (the game's first setting, without antialiasing) or high. The counters give a frame's median
// and 99th percentile.
static void BM_IdleFrame(benchmark::State& state) {
    pf::Runtime rt;
    vz::registerGameClasses();
    vz::Particle::resetShared();
    auto& stage = rt.stage();
    stage.setWindowPixelSize(1920, 1080);
    stage.setQuality(state.range(2) ? "high" : "low");
    const bool battle = state.range(0) != 0;
    const auto& pair = ROBOT_PAIRS[state.range(1)];
    std::vector<std::shared_ptr<vz::Mecha>> robots;
    rt.runCallback([&] {
        if (battle) {
            robots = waitingBattle(stage, pair);
        } else {
            stillMenu(stage);
        }
    });
    if (battle) state.SetLabel(std::string(pair.first) + " vs " + pair.second);
    pf::FramePainter painter;
    // The first frames draw everything and fill the caches, and the exhaust of jets builds up.
    for (int i = 0; i < 60; ++i) {
        if (i == 2 && battle) rt.runCallback([&] { beginMatch(robots); });
        rt.runFrames(1);
        painter.paint(stage, 1920, 1080);
    }
    FrameTimes times;
    for (auto _ : state) {
        const FrameTimes::Start start;
        rt.runFrames(1);
        painter.paint(stage, 1920, 1080);
        times.add(start);
    }
    times.report(state);
    vz::BattleScreen::CURRENT_GAME.reset();
}
BENCHMARK(BM_IdleFrame)
    ->ArgNames({"scene", "pair", "high"})
    ->Args({0, 0, 0})
    ->ArgsProduct({{1}, benchmark::CreateDenseRange(0, std::size(ROBOT_PAIRS) - 1, 1), {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);

// A robot part's kept image (an ellipse, transparent around it) turned onto a 1920 x 1080 frame
// at 100 places, as the waiting battle composites its turned parts: smoothed (state.range(0))
// or from the nearest pixel, the game's first setting. Reports the image pixels placed a second.
static void BM_CompositeTurned(benchmark::State& state) {
    const bool smooth = state.range(0) != 0;
    auto part = pf::makeImage(64, 48);
    {
        pf::CairoPtr<cairo_t> cr(cairo_create(part.get()));
        cairo_scale(cr.get(), 32, 24);
        cairo_arc(cr.get(), 1, 1, 1, 0, 6.2832);
        cairo_set_source_rgba(cr.get(), 0.8, 0.5, 0.2, 0.9);
        cairo_fill(cr.get());
    }
    auto frame = pf::makeImage(1920, 1080);
    pf::CairoPtr<cairo_t> cr(cairo_create(frame.get()));
    std::int64_t pixels = 0;
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) {
            const double x = 200 + (i % 10) * 150, y = 100 + (i / 10) * 90;
            const auto place = pf::Matrix::compose(x, y, 1.5, 1.5, 17 + i * 3);
            const pf::PixelRect box{static_cast<int>(x) - 120, static_cast<int>(y) - 120, 240, 240};
            pf::compositeTurned(cr.get(), part.get(), place, box, smooth);
        }
        pixels += 100 * 64 * 48 * 9 / 4;
    }
    state.counters["pixels"] =
        benchmark::Counter(static_cast<double>(pixels), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CompositeTurned)->ArgNames({"smooth"})->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
