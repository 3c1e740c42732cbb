// The contact sheet: every picture of the pack as a thumbnail over a checkerboard (so that transparency
// shows), with its file name underneath, on one PNG for people to review.
#include "tools/assets/gen/Process.h"
#include "tools/assets/gen/Recipes.h"

#include <algorithm>
#include <filesystem>

namespace lv::assets {

// Returns an empty string on success and the reason otherwise. A picture that cannot be loaded is
// marked on the sheet and does not fail the call.
std::string makeContactSheet(const std::string& packDir, const std::string& sheetPath) {
    namespace fs = std::filesystem;
    std::vector<std::string> names;
    for (const auto& f : fs::directory_iterator(fs::path(packDir) / "images"))
        if (f.path().extension() == ".png")
            names.push_back(f.path().filename().string());
    // Directory iteration has no set order, so the sort keeps the layout the same from run to run.
    std::sort(names.begin(), names.end());

    const int columns = 20, cellW = 130, cellH = 150, thumb = 112, header = 60;
    // Rounds up: 41 names give (41 + 19) / 20 = 3 rows. With no names there are 0 rows and the
    // sheet is the header alone.
    int rows = static_cast<int>((names.size() + columns - 1) / columns);
    Canvas sheet(columns * cellW, header + rows * cellH);
    cairo_t* cr = sheet.cr();
    cairo_rectangle(cr, 0, 0, sheet.width(), sheet.height());
    setColor(cr, hex(0xfff7fb));
    cairo_fill(cr);
    centredText(cr, "Lollyvale default pack: " + std::to_string(names.size()) + " pictures",
                sheet.width() / 2.0, 30, 28, hex(0x6a1f5a), palette::white, 0);

    for (std::size_t i = 0; i < names.size(); ++i) {
        // Picture 23 falls in column 3, row 1, so x = 390 + 9 = 399 and y = 60 + 150 + 6 = 216.
        double x = static_cast<double>(i % columns) * cellW + (cellW - thumb) / 2.0;
        double y = header + static_cast<double>(i / columns) * cellH + 6;
        for (int cy = 0; cy < thumb; cy += 8)
            for (int cx = 0; cx < thumb; cx += 8) {
                cairo_rectangle(cr, x + cx, y + cy, 8, 8);
                setColor(cr, ((cx + cy) / 8) % 2 ? hex(0xdedede) : hex(0xf8f8f8));
                cairo_fill(cr);
            }
        std::string path = (fs::path(packDir) / "images" / names[i]).string();
        cairo_surface_t* pic = cairo_image_surface_create_from_png(path.c_str());
        if (cairo_surface_status(pic) == CAIRO_STATUS_SUCCESS) {
            int w = cairo_image_surface_get_width(pic), h = cairo_image_surface_get_height(pic);
            // The cap of 1.0 keeps small pictures from being enlarged. A 448 x 224 picture gets k
            // = 0.25 and is drawn 112 x 56, with 28 pixels of checkerboard above and below.
            double k =
                std::min(1.0, std::min(static_cast<double>(thumb) / w, static_cast<double>(thumb) / h));
            cairo_save(cr);
            cairo_translate(cr, x + (thumb - w * k) / 2, y + (thumb - h * k) / 2);
            cairo_scale(cr, k, k);
            cairo_set_source_surface(cr, pic, 0, 0);
            cairo_paint(cr);
            cairo_restore(cr);
        } else {
            centredText(cr, "unreadable", x + thumb / 2.0, y + thumb / 2.0, 14, hex(0xd02020), palette::white,
                        0);
        }
        cairo_surface_destroy(pic);
        // The filter above let in only names ending in ".png", so cutting four characters removes
        // the extension.
        std::string label = names[i].substr(0, names[i].size() - 4);
        double size = 10;
        // Shrinks long names in half steps until they fit 126 pixels, but not below size 6.
        while (size > 6 && textWidth(cr, label, size) > cellW - 4)
            size -= 0.5;
        centredText(cr, label, x + thumb / 2.0, y + thumb + 14, size, hex(0x3a1740), palette::white, 0);
    }
    // Written under a temporary name first, so a failed write leaves the previous sheet untouched.
    std::string tmp = sheetPath + ".part.png";
    if (!sheet.savePng(tmp))
        return "cannot write the contact sheet";
    return moveInto(tmp, sheetPath) ? std::string() : "cannot move the contact sheet into place";
}

} // namespace lv::assets
