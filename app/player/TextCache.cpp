/*
 * Lays out labels and keeps them as OpenGL textures, so that an unchanged label is rendered once
 * and reused. Layout looks a label up by its text, sizes, scale and width; on a miss, Build splits
 * the runs into words, wraps them into lines, renders each stretch of one size to a texture and
 * places the pieces. Fonts are opened on demand, one for each pixel size. A frame counter ties
 * Layout to EndFrame: the first stamps a label as used, the second advances the counter and drops
 * labels whose stamp is too old. A current OpenGL context is needed for rendering, for dropping
 * labels and for destruction.
 */
#include "app/player/TextCache.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include <SDL.h>
#include <SDL_ttf.h>
#include <epoxy/gl.h>

namespace pv::app {

namespace {
constexpr int kMaxPixelSize = 400;
/// Frames a label may go undrawn before it is dropped.
constexpr std::uint64_t kKeepFrames = 120;

// A stretch of neighbouring words of one size, rendered as a single texture.
struct Segment {
    std::string text;
    int size = 0;
};
// The width is the sum of the measured words and serves the wrapping decision; the final placement
// uses the rendered widths.
struct Line {
    std::vector<Segment> segments;
    float width = 0;
    int size = 0; ///< of the line's last word, for empty lines
};
} // namespace

std::string TextCache::FindFont() {
    const char* const candidates[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                      "/usr/share/fonts/dejavu/DejaVuSans.ttf"};
    for (const char* path : candidates)
        if (std::filesystem::exists(path)) return path;
    return {};
}

TextCache::TextCache() {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        error_ = std::string("SDL_ttf: ") + TTF_GetError();
        return;
    }
    fontPath_ = FindFont();
    if (fontPath_.empty()) error_ = "DejaVu Sans not found (install fonts-dejavu-core): texts are not drawn";
}

TextCache::~TextCache() {
    for (auto& [key, cached] : blocks_)
        glDeleteTextures(static_cast<GLsizei>(cached.textures.size()), cached.textures.data());
    for (auto& [size, font] : fonts_) TTF_CloseFont(font);
    if (TTF_WasInit()) TTF_Quit();
}

// A font that fails to open is remembered as null, so the file is not tried again for that size.
// Sizes outside the range share the font at its nearest end.
TTF_Font* TextCache::Font(int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    auto it = fonts_.find(pixelSize);
    if (it != fonts_.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(fontPath_.c_str(), pixelSize);
    fonts_[pixelSize] = font;
    return font;
}

// Empty text has no width but still the font's height; without a font both are 0.
Vec2 TextCache::Measure(std::string_view text, int size) {
    TTF_Font* font = Font(size);
    int w = 0, h = 0;
    if (font && !text.empty()) TTF_SizeUTF8(font, std::string(text).c_str(), &w, &h);
    return {static_cast<float>(w), static_cast<float>(font ? TTF_FontHeight(font) : 0)};
}

// Returns a new texture that the caller must delete, or 0 for empty text or a failure, in which
// case `pixels` is left alone.
unsigned TextCache::Render(const std::string& text, int size, Vec2& pixels) {
    TTF_Font* font = Font(size);
    if (!font || text.empty()) return 0;
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!rendered) return 0;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(rendered);
    if (!rgba) return 0;
    unsigned id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // SDL may pad its rows, so OpenGL is told the real row length, in pixels: a pitch of 512 bytes
    // is 128. It is set back to 0 below because the setting would otherwise apply to later uploads
    // too.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba->pixels);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    pixels = {static_cast<float>(rgba->w), static_cast<float>(rgba->h)};
    SDL_FreeSurface(rgba);
    return id;
}

const TextBlock& TextCache::Layout(const std::vector<TextRun>& runs, float scale, float maxWidth) {
    std::string signature;
    // The control characters keep sizes, texts and runs apart, so that the same letters split
    // differently between runs give different keys.
    for (const TextRun& run : runs) signature += std::to_string(run.size) + '\x1f' + run.text + '\x1e';
    // Floats are rounded into whole numbers to make steady keys: a scale of 1.25 becomes 1250, and
    // widths of 119.6 and 120.4 share the entry for 120.
    Key key{signature, static_cast<int>(std::lround(scale * 1000)), static_cast<int>(std::lround(maxWidth))};
    auto it = blocks_.find(key);
    if (it == blocks_.end()) {
        Cached cached;
        if (HasFont()) cached.block = Build(runs, scale, maxWidth, cached.textures);
        it = blocks_.emplace(std::move(key), std::move(cached)).first;
    }
    // The stamp is renewed on hits as well. The returned reference stays valid while other labels
    // are added, as map entries do not move, but ends when EndFrame drops the label.
    it->second.lastUsed = frame_;
    return it->second.block;
}

void TextCache::EndFrame() {
    ++frame_;
    for (auto it = blocks_.begin(); it != blocks_.end();) {
        // A label last used in frame 10 is kept up to frame 130 and dropped when the counter
        // reaches 131.
        if (frame_ - it->second.lastUsed <= kKeepFrames) {
            ++it;
            continue;
        }
        glDeleteTextures(static_cast<GLsizei>(it->second.textures.size()), it->second.textures.data());
        it = blocks_.erase(it);
    }
}

// Words keep the spaces before them, so a wrapped line can drop them and a kept one draws them.
std::vector<TextCache::Word> TextCache::SplitWords(const std::vector<TextRun>& runs, float scale) {
    std::vector<Word> words;
    for (const TextRun& run : runs) {
        const int size = std::max(1, static_cast<int>(std::lround(static_cast<float>(run.size) * scale)));
        std::string current;
        auto flush = [&] {
            if (!current.empty()) words.push_back({current, size, false});
            current.clear();
        };
        // "go  to\nit" gives "go", "  to", a newline word and "it": a space after a letter starts
        // a new word, and further spaces join it.
        for (char c : run.text) {
            if (c == '\n') {
                flush();
                words.push_back({"", size, true});
            } else if (c == ' ' && !current.empty() && current.back() != ' ') {
                flush();
                current = " ";
            } else {
                current += c;
            }
        }
        flush();
    }
    return words;
}

// Works in two passes: the first fills lines with words, the second renders and places them. Each
// texture made is added to `textures`, whose holder must delete it.
TextBlock TextCache::Build(const std::vector<TextRun>& runs, float scale, float maxWidth,
                           std::vector<unsigned>& textures) {
    std::vector<Line> lines(1);
    for (const Word& word : SplitWords(runs, scale)) {
        Line* line = &lines.back();
        if (word.newline) {
            line->size = std::max(line->size, word.size);
            lines.emplace_back();
            continue;
        }
        std::string text = word.text;
        float width = Measure(text, word.size).x;
        // A word goes to a new line only if the current one already holds something, so a word
        // wider than maxWidth stands alone and overflows. The half pixel allows for rounding of
        // the width.
        if (maxWidth > 0 && !line->segments.empty() && line->width + width > maxWidth + 0.5f) {
            lines.emplace_back();
            line = &lines.back();
            // A word of spaces alone becomes empty here and later yields no piece.
            text.erase(0, text.find_first_not_of(' '));
            width = Measure(text, word.size).x;
        }
        if (!line->segments.empty() && line->segments.back().size == word.size)
            line->segments.back().text += text;
        else
            line->segments.push_back({text, word.size});
        line->width += width;
        line->size = std::max(line->size, word.size);
    }

    TextBlock block;
    float top = 0;
    for (const Line& line : lines) {
        int ascent = 0, height = 0;
        for (const Segment& s : line.segments)
            if (TTF_Font* font = Font(s.size)) {
                ascent = std::max(ascent, TTF_FontAscent(font));
                height = std::max(height, TTF_FontHeight(font));
            }
        // An empty line takes its height from the newline that ended it. After a trailing newline
        // the last line has size 0 and adds no height.
        if (line.segments.empty() && line.size > 0)
            if (TTF_Font* font = Font(line.size)) height = TTF_FontHeight(font);
        const std::size_t first = block.pieces.size();
        float x = 0;
        for (const Segment& s : line.segments) {
            TTF_Font* font = Font(s.size);
            Vec2 pixels{0, 0};
            const unsigned texture = Render(s.text, s.size, pixels);
            if (!texture) continue;
            textures.push_back(texture);
            // Mixed sizes share a baseline: with ascents of 30 and 20, the smaller piece moves
            // down by 10.
            const float baselineShift = font ? static_cast<float>(ascent - TTF_FontAscent(font)) : 0;
            block.pieces.push_back({texture, {x, top + baselineShift}, pixels});
            x += pixels.x;
        }
        // Lines are centred in the block.
        for (std::size_t i = first; i < block.pieces.size(); ++i) block.pieces[i].offset.x -= x / 2;
        block.size.x = std::max(block.size.x, x);
        top += static_cast<float>(height);
    }
    block.size.y = top;
    // Pieces were placed around x = 0 because the widest line is known only now. In a block 200
    // wide, a line of 100 starts at -50 and ends up at 50.
    for (TextPiece& piece : block.pieces) piece.offset.x += block.size.x / 2;
    return block;
}

} // namespace pv::app
