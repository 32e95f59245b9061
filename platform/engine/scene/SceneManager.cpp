/*
 * Turns a scene name or number into an index of the build list, and swaps the active scene for the
 * one parsed from that entry's file. LoadScene and LoadSceneAsync just record what was asked;
 * EndOfFrame carries it out, while LoadNow and LoadFileNow switch before they return. Either way
 * the installed parser builds the new scene first and SwitchTo then replaces the old one, so a
 * parser must be set before a load can succeed.
 */
#include "platform/engine/scene/SceneManager.h"

#include <charconv>
#include <fstream>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/QuotedText.h"

namespace pv {

namespace {
// Progress rises by 0.3 a frame (0.3, 0.6, 0.9) and then stays at 0.9 until activation is allowed;
// 1 is set once the switch has been tried.
constexpr float kHeldProgress = 0.9f;
constexpr float kProgressPerFrame = 0.3f;
} // namespace

// Both scenes exist from the start, since Active() and Survivors() dereference them unchecked.
// Index -1 marks a scene outside the build list.
SceneManager::SceneManager(Engine& engine)
    : engine_(engine), active_(std::make_unique<Scene>("", -1)),
      survivors_(std::make_unique<Scene>("DontDestroyOnLoad", -1)) {}

SceneManager::~SceneManager() = default;

// Entries gather in a local list that replaces buildList_ at the end, so a broken file leaves the
// earlier list in place.
bool SceneManager::LoadBuildList(std::string& error) {
    const std::string file = dataFolder_ + "/scenes/build.json";
    std::ifstream in(file);
    if (!in) {
        error = file + ": cannot be read";
        return false;
    }
    try {
        const nlohmann::json doc = nlohmann::json::parse(in);
        std::vector<BuildEntry> list;
        for (const auto& entry : doc.at("scenes")) {
            if (entry.is_string()) {
                // A plain string "Menu" stands for the name "Menu" and the file "Menu.json"; an
                // object gives both itself.
                const std::string name = entry.get<std::string>();
                list.push_back({name, name + ".json"});
            } else {
                list.push_back({entry.at("name").get<std::string>(), entry.at("file").get<std::string>()});
            }
        }
        buildList_ = std::move(list);
        return true;
    } catch (const std::exception& e) {
        error = file + ": " + QuotedText::Escaped(e.what());
        return false;
    }
}

// Text that is a number from end to end counts as an index, even if a scene has that name: with
// three scenes "2" gives 2 and "3" gives -1. "2x", or a number too large for int, is looked up as
// a name. Of equal names the first wins.
int SceneManager::IndexOf(std::string_view nameOrIndex) const {
    int index = -1;
    const char* end = nameOrIndex.data() + nameOrIndex.size();
    if (auto [ptr, ec] = std::from_chars(nameOrIndex.data(), end, index); ec == std::errc{} && ptr == end)
        return index >= 0 && index < static_cast<int>(buildList_.size()) ? index : -1;
    for (std::size_t i = 0; i < buildList_.size(); ++i)
        if (buildList_[i].name == nameOrIndex) return static_cast<int>(i);
    return -1;
}

// Does not check the index, which must lie within the build list.
std::string SceneManager::FileOf(int buildIndex) const {
    return dataFolder_ + "/scenes/" + buildList_[static_cast<std::size_t>(buildIndex)].path;
}

bool SceneManager::LoadScene(std::string_view name) {
    const int index = IndexOf(name);
    if (index < 0) {
        engine_.GetLog().Error(fmt::format("Scene '{}' couldn't be loaded because it is not in the build list", name));
        return false;
    }
    return LoadScene(index);
}

bool SceneManager::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
        engine_.GetLog().Error(fmt::format("Scene with build index {} couldn't be loaded: the build list has {} scenes",
                                           buildIndex, buildList_.size()));
        return false;
    }
    // One slot: a second request before the frame ends replaces the first.
    pending_ = Request{buildIndex, nullptr};
    return true;
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    const int index = IndexOf(name);
    if (index < 0) {
        engine_.GetLog().Error(fmt::format("Scene '{}' couldn't be loaded because it is not in the build list", name));
        return nullptr;
    }
    return LoadSceneAsync(index);
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
        engine_.GetLog().Error(fmt::format("Scene with build index {} couldn't be loaded: the build list has {} scenes",
                                           buildIndex, buildList_.size()));
        return nullptr;
    }
    auto operation = std::make_shared<SceneLoadOperation>(buildList_[static_cast<std::size_t>(buildIndex)].name);
    operation->buildIndex_ = buildIndex;
    // The list shares ownership, so the load goes on even if the caller drops the operation.
    background_.push_back(operation);
    return operation;
}

bool SceneManager::LoadNow(std::string_view nameOrIndex, std::string& error) {
    const int index = IndexOf(nameOrIndex);
    if (index < 0) {
        error = fmt::format("no scene {} in the build list", QuotedText::Single(nameOrIndex));
        return false;
    }
    return Switch(index, error);
}

bool SceneManager::LoadFileNow(const std::string& file, std::string& error) {
    if (!parser_) {
        error = "no scene parser is installed";
        return false;
    }
    std::unique_ptr<Scene> scene = parser_(engine_, file, error);
    if (!scene) return false;
    return SwitchTo(std::move(scene), error);
}

bool SceneManager::Switch(int buildIndex, std::string& error) {
    if (!parser_) {
        error = "no scene parser is installed";
        return false;
    }
    // Parsing comes before any change, so a file that fails leaves the current scene active.
    std::unique_ptr<Scene> scene = parser_(engine_, FileOf(buildIndex), error);
    if (!scene) return false;
    scene->SetIdentity(buildList_[static_cast<std::size_t>(buildIndex)].name, buildIndex);
    return SwitchTo(std::move(scene), error);
}

bool SceneManager::SwitchTo(std::unique_ptr<Scene> scene, std::string& /*error*/) {
    // While the old scene goes, the active scene is an empty stand-in: lookups find nothing of the
    // old one, and anything created meanwhile moves into the new one.
    std::unique_ptr<Scene> old = std::exchange(active_, std::make_unique<Scene>(scene->Name(), scene->BuildIndex()));
    engine_.UnloadScene(*old);
    old.reset();
    std::unique_ptr<Scene> standIn = std::exchange(active_, std::move(scene));
    // Moved before activation, so that objects created during the unload are already in the scene
    // being activated.
    engine_.MoveObjects(*standIn, *active_);
    engine_.ActivateScene(*active_);
    return true;
}

// Background loads go first: if a blocking load was also requested, its scene is the one left
// active.
void SceneManager::EndOfFrame() {
    for (auto& op : background_)
        if (!op->done_ && op->progress_ < kHeldProgress) {
            ++op->framesLoading_;
            op->progress_ = std::min(kHeldProgress, kProgressPerFrame * static_cast<float>(op->framesLoading_));
            if (op->progress_ > kHeldProgress - 1e-4f) op->progress_ = kHeldProgress;
        }
    // Runs after the progress step, so a load may reach 0.9 and switch in the same call, its third
    // at the earliest.
    for (auto& op : background_) {
        if (op->done_ || op->progress_ < kHeldProgress || !op->allowActivation_) continue;
        std::string error;
        if (!Switch(op->buildIndex_, error)) {
            op->error_ = error;
            engine_.GetLog().Error(fmt::format("Scene '{}' couldn't be loaded: {}", op->sceneName_, error));
        }
        // A failed load is done too, with its message in error_, and is not tried again.
        op->done_ = true;
        op->progress_ = 1;
        break; // one switch per frame
    }
    std::erase_if(background_, [](const auto& op) { return op->done_; });

    if (pending_) {
        const Request request = *pending_;
        // Cleared before the switch, so a LoadScene call made during it is kept for the next
        // frame's end.
        pending_.reset();
        std::string error;
        if (!Switch(request.buildIndex, error))
            engine_.GetLog().Error(fmt::format("Scene '{}' couldn't be loaded: {}",
                                               buildList_[static_cast<std::size_t>(request.buildIndex)].name, error));
    }
}

} // namespace pv
