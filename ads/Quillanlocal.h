#pragma once
#include <memory>
#include <string>
#include <vector>

#include "ads/HalvardNetworkHandlerDelegate.h"
#include "ads/XML.h"
#include "platform/engine/object/Ref.h"
#include "platform/engine/reflection/ClassBuilder.h"
#include "platform/ui/Text.h"

/// Drives the configuration sequence: the local document when it starts, then, frame by frame
/// inside a window of `scenetime` seconds of scaled time, the account and the global document,
/// and finally the icon prefetch of the object named "LoadAdIcon". The sequence runs once per
/// process; later instances only load the loading texts and the disclaimer and probe the network.
class Quillanlocal : public HalvardNetworkHandlerDelegate {
public:
    static XML xmltype;
    static pv::Ref<Quillanlocal> Quillanlocal_ins;
    static bool onetimecall;  ///< the set-up sequence is active
    static bool onetimetimer; ///< the time window is open

    std::string filePath;
    std::string result;
    bool firstcheck = false;  ///< account request not yet sent
    bool secondcheck = false; ///< icon prefetch not yet started
    bool thirdcheck = false;  ///< global request not yet sent
    float time = 0;
    float scenetime = 10.0f;
    std::string imagePath;
    std::string loadtextPath;
    std::vector<std::string> loading_Words;
    /// Where "loadstrings" shows the loading texts, one after another (optional).
    pv::Ref<pv::Text> loadingText;

    void NetworkCallFailure(std::string errorMsg) override;
    void NetworkCallSuccess(std::string data) override;
    void setnextscentimer(float settime) { scenetime += settime; }
    void ShowNativeAd() {}
    void HideNativeAd() {}
    /// The next loading text into `loadingText` (repeating call after the texts are read).
    void loadstrings();

    void OnStart() override;
    void OnFrame() override;

    /// Back to the state of a fresh process (tests run many games in one process).
    static void Reset();
    static void Bind(pv::ClassBuilder<Quillanlocal>& c);

protected:
    void OnCreate() override;

private:
    void ReadLocalDocument();
    void ParseLocalDocument(const std::string& envelope);
    void SendRemoteRequest();
    void StepGlobal();
    void StepAccount();
    void StartIconPrefetch();
    pv::Routine ReadLocalDocumentAsync();
    pv::Routine LoadLoadingTexts();
    pv::Routine LoadDisclaimer();
    pv::Routine ProbeConnectivity();

    std::size_t nextWord_ = 0;
};
