#include "platform/ui/Image.h"

namespace pv {

void Image::Bind(ClassBuilder<Image>& c) {
    c.Field("sprite", &Image::sprite_)
        .Field("color", &Image::color_)
        .Field("type", &Image::type_)
        .Field("fillMethod", &Image::fillMethod_)
        .Property<float>("fillAmount", &Image::FillAmount, &Image::SetFillAmount)
        .Field("fillClockwise", &Image::fillClockwise_)
        .Field("fillOrigin", &Image::fillOrigin_)
        .Field("raycastTarget", &Image::raycastTarget_);
}

} // namespace pv
