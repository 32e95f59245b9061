/*
 * Exercises the engine's objects, components and references through a small component, Guard,
 * whose reflected fields hold references of several kinds. Several tests build a tree, spawn it
 * and check that the copy has the same shape and values, while references inside the tree lead to
 * the copy's own parts. The others follow lookup by name, tag and component type, reparenting,
 * field access by name and handles to destroyed components. Destroys are deferred, so a test runs
 * a frame before it expects an object to be gone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"

using namespace pv;

namespace {

// Puts a reference inside an array element, so a spawn has to look into Guard::route to point it
// at the copy.
struct Waypoint {
    Ref<GameObject> point;
    float wait = 0;
    static void Bind(ClassBuilder<Waypoint>& c) { c.Field("point", &Waypoint::point).Field("wait", &Waypoint::wait); }
};

// Carries the kinds of reference a spawn must handle: to an object, to a component and within an
// array of records. Its own fields are reached by name through Bind, so a field added for these
// tests has to be added there too.
class Guard : public Behaviour {
public:
    Ref<GameObject> target;
    Ref<Transform> muzzle;
    // Set to objects outside the spawned tree: a copy keeps pointing at the same object, or stays
    // empty if that object is gone.
    Ref<GameObject> outside;
    std::vector<Waypoint> route;
    float speed = 1;
    static void Bind(ClassBuilder<Guard>& c) {
        c.Field("target", &Guard::target)
            .Field("muzzle", &Guard::muzzle)
            .Field("outside", &Guard::outside)
            .Field("route", &Guard::route)
            .Field("speed", &Guard::speed);
    }
};

class ObjectModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.Classes().RegisterRecord<Waypoint>("Waypoint");
        engine.Classes().Register<Guard>("Guard");
    }
    Engine engine;
};

TEST_F(ObjectModelTest, SpawnCopiesTheTreeAndPointsInternalReferencesIntoTheCopy) {
    GameObject& world = engine.CreateObject("world");
    GameObject& templ = engine.CreateTemplate("Soldier");
    GameObject& gun = engine.CreateTemplate("Gun", &templ.GetTransform());
    GameObject& post = engine.CreateTemplate("Post", &templ.GetTransform());
    gun.GetTransform().SetLocalPosition({0, 1, 0});
    Guard& g = templ.Add<Guard>();
    g.target = &post;
    g.muzzle = &gun.GetTransform();
    g.outside = &world;
    // In the copy the first stop must lead to the copied post, the second still to world.
    g.route = {{&post, 2.0f}, {&world, 3.0f}};
    g.speed = 7;
    // The copy must be disabled too, yet its component is created all the same: being disabled
    // does not hold creation back, as an inactive object does.
    g.SetEnabled(false);
    EXPECT_EQ(engine.Find("Soldier"), nullptr); // templates are not in the hierarchy

    GameObject& copy = engine.Spawn(templ, {10, 0, 0}, EulerToQuat({0, 90, 0}));
    Guard* c = copy.Get<Guard>();
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(copy.GetTransform().ChildCount(), 2);
    GameObject& copyGun = copy.GetTransform().GetChild(0)->GetGameObject();
    GameObject& copyPost = copy.GetTransform().GetChild(1)->GetGameObject();
    EXPECT_EQ(c->target.Get(), &copyPost);
    EXPECT_EQ(c->muzzle.Get(), &copyGun.GetTransform());
    EXPECT_EQ(c->outside.Get(), &world);
    EXPECT_EQ(c->route[0].point.Get(), &copyPost);
    EXPECT_EQ(c->route[1].point.Get(), &world);
    EXPECT_FLOAT_EQ(c->route[0].wait, 2.0f);
    EXPECT_FLOAT_EQ(c->speed, 7);
    EXPECT_FALSE(c->IsEnabled());
    EXPECT_TRUE(c->IsCreated());
    // The spawn turns the root 90 degrees about y, and the gun's offset (0, 1, 0) lies on that
    // axis, so the turn leaves it alone: (10, 0, 0) + (0, 1, 0) = (10, 1, 0).
    EXPECT_NEAR(glm::distance(copyGun.GetTransform().Position(), Vec3(10, 1, 0)), 0, 1e-5);
    EXPECT_EQ(engine.Find("Soldier"), &copy);
    // The template itself is untouched.
    EXPECT_EQ(g.target.Get(), &post);
}

// A subtree's names, depth first: "name(child child)".
std::string Shape(const Transform& t) {
    // Calls itself for each child, with a space before all but the first; a leaf is its bare name.
    // A root with children a and b, where a has a child a1, gives "root(a(a1) b)".
    std::string out = t.GetGameObject().Name();
    if (t.ChildCount() == 0) return out;
    out += '(';
    for (int i = 0; i < t.ChildCount(); ++i) out += (i ? " " : "") + Shape(*t.GetChild(i));
    return out + ')';
}

TEST_F(ObjectModelTest, SpawnCopiesABranchingTreeInHierarchyOrderAndUnderItsOwnPartsAsItWas) {
    GameObject& root = engine.CreateObject("root");
    auto part = [&](const char* name, GameObject& parent) -> GameObject& {
        GameObject& o = engine.CreateObject(name, &parent.GetTransform());
        o.SetTag("Part");
        return o;
    };
    // With the root, all eight objects carry the tag, so the tag lookup below lists every copy in
    // index order.
    root.SetTag("Part");
    GameObject& a = part("a", root);
    part("a1", a);
    GameObject& a2 = part("a2", a);
    part("a21", a2);
    part("b", root);
    part("c1", part("c", root));
    const std::string shape = "root(a(a1 a2(a21)) b c(c1))";
    ASSERT_EQ(Shape(root.GetTransform()), shape);

    GameObject& copy = engine.Spawn(root);
    EXPECT_EQ(Shape(copy.GetTransform()), shape);
    // The copies are made, and so indexed, in hierarchy order.
    std::vector<std::string> order;
    // The lookup returns the originals too, and the filter drops them. The copy's root is expected
    // in the list, so IsChildOf must also hold for a transform and itself.
    for (GameObject* o : engine.FindAllWithTag("Part"))
        if (o->GetTransform().IsChildOf(copy.GetTransform())) order.push_back(o->Name());
    EXPECT_EQ(order, (std::vector<std::string>{"root", "a", "a1", "a2", "a21", "b", "c", "c1"}));

    // Under one of the original's own parts, the copy is of the tree as it was before the spawn.
    GameObject& inner = engine.Spawn(root, {0, 0, 0}, Quat{1, 0, 0, 0}, &a2.GetTransform());
    // The new parent a2 is part of the tree being copied. A walk that read a2's children after the
    // copy was hung there would take in the copy as well, and the shape would differ.
    EXPECT_EQ(Shape(inner.GetTransform()), shape);
    EXPECT_EQ(inner.GetTransform().Parent(), &a2.GetTransform());
    EXPECT_EQ(Shape(root.GetTransform()), "root(a(a1 a2(a21 " + shape + ")) b c(c1))");
    EXPECT_TRUE(inner.IsActiveInHierarchy());
    const auto roots = engine.LoadedScenes()[0]->Roots();
    // Having a parent, the inner copy must not be listed as a top-level object as well.
    EXPECT_EQ(std::count(roots.begin(), roots.end(), &inner.GetTransform()), 0);
    EXPECT_EQ(roots.size(), 2u); // the original and the first copy
}

// The copy is made by nested calls for the first levels and without the call stack below them:
// a tree that branches on both sides of that line, with a reference down across it.
TEST_F(ObjectModelTest, SpawnCopiesATreeThatBranchesAcrossTheNestedLevelsWhole) {
    GameObject& root = engine.CreateObject("root");
    Guard& guard = root.Add<Guard>();
    GameObject* at = &root;
    // Hangs each object under the last, 40 deep. At levels 28 to 36 the same parent also gets a
    // side branch of two objects, after the main one, so siblings are still waiting when the walk
    // returns from below.
    for (int level = 1; level <= 40; ++level) {
        GameObject& next = engine.CreateObject("n" + std::to_string(level), &at->GetTransform());
        if (level >= 28 && level <= 36) { // side branches around the depth where the walk changes
            GameObject& side = engine.CreateObject("s" + std::to_string(level), &at->GetTransform());
            engine.CreateObject("t" + std::to_string(level), &side.GetTransform());
            // Overwritten at each side branch, so s36 is the one that stays. It was created under
            // n35, hence the 35 steps in the path below.
            guard.target = &side;
        }
        at = &next;
    }
    const std::string shape = Shape(root.GetTransform());

    GameObject& copy = engine.Spawn(root);
    EXPECT_EQ(Shape(copy.GetTransform()), shape);
    std::string path;
    for (int level = 1; level <= 35; ++level) path += "n" + std::to_string(level) + "/";
    const Transform* deepSide = copy.GetTransform().Find(path + "s36");
    ASSERT_NE(deepSide, nullptr);
    EXPECT_EQ(copy.Get<Guard>()->target.Get(), &deepSide->GetGameObject());
    // One tree is the root, 40 levels and 9 side branches of 2 objects: 1 + 40 + 18 = 59, so
    // original and copy make 118.
    EXPECT_EQ(engine.Scenes().Active().ObjectCount(), static_cast<std::size_t>(2 * (1 + 40 + 2 * 9)));
}

// Bigger than a spawn's first table and than an object's inline component slots: both grow.
TEST_F(ObjectModelTest, SpawnOfALargeTemplateKeepsComponentOrderReferencesAndInactiveParts) {
    GameObject& templ = engine.CreateTemplate("Squad");
    std::vector<Guard*> guards;
    for (int i = 0; i < 6; ++i) guards.push_back(&templ.Add<Guard>());
    std::vector<GameObject*> members;
    for (int i = 0; i < 40; ++i) {
        members.push_back(&engine.CreateTemplate("m" + std::to_string(i), &templ.GetTransform()));
        // A reference up to the root, which in the copy must lead to the copy's root.
        members.back()->Add<Guard>().target = &templ;
    }
    members[7]->SetActive(false);
    for (int i = 0; i < 6; ++i) {
        guards[i]->speed = static_cast<float>(i);
        // Targets count down and muzzles up, so the references reach both ends of the child list:
        // guard 0 gets m39 and m0, guard 5 gets m34 and m5.
        guards[i]->target = members[static_cast<std::size_t>(39 - i)];
        guards[i]->muzzle = &members[static_cast<std::size_t>(i)]->GetTransform();
    }
    // The object must really be gone before the spawn, hence the frame after the destroy; only
    // then does the reference in the template read empty.
    GameObject* gone = &engine.CreateObject("gone");
    guards[0]->outside = gone;
    engine.Destroy(*gone);
    engine.RunFrame();

    GameObject& copy = engine.Spawn(templ);
    const auto copied = copy.GetAll<Guard>();
    ASSERT_EQ(copied.size(), 6u);
    ASSERT_EQ(copy.GetTransform().ChildCount(), 40);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(copied[static_cast<std::size_t>(i)]->speed, static_cast<float>(i));
        EXPECT_EQ(copied[static_cast<std::size_t>(i)]->target.Get(),
                  &copy.GetTransform().GetChild(39 - i)->GetGameObject());
        EXPECT_EQ(copied[static_cast<std::size_t>(i)]->muzzle.Get(), copy.GetTransform().GetChild(i));
    }
    EXPECT_FALSE(copied[0]->outside); // gone before the spawn, and still empty
    GameObject& last = copy.GetTransform().GetChild(39)->GetGameObject();
    EXPECT_EQ(last.Get<Guard>()->target.Get(), &copy);
    // Member 7 was switched off in the template: its copy can be reached through the tree, but its
    // component is not created.
    GameObject& sleeper = copy.GetTransform().GetChild(7)->GetGameObject();
    EXPECT_FALSE(sleeper.IsActiveInHierarchy());
    EXPECT_FALSE(sleeper.Get<Guard>()->IsCreated());
    EXPECT_EQ(engine.Find("m7"), nullptr); // inactive copies stay out of the index
    EXPECT_EQ(engine.Find("m8"), &copy.GetTransform().GetChild(8)->GetGameObject());
    EXPECT_TRUE(last.Get<Guard>()->IsCreated());

    // Removing a component from the long list keeps the others in order.
    engine.Destroy(*copied[2]);
    engine.RunFrame();
    const auto left = copy.GetAll<Guard>();
    // The speeds were 0 to 5; without the third guard they are 0, 1, 3, 4, 5, so index 2 now holds
    // 3.
    ASSERT_EQ(left.size(), 5u);
    EXPECT_FLOAT_EQ(left[1]->speed, 1);
    EXPECT_FLOAT_EQ(left[2]->speed, 3);
    EXPECT_EQ(copy.Components().front().get(), &copy.GetTransform());
}

TEST_F(ObjectModelTest, NameAndTagIndexFollowRenameRetagActivationAndDestroy) {
    GameObject& a = engine.CreateObject("A");
    GameObject& b = engine.CreateObject("B");
    a.SetTag("enemy");
    b.SetTag("enemy");
    EXPECT_EQ(engine.FindAllWithTag("enemy"), (std::vector<GameObject*>{&a, &b}));
    a.SetActive(false);
    EXPECT_EQ(engine.FindWithTag("enemy"), &b);
    EXPECT_EQ(engine.Find("A"), nullptr);
    a.SetActive(true);
    EXPECT_EQ(engine.FindWithTag("enemy"), &a); // creation order, not activation order
    // Both objects are now called A. The one created first is found, and the old name B leads
    // nowhere.
    b.SetName("A");
    EXPECT_EQ(engine.Find("A"), &a);
    EXPECT_EQ(engine.Find("B"), nullptr);
    a.SetTag("ally");
    EXPECT_EQ(engine.FindWithTag("enemy"), &b);
    engine.Destroy(b);
    engine.RunFrame();
    EXPECT_EQ(engine.FindWithTag("enemy"), nullptr);
    EXPECT_EQ(engine.Find("A"), &a);
}

TEST_F(ObjectModelTest, CopiesOfOneTemplateKeepTheirOwnPlaceInTheIndex) {
    GameObject& templ = engine.CreateTemplate("Enemy");
    templ.SetTag("enemy");
    GameObject& a = engine.Spawn(templ);
    GameObject& b = engine.Spawn(templ);
    EXPECT_EQ(engine.FindAllWithTag("enemy"), (std::vector<GameObject*>{&a, &b}));
    a.SetName("Boss");
    b.SetTag("dead");
    GameObject& c = engine.Spawn(templ);
    EXPECT_EQ(engine.Find("Boss"), &a);
    // b has changed only its tag and c was spawned later, so b is the first object still named
    // Enemy.
    EXPECT_EQ(engine.Find("Enemy"), &b);
    EXPECT_EQ(engine.FindAllWithTag("enemy"), (std::vector<GameObject*>{&a, &c}));
    EXPECT_EQ(engine.FindWithTag("dead"), &b);
    engine.Destroy(a);
    engine.RunFrame();
    EXPECT_EQ(engine.Find("Boss"), nullptr);
    EXPECT_EQ(engine.FindAllWithTag("enemy"), (std::vector<GameObject*>{&c}));
}

TEST_F(ObjectModelTest, DestroysOfOneFrameLeaveTheIndexTogetherAndKeepTheRestInOrder) {
    GameObject& templ = engine.CreateTemplate("Enemy");
    templ.SetTag("enemy");
    // The child shares the tag, so each spawn puts two entries under it, root before child.
    engine.CreateTemplate("Visor", &templ.GetTransform()).SetTag("enemy");
    std::vector<GameObject*> copies;
    for (int i = 0; i < 5; ++i) copies.push_back(&engine.Spawn(templ));
    GameObject& other = engine.CreateObject("Enemy");
    other.SetTag("enemy");
    // The three destroys take effect in the same frame, children included. Of 5 * 2 + 1 = 11
    // tagged objects 6 leave, and the other five must keep their order.
    for (int i : {0, 2, 4}) engine.Destroy(*copies[static_cast<std::size_t>(i)]);
    engine.RunFrame();
    std::vector<GameObject*> expected;
    for (int i : {1, 3}) {
        expected.push_back(copies[static_cast<std::size_t>(i)]);
        expected.push_back(&copies[static_cast<std::size_t>(i)]->GetTransform().GetChild(0)->GetGameObject());
    }
    expected.push_back(&other);
    EXPECT_EQ(engine.FindAllWithTag("enemy"), expected);
    EXPECT_EQ(engine.Find("Enemy"), copies[1]);
    EXPECT_EQ(engine.Find("Visor"), expected[1]);
}

TEST_F(ObjectModelTest, FindComponentsInHierarchyOrderActiveOnlyUnlessAsked) {
    GameObject& root = engine.CreateObject("root");
    GameObject& off = engine.CreateObject("off", &root.GetTransform());
    GameObject& on = engine.CreateObject("on", &root.GetTransform());
    Guard& g1 = off.Add<Guard>();
    Guard& g2 = on.Add<Guard>();
    off.SetActive(false);
    EXPECT_EQ(engine.FindComponents<Guard>(), (std::vector<Guard*>{&g2}));
    // With inactive objects included, g1 comes first, because off was added to the root before on.
    EXPECT_EQ(engine.FindComponents<Guard>(true), (std::vector<Guard*>{&g1, &g2}));
    EXPECT_EQ(engine.FindComponent<Guard>(), &g2);
    EXPECT_EQ(root.GetInChildren<Guard>(true), &g1);
}

TEST_F(ObjectModelTest, ReparentingKeepsTheWorldPoseAndDetachingMakesTopLevel) {
    GameObject& parent = engine.CreateObject("p");
    parent.GetTransform().SetPosition({5, 0, 0});
    parent.GetTransform().SetEulerAngles({0, 90, 0});
    parent.GetTransform().SetLocalScale({2, 2, 2});
    GameObject& child = engine.CreateObject("c");
    child.GetTransform().SetPosition({1, 2, 3});
    // The parent is moved, turned and scaled, so the child's local values must be worked out anew
    // for its world position to stay (1, 2, 3).
    child.GetTransform().SetParent(&parent.GetTransform());
    EXPECT_NEAR(glm::distance(child.GetTransform().Position(), Vec3(1, 2, 3)), 0, 1e-5);
    EXPECT_EQ(parent.GetTransform().Find("c"), &child.GetTransform());
    // The child is inactive only through its parent; its own flag is untouched, so detaching makes
    // it active again.
    parent.SetActive(false);
    EXPECT_FALSE(child.IsActiveInHierarchy());
    child.GetTransform().Detach();
    EXPECT_TRUE(child.IsActiveInHierarchy());
    EXPECT_EQ(child.GetTransform().Parent(), nullptr);
    EXPECT_NEAR(glm::distance(child.GetTransform().Position(), Vec3(1, 2, 3)), 0, 1e-5);
    EXPECT_NEAR(child.GetTransform().LocalScale().x, 1, 1e-5);
}

TEST_F(ObjectModelTest, ReflectionReadsAndWritesFieldsByName) {
    Guard& g = engine.CreateObject("g").Add<Guard>();
    const ClassInfo& cls = g.Class();
    EXPECT_EQ(cls.name, "Guard");
    const FieldInfo* speed = cls.FindField("speed");
    ASSERT_NE(speed, nullptr);
    // A float field takes an integer value and converts it, but refuses a string with
    // FieldTypeError.
    speed->type->Set(speed->access(static_cast<Component*>(&g)), Value{3});
    EXPECT_FLOAT_EQ(g.speed, 3);
    EXPECT_THROW(speed->type->Set(speed->access(static_cast<Component*>(&g)), Value{std::string("fast")}),
                 FieldTypeError);
    // Guard::Bind does not name this field, yet the class lists it. It is written through the
    // field's own set, which takes the component, and the result shows in IsEnabled.
    const FieldInfo* enabled = cls.FindField("enabled");
    ASSERT_NE(enabled, nullptr);
    enabled->set(static_cast<Component*>(&g), Value{false});
    EXPECT_FALSE(g.IsEnabled());
    EXPECT_EQ(cls.FindField("route")->type->Name(), "array of Waypoint");
}

TEST_F(ObjectModelTest, HandlesToDestroyedComponentsReadEmptyAndThrowADefinedError) {
    GameObject& go = engine.CreateObject("g");
    Ref<Guard> g(go.Add<Guard>());
    engine.Destroy(*g);
    // The component is still there until the frame has run, so the handle is not empty yet.
    EXPECT_TRUE(g);
    engine.RunFrame();
    EXPECT_FALSE(g);
    EXPECT_EQ(g, nullptr);
    EXPECT_THROW((void)g->speed, EmptyRefError);
    EXPECT_EQ(go.Get<Guard>(), nullptr);
}

} // namespace
