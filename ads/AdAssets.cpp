/*
 * Builds the locations of the ad layer's shipped files and loads pictures from them into UI
 * images. Folder joins the streaming-assets path with the stored "GameId", Location turns that
 * into what the web client expects, and LoadPicture is a coroutine that reads, decodes and shows
 * one picture. "GameId" must be stored before a location is built.
 */
#include "ads/AdAssets.h"

#include <functional>

#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Required.h"
#include "platform/engine/files/FileSystem.h"
#include "platform/engine/net/HttpClient.h"
#include "platform/engine/object/GameObject.h"
#include "platform/engine/render/Sprite.h"
#include "platform/engine/render/Texture.h"
#include "platform/engine/store/PrefsStore.h"
#include "platform/ui/Image.h"

std::string AdAssets::Folder(pv::Engine& engine) {
    const auto& files = pv::Required(engine.Service<pv::FileSystem>(), "the file system");
    const auto& store = pv::Required(engine.Service<pv::PrefsStore>(), "the key-value store");
    // The stored value has to bring its own trailing slash: "g7/" and "a.jpg" end in "/g7/a.jpg",
    // but "g7" gives "/g7a.jpg".
    return files.StreamingAssetsPath() + "/" + store.GetString("GameId", "");
}

bool AdAssets::IsAndroid(pv::Engine& engine) {
    const auto* app = engine.Service<pv::Application>();
    // Without an application service the answer is false, so Location then gives a file URL.
    return app && app->IsAndroid();
}

std::string AdAssets::Location(pv::Engine& engine, std::string_view fileName) {
    return (IsAndroid(engine) ? "" : "file:///") + Folder(engine) + std::string(fileName);
}

// The location is taken by value so that the coroutine owns its copy across the wait and callers
// may reuse their string.
pv::Routine AdAssets::LoadPicture(pv::Engine& engine, std::string location, pv::Ref<pv::GameObject> target,
                                  std::function<void()> loaded) {
    pv::Texture& texture = pv::Texture::Create(engine, 512, 512, "DXT1");
    auto request = pv::Required(engine.Service<pv::HttpClient>(), "the HTTP client").ReadAsset(location);
    co_await request;
    if (!request->Succeeded()) {
        engine.GetLog().Info("filenotfound" + request->Error());
        co_return;
    }
    if (!texture.LoadImage(request->Bytes())) {
        engine.GetLog().Info("filenotfound" + location + " is not a PNG or JPEG picture");
        co_return;
    }
    // The size is read after LoadImage, so the sprite covers the decoded picture.
    pv::Sprite& sprite = pv::Sprite::Create(
        engine, texture, {0, 0, static_cast<float>(texture.Width()), static_cast<float>(texture.Height())},
        {0.5f, 0.5f}, 128);
    // The target may have been destroyed during the wait.
    if (target) {
        if (auto* image = target->Get<pv::Image>()) {
            image->SetEnabled(true);
            image->SetSprite(&sprite);
        }
    }
    // Runs even when the target is gone or has no image; the failure exits above skip it.
    if (loaded) loaded();
}
