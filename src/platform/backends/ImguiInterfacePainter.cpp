// Interface drawing with ImGui draw lists.
#include "platform/backends/ImguiInterfacePainter.h"

// Draws the interface's shapes and texts by filling ImGui's background draw list and letting
// ImGui's OpenGL backend render it into whichever framebuffer is bound. Paint runs one complete
// ImGui frame per call and clips each item to its own rectangle. Positions come in with y running
// up from the bottom, so they are flipped against the screen height. Shapes go out as bare
// triangles, with a sprite texture if they have one; texts are first broken into measured lines
// and then placed in their box. Fonts and sprites are kept for the painter's lifetime.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/backends/StbPngFile.h"
#include "platform/log/Log.h"

namespace deadeye {

namespace {

// Glyphs are baked at this pixel size and scaled for other sizes.
constexpr float kBakedSize = 48.f;
// How far italic glyphs lean: horizontal pixels per pixel of height.
constexpr float kItalicSlant = 0.2f;

// Values outside 0 to 1 are clamped first, so 1.7 gives 255; 0.5 gives 127.5, which rounds to 128.
ImU32 ToImColor(const Color& c) {
    auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
    return IM_COL32(byte(c.r), byte(c.g), byte(c.b), byte(c.a));
}

// A piece of a line: a word or the spaces between words, in one style.
struct Piece {
    std::string text;
    // Points into the runs of the text being painted, so a piece must not outlive that text.
    const TextStyle* style;
    ImFont* font;
    float width;
    bool space;
};

struct Line {
    std::vector<Piece> pieces;
    float width = 0.f;
    float ascent = 0.f;   // tallest glyph top above the baseline
    float height = 0.f;   // tallest line of its pieces
};

// The file is looked for first because ImGui treats a font file it cannot open as a programming
// error and asserts.
ImFont* LoadFont(ImGuiIO& io, const std::filesystem::path& file) {
    if (!std::filesystem::exists(file)) return nullptr;
    return io.Fonts->AddFontFromFileTTF(file.string().c_str(), kBakedSize);
}

}  // namespace

std::unique_ptr<ImguiInterfacePainter> ImguiInterfacePainter::Create(const std::string& fontFolder, std::string& error) {
    std::unique_ptr<ImguiInterfacePainter> painter(new ImguiInterfacePainter());
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // Null names keep ImGui from writing its settings and log files into the working directory.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    painter->regular_ = LoadFont(io, std::filesystem::path(fontFolder) / "DejaVuSans.ttf");
    painter->bold_ = LoadFont(io, std::filesystem::path(fontFolder) / "DejaVuSans-Bold.ttf");
    if (painter->regular_ == nullptr) {
        Log::Line("Interface: no DejaVuSans.ttf in ", fontFolder, "; using the built-in font");
        painter->regular_ = io.Fonts->AddFontDefault();
    }
    // Without the bold file, bold text is drawn in the regular font, so FontFor has a font for
    // either style.
    if (painter->bold_ == nullptr) painter->bold_ = painter->regular_;
    if (!ImGui_ImplOpenGL3_Init("#version 330 core")) {
        error = "the interface renderer cannot start";
        ImGui::DestroyContext();
        return nullptr;
    }
    return painter;
}

ImguiInterfacePainter::~ImguiInterfacePainter() {
    for (const auto& [file, texture] : sprites_)
        if (texture != 0) glDeleteTextures(1, &texture);
    // The backend keeps its data in the ImGui context, so it has to shut down before the context
    // goes.
    ImGui_ImplOpenGL3_Shutdown();
    ImGui::DestroyContext();
}

ImFont* ImguiInterfacePainter::FontFor(const TextStyle& style) const { return style.bold ? bold_ : regular_; }

void ImguiInterfacePainter::Paint(const std::vector<UiDrawItem>& items, int width, int height) {
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
    io.DeltaTime = 1.f / 60.f;  // ImGui's own animations are unused; it only asks for a positive step
    // The backend goes first: it creates its shaders and the font texture if they are not there
    // yet.
    ImGui_ImplOpenGL3_NewFrame();
    ImGui::NewFrame();
    ImDrawList& list = *ImGui::GetBackgroundDrawList();
    const float h = static_cast<float>(height);
    for (const UiDrawItem& item : items) {
        // ImGui's y runs down from the top.
        list.PushClipRect(ImVec2(item.clip.xMin(), h - item.clip.yMax()), ImVec2(item.clip.xMax(), h - item.clip.yMin()));
        if (const auto* shape = std::get_if<UiShape>(&item.content)) PaintShape(list, *shape, h);
        else PaintText(list, std::get<UiText>(item.content), h);
        list.PopClipRect();
    }
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

// Returns 0 for a picture that cannot be read. The map entry is made before the file is opened, so
// a failure stays behind as 0 and the file is not tried again.
unsigned ImguiInterfacePainter::SpriteTexture(const std::string& file) {
    if (auto found = sprites_.find(file); found != sprites_.end()) return found->second;
    // A missing or broken picture is logged once and drawn as the flat colour from then on.
    unsigned& texture = sprites_[file];
    std::string error;
    const std::optional<RgbaPicture> picture = StbPngFile::Read(file, error);
    if (!picture) {
        Log::Line("Interface: sprite not drawn: ", error);
        return texture;
    }
    // The caller's texture binding is saved here and put back after the upload, so loading a
    // sprite in the middle of a frame does not disturb other drawing.
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, picture->width, picture->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 picture->pixels.data());
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    return texture;
}

void ImguiInterfacePainter::PaintShape(ImDrawList& list, const UiShape& shape, float height) {
    // Plain triangles, without ImGui's edge feathering, so neighbours meet without seams.
    const ImU32 colour = ToImColor(shape.color);
    const int count = static_cast<int>(shape.triangles.size());
    // A sprite is used only if there is one texture coordinate for each corner; otherwise the loop
    // below would index past the end of uvs, so the shape falls back to its flat colour.
    const unsigned texture = shape.sprite.empty() || shape.uvs.size() != shape.triangles.size() ? 0 : SpriteTexture(shape.sprite);
    if (texture == 0) {
        // This spot of the font texture is white, so multiplying by it leaves the plain colour,
        // and flat shapes can share a texture with the text.
        const ImVec2 uv = ImGui::GetFontTexUvWhitePixel();
        // PrimVtx writes one index and one vertex, so the reserved counts must equal the number of
        // corners exactly.
        list.PrimReserve(count, count);
        for (const Vector2& p : shape.triangles) list.PrimVtx(ImVec2(p.x, height - p.y), uv, colour);
        return;
    }
    // The picture is multiplied by the colour, so white pictures take the image's tint.
    list.PushTextureID(reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(texture)));
    list.PrimReserve(count, count);
    for (int i = 0; i < count; ++i) {
        const Vector2& p = shape.triangles[static_cast<std::size_t>(i)];
        const Vector2& uv = shape.uvs[static_cast<std::size_t>(i)];
        list.PrimVtx(ImVec2(p.x, height - p.y), ImVec2(uv.x, uv.y), colour);
    }
    list.PopTextureID();
}

// Works in two passes: the runs are first cut into words and stretches of spaces and gathered into
// lines, then the lines are placed by the alignment. The size of the whole block has to be known
// before the first line can be placed.
void ImguiInterfacePainter::PaintText(ImDrawList& list, const UiText& text, float height) {
    const float boxWidth = std::max(1.f, text.rect.width);
    std::vector<Line> lines(1);
    auto add = [&](Piece piece) {
        Line* line = &lines.back();
        // Half a pixel of slack absorbs rounding in the summed widths: in a box of 100 a line of
        // 80 takes a word of 20.4 but not one of 20.6. A word wider than the box gets a line to
        // itself and is not split.
        if (!piece.space && !line->pieces.empty() && line->width + piece.width > boxWidth + 0.5f) {
            // Spaces left at the break would count towards the width and push centred or
            // right-aligned lines off to the left.
            while (!line->pieces.empty() && line->pieces.back().space) {
                line->width -= line->pieces.back().width;
                line->pieces.pop_back();
            }
            lines.emplace_back();
            // Growing the vector may move its lines, so the pointer is taken again.
            line = &lines.back();
        }
        // This also holds for lines begun by a newline; leading spaces survive only on the first
        // line.
        if (piece.space && line->pieces.empty() && lines.size() > 1) return;  // a wrapped line starts with a word
        const float size = static_cast<float>(piece.style->size);
        // The font's ascent is given at its baked size: at 48 baked and a style size of 24 it is
        // halved.
        line->ascent = std::max(line->ascent, piece.font->Ascent * size / piece.font->FontSize);
        line->height = std::max(line->height, size);
        line->width += piece.width;
        line->pieces.push_back(std::move(piece));
    };
    for (const TextRun& run : text.runs) {
        ImFont* font = FontFor(run.style);
        const float size = static_cast<float>(run.style.size);
        std::size_t i = 0;
        while (i < run.text.size()) {
            if (run.text[i] == '\n') {
                // An empty line takes the height of the style its newline is in; otherwise blank
                // lines would collapse to nothing.
                if (lines.back().height == 0.f) lines.back().height = size;
                lines.emplace_back();
                ++i;
                continue;
            }
            // A piece runs until the text changes between space and non-space, or to a newline or
            // the end of the run. Since runs are cut separately, a line can also break where the
            // style changes inside a word.
            const bool space = run.text[i] == ' ';
            std::size_t j = i;
            while (j < run.text.size() && run.text[j] != '\n' && (run.text[j] == ' ') == space) ++j;
            std::string piece = run.text.substr(i, j - i);
            const float w = font->CalcTextSizeA(size, FLT_MAX, 0.f, piece.data(), piece.data() + piece.size()).x;
            add({std::move(piece), &run.style, font, w, space});
            i = j;
        }
    }

    float blockHeight = 0.f;
    for (const Line& line : lines) blockHeight += line.height;
    // The alignment counts row by row from the upper left: 5 gives column 2 and row 1, which is
    // middle right.
    const int column = static_cast<int>(text.alignment) % 3;  // left, centre, right
    const int row = static_cast<int>(text.alignment) / 3;     // upper, middle, lower
    const float top = height - text.rect.yMax();
    // For a box 100 high and a block of 40, the middle row starts 30 below the top and the lower
    // row 60. A block taller than its box gives a negative offset and sticks out above.
    float y = top + (row == 0 ? 0.f : row == 1 ? (text.rect.height - blockHeight) * 0.5f : text.rect.height - blockHeight);
    for (const Line& line : lines) {
        float x = text.rect.xMin() + (column == 0 ? 0.f : column == 1 ? (text.rect.width - line.width) * 0.5f
                                                                      : text.rect.width - line.width);
        for (const Piece& piece : line.pieces) {
            const float size = static_cast<float>(piece.style->size);
            const float pieceAscent = piece.font->Ascent * size / piece.font->FontSize;
            // Pieces of different sizes share the line's baseline.
            const float pieceTop = y + line.ascent - pieceAscent;
            // Vertices from this index on belong to the piece about to be added, which lets the
            // italic step lean those alone.
            const int first = list.VtxBuffer.Size;
            if (!piece.space)
                list.AddText(piece.font, size, ImVec2(x, pieceTop), ToImColor(piece.style->color), piece.text.data(),
                             piece.text.data() + piece.text.size());
            if (piece.style->italic) {
                // A vertex 40 pixels above the baseline moves 8 to the right and one 5 below it
                // moves 1 to the left. The measured width stays the same, so italics do not alter
                // the layout.
                const float baseline = y + line.ascent;
                for (int v = first; v < list.VtxBuffer.Size; ++v)
                    list.VtxBuffer[v].pos.x += (baseline - list.VtxBuffer[v].pos.y) * kItalicSlant;
            }
            x += piece.width;
        }
        y += line.height;
    }
}

}  // namespace deadeye
