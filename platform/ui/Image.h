#pragma once
#include <algorithm>

#include "platform/engine/Math.h"
#include "platform/engine/object/Behaviour.h"
#include "platform/engine/object/Ref.h"
#include "platform/engine/reflection/ClassBuilder.h"
#include "platform/engine/reflection/EnumTable.h"
#include "platform/engine/render/Sprite.h"

namespace pv {

/// How an image covers its rectangle. Only Filled images use the fill settings.
enum class ImageType { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
/// The names scene files and scenarios use.
inline constexpr EnumEntry<ImageType> kImageTypeNames[] = {{"Simple", ImageType::Simple},
                                                           {"Sliced", ImageType::Sliced},
                                                           {"Tiled", ImageType::Tiled},
                                                           {"Filled", ImageType::Filled}};
/// How a Filled image uncovers: along an axis, or around a corner, an edge or the centre.
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };
/// The names scene files and scenarios use.
inline constexpr EnumEntry<FillMethod> kFillMethodNames[] = {{"Horizontal", FillMethod::Horizontal},
                                                             {"Vertical", FillMethod::Vertical},
                                                             {"Radial90", FillMethod::Radial90},
                                                             {"Radial180", FillMethod::Radial180},
                                                             {"Radial360", FillMethod::Radial360}};

/// A UI picture: a sprite tinted by a colour over its rect. A Filled image shows only the part
/// given by its fill amount, swept clockwise or counter-clockwise from its fill origin.
/// Disabling it hides it and stops it catching the pointer.
class Image final : public Behaviour {
public:
    Ref<Sprite> GetSprite() const { return sprite_; }
    void SetSprite(Ref<Sprite> sprite) { sprite_ = sprite; }
    Color GetColor() const { return color_; }
    void SetColor(Color color) { color_ = color; }
    ImageType Type() const { return type_; }
    void SetType(ImageType type) { type_ = type; }
    FillMethod GetFillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod method) { fillMethod_ = method; }
    /// The shown fraction, 0..1; values outside are clamped.
    float FillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount) { fillAmount_ = std::clamp(amount, 0.0f, 1.0f); }
    bool FillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool clockwise) { fillClockwise_ = clockwise; }
    /// Where the sweep starts; for Radial360: 0 bottom, 1 right, 2 top, 3 left.
    int FillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int origin) { fillOrigin_ = origin; }
    /// Whether it catches the pointer (and so blocks buttons under it).
    bool IsRaycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool on) { raycastTarget_ = on; }

    static void Bind(ClassBuilder<Image>& c);

private:
    Ref<Sprite> sprite_;
    Color color_{1, 1, 1, 1};
    ImageType type_ = ImageType::Simple;
    FillMethod fillMethod_ = FillMethod::Radial360;
    float fillAmount_ = 1;
    bool fillClockwise_ = true;
    int fillOrigin_ = 0;
    bool raycastTarget_ = true;
};

} // namespace pv
