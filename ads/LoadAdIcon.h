#pragma once
#include <string>

#include "platform/engine/object/Behaviour.h"
#include "platform/engine/reflection/ClassBuilder.h"

/// Fetches every promoted game's icon into the icon cache once the configuration sequence is over,
/// in list order, one after another, stopping at the first failed download. Survives scene loads.
class LoadAdIcon : public pv::Behaviour {
public:
    int iterateicon = 0;
    std::string tempaddpackage;
    std::string url;

    /// Fetches the entry at `iterateicon` of the promoted-games list, if there is one.
    void loadAddsicon();
    pv::Routine Temp_atbackend_GetAddPackage();

    static void Bind(pv::ClassBuilder<LoadAdIcon>& c);

protected:
    void OnCreate() override;

private:
    void FetchNext();
};
