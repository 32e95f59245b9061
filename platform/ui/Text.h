#pragma once
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/object/Behaviour.h"
#include "platform/engine/reflection/ClassBuilder.h"
#include "platform/ui/RichText.h"

namespace pv {

/// A UI label. Its text may carry size markup ("<size=35>50%</size>"), see RichText.
class Text final : public Behaviour {
public:
    const std::string& GetText() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    /// Points; the size of text outside size markup.
    int FontSize() const { return fontSize_; }
    void SetFontSize(int size) { fontSize_ = size; }
    Color GetColor() const { return color_; }
    void SetColor(Color color) { color_ = color; }

    /// The text as runs of one size each, for drawing.
    std::vector<TextRun> Runs() const { return RichText::Parse(text_, fontSize_); }

    static void Bind(ClassBuilder<Text>& c);

private:
    std::string text_;
    int fontSize_ = 14;
    Color color_{0.196f, 0.196f, 0.196f, 1};
};

} // namespace pv
