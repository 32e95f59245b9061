#pragma once
#include <string>

#include "platform/engine/object/Behaviour.h"
#include "platform/engine/object/GameObject.h"
#include "platform/engine/reflection/ClassBuilder.h"
#include "platform/engine/render/Sprite.h"

/// On a control's call, reads the privacy text into `privacy_Content` and, off Android, shows the
/// splash picture in `G_loadingsplash`.
class PrivacyTextGetter : public pv::Behaviour {
public:
    static std::string privacy_Content;
    std::string filePath;
    std::string imagePath;
    pv::Ref<pv::GameObject> G_loadingsplash;
    pv::Ref<pv::Sprite> tempaddsprite;

    void onloadprivacycontent();

    static void Reset() { privacy_Content.clear(); }
    static void Bind(pv::ClassBuilder<PrivacyTextGetter>& c);

private:
    pv::Routine ReadThroughWebClient();
    static std::string Deciphered(const std::string& envelope);
};
