#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "Picture.h"
#include "PlayerRun.h"
#include "app/HeadlessRunner.h"
#include "app/player/FrameRenderer.h"
#include "app/scenario/Target.h"
#include "platform/engine/Engine.h"
#include "platform/engine/object/GameObject.h"
#include "platform/engine/object/Transform.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/MeshFilter.h"
#include "platform/engine/render/MeshRenderer.h"

using namespace pv;
using namespace pv::app;
using namespace pv::test;

namespace {

constexpr int kWidth = 1280, kHeight = 720;

// Level 1 from the gameplay scene's start: the intro, the play control, then the follow camera
// aimed at the tank from its south side (where the sun lights its faces) and stopped there, so
// that every picture after it has the same view. The player's health is raised so that the guards
// of the depot cannot end the level (and cover the view with the failed dialog) while it waits.
const std::string kFixTheViewOnTheTank = R"(pref-set selectedlevel int 1
wait 12
click Play
frames 2
set @Player CharacterHealth.maxHealth 100000
set @Player CharacterHealth.health 100000
set "Main Camera" SmoothFollow.target "Tank 1"
set "Main Camera" SmoothFollow.X 180
set "Main Camera" SmoothFollow.distance 12
set "Main Camera" SmoothFollow.height 4
wait 3
set "Main Camera" SmoothFollow.enabled false
expect field %GameManager_KX7 GameManager_KX7.State Start
)";

// The player's weapon deals the tank its 500 hit points and the explosion handler blows it up:
// its explosion stands where the tank stood, and has gone 3 s later.
const std::string kBlowUpTheTank = R"(damage "Tank 1" 500
expect active "Tank 1" false
frames 2
)";
const std::string kWaitForTheBlastToGo = "wait 3\n";

// Every picture is taken while the level plays on, no dialog over it.
std::string Screenshot(const std::string& file) {
    return "expect active FailedPanel false\nexpect active PausedPanel false\nscreenshot \"" + file + "\"\n";
}

/// Where the tank's body is on the screen at a `screenshot` line, seen through the camera the
/// window draws from; pixels from the top-left corner.
struct ScreenRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int Area() const { return (x1 - x0) * (y1 - y0); }
    bool operator==(const ScreenRect&) const = default;
};

struct TankOnScreen {
    ScreenRect body;
    Color colour; ///< the body's material colour
};

std::ostream& operator<<(std::ostream& out, const ScreenRect& r) {
    return out << "(" << r.x0 << ", " << r.y0 << ")-(" << r.x1 << ", " << r.y1 << ")";
}

GameObject& TankBody(const Engine& engine) {
    // By name, active or not: after the blow-up the tank is switched off, and still stands where it was.
    GameObject* tank = Target::Parse("Tank 1").Find(engine);
    if (!tank) throw std::runtime_error("no object 'Tank 1' in the gameplay scene");
    Transform* body = tank->GetTransform().Find("Tank Body");
    if (!body) throw std::runtime_error("'Tank 1' has no child 'Tank Body'");
    return body->GetGameObject();
}

// The bounding rectangle of the body mesh's corners, projected by the seen camera.
TankOnScreen Project(const Engine& engine) {
    const Camera* camera = FrameRenderer::SeenCamera(engine);
    if (!camera) throw std::runtime_error("no camera is seen");
    const GameObject& body = TankBody(engine);
    const Mesh* mesh = body.Get<MeshFilter>() ? body.Get<MeshFilter>()->GetMesh() : nullptr;
    const MeshRenderer* renderer = body.Get<MeshRenderer>();
    if (!mesh || mesh->vertices.empty() || !renderer || !renderer->SharedMaterial())
        throw std::runtime_error("'Tank Body' has no mesh or material");
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const Vec3& vertex : mesh->vertices) {
        const Vec3 v = camera->WorldToViewportPoint(body.GetTransform().TransformPoint(vertex),
                                                    static_cast<float>(kWidth) / kHeight);
        if (v.z <= camera->nearClipPlane) throw std::runtime_error("the tank is not in front of the camera");
        x0 = std::min(x0, v.x * kWidth), x1 = std::max(x1, v.x * kWidth);
        y0 = std::min(y0, (1 - v.y) * kHeight), y1 = std::max(y1, (1 - v.y) * kHeight);
    }
    const auto px = [](float f) { return static_cast<int>(std::lround(f)); };
    return {{px(x0), px(y0), px(x1), px(y1)}, renderer->SharedMaterial()->GetColor()};
}

/// The script played headless in this process, the window's `screenshot` lines noting where the
/// tank is instead: the same frames as in the window, so the same view.
std::map<std::string, TankOnScreen> TankAtEachPicture(const std::string& script, const std::string& userDir) {
    RunSettings settings;
    settings.dataDir = PVGAME_TEST_DIR "/..";
    settings.userDir = userDir;
    settings.scene = "PV_GamePlay";
    std::ostringstream err;
    HeadlessRunner runner(settings, err);
    std::map<std::string, TankOnScreen> seen;
    runner.Commands().SetRun("screenshot", [&](ScenarioContext& context, const ScenarioLine& line) {
        seen[line.Arg(0).text] = Project(context.GetEngine());
    });
    const ExitStatus status = runner.RunText(script, "tank.scn");
    EXPECT_EQ(status, kExitPassed) << err.str();
    return seen;
}

// A pixel of the tank: the body's colour in the light of the sun, not only the ambient light
// (lit between half and one and a half times the material's colour), so that neither the
// shadowed ground nor the brighter brown ground nor the explosion's orange passes for it.
bool IsLitTank(Picture::Rgb c, Color material) {
    const double lit = c.g / (255.0 * material.g);
    if (lit < 0.5 || lit > 1.5) return false;
    return std::abs(c.r - 255.0 * material.r * lit) < 10 && std::abs(c.b - 255.0 * material.b * lit) < 10;
}

// The share of the rectangle's pixels of one kind, a few pixels in from its edges (where the
// box's outline leaves the rectangle).
template <class IsOfTheKind>
double Share(const Picture& p, const ScreenRect& r, IsOfTheKind&& isOfTheKind) {
    int inside = 0, total = 0;
    for (int y = r.y0 + 3; y < r.y1 - 3; ++y)
        for (int x = r.x0 + 3; x < r.x1 - 3; ++x, ++total)
            if (isOfTheKind(p.At(x, y))) ++inside;
    return total ? static_cast<double>(inside) / total : 0;
}

double TankShare(const Picture& p, const TankOnScreen& tank) {
    return Share(p, tank.body, [&](Picture::Rgb c) { return IsLitTank(c, tank.colour); });
}

// The explosion's orange: much more red than green, hardly any blue.
bool IsFire(Picture::Rgb c) { return c.r > 120 && c.g > c.r / 4 && c.g < c.r * 4 / 5 && c.b < c.r / 3; }

struct Step {
    std::string lines;   ///< what the script does first
    std::string picture; ///< then the picture it takes
};

struct Pictures {
    std::map<std::string, Picture> taken;
    TankOnScreen tank;
};

// The script in the window, taking a picture after each step; the tank's place from the same
// script headless. Missing pictures when something failed (the test says what).
Pictures TakePictures(const std::string& name, const std::vector<Step>& steps) {
    const auto folder = ScratchFolder(name);
    std::string script;
    for (const Step& step : steps) script += step.lines + Screenshot((folder / (step.picture + ".png")).string());
    std::ofstream(folder / "tank.scn") << script;
    const RunResult run = RunGame({"--scene", "PV_GamePlay", "--fast", "--user-dir", (folder / "u1").string(),
                                   "--script", (folder / "tank.scn").string()});
    EXPECT_EQ(run.status, 0) << run.err;

    const auto seen = TankAtEachPicture(script, (folder / "u2").string());
    EXPECT_EQ(seen.size(), steps.size());
    Pictures out;
    for (const Step& step : steps) {
        const std::string file = (folder / (step.picture + ".png")).string();
        out.taken.emplace(step.picture, Picture(file));
        if (!seen.contains(file)) continue;
        // The camera stood still: the tank's place is the same in every picture.
        if (out.tank.body.Area() > 0) {
            EXPECT_EQ(seen.at(file).body, out.tank.body) << step.picture;
        }
        out.tank = seen.at(file);
    }
    return out;
}

const Picture& Taken(const Pictures& shots, const std::string& name) {
    static const Picture none{std::filesystem::path()};
    const auto it = shots.taken.find(name);
    return it == shots.taken.end() ? none : it->second;
}

} // namespace

// The tank's place on the screen is computed, not guessed: the camera's projection of its body in
// the same run played headless. Before the blow-up the rectangle shows the lit tank; just after
// it the explosion's fire; once that has gone, in the same view, the ground and the wall behind.
TEST(PlayerWindow, TheTanksScreenAreaBeforeAndAfterItIsDestroyed) {
    const Pictures shots = TakePictures(
        "tank", {{kFixTheViewOnTheTank, "before"}, {kBlowUpTheTank, "blast"}, {kWaitForTheBlastToGo, "after"}});
    const Picture &before = Taken(shots, "before"), &blast = Taken(shots, "blast"), &after = Taken(shots, "after");
    ASSERT_TRUE(before.Loaded() && blast.Loaded() && after.Loaded());
    ASSERT_EQ(before.Width(), kWidth);
    const ScreenRect& r = shots.tank.body;
    ASSERT_GT(r.Area(), 100 * 50) << "the tank fills a good part of the view: " << r;
    ASSERT_TRUE(r.x0 >= 0 && r.y0 >= 0 && r.x1 <= kWidth && r.y1 <= kHeight) << r;

    EXPECT_GT(TankShare(before, shots.tank), 0.8) << "before, in " << r;
    EXPECT_LT(TankShare(blast, shots.tank), 0.02) << "the blast, in " << r;
    EXPECT_GT(Share(blast, r, IsFire), 0.3) << "the explosion's fire, in " << r;
    EXPECT_LT(TankShare(after, shots.tank), 0.02) << "after, in " << r;
    EXPECT_LT(Share(after, r, IsFire), 0.02) << "the explosion has gone, in " << r;
}

// The check above is real: a tank left alone is still in the later picture, at the same place.
TEST(PlayerWindow, TheTanksScreenAreaShowsItStillWhenItIsNotHit) {
    const Pictures shots =
        TakePictures("tank-kept", {{kFixTheViewOnTheTank, "before"}, {kWaitForTheBlastToGo, "later"}});
    ASSERT_TRUE(Taken(shots, "before").Loaded() && Taken(shots, "later").Loaded());
    EXPECT_GT(TankShare(Taken(shots, "before"), shots.tank), 0.8) << shots.tank.body;
    EXPECT_GT(TankShare(Taken(shots, "later"), shots.tank), 0.8) << shots.tank.body;
}
