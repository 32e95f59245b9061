/*
 * Turns canvases and immediate GUI calls into textured, coloured shapes handed to the shared
 * batch. A canvas is flattened into a list of its visible objects, parents before children, and an
 * object's image, slider and text are drawn in that order, later ones over earlier ones. The
 * target carries the transform and scales: screen canvases and GUI calls are laid out in window
 * pixels with y up, while a world canvas goes through its own placement and the camera. The
 * texture has to be set before the shapes that use it, and a flush ends each pass.
 */
#include "app/player/UiRenderer.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "app/player/FillShape.h"
#include "app/player/GpuTextureCache.h"
#include "app/player/QuadBatch.h"
#include "app/player/TextCache.h"
#include "platform/engine/Engine.h"
#include "platform/engine/render/Sprite.h"
#include "platform/engine/render/Texture.h"
#include "platform/kit/TouchFireButton.h"
#include "platform/kit/TouchStick.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiHitTest.h"

namespace pv::app {

namespace {
constexpr Color kSliderTrack{0, 0, 0, 0.35f};
constexpr Color kSliderFill{1, 1, 1, 0.85f};
constexpr Color kGuiBox{0, 0, 0, 0.6f};
constexpr Color kGuiButton{0.3f, 0.3f, 0.3f, 0.85f};
constexpr int kGuiFontSize = 14;

// Multiplies channel by channel, alpha included, so a white opaque colour leaves the other one
// unchanged.
Color Tint(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

UiRect Scaled(UiRect r, Vec2 scale) { return {r.min * scale, r.max * scale}; }

// A GUI rect (top-left origin, y down) as a UI rect of the reference screen.
UiRect FromGui(const GuiRect& r) {
    // The lower edge in GUI terms becomes the minimum y: on a screen 600 high, y 10 with height 30
    // turns into 560 to 590.
    return {{r.x, kReferenceScreen.y - r.y - r.height}, {r.x + r.width, kReferenceScreen.y - r.y}};
}

bool IsTouchControl(const GameObject& object) { return object.Get<TouchStick>() || object.Get<TouchFireButton>(); }

// Objects of a canvas in drawing order; a disabled nested canvas hides everything under it, and
// so does a touch control that is not to be drawn.
void CollectDrawn(const Transform& t, std::vector<const GameObject*>& out, bool isRoot, bool touchControlsShown) {
    // Returning before the push leaves out the object together with all its children. The root
    // canvas is exempt from the enabled test, so that choice rests with the caller.
    const GameObject& object = t.GetGameObject();
    if (!object.IsActiveInHierarchy()) return;
    if (const Canvas* nested = object.Get<Canvas>(); nested && !isRoot && !nested->IsEnabled()) return;
    if (!touchControlsShown && IsTouchControl(object)) return;
    out.push_back(&object);
    for (const Transform* child : t.Children()) CollectDrawn(*child, out, false, touchControlsShown);
}
} // namespace

void UiRenderer::DrawScreenCanvases(const Engine& engine, Vec2 window) {
    UiTarget target;
    target.transform = glm::ortho(0.0f, window.x, 0.0f, window.y);
    // Stretches the reference screen over the window on each axis separately. Text takes the
    // vertical factor alone, so its letters keep their proportions when the window has another
    // shape.
    target.scale = window / kReferenceScreen;
    target.textScale = target.scale.y;
    const std::vector<Canvas*> canvases = UiHitTest::CanvasesTopmostFirst(engine);
    // The list has the topmost canvas first, so it is walked backwards to draw that one last.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) DrawTree(**it, target);
    batch_.Flush();
}

void UiRenderer::DrawWorldCanvas(const Canvas& canvas, const glm::mat4& viewProjection) {
    UiTarget target;
    // Canvas coordinates go to the world first and then to the clip space of the view. The scales
    // keep their defaults, since no window size is involved.
    target.transform = viewProjection * canvas.GetTransform().LocalToWorld();
    DrawTree(canvas, target);
    batch_.Flush();
}

void UiRenderer::DrawTree(const Canvas& canvas, const UiTarget& target) {
    batch_.Begin(target.transform);
    std::vector<const GameObject*> drawn;
    CollectDrawn(canvas.GetTransform(), drawn, true, touchControlsShown_);
    for (const GameObject* object : drawn) DrawObject(*object, target);
}

void UiRenderer::DrawObject(const GameObject& object, const UiTarget& target) {
    const Image* image = object.Get<Image>();
    const Slider* slider = object.Get<Slider>();
    const Text* text = object.Get<Text>();
    // Most of the frame work is avoided for objects that only group others.
    if (!image && !slider && !text) return;
    const UiRect rect =
        Scaled(RectTransform::FrameOf(object.GetTransform(), kReferenceScreen).OnScreen(), target.scale);
    // A shown image serves as the slider's background, so the slider draws its own track only
    // without one.
    const bool imageShown = image && image->IsEnabled();
    if (imageShown) DrawImage(*image, rect, target);
    if (slider && slider->IsEnabled()) DrawSlider(*slider, rect, !imageShown);
    if (text && text->IsEnabled()) DrawText(*text, rect, target);
}

void UiRenderer::DrawImage(const Image& image, UiRect rect, const UiTarget& target) {
    const Color color = image.GetColor();
    if (color.a <= 0 || rect.Width() <= 0 || rect.Height() <= 0) return;
    const Sprite* sprite = image.GetSprite().Get();
    const Texture* texture = sprite ? sprite->texture.Get() : nullptr;
    Vec2 uvMin{0, 0}, uvMax{1, 1};
    // The sprite's rect is in texels and is divided by the texture's size: x 64 and width 32 in a
    // texture 256 wide give u from 0.25 to 0.375. Without a usable size the full 0 to 1 range
    // stays, which also avoids dividing by zero.
    if (texture && texture->Width() > 0 && texture->Height() > 0) {
        const Vec2 size{static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
        uvMin = Vec2(sprite->rect.x, sprite->rect.y) / size;
        uvMax = Vec2(sprite->rect.x + sprite->rect.z, sprite->rect.y + sprite->rect.w) / size;
    }
    batch_.SetTexture(textures_.Get(texture));
    // The polygon's points are fractions of the rect, and the same fraction picks position and
    // texture coordinate, so a partly filled image is cut off rather than squeezed. In a rect from
    // x 100 to 300, a point at 0.5 lands on 200.
    if (image.Type() == ImageType::Filled) {
        std::vector<QuadVertex> corners;
        for (Vec2 p :
             FillShape::Polygon(image.GetFillMethod(), image.FillOrigin(), image.FillClockwise(), image.FillAmount()))
            corners.push_back({Vec3(glm::mix(rect.min, rect.max, p), 0), glm::mix(uvMin, uvMax, p), color});
        batch_.Fan(corners);
        return;
    }
    // A tile is the sprite's own size in texels times the target's scale. Sizes of zero or less
    // fall through to the single stretched rect below.
    if (image.Type() == ImageType::Tiled && sprite && sprite->rect.z > 0 && sprite->rect.w > 0) {
        DrawTiled(rect, Vec2(sprite->rect.z, sprite->rect.w) * target.scale, uvMin, uvMax, color);
        return;
    }
    batch_.Rect(rect.min, rect.max, uvMin, uvMax, color);
}

// Whole tiles from the bottom-left corner; the last row and column are cut at the rect's edge.
void UiRenderer::DrawTiled(UiRect rect, Vec2 tile, Vec2 uvMin, Vec2 uvMax, Color color) {
    // Bounds the work for tiny tiles in a large rect; once the limit is reached, the rest stays
    // undrawn.
    constexpr int kMaxTiles = 4096;
    int drawn = 0;
    for (float y = rect.min.y; y < rect.max.y && drawn < kMaxTiles; y += tile.y)
        for (float x = rect.min.x; x < rect.max.x && drawn < kMaxTiles; x += tile.x, ++drawn) {
            const Vec2 max = glm::min(Vec2(x, y) + tile, rect.max);
            // The share of the tile that fits cuts its texture by the same amount: 40-wide tiles
            // in a 100-wide rect start at 0, 40 and 80, and the last one shows half its width.
            const Vec2 part = (max - Vec2(x, y)) / tile;
            batch_.Rect({x, y}, max, uvMin, glm::mix(uvMin, uvMax, part), color);
        }
}

void UiRenderer::DrawSlider(const Slider& slider, UiRect rect, bool withTrack) {
    batch_.SetTexture(textures_.White());
    if (withTrack) batch_.Rect(rect.min, rect.max, {0, 0}, {1, 1}, kSliderTrack);
    // The fill grows from the left edge: a value of 0.25 in a rect from x 100 to 300 ends at 150.
    const float fill = slider.NormalizedValue();
    if (fill > 0)
        batch_.Rect(rect.min, {glm::mix(rect.min.x, rect.max.x, fill), rect.max.y}, {0, 0}, {1, 1}, kSliderFill);
}

void UiRenderer::DrawText(const Text& text, UiRect rect, const UiTarget& target) {
    if (text.GetText().empty() || text.GetColor().a <= 0) return;
    DrawLabel(text.Runs(), rect, text.GetColor(), target.textScale);
}

void UiRenderer::DrawLabel(const std::vector<TextRun>& runs, UiRect rect, Color color, float textScale) {
    const TextBlock& block = texts_.Layout(runs, textScale, rect.Width());
    // The block is centred on the rect both ways and may stick out above and below, as only its
    // width is limited by wrapping.
    const Vec2 topLeft{rect.Center().x - block.size.x / 2, rect.Center().y + block.size.y / 2};
    for (const TextPiece& piece : block.pieces) {
        // Piece offsets count downwards while y here runs up, hence the minus: with the block's
        // top at 120 and an offset of 10, the piece's top is at 110.
        const Vec2 pieceTopLeft{topLeft.x + piece.offset.x, topLeft.y - piece.offset.y};
        batch_.SetTexture(piece.texture);
        // Rendered rows run from the top: v = 0 is the top of the piece.
        batch_.Rect({pieceTopLeft.x, pieceTopLeft.y - piece.size.y}, {pieceTopLeft.x + piece.size.x, pieceTopLeft.y},
                    {0, 1}, {1, 0}, color);
    }
}

void UiRenderer::FillRect(UiRect rect, Color color) {
    batch_.SetTexture(textures_.White());
    batch_.Rect(rect.min, rect.max, {0, 0}, {1, 1}, color);
}

void UiRenderer::DrawImmediateGui(std::span<const GuiCall> calls, Vec2 window) {
    if (calls.empty()) return;
    const Vec2 scale = window / kReferenceScreen;
    batch_.Begin(glm::ortho(0.0f, window.x, 0.0f, window.y));
    // Calls are drawn in the order given, so a later one covers an earlier one where they overlap.
    for (const GuiCall& call : calls) {
        const UiRect rect = Scaled(FromGui(call.rect), scale);
        const std::vector<TextRun> runs = RichText::Parse(call.text, kGuiFontSize);
        switch (call.kind) {
        case GuiCallKind::Box: FillRect(rect, Tint(kGuiBox, call.color)); break;
        case GuiCallKind::Button: FillRect(rect, Tint(kGuiButton, call.color)); break;
        case GuiCallKind::Texture: {
            const Asset* asset = call.texture.Get();
            // The asset may be a texture or a sprite, and a sprite leads on to its texture. If
            // neither gives a texture, only the picture is skipped: the break leaves the switch
            // and the call's text is still drawn.
            const Texture* texture = dynamic_cast<const Texture*>(asset);
            if (const auto* sprite = dynamic_cast<const Sprite*>(asset)) texture = sprite->texture.Get();
            if (!texture) break;
            batch_.SetTexture(textures_.Get(texture));
            batch_.Rect(rect.min, rect.max, {0, 0}, {1, 1}, call.color);
            break;
        }
        case GuiCallKind::Label: break;
        }
        // Text comes after the switch so that it lies on top of the box, button or picture. A
        // label uses the call's colour for its letters; for the other kinds that colour has
        // already gone into the shape, and the text takes the default one.
        if (!call.text.empty()) DrawLabel(runs, rect, call.kind == GuiCallKind::Label ? call.color : Color{}, scale.y);
    }
    batch_.Flush();
}

} // namespace pv::app
