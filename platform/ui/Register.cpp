#include "platform/ui/Register.h"

#include <memory>

#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ClickBinding.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImmediateGui.h"
#include "platform/ui/PointerClicks.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace pv {

void RegisterUiClasses(ClassDB& db) {
    db.RegisterEnum<ImageType>("ImageType", {{"Simple", 0}, {"Sliced", 1}, {"Tiled", 2}, {"Filled", 3}});
    db.RegisterEnum<FillMethod>(
        "FillMethod", {{"Horizontal", 0}, {"Vertical", 1}, {"Radial90", 2}, {"Radial180", 3}, {"Radial360", 4}});
    db.RegisterEnum<ClickArgument>("ClickArgument",
                                   {{"None", 0}, {"Int", 1}, {"Float", 2}, {"Text", 3}, {"Bool", 4}});
    db.RegisterEnum<RenderMode>("RenderMode",
                                {{"ScreenSpaceOverlay", 0}, {"ScreenSpaceCamera", 1}, {"WorldSpace", 2}});
    db.RegisterRecord<ClickBinding>("ClickBinding");
    db.Register<RectTransform, Component>("RectTransform");
    db.Register<Canvas>("Canvas");
    db.Register<Image>("Image");
    db.Register<Text>("Text");
    db.Register<Button>("Button");
    db.Register<Slider>("Slider");
}

void InstallUiServices(Engine& engine) {
    if (engine.Service<ImmediateGui>()) return;
    engine.AddService(std::make_unique<ImmediateGui>());
    engine.AddService(std::make_unique<PointerClicks>(engine));
}

} // namespace pv
