#pragma once
#include <string>
#include <vector>

#include "platform/engine/object/Behaviour.h"
#include "platform/engine/reflection/ClassBuilder.h"
#include "platform/ui/Text.h"

/// Puts the makers' privacy text (shipped enciphered as "UserContent.txt") into its labels. The
/// text is read at most once per process; later instances show the kept copy.
class Privacy_PolicyUIText : public pv::Behaviour {
public:
    std::vector<pv::Ref<pv::Text>> privacyUI;
    std::string filePath;
    static std::string result;
    static bool check;

    void PrivacyEnd();
    void OnPrivacyClick() {}

    void OnStart() override;

    static void Reset();
    static void Bind(pv::ClassBuilder<Privacy_PolicyUIText>& c);

private:
    void LoadPrivacyText();
    pv::Routine ReadThroughWebClient();
    void Show(const std::string& envelope);
    void CopyToLabels() const;
};
