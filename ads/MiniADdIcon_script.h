#pragma once
#include <string>

#include "platform/engine/Math.h"
#include "platform/engine/object/Behaviour.h"
#include "platform/engine/object/GameObject.h"
#include "platform/engine/reflection/ClassBuilder.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/Sprite.h"

namespace pv {
class Texture;
} // namespace pv

/// The cross-promotion icon: shows one promoted game's icon, opens its store page on a tap, and,
/// when rotation is on, slides the icon away every few seconds to show the next game, whose icon its
/// first child holds. Icons come from the icon cache or are downloaded (and cached when they are
/// pictures and their package name is a plain file name).
class MiniADdIcon_script : public pv::Behaviour {
public:
    bool switchadicon = true;
    std::string url;
    std::string miniicon_url;
    std::string tempaddpackage;
    pv::Ref<pv::Mesh> quadmesh;
    std::string switchtempaddpackage;
    std::string switchurl;
    pv::Ref<pv::Sprite> tempaddsprite;
    pv::Ref<pv::Sprite> switchtempaddsprite;
    bool checkurl = false;
    std::string tempurl;
    bool checkshowadd = true;
    bool isNicon = false;
    bool isTransicon = false;
    pv::Ref<pv::GameObject> child;
    float journeyLength = 0;
    float speed = 200;
    float startTime = 0;
    pv::Vec3 startMarker{0, 0, 0};
    pv::Vec3 endMarker{0, 0, 0};
    bool checktransition = false;
    int recursivecalls = 0;

    void OnMiniaddicon();
    void OnCrossbtn();
    void OnthisObject();
    void ManageswitchController();
    void switchicontransitionmanager();

    void OnStart() override;
    void OnGui() override;

    /// This component's package name of an icon URL: the URL itself when it lacks "/" or ".".
    static std::string GetProductName(const std::string& iconUrl);
    static void Bind(pv::ClassBuilder<MiniADdIcon_script>& c);

protected:
    void OnEnable() override;

private:
    bool HasNoGames() const;
    bool IsAndroid() const;
    void ChooseFirstIcon();
    void do_transition();
    void rearrangethings();
    pv::Vec3 LocalPosition() const;
    void SetLocalPosition(pv::Vec3 position);
    /// The icon of a package from the cache, or downloaded (and then cached if it is a picture).
    /// Leaves the outcome in `loaded`; the texture holds the picture when it is true.
    pv::Routine FetchIcon(std::string package, std::string iconUrl, pv::Texture& texture, bool& loaded);
    pv::Routine LoadFirstIcon();
    pv::Routine LoadNextIcon();
    pv::Routine RequestSlideAfter(float seconds);
    pv::Routine ChooseNextAfter(float seconds);
    void Show(pv::Texture& texture);
};
