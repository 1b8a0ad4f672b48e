// Draws the interface's shapes (flat or with a sprite's PNG picture as a GL texture) and styled
// text through Dear ImGui's draw lists and its OpenGL 3 renderer, in DejaVu Sans (bold from DejaVu Sans Bold; italic slanted).
// Labels wrap at word boundaries inside their rectangle and align as asked.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/UiDrawItem.h"

struct ImFont;
struct ImDrawList;

namespace deadeye {

class ImguiInterfacePainter {
public:
    // Needs the GL context current. Without the font files it falls back to ImGui's own
    // font and logs it; null, with the reason, when the renderer cannot start.
    static std::unique_ptr<ImguiInterfacePainter> Create(const std::string& fontFolder, std::string& error);
    ~ImguiInterfacePainter();
    ImguiInterfacePainter(const ImguiInterfacePainter&) = delete;
    ImguiInterfacePainter& operator=(const ImguiInterfacePainter&) = delete;

    // Draws into the bound framebuffer, which is width x height pixels.
    void Paint(const std::vector<UiDrawItem>& items, int width, int height);

private:
    ImguiInterfacePainter() = default;
    void PaintShape(ImDrawList& list, const UiShape& shape, float height);
    void PaintText(ImDrawList& list, const UiText& text, float height);
    ImFont* FontFor(const TextStyle& style) const;
    // The GL texture of a sprite's PNG file, loaded on first use; 0 when it cannot be read.
    unsigned SpriteTexture(const std::string& file);

    ImFont* regular_ = nullptr;
    ImFont* bold_ = nullptr;
    std::map<std::string, unsigned> sprites_;
};

}  // namespace deadeye
