// A parent chain far deeper than the call stack could hold one frame per level: every walk of the
// hierarchy (load and activation, deactivation, lookups in children, world poses, copies, destroys
// and teardown) has to cope with it. The scene file lists the chain parents first or children first.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include <fmt/format.h>

#include "platform/engine/Engine.h"
#include "platform/engine/scene/SceneLoader.h"

using namespace pv;

namespace {

// At only 100 bytes a frame, recursion over 150,000 levels would take 15 MB of stack, more than
// the 8 MB that is common on Linux. The number is also far below 2^24, up to which a float holds
// every whole number.
constexpr int kDepth = 150'000;

// On the deepest object: counts its callbacks and holds a reference to the top of the chain.
class DeepMarker : public Behaviour {
public:
    Ref<GameObject> top;
    int creates = 0;
    int enables = 0;
    int disables = 0;
    // Points at a counter that belongs to the test, because the marker itself is gone by the time
    // the count is read. Null means that nobody is counting.
    int* destroys = nullptr;
    void OnCreate() override { ++creates; }
    void OnEnable() override { ++enables; }
    void OnDisable() override { ++disables; }
    void OnDestroy() override {
        if (destroys) ++*destroys;
    }
    // Only top is bound as a field, which is what lets the scene file set it; the counters are not
    // part of the file.
    static void Bind(ClassBuilder<DeepMarker>& c) { c.Field("top", &DeepMarker::top); }
};

enum class Order { ParentsFirst, ChildrenFirst };

// Object i is the child of object i - 1, one unit above it; the deepest ("leaf") has the marker.
std::string ChainObject(int i) {
    const std::string parent = i == 0 ? "" : fmt::format(R"("parent":"o{}",)", i - 1);
    const bool leaf = i == kDepth - 1;
    // Doubled braces are fmt's way to write single ones. Object 1 comes out as
    // {"id":"o1","name":"link","parent":"o0","transform":{"position":[0,1,0]}}.
    return fmt::format(R"({{"id":"o{}","name":"{}",{}"transform":{{"position":[0,1,0]}}{}}})", i,
                       i == 0 ? "top"
                       : leaf ? "leaf"
                              : "link",
                       parent, leaf ? R"(,"components":[{"type":"DeepMarker","fields":{"top":{"ref":"o0"}}}])" : "");
}

std::string ChainScene(Order order) {
    std::string text = "{\"objects\":[\n";
    for (int n = 0; n < kDepth; ++n) {
        // Children first counts down: n = 0 gives object 149,999, and each object but the top then
        // names a parent that the reader has not met yet.
        const int i = order == Order::ParentsFirst ? n : kDepth - 1 - n;
        text += ChainObject(i);
        text += n + 1 < kDepth ? ",\n" : "\n";
    }
    return text + "]}\n";
}

// Runs each test once per order. The file name holds the order and the process id, so runs side by
// side do not overwrite each other's scene.
class DeepHierarchyTest : public ::testing::TestWithParam<Order> {
protected:
    void SetUp() override {
        engine = std::make_unique<Engine>();
        // The scene names the component by this type name, so it has to be registered before the
        // first load or check.
        engine->Classes().Register<DeepMarker, Behaviour>("DeepMarker");
        file =
            (std::filesystem::temp_directory_path() /
             fmt::format("pv-deep-{}-{}.json", GetParam() == Order::ParentsFirst ? "parents" : "children", ::getpid()))
                .string();
        std::ofstream(file, std::ios::binary) << ChainScene(GetParam());
    }
    void TearDown() override { std::filesystem::remove(file); }

    void Load() {
        std::string error;
        ASSERT_TRUE(engine->Scenes().LoadFileNow(file, error)) << error;
        // Find passes over inactive objects, so getting the leaf here already needs the whole
        // chain to be active.
        top = engine->Find("top");
        leaf = engine->Find("leaf");
        ASSERT_NE(top, nullptr);
        ASSERT_NE(leaf, nullptr);
        marker = leaf->Get<DeepMarker>();
        ASSERT_NE(marker, nullptr);
    }

    // Held by pointer so that a test can destroy the engine halfway and look at what is left.
    std::unique_ptr<Engine> engine;
    std::string file;
    GameObject* top = nullptr;
    GameObject* leaf = nullptr;
    DeepMarker* marker = nullptr;
};

TEST_P(DeepHierarchyTest, SceneCheckAndLoadAgreeAndTheChainComesToLifeWhole) {
    std::string error;
    EXPECT_TRUE(SceneLoader::Check(*engine, file, error)) << error;
    Load();
    EXPECT_TRUE(leaf->IsActiveInHierarchy());
    EXPECT_EQ(marker->creates, 1);
    EXPECT_EQ(marker->enables, 1);
    EXPECT_EQ(marker->top.Get(), top);
    EXPECT_TRUE(leaf->GetTransform().IsChildOf(top->GetTransform()));
    EXPECT_EQ(&leaf->GetTransform().Root(), &top->GetTransform());
    // With children first, an object must not stay a root just because its parent had not been
    // read yet.
    EXPECT_EQ(engine->Scenes().Active().Roots().size(), 1u);
    engine->RunFrame();
    EXPECT_EQ(engine->Scenes().Active().ObjectCount(), static_cast<std::size_t>(kDepth));
}

TEST_P(DeepHierarchyTest, DeactivationLookupsAndWorldPosesReachTheBottom) {
    Load();
    top->SetActive(false);
    EXPECT_FALSE(leaf->IsActiveInHierarchy());
    EXPECT_EQ(marker->disables, 1);
    EXPECT_EQ(engine->Find("leaf"), nullptr);
    EXPECT_EQ(top->GetInChildren<DeepMarker>(), nullptr);
    // Passing true takes in inactive objects; the same lookup without it finds nothing on the line
    // above.
    EXPECT_EQ(top->GetInChildren<DeepMarker>(true), marker);
    top->SetActive(true);
    EXPECT_TRUE(leaf->IsActiveInHierarchy());
    // One enable from the load and one from switching the top on again.
    EXPECT_EQ(marker->enables, 2);
    EXPECT_EQ(top->GetAllInChildren<DeepMarker>().size(), 1u);
    EXPECT_EQ(engine->FindComponent<DeepMarker>(), marker);
    EXPECT_EQ(engine->FindComponents<DeepMarker>().size(), 1u);
    int visited = 0;
    engine->ForEachObject([&](GameObject&) { ++visited; });
    EXPECT_EQ(visited, kDepth);

    // One unit per level, in whole numbers that a float holds exactly.
    Transform& t = leaf->GetTransform();
    // The top itself stands at 1, so 150,000 objects put the leaf at y = 150,000.
    EXPECT_EQ(t.Position(), Vec3(0, kDepth, 0));
    EXPECT_EQ(t.LossyScale(), Vec3(1, 1, 1));
    EXPECT_EQ(t.Rotation(), Quat(1, 0, 0, 0));
    t.SetPosition({0, 0, 0});
    // The leaf's parent is at y = 149,999, so a world height of 0 needs a local one of -149,999,
    // which is 1 - kDepth.
    EXPECT_NEAR(t.LocalPosition().y, 1 - kDepth, 0.1);
    EXPECT_NEAR(t.Position().y, 0, 0.1);
}

TEST_P(DeepHierarchyTest, ACopyOfTheChainIsWholeAndItsReferencesPointIntoIt) {
    Load();
    GameObject& copy = engine->Spawn(*top, {0, 0, 0}, Quat(1, 0, 0, 0));
    DeepMarker* copied = copy.GetInChildren<DeepMarker>();
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, marker);
    EXPECT_EQ(copied->top.Get(), &copy);
    EXPECT_EQ(copied->creates, 1);
    // Spawn puts the top of the copy at 0 where the original's is at 1, so the copied leaf is one
    // unit lower.
    EXPECT_EQ(copied->GetTransform().Position(), Vec3(0, kDepth - 1, 0));
    EXPECT_EQ(engine->Scenes().Active().ObjectCount(), static_cast<std::size_t>(2 * kDepth));
}

TEST_P(DeepHierarchyTest, DestroyUnloadAndTeardownReleaseTheWholeChain) {
    Load();
    int destroys = 0;
    marker->destroys = &destroys;
    GameObject& copy = engine->Spawn(*top, {0, 0, 0}, Quat(1, 0, 0, 0));
    // Both markers count into the same number: the copy's destruction brings it to 1 and the
    // original's to 2.
    copy.GetInChildren<DeepMarker>()->destroys = &destroys;
    const Ref<GameObject> copiedLeaf(copy.GetInChildren<DeepMarker>()->GetGameObject());

    engine->Destroy(copy);
    engine->RunFrame();
    EXPECT_EQ(destroys, 1);
    EXPECT_FALSE(copiedLeaf);
    EXPECT_EQ(engine->Scenes().Active().ObjectCount(), static_cast<std::size_t>(kDepth));

    // The chain moves to the survivors' scene whole, then goes with the engine.
    engine->KeepAcrossLoads(*leaf);
    // The call was given the leaf, yet the count is that of the whole chain, so its ancestors have
    // moved with it.
    EXPECT_EQ(engine->Scenes().Survivors().ObjectCount(), static_cast<std::size_t>(kDepth));
    const Ref<GameObject> survivor(leaf);
    // From here on top, leaf and marker dangle. Only the counter, which lives in the test, and the
    // Ref, which must answer without its engine, can still be used.
    engine.reset();
    EXPECT_EQ(destroys, 2);
    EXPECT_FALSE(survivor);
}

INSTANTIATE_TEST_SUITE_P(BothOrders, DeepHierarchyTest, ::testing::Values(Order::ParentsFirst, Order::ChildrenFirst),
                         [](const auto& info) {
                             // Puts the order into the test's name; otherwise the two runs would
                             // be told apart by a number only.
                             return info.param == Order::ParentsFirst ? "ParentsFirst" : "ChildrenFirst";
                         });

} // namespace
