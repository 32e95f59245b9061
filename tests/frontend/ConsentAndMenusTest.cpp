/*
 * Tests the consent dialog, the main menu, the privacy text and the skin selector in a world with
 * the menu scene loaded. Where a behaviour acts on start-up, its object is created inactive, its
 * fields and stored values are filled in, and only then is it activated, so it starts with
 * everything in place. Frames are then run where a start, a key press or a scene load has to take
 * effect. The consent answer and the chosen skin are read back from the preference store.
 */
#include <gtest/gtest.h>

#include "frontend/MainMenu.h"
#include "frontend/TextureSelection.h"
#include "frontend/permissionDialogue.h"
#include "frontend/privacypolicy.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/net/UrlOpener.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/SkinnedMeshRenderer.h"
#include "platform/engine/render/Texture.h"
#include "platform/ui/Text.h"
#include "tests/frontend/FrontendWorld.h"

namespace {

class PermissionDialogueTest : public ::testing::Test {
protected:
    // Returns the dialog still inactive, so a test can set stored values first. Close starts
    // hidden and Answers visible, the reverse of how they stand after an answer.
    permissionDialogue& AddDialog() {
        permissionDialogue& dialog = world.Object("Consent", false).Add<permissionDialogue>();
        dialog.sceneName = "PV_GamePlay";
        dialog.privacyText = world.Object("Text").Add<pv::Text>();
        dialog.closeButton = world.Object("Close", false);
        dialog.consentButtonsPanel = world.Object("Answers");
        return dialog;
    }
    FrontendWorld world;
};

TEST_F(PermissionDialogueTest, TheFirstRunAsksAndStoresTheAnswerAtOnce) {
    for (bool agree : {true, false}) {
        SCOPED_TRACE(agree);
        // Each answer needs its own world: the first one stores firstTime, after which a dialog in
        // the same store would skip the question.
        FrontendWorld fresh;
        permissionDialogue& dialog = fresh.Object("Consent", false).Add<permissionDialogue>();
        dialog.privacyText = fresh.Object("Text").Add<pv::Text>();
        dialog.closeButton = fresh.Object("Close", false);
        dialog.consentButtonsPanel = fresh.Object("Answers");
        dialog.GetGameObject().Activate();
        fresh.engine.RunFrame();
        EXPECT_EQ(fresh.engine.Scenes().ActiveName(), "Menu");
        dialog.consent(agree);
        // The default of -1 tells a missing key from a stored refusal, which is 0.
        EXPECT_EQ(fresh.store.GetInt("result_gdpr", -1), agree ? 1 : 0);
        EXPECT_EQ(fresh.store.GetInt("firstTime", -1), 1);
        // One save covers both keys.
        EXPECT_EQ(fresh.store.SaveCount(), 1);
        EXPECT_EQ(dialog.privacyText->GetText(),
                  agree ? dialog.consentMessageAccepted : dialog.consentMessageDisagreed);
        EXPECT_TRUE(fresh.Made("Close").IsActiveSelf());
        EXPECT_FALSE(fresh.Made("Answers").IsActiveSelf());
    }
}

TEST_F(PermissionDialogueTest, ALaterRunGoesStraightOn) {
    // The value that consent() stores with either answer.
    world.store.SetInt("firstTime", 1);
    AddDialog().GetGameObject().Activate();
    world.engine.RunFrame();
    EXPECT_EQ(world.engine.Scenes().ActiveName(), "PV_GamePlay");
}

TEST_F(PermissionDialogueTest, ThePrivacyAddressComesFromTheBuildSettings) {
    auto& urls =
        world.engine.AddService(std::make_unique<pv::UrlOpener>(world.engine.GetClock(), world.engine.GetLog(), false));
    EXPECT_EQ(permissionDialogue::PrivacyAddressIn(std::string(PVGAME_TEST_DIR) + "/frontend/fixtures/assets"),
              "http://127.0.0.1:8080/privacy-test.html");
    // A folder that cannot be read gives an empty address, not an error.
    EXPECT_EQ(permissionDialogue::PrivacyAddressIn("/nonexistent"), "");
    permissionDialogue& dialog = AddDialog();
    // The dialog is never activated in this test, so openUrl() requests just what is put in the
    // field here.
    dialog.privacyURL = "http://127.0.0.1/p";
    dialog.openUrl();
    ASSERT_EQ(urls.Requests().size(), 1u);
    EXPECT_EQ(urls.Requests()[0].url, "http://127.0.0.1/p");
}

class MainMenuTest : public ::testing::Test {
protected:
    MainMenuTest() : input(world.engine.AddService(std::make_unique<pv::Input>(world.engine.GetClock()))) {
        // A static flag outlives the menu and the test, so it is reset to make each test begin
        // like a new process.
        MainMenu::ads = false;
        pv::GameObject& object = world.Object("SimpleMenu", false);
        object.Add<pv::AudioSource>();
        menu = &object.Add<MainMenu>();
        menu->buttonSound = world.clickClip.get();
        menu->dialogexit = world.Object("Dialog", false);
        // Naming std::pair in the first entry fixes the element type, which lets the other entries
        // be plain braces.
        for (auto [field, name] : {std::pair{&menu->play, "play"},
                                   {&menu->feedback, "feedback"},
                                   {&menu->exitbt, "exitbt"},
                                   {&menu->playerobj1, "player"}})
            *field = world.Object(name);
        object.Activate();
        world.engine.RunFrame();
    }
    void Back() {
        input.Press(pv::KeyCode::Escape);
        world.engine.RunFrame();
        world.engine.RunFrame();
    }
    bool Active(const char* name) { return world.Made(name).IsActiveSelf(); }
    // Must stay declared before input, which the constructor initialises from this world's engine:
    // members are built in order of declaration.
    FrontendWorld world;
    pv::Input& input;
    MainMenu* menu = nullptr;
};

TEST_F(MainMenuTest, TheFirstBackPressOfTheProcessOnlyClicksAndTheNextOpensTheExitDialog) {
    // Finds ads false, so it sets the flag and only clicks. The second press finds it true and
    // opens the dialog.
    Back();
    EXPECT_FALSE(Active("Dialog"));
    EXPECT_TRUE(MainMenu::ads);
    EXPECT_EQ(world.Clicks(), 1);
    Back();
    EXPECT_TRUE(Active("Dialog"));
    EXPECT_FALSE(Active("play"));
    EXPECT_TRUE(Active("player")); // unlike Exit(), the back key leaves the model visible
    EXPECT_EQ(world.Clicks(), 2);
}

TEST_F(MainMenuTest, ExitAndNoSwapTheButtonsAndPlayGoesToTheNextScene) {
    menu->Exit();
    EXPECT_TRUE(Active("Dialog"));
    for (const char* name : {"play", "feedback", "exitbt", "player"}) EXPECT_FALSE(Active(name)) << name;
    menu->ButtonNo();
    EXPECT_FALSE(Active("Dialog"));
    for (const char* name : {"play", "feedback", "exitbt", "player"}) EXPECT_TRUE(Active(name)) << name;
    menu->Play(); // the menu is build index 1
    world.engine.RunFrame();
    EXPECT_EQ(world.engine.Scenes().ActiveBuildIndex(), 2);
}

TEST_F(MainMenuTest, PrivacyTextOpensAndCloses) {
    privacypolicy& privacy = world.Object("Privacy").Add<privacypolicy>();
    privacy.scrollview = world.Object("Scroll", false);
    privacy.crossbt = world.Object("Cross", false);
    privacy.privacyButton = world.Object("PrivacyButton");
    // The text and its cross appear together while the button that opened them goes, and closing
    // swaps them back.
    privacy.OnPrivacyButtonClicked();
    EXPECT_TRUE(Active("Scroll"));
    EXPECT_TRUE(Active("Cross"));
    EXPECT_FALSE(Active("PrivacyButton"));
    privacy.OnExitButtonClicked();
    EXPECT_FALSE(Active("Scroll"));
    EXPECT_FALSE(Active("Cross"));
    EXPECT_TRUE(Active("PrivacyButton"));
}

class TextureSelectionTest : public ::testing::Test {
protected:
    // The two counts are separate so that the lists can differ in length. The renderer gets two
    // materials, one for the skin and one for the head, and must have them before activation, when
    // the selector picks them up and shows the first texture.
    TextureSelection& AddSelector(int skins, int heads) {
        pv::GameObject& model = world.Object("Model");
        auto& renderer = model.Add<pv::SkinnedMeshRenderer>();
        renderer.sharedMaterials = {&pv::Material::Create(world.engine), &pv::Material::Create(world.engine)};
        pv::GameObject& holder = world.Object("Selector", false);
        TextureSelection& selector = holder.Add<TextureSelection>();
        selector.Mesh = renderer;
        for (int i = 0; i < skins; ++i) selector.Skins.push_back(&Texture("skin" + std::to_string(i)));
        for (int i = 0; i < heads; ++i) selector.Heads.push_back(&Texture("head" + std::to_string(i)));
        holder.Activate();
        return selector;
    }
    // Records a name for each texture by its address, so that a failed comparison reads "skin3"
    // and not a pointer.
    pv::Texture& Texture(const std::string& name) {
        pv::Texture& texture = pv::Texture::Create(world.engine, 2, 2);
        textures[&texture] = name;
        return texture;
    }
    // at() throws for a texture not made by Texture(), a null one included, so this suits only a
    // selector that shows something.
    std::string Skin(const TextureSelection& s) const { return textures.at(s.SkinMat->MainTexture()); }
    std::string Head(const TextureSelection& s) const { return textures.at(s.HeadMat->MainTexture()); }
    // An empty result means that the key was never stored, which a default of 0 would hide.
    std::optional<int> Stored() const {
        auto value = world.store.Find("SelectedTexture");
        return value ? std::optional<int>(std::get<int>(*value)) : std::nullopt;
    }
    FrontendWorld world;
    std::map<const pv::Texture*, std::string> textures;
};

TEST_F(TextureSelectionTest, SkinsWrapBothWaysAndAreStored) {
    TextureSelection& selector = AddSelector(4, 4);
    EXPECT_EQ(Skin(selector), "skin0");
    selector.Prev(); // nothing stored: from 0 back to the last
    EXPECT_EQ(Stored(), 3);
    EXPECT_EQ(Skin(selector), "skin3");
    EXPECT_EQ(Head(selector), "head3");
    // From 3 the next index would be 4, one past the last of four, so it wraps to 0.
    selector.Next();
    EXPECT_EQ(Stored(), 0);
    EXPECT_EQ(Skin(selector), "skin0");
    selector.Next();
    EXPECT_EQ(Head(selector), "head1");
}

TEST_F(TextureSelectionTest, AStoredSkinTheListsNoLongerHaveShowsTheFirstWithoutStoringIt) {
    world.store.SetInt("SelectedTexture", 7);
    // Four skins and three heads make only three usable pairs, 0 to 2, so the stored 7 is out of
    // range.
    TextureSelection& selector = AddSelector(4, 3);
    EXPECT_EQ(Skin(selector), "skin0");
    EXPECT_EQ(Stored(), 7);
    selector.Prev(); // 6 is not a skin of three pairs either: the last pair
    EXPECT_EQ(Stored(), 2);
    EXPECT_EQ(Head(selector), "head2");
}

TEST_F(TextureSelectionTest, EmptyListsChangeNothing) {
    world.store.SetInt("SelectedTexture", 2);
    TextureSelection& selector = AddSelector(0, 0);
    // With no pair to choose there is no index to wrap to, so neither step touches the stored 2.
    selector.Next();
    selector.Prev();
    EXPECT_EQ(Stored(), 2);
    // Read from the material directly, because Skin() would throw for the null texture expected
    // here.
    EXPECT_EQ(selector.SkinMat->MainTexture(), nullptr);
}

} // namespace
