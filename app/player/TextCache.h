#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/ui/RichText.h"

struct _TTF_Font;

namespace pv::app {

/// A piece of a laid-out label: one texture (white text on transparent, tinted when drawn) and
/// where its top-left corner lies relative to the block's top-left corner, in pixels.
struct TextPiece {
    unsigned texture = 0;
    Vec2 offset{0, 0};
    Vec2 size{0, 0};
};

/// A label laid out: its pieces and the size of the whole block in pixels.
struct TextBlock {
    std::vector<TextPiece> pieces;
    Vec2 size{0, 0};
};

/// Texts drawn with SDL_ttf in DejaVu Sans: fonts by pixel size, and laid-out labels (runs of one
/// size each, wrapped at a width, lines centred) kept while they are drawn. A label not drawn for
/// a few seconds of frames is dropped with its textures.
class TextCache {
public:
    /// Opens the font; without it (missing package) texts are not drawn and `error` says why.
    TextCache();
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    bool HasFont() const { return !fontPath_.empty(); }
    const std::string& Error() const { return error_; }
    /// The runs laid out with sizes scaled by `scale`, wrapped at maxWidth pixels (0: no wrapping).
    const TextBlock& Layout(const std::vector<TextRun>& runs, float scale, float maxWidth);
    /// Drops labels not used for a while; call once per drawn frame.
    void EndFrame();

    /// Where DejaVu Sans is on a Debian system (fonts-dejavu-core), or empty.
    static std::string FindFont();

private:
    struct Word {
        std::string text;
        int size = 0;
        bool newline = false;
    };
    struct Cached {
        TextBlock block;
        std::vector<unsigned> textures;
        std::uint64_t lastUsed = 0;
    };
    using Key = std::tuple<std::string, int, int>;

    _TTF_Font* Font(int pixelSize);
    TextBlock Build(const std::vector<TextRun>& runs, float scale, float maxWidth, std::vector<unsigned>& textures);
    static std::vector<Word> SplitWords(const std::vector<TextRun>& runs, float scale);
    Vec2 Measure(std::string_view text, int size);
    unsigned Render(const std::string& text, int size, Vec2& pixels);

    std::string fontPath_;
    std::string error_;
    std::map<int, _TTF_Font*> fonts_;
    std::map<Key, Cached> blocks_;
    std::uint64_t frame_ = 0;
};

} // namespace pv::app
