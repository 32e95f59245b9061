#include "platform/ui/Register.h"

#include <memory>

#include "platform/engine/Engine.h"
#include "platform/engine/render/Register.h"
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
    RegisterRenderClasses(db); // images show sprites
    db.RegisterEnum<kImageTypeNames>("ImageType");
    db.RegisterEnum<kFillMethodNames>("FillMethod");
    db.RegisterEnum<kClickArgumentNames>("ClickArgument");
    db.RegisterEnum<kRenderModeNames>("RenderMode");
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
    auto& gui = engine.AddService(std::make_unique<ImmediateGui>());
    engine.AddService(std::make_unique<PointerClicks>(engine, &gui));
}

} // namespace pv
