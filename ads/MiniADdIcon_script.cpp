/*
 * OnGui drives the component: it calls ChooseFirstIcon until an icon is picked, then steps the
 * slide while checktransition is set. With rotation on, two strands run side by side:
 * ManageswitchController picks and loads the next icon, while a real-time timer asks for the
 * slide. The flags isNicon (next icon ready) and isTransicon (slide asked for) let whichever
 * strand finishes last start the move. do_transition carries it out, then rearrangethings makes
 * the next icon the current one and starts both strands again.
 */
#include "ads/MiniADdIcon_script.h"

#include <algorithm>
#include <optional>

#include "ads/AdAssets.h"
#include "ads/IconCache.h"
#include "ads/QuillanAds.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Required.h"
#include "platform/engine/files/FileSystem.h"
#include "platform/engine/net/HttpClient.h"
#include "platform/engine/net/UrlOpener.h"
#include "platform/engine/object/Transform.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/MeshFilter.h"
#include "platform/engine/render/Renderer.h"
#include "platform/engine/render/SpriteRenderer.h"
#include "platform/engine/render/Texture.h"
#include "platform/services/StoreLinks.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace {

constexpr float kPixelsPerUnit = 128;

// Call this only after the picture has been loaded, because the rectangle is taken from the
// texture's size at that moment. The pivot is the centre.
pv::Sprite& WholeSprite(pv::Engine& engine, pv::Texture& texture) {
    return pv::Sprite::Create(engine, texture,
                              {0, 0, static_cast<float>(texture.Width()), static_cast<float>(texture.Height())},
                              {0.5f, 0.5f}, kPixelsPerUnit);
}

} // namespace

void MiniADdIcon_script::Bind(pv::ClassBuilder<MiniADdIcon_script>& c) {
    c.Field("switchadicon", &MiniADdIcon_script::switchadicon)
        .Field("url", &MiniADdIcon_script::url)
        .Field("miniicon_url", &MiniADdIcon_script::miniicon_url)
        .Field("tempaddpackage", &MiniADdIcon_script::tempaddpackage)
        .Field("quadmesh", &MiniADdIcon_script::quadmesh)
        .Field("switchtempaddpackage", &MiniADdIcon_script::switchtempaddpackage)
        .Field("switchurl", &MiniADdIcon_script::switchurl)
        .Field("checkurl", &MiniADdIcon_script::checkurl)
        .Field("tempurl", &MiniADdIcon_script::tempurl)
        .Field("checkshowadd", &MiniADdIcon_script::checkshowadd)
        .Field("isNicon", &MiniADdIcon_script::isNicon)
        .Field("isTransicon", &MiniADdIcon_script::isTransicon)
        .Field("journeyLength", &MiniADdIcon_script::journeyLength)
        .Field("speed", &MiniADdIcon_script::speed)
        .Field("startTime", &MiniADdIcon_script::startTime)
        .Field("checktransition", &MiniADdIcon_script::checktransition)
        .Field("recursivecalls", &MiniADdIcon_script::recursivecalls)
        .Method("OnMiniaddicon", &MiniADdIcon_script::OnMiniaddicon)
        .Method("OnCrossbtn", &MiniADdIcon_script::OnCrossbtn)
        .Method("OnthisObject", &MiniADdIcon_script::OnthisObject);
}

std::string MiniADdIcon_script::GetProductName(const std::string& iconUrl) {
    if (iconUrl.find('/') == std::string::npos || iconUrl.find('.') == std::string::npos) return iconUrl;
    const std::string segment = iconUrl.substr(iconUrl.rfind('/') + 1);
    return segment.substr(0, segment.rfind('.'));
}

bool MiniADdIcon_script::IsAndroid() const { return AdAssets::IsAndroid(GetEngine()); }

// An empty list counts only on Android, the one platform where ChooseFirstIcon draws from it.
bool MiniADdIcon_script::HasNoGames() const { return IsAndroid() && QuillanAds::arlist.empty(); }

// A UI icon moves by its anchored position; any other object by its transform.
pv::Vec3 MiniADdIcon_script::LocalPosition() const {
    const pv::Vec3 local = GetTransform().LocalPosition();
    if (const auto* rect = Get<pv::RectTransform>())
        return {rect->AnchoredPosition().x, rect->AnchoredPosition().y, local.z};
    return local;
}

void MiniADdIcon_script::SetLocalPosition(pv::Vec3 position) {
    // An anchored position has two coordinates, so z is dropped for a UI icon.
    if (auto* rect = Get<pv::RectTransform>()) {
        rect->SetAnchoredPosition({position.x, position.y});
        return;
    }
    GetTransform().SetLocalPosition(position);
}

void MiniADdIcon_script::OnStart() {
    checktransition = false;
    recursivecalls = 0;
    const auto children = GetTransform().Children();
    if (children.empty()) {
        // The next icon is kept in the first child, so without one rotation cannot work and is
        // turned off.
        switchadicon = false;
    } else {
        child = &children.front()->GetGameObject();
        startMarker = LocalPosition();
        const auto* rect = Get<pv::RectTransform>();
        // The slide goes from the resting place to x = -width, so a 200 wide icon ends at x =
        // -200. Without a RectTransform the end is x = 0.
        endMarker = {-(rect ? rect->Width() : 0.0f), startMarker.y, startMarker.z};
    }
    checkurl = false;
    checkshowadd = true;
    url.clear();
    miniicon_url.clear();
    tempaddpackage.clear();
    switchtempaddpackage.clear();
    auto* image = Get<pv::Image>();
    auto* spriteRenderer = Get<pv::SpriteRenderer>();
    // The icon stays hidden until Show has a loaded picture for it.
    if (image) image->SetEnabled(false);
    if (spriteRenderer) spriteRenderer->SetEnabled(false);
    // With nothing to draw on, ChooseFirstIcon will deactivate the object instead of loading an
    // icon.
    if (!image && !spriteRenderer && !Get<pv::MeshFilter>()) checkshowadd = false;
    if (HasNoGames()) GetGameObject().Deactivate();
}

void MiniADdIcon_script::OnEnable() {
    if (HasNoGames()) {
        GetGameObject().Deactivate();
        return;
    }
    // Nothing has been picked yet, so OnGui will make the first choice.
    if (!checkurl) return;
    // If the next icon was already loaded when the object went away, slide to it at once.
    // Otherwise the code below hides the image and clears tempurl and checkurl, which makes OnGui
    // pick a first icon again.
    if (isNicon) {
        switchicontransitionmanager();
        return;
    }
    if (auto* image = Get<pv::Image>()) image->SetEnabled(false);
    checkurl = false;
    tempurl.clear();
}

void MiniADdIcon_script::OnGui() {
    if (!checkurl) ChooseFirstIcon();
    if (checktransition) do_transition();
}

// Works over two calls: the first draws a random URL into tempurl, the next finds it there, loads
// it and sets checkurl, which stops OnGui from calling again. While the list is empty, each call
// simply tries again.
void MiniADdIcon_script::ChooseFirstIcon() {
    if (!tempurl.empty()) {
        url = tempurl;
        tempaddpackage = GetProductName(url);
        checkurl = true;
        miniicon_url = pv::StoreLinks::DetailsUrl(tempaddpackage);
        if (checkshowadd)
            StartRoutine(LoadFirstIcon());
        else
            GetGameObject().Deactivate();
        return;
    }
    if (!IsAndroid()) return;
    const auto& games = QuillanAds::arlist;
    LogInfo("Count-" + std::to_string(games.size()));
    if (games.empty()) return;
    tempurl = games[static_cast<std::size_t>(GetEngine().GetRandom().Range(0, static_cast<int>(games.size())))];
    if (switchadicon) {
        // The next icon is chosen after 2 s and the slide requested after 4 s. A download that
        // takes longer than the 2 s between them only delays the slide.
        StartRoutine(ChooseNextAfter(2));
        StartRoutine(RequestSlideAfter(4));
    }
}

pv::Routine MiniADdIcon_script::ChooseNextAfter(float seconds) {
    co_await pv::WaitRealSeconds{seconds};
    ManageswitchController();
}

pv::Routine MiniADdIcon_script::RequestSlideAfter(float seconds) {
    co_await pv::WaitRealSeconds{seconds};
    switchicontransitionmanager();
}

// The package and URL are copies, so the fields they came from can change during the download
// without one game's picture being stored under another's name. The texture and the flag are
// references, so the caller must keep both alive until this routine ends, as the two loaders do by
// awaiting it.
pv::Routine MiniADdIcon_script::FetchIcon(std::string package, std::string iconUrl, pv::Texture& texture,
                                          bool& loaded) {
    loaded = false;
    const pv::FileSystem& files = pv::Required(GetEngine().Service<pv::FileSystem>(), "the file system");
    const std::optional<std::string> cacheFile = IconCache::PathOf(files, package);
    if (cacheFile && files.Exists(*cacheFile)) {
        loaded = texture.LoadImage(files.ReadBytes(*cacheFile));
        co_return;
    }
    auto request = pv::Required(GetEngine().Service<pv::HttpClient>(), "the HTTP client").Get(iconUrl);
    co_await request;
    if (!request->Succeeded()) co_return;
    // Only a picture is cached: a broken download must not stand in for this icon on every later run.
    if (!texture.LoadImage(request->Bytes())) {
        LogWarning("the icon '" + iconUrl + "' is not a picture; it is neither shown nor cached");
        co_return;
    }
    loaded = true;
    if (cacheFile) files.WriteBytes(*cacheFile, request->Bytes());
}

pv::Routine MiniADdIcon_script::LoadFirstIcon() {
    pv::Texture& texture = pv::Texture::Create(GetEngine(), 512, 512, "DXT1");
    bool loaded = false;
    co_await FetchIcon(tempaddpackage, url, texture, loaded);
    if (!loaded) {
        LogInfo("this run");
        // With no first icon there is nothing to show, so the whole object goes, not just its
        // image.
        GetGameObject().Deactivate();
        co_return;
    }
    Show(texture);
}

// Uses the first target found, in the order mesh, UI image, sprite renderer. The last two were
// disabled in OnStart and are enabled here.
void MiniADdIcon_script::Show(pv::Texture& texture) {
    if (auto* filter = Get<pv::MeshFilter>()) {
        filter->SetMesh(quadmesh);
        if (auto* renderer = Get<pv::Renderer>()) {
            renderer->GetMaterial().SetMainTexture(&texture);
            renderer->GetMaterial().SetShader("Sprites/Default");
        }
    } else if (auto* image = Get<pv::Image>()) {
        image->SetEnabled(true);
        tempaddsprite = &WholeSprite(GetEngine(), texture);
        image->SetSprite(tempaddsprite);
    } else if (auto* spriteRenderer = Get<pv::SpriteRenderer>()) {
        spriteRenderer->SetEnabled(true);
        tempaddsprite = &WholeSprite(GetEngine(), texture);
        spriteRenderer->sprite = tempaddsprite;
        spriteRenderer->GetMaterial().SetShader("Sprites/Default");
    }
}

// Draws at random until the package differs from the one on show. The counter bounds the search:
// with a single game in the list, draws 1 to 12 are rejected and the 13th is accepted although it
// is the same game. It does nothing while a next icon is already waiting.
void MiniADdIcon_script::ManageswitchController() {
    const auto& games = QuillanAds::arlist;
    while (!isNicon && switchadicon && !games.empty()) {
        switchurl = games[static_cast<std::size_t>(GetEngine().GetRandom().Range(0, static_cast<int>(games.size())))];
        ++recursivecalls;
        const std::string package = GetProductName(switchurl);
        if (package != tempaddpackage || recursivecalls > 12) {
            recursivecalls = 0;
            switchtempaddpackage = package;
            StartRoutine(LoadNextIcon());
            return;
        }
    }
}

pv::Routine MiniADdIcon_script::LoadNextIcon() {
    pv::Texture& texture = pv::Texture::Create(GetEngine(), 512, 512, "DXT1");
    bool loaded = false;
    co_await FetchIcon(switchtempaddpackage, switchurl, texture, loaded);
    if (!loaded) {
        // A failed load draws again instead of ending the rotation.
        ManageswitchController();
        co_return;
    }
    if (Get<pv::Image>() && child) {
        switchtempaddsprite = &WholeSprite(GetEngine(), texture);
        if (auto* childImage = child->Get<pv::Image>()) childImage->SetSprite(switchtempaddsprite);
    }
    isNicon = true;
    // The timer fired while this icon was still loading and left its request in isTransicon, so
    // the slide starts now.
    if (isTransicon) switchicontransitionmanager();
}

// Called both by the timer and when an icon is ready. If the icon is not ready, the request is
// only remembered; otherwise the slide's start time and length are recorded and OnGui takes over.
void MiniADdIcon_script::switchicontransitionmanager() {
    if (!switchadicon) return;
    if (!isNicon) {
        isTransicon = true;
        return;
    }
    checktransition = true;
    startTime = static_cast<float>(GetEngine().GetClock().UnscaledTime());
    isTransicon = false;
    journeyLength = glm::distance(startMarker, endMarker);
}

void MiniADdIcon_script::do_transition() {
    const float now = static_cast<float>(GetEngine().GetClock().UnscaledTime());
    // t is the share of the way covered: at speed 200 over a distance of 200 it reaches 1 after
    // one second. A zero distance gives 2, which ends the slide at once and avoids dividing by
    // zero. Unscaled time keeps the slide independent of the game's time scale.
    const float t = journeyLength > 0 ? (now - startTime) * speed / journeyLength : 2.0f;
    SetLocalPosition(startMarker + (endMarker - startMarker) * std::clamp(t, 0.0f, 1.0f));
    if (t <= 1) return;
    checktransition = false;
    // The icon jumps back to its resting place and takes over the child's picture in the same
    // call, so the next game appears where the old one was.
    SetLocalPosition(startMarker);
    auto* image = Get<pv::Image>();
    const auto* childImage = child ? child->Get<pv::Image>() : nullptr;
    if (image && childImage) image->SetSprite(childImage->GetSprite());
    rearrangethings();
}

// The package and isNicon must be updated before ManageswitchController runs: it compares its
// draws with tempaddpackage and refuses to work while isNicon is set.
void MiniADdIcon_script::rearrangethings() {
    tempaddpackage = switchtempaddpackage;
    miniicon_url = pv::StoreLinks::DetailsUrl(tempaddpackage);
    isNicon = false;
    // Each list entry containing the package adds 2 s before the next slide is requested, so a
    // game listed three times stays for at least 6 s.
    const auto count = std::ranges::count_if(QuillanAds::arlist, [&](const std::string& entry) {
        return entry.find(switchtempaddpackage) != std::string::npos;
    });
    StartRoutine(RequestSlideAfter(2.0f * static_cast<float>(count)));
    ManageswitchController();
}

// miniicon_url changes only once a slide has finished, so a tap during the slide still opens the
// page of the departing game.
void MiniADdIcon_script::OnMiniaddicon() {
    pv::Required(GetEngine().Service<pv::UrlOpener>(), "the URL opener").Open(miniicon_url);
}

void MiniADdIcon_script::OnCrossbtn() {
    // An icon that is already hidden must not schedule another return.
    if (!GetGameObject().IsActiveInHierarchy()) return;
    GetGameObject().Deactivate();
    // The call is made by the name registered in Bind. After 11 s OnthisObject activates the
    // object, and OnEnable then resumes the rotation or starts over with a new pick.
    CallLater("OnthisObject", 11.0f);
}

void MiniADdIcon_script::OnthisObject() { GetGameObject().Activate(); }
