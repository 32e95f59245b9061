/*
 * Walks QuillanAds::arlist by index. loadAddsicon copies one entry into the fields and starts the
 * routine, which reads those fields, caches the icon if it is absent, and calls FetchNext to move
 * on. The fields serve one entry at a time, so only one walk may run at once.
 */
#include "ads/LoadAdIcon.h"

#include <exception>

#include "ads/IconCache.h"
#include "ads/QuillanAds.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Required.h"
#include "platform/engine/files/FileSystem.h"
#include "platform/engine/net/HttpClient.h"

void LoadAdIcon::Bind(pv::ClassBuilder<LoadAdIcon>& c) {
    c.Field("iterateicon", &LoadAdIcon::iterateicon)
        .Field("tempaddpackage", &LoadAdIcon::tempaddpackage)
        .Field("url", &LoadAdIcon::url)
        .Method("loadAddsicon", &LoadAdIcon::loadAddsicon)
        .Method("Temp_atbackend_GetAddPackage", &LoadAdIcon::Temp_atbackend_GetAddPackage);
}

void LoadAdIcon::OnCreate() {
    iterateicon = 0;
    GetEngine().KeepAcrossLoads(GetGameObject());
}

void LoadAdIcon::loadAddsicon() {
    try {
        // This is also how the walk ends: with three entries, FetchNext reaches index 3 and
        // nothing more is started.
        if (iterateicon < 0 || static_cast<std::size_t>(iterateicon) >= QuillanAds::arlist.size()) return;
        url = QuillanAds::arlist[static_cast<std::size_t>(iterateicon)];
        // A URL without a product name gives an empty package, which PathOf refuses, so the
        // routine skips that entry.
        tempaddpackage = QuillanAds::GetProductName(GetEngine(), url).value_or("");
        StartRoutine("Temp_atbackend_GetAddPackage");
    } catch (const std::exception&) {
        LogError("LoadAdIcon Not Loaded");
    }
}

void LoadAdIcon::FetchNext() {
    ++iterateicon;
    loadAddsicon();
}

pv::Routine LoadAdIcon::Temp_atbackend_GetAddPackage() {
    const pv::FileSystem& files = pv::Required(GetEngine().Service<pv::FileSystem>(), "the file system");
    const std::optional<std::string> cacheFile = IconCache::PathOf(files, tempaddpackage);
    if (!cacheFile) {
        LogWarning("LoadAdIcon: the package name '" + tempaddpackage +
                   "' is not a plain file name; its icon is not cached");
        FetchNext();
        co_return;
    }
    if (files.Exists(*cacheFile)) {
        LogError("LoadAdIcon   iterateicon    " + std::to_string(iterateicon) + "tempaddpackage   " + tempaddpackage);
        // Waiting a frame spreads a run of already cached icons over several frames.
        co_await pv::NextFrame{};
        FetchNext();
        co_return;
    }
    auto request = pv::Required(GetEngine().Service<pv::HttpClient>(), "the HTTP client").Get(url);
    co_await request;
    if (!request->Succeeded()) {
        LogInfo("Internet not connected-- couldnot find icon");
        // Returning without FetchNext ends the walk. iterateicon still points at the failed entry,
        // so a later loadAddsicon call tries it again.
        co_return;
    }
    // Bytes that are no picture would break this icon for good once cached.
    if (IconCache::IsPicture(request->Bytes()))
        files.WriteBytes(*cacheFile, request->Bytes());
    else
        LogWarning("LoadAdIcon: the download of '" + url + "' is not a picture; it is not cached");
    FetchNext();
}
