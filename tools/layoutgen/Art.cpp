/*
 * Turns a picture's path and size into RGBA pixels, drawn with cairo from simple shapes. The path
 * is first matched against an ordered table to choose a kind; that kind's drawing function then
 * paints on a Painter, whose surface is finally copied out as straight-alpha bytes. The file name
 * also steers the details: its number and its hash choose elements, emblems and scattered marks,
 * so the same name, size and facts lead to the same choices. Facts read from the master files take
 * the place of the hashed guesses for cards and ship parts, and so must be loaded before drawing.
 */
#include "layoutgen/Art.h"

#include <cairo.h>
#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <sstream>

namespace layoutgen {
namespace {

namespace fs = std::filesystem;

// ---- The kind table: the first row whose folder, prefix and suffix all match picks the kind. A folder
// matches the picture's directory or its end ("" matches any); prefix and suffix apply to the file name
// without ".png". A later screen adds its pictures here.
struct ArtRow {
    // Folder, prefix and suffix are compared with case, so "Tex" and "tex" are different folders.
    // An empty prefix or suffix matches any name.
    const char* folder;
    const char* prefix;
    const char* suffix;
    ArtKind kind;
    // Matters for rows of kind Button; the other rows leave it at its default.
    ButtonRole role = ButtonRole::Neutral;
};

using K = ArtKind;
using R = ButtonRole;
// Order decides, because the search stops at the first match: a narrow prefix must stand above the
// wider one that contains it. "cd0000" comes before "cd", "krkn_b" before "krkn", "pt_mast" before
// "pt" and "img_star_off" before "img_star"; "btn_" and "img_" close their groups as catch-alls. A
// new row placed below its catch-all would have no effect.
const ArtRow kArtRows[] = {
    {"", "sh_anchor", "", K::Invisible},
    {"tutorial", "tuto", "", K::TutorialPicture},
    {"tutorial", "gch_guide", "", K::TutorialPicture},
    {"Card/Bullet", "", "", K::Shot},
    {"Card/Buff", "", "", K::BuffIcon},
    {"Card", "cd0000", "", K::CardBack},
    {"Card", "cd", "", K::Card},
    {"Card", "zk", "", K::ElementIcon},
    {"Card", "ra", "", K::RarityIcon},
    {"Card", "tms_", "", K::Shot},
    {"Card", "tm_cross", "", K::Badge},
    {"Chara", "", "", K::Character},
    {"Effect/gacha/Tex", "card", "", K::CardBack},
    {"Effect/tex", "cd_", "", K::Card},
    {"Effect/tex", "tm01", "", K::Shot},
    {"Effect/tex", "tm02", "", K::Bomb},
    {"Effect/tex", "ef_wave", "", K::Wave},
    {"Effect/tex", "ef_sink", "", K::Bubble},
    {"Effect/tex", "splash", "", K::Splash},
    {"Effect/tex", "sv_ic_", "", K::Target},
    {"Effect/tex", "", "", K::Burst},
    {"BG/tex", "", "_1", K::SeaSky},
    {"BG/tex", "", "_0", K::SeaNear},
    {"motion/tex", "cn", "", K::Gun},
    {"Tex", "krkn_b", "", K::Tentacle},
    {"Tex", "krkn_awa", "", K::Bubble},
    {"Tex", "krkn_nami", "", K::Wave},
    {"Tex", "krkn", "", K::BossBody},
    {"scratch", "sv_ship_bg", "", K::PlankTile},
    {"scratch", "sv_ic_silver", "", K::SilverCap},
    {"scratch", "sv_ic_", "", K::Target},
    {"scratch", "sv_it_", "", K::ItemIcon},
    {"particl", "", "", K::Spark},
    {"UI", "marker", "", K::Marker},
    {"notice", "banner", "", K::Banner},
    {"notice", "gacha_", "", K::Banner},
    {"notice", "reach_", "", K::Banner},
    {"notice", "medal_", "", K::Banner},
    {"UI", "loginbornus01", "", K::Plate},
    {"UI", "loginbornus02", "", K::Star},
    {"UI", "pull", "", K::PullBand},
    {"parts", "bd_island", "", K::Island},
    {"parts", "bd", "", K::Hull},
    {"parts", "pt_mast", "", K::Mast},
    {"parts", "pt_sail", "", K::Sail},
    {"parts", "pt_boat", "", K::Boat},
    {"parts", "pt_cabin", "", K::Cabin},
    {"parts", "pt_deck", "", K::Deck},
    {"parts", "pt_gun", "", K::Gun},
    {"parts", "pt_pin", "", K::Peg},
    {"parts", "pt_rail", "", K::Rail},
    {"parts", "ob_flag", "", K::Flag},
    {"parts", "ob_lamp", "", K::Lamp},
    {"parts", "ob_palm", "", K::Palm},
    {"parts", "mn000c", "", K::ChestStrip},
    {"parts", "mn", "", K::Monster},
    {"parts", "pt", "", K::ShipPart},
    {"debug", "button", "", K::Button, R::Neutral},
    // Layout pictures and atlas frames.
    {"", "logo", "", K::Logo},
    {"", "boot_logo", "", K::Logo},
    {"", "title_logo", "", K::TitleView},
    {"", "home_panel", "", K::HomeView},
    {"", "home_sea", "", K::SeaSky},
    {"", "bonus_glow", "", K::Marker},
    {"", "menu_bg", "", K::MenuBack},
    {"", "bg", "bg", K::MenuBack},
    {"", "gmenu_bg", "", K::PlainBack},
    {"", "menu_status_bar", "", K::MenuBar},
    {"", "menu_global_menu", "", K::MenuBar},
    {"", "wipe", "", K::Wipe},
    {"", "cutin_balloon", "", K::Balloon},
    {"", "img_balloon", "", K::Balloon},
    {"", "cutin_chara", "", K::Character},
    {"", "cutin_attribute", "", K::ElementIcon},
    {"", "img_attribute", "", K::ElementIcon},
    {"", "list_frame", "", K::Window},
    {"", "list_item", "", K::Plate},
    {"", "list_title", "", K::Plate},
    {"", "list_category", "", K::Header},
    {"", "download_window", "", K::Window},
    {"", "notice_list", "", K::Window},
    {"", "dlg_", "", K::Window},
    {"", "", "_window", K::Window},
    {"", "btn_close", "", K::Button, R::Close},
    {"", "btn_1", "", K::Button, R::Confirm},
    {"", "btn_ok", "", K::Button, R::Confirm},
    {"", "btn_yes", "", K::Button, R::Confirm},
    {"", "btn_get", "", K::Button, R::Confirm},
    {"", "btn_buy", "", K::Button, R::Confirm},
    {"", "btn_powerup", "", K::Button, R::Confirm},
    {"", "btn_fixi", "", K::Button, R::Confirm},
    {"", "btn_chance", "", K::Button, R::Confirm},
    {"", "btn_2", "", K::Button, R::Cancel},
    {"", "btn_cancel", "", K::Button, R::Cancel},
    {"", "btn_no", "", K::Button, R::Cancel},
    {"", "btn_end", "", K::Button, R::Cancel},
    {"", "btn_reset", "", K::Button, R::Cancel},
    {"", "btn_off", "", K::Button, R::Off},
    {"", "btn_skill_off", "", K::Button, R::Off},
    {"", "btn_skill_on", "", K::Button, R::Skill},
    {"", "btn_all", "", K::Button, R::Tab},
    {"", "btn_sort", "", K::Button, R::Tab},
    {"", "btn_tab", "", K::Button, R::Tab},
    {"", "btn_menu", "", K::Button, R::Tab},
    {"", "btn_arrow", "", K::Button, R::Arrow},
    {"", "btn_left", "", K::Button, R::Arrow},
    {"", "btn_right", "", K::Button, R::Arrow},
    {"", "btn_next", "", K::Button, R::Arrow},
    {"", "btn_prev", "", K::Button, R::Arrow},
    {"", "btn_rapid", "", K::Button, R::Arrow},
    {"", "btn_icon", "", K::Button, R::Slot},
    {"", "btn_", "", K::Button, R::Neutral},
    {"", "chk_", "", K::CheckBox},
    {"", "bar_scroll", "", K::ScrollBar},
    {"", "bar_", "", K::Bar},
    {"", "img_new", "", K::NewBadge},
    {"", "img_star_off", "", K::StarOff},
    {"", "img_star", "", K::Star},
    {"", "img_coin", "", K::Coin},
    {"", "icon_gold", "", K::Coin},
    {"", "icon_new", "", K::NewBadge},
    {"", "icon_stone", "", K::ItemIcon},
    {"", "img_treasure", "", K::Chest},
    {"", "box", "", K::Chest},
    {"", "img_bullet", "", K::Shot},
    {"", "img_buff", "", K::BuffIcon},
    {"", "img_card", "", K::CardBack},
    {"", "cdura", "", K::CardBack},
    {"", "img_character", "", K::Character},
    {"", "img_navigator", "", K::Character},
    {"", "img_ship", "", K::Hull},
    {"", "img_select", "", K::ArrowIcon},
    {"", "parthp_", "", K::ArrowIcon},
    {"", "img_speed", "", K::SpeedIcon},
    {"", "img_skill", "", K::Plate},
    {"", "img_text", "", K::Plate},
    {"", "rec_", "", K::Plate},
    {"", "img_", "", K::Badge},
    {"", "zk", "", K::ElementIcon},
    {"", "partnum_", "", K::ElementIcon},
    {"", "res_rank", "", K::RankIcon},
    {"", "rank", "", K::RankIcon},
    {"", "it", "", K::ItemIcon},
    {"", "que", "", K::Badge},
    {"", "smenu", "", K::Badge},
    {"", "gch_scr_back", "", K::Plate},  // the board under the scratch cards
    {"", "gch_", "", K::Badge},
};

// The sizes are compared first, since text.size() - end.size() is unsigned and would wrap round
// for a text shorter than the ending.
bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is taken as
// the name. Just the last extension is cut: "Card/zk03_L.png" gives "zk03_L", and "a.b.png" gives
// "a.b".
std::string Stem(const std::string& path) {
    std::string base = path.substr(path.find_last_of('/') + 1);
    return base.substr(0, base.rfind('.'));
}

// Returns the directory without its closing slash, or an empty string for a bare file name, which
// then matches just the table rows with an empty folder.
std::string Folder(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// FNV-1a over the bytes, with unsigned arithmetic that wraps at 32 bits. The cast to uint8_t gives
// the same result whether char is signed or not. Colours, emblems and scattered details are
// derived from this value, so a change here redraws many pictures differently.
uint32_t Hash(const std::string& text) {
    uint32_t hash = 2166136261u;
    for (char c : text) hash = (hash ^ static_cast<uint8_t>(c)) * 16777619u;
    return hash;
}

// The number in a name after its first letters ("zk03_L" -> 3, "partnum_02" -> 2); -1 without one.
int NumberIn(const std::string& stem) {
    const size_t digit = stem.find_first_of("0123456789");
    if (digit == std::string::npos) return -1;
    // atoi reads decimal and stops at the first character that is no digit: "ef010" gives 10
    // despite its leading zero, and "a1b2" gives 1, not 12.
    return std::atoi(stem.c_str() + digit);
}

// ---- Colours.
struct Colour {
    // Components run from 0 to 1 and are not premultiplied by alpha, which is the form cairo's
    // source colours take.
    double r, g, b, a = 1.0;
};

// Splits 0xRRGGBB into its three bytes and scales each to 0..1: in 0xd8b25a red is 0xd8 = 216, so
// r is 216 / 255, about 0.85.
constexpr Colour Rgb(uint32_t hex, double alpha = 1.0) {
    return {((hex >> 16) & 255) / 255.0, ((hex >> 8) & 255) / 255.0, (hex & 255) / 255.0, alpha};
}

// t = 0 gives a and t = 1 gives b, with alpha blended as well. t is not limited, so a value
// outside 0..1 would run past both colours.
Colour Mix(Colour a, Colour b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
// Mixing with a white of the same alpha moves the colour but leaves its transparency as it was;
// Darker does the same with black.
Colour Lighter(Colour c, double t) {
    return Mix(c, Rgb(0xffffff, c.a), t);
}
Colour Darker(Colour c, double t) {
    return Mix(c, Rgb(0x000000, c.a), t);
}
Colour WithAlpha(Colour c, double a) {
    return {c.r, c.g, c.b, a};
}

// Panels and buttons are dark enough for the game's white labels (see the contrast test).
constexpr Colour kPanelTop = Rgb(0x2f4f78);
constexpr Colour kPanelBottom = Rgb(0x1b2f4c);
constexpr Colour kGold = Rgb(0xd8b25a);
constexpr Colour kGoldDark = Rgb(0x7a5a22);
constexpr Colour kInkDark = Rgb(0x10161f);
constexpr Colour kWood = Rgb(0x8a5a32);
constexpr Colour kWoodDark = Rgb(0x54341b);
constexpr Colour kCanvas = Rgb(0xf1e7cf);
constexpr Colour kIron = Rgb(0x3a3f47);

// Element colours: none, fire, water, wood, light, dark.
Colour ElementColour(int element) {
    static constexpr Colour kElements[] = {Rgb(0x6f7985), Rgb(0xc4402f), Rgb(0x2f6cc4),
                                           Rgb(0x3c9238), Rgb(0xc99a16), Rgb(0x7a45b0)};
    // Elements 6 to 10 share the colours of 1 to 5, so 7 is drawn like 2, in the water blue.
    // Anything else outside the table, negative numbers included, falls back to entry 0, the grey.
    if (element >= 6 && element <= 10) element -= 5;
    return kElements[element >= 0 && element <= 5 ? element : 0];
}

// The switch has no default case, so a compiler can warn when a role is missing from it; such a
// role would get the blue of Neutral from the last line.
Colour ButtonColour(ButtonRole role) {
    switch (role) {
        case ButtonRole::Confirm:
            return Rgb(0x2a8040);
        case ButtonRole::Cancel:
            return Rgb(0xa8353a);
        case ButtonRole::Tab:
            return Rgb(0x7a5326);
        case ButtonRole::Arrow:
            return Rgb(0x9a4e12);
        case ButtonRole::Close:
            return Rgb(0xa8303a);
        case ButtonRole::Off:
            return Rgb(0x555c66);
        case ButtonRole::Skill:
            return Rgb(0x8a6210);
        case ButtonRole::Slot:
            return Rgb(0x34465e);
        case ButtonRole::Neutral:
            break;
    }
    return Rgb(0x2b5e9e);
}

// ---- Drawing with cairo.
class Painter {
public:
    // A new image surface is fully transparent, so whatever the shapes do not cover stays at alpha
    // 0 in the result. Many drawing functions call cairo on cr directly, next to these helpers.
    Painter(int width, int height) : w(width), h(height) {
        surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
        cr = cairo_create(surface);
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_GOOD);
    }
    ~Painter() {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    // The painter owns the surface and the context and releases both in its destructor; a copy
    // would release them a second time.
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    void Set(Colour c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }
    // The shape methods below only add to the context's current path. Fill and Stroke paint that
    // path and clear it, so several shapes can be gathered and painted by one call, and the next
    // shape starts from an empty path.
    void Fill(Colour c) {
        Set(c);
        cairo_fill(cr);
    }
    // Leaves the path in place, so that a following Stroke can outline the same shape without
    // building it again. A call that clears the path has to come last, or the next shape is joined
    // to this one.
    void FillKeep(Colour c) {
        Set(c);
        cairo_fill_preserve(cr);
    }
    void Stroke(Colour c, double width) {
        Set(c);
        cairo_set_line_width(cr, width);
        cairo_stroke(cr);
    }
    void StrokeKeep(Colour c, double width) {
        Set(c);
        cairo_set_line_width(cr, width);
        cairo_stroke_preserve(cr);
    }
    // The current path filled with a vertical blend from `top` at y0 to `bottom` at y1.
    void FillVertical(Colour top, Colour bottom, double y0, double y1, bool keep = false) {
        // Outside y0..y1 the end colours simply continue, as cairo pads gradients by default. y0
        // may also be the larger value, which turns the blend round; MenuBar uses this for the top
        // bar.
        cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
        cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
        cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
        cairo_set_source(cr, p);
        keep ? cairo_fill_preserve(cr) : cairo_fill(cr);
        // cairo_set_source took a reference of its own, so this gives back just the one held here.
        cairo_pattern_destroy(p);
    }
    // The blend runs between two circles round the same centre. That centre need not be the middle
    // of the shape: Disc, Shot and Bomb move it up and to the left to suggest a light from there.
    void FillRadial(Colour inner, Colour outer, double cx, double cy, double r0, double r1) {
        cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, r0, cx, cy, r1);
        cairo_pattern_add_color_stop_rgba(p, 0, inner.r, inner.g, inner.b, inner.a);
        cairo_pattern_add_color_stop_rgba(p, 1, outer.r, outer.g, outer.b, outer.a);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
    void RoundRect(double x, double y, double rw, double rh, double r) {
        // The radius is held between 0 and half the shorter side. Callers rely on this when they
        // pass a reduced radius such as r - edge, which may drop below 0, or one that is too large
        // because they want fully round ends.
        r = std::max(0.0, std::min(r, std::min(rw, rh) / 2));
        // Without a new sub-path cairo_arc would draw a straight line from the end of an earlier
        // shape in the same path to the start of this one.
        cairo_new_sub_path(cr);
        cairo_arc(cr, x + rw - r, y + r, r, -M_PI / 2, 0);
        cairo_arc(cr, x + rw - r, y + rh - r, r, 0, M_PI / 2);
        cairo_arc(cr, x + r, y + rh - r, r, M_PI / 2, M_PI);
        cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
        cairo_close_path(cr);
    }
    void Circle(double cx, double cy, double r) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    }
    void Ellipse(double cx, double cy, double rx, double ry) {
        // The scale turns a unit circle into the ellipse and is undone before anything is painted,
        // so a later stroke keeps an even width. The path itself survives the restore, because it
        // is not part of the saved state. Neither radius may be 0, as cairo refuses a scale that
        // cannot be inverted.
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, rx, ry);
        cairo_new_sub_path(cr);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
    }
    // Walks round 2 * points corners, taking the outer and the inner radius in turn. With 5 points
    // there are 10 corners 36 degrees apart. The default turn puts the first outer corner straight
    // up, since y grows downwards.
    void Star(double cx, double cy, double outer, double inner, int points, double turn = -M_PI / 2) {
        cairo_new_sub_path(cr);
        for (int i = 0; i < points * 2; ++i) {
            const double r = i % 2 ? inner : outer;
            const double a = turn + i * M_PI / points;
            i ? cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a))
              : cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        }
        cairo_close_path(cr);
    }
    // The first point starts a sub-path of its own with move_to, so polygons can follow one
    // another and be painted by a single Fill.
    void Poly(std::initializer_list<std::pair<double, double>> points) {
        bool first = true;
        for (const auto& [x, y] : points) {
            first ? cairo_move_to(cr, x, y) : cairo_line_to(cr, x, y);
            first = false;
        }
        cairo_close_path(cr);
    }
    void Line(double x0, double y0, double x1, double y1) {
        cairo_move_to(cr, x0, y0);
        cairo_line_to(cr, x1, y1);
    }

    // Returns w * h * 4 bytes in the order red, green, blue, alpha, top row first and without gaps
    // between the rows. The flush makes cairo finish its pending drawing before the memory is read
    // directly.
    std::vector<uint8_t> Pixels() {
        cairo_surface_flush(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        std::vector<uint8_t> out(static_cast<size_t>(w) * h * 4);
        for (int y = 0; y < h; ++y) {
            // Rows are found through the stride, which cairo chooses and which may be wider than
            // the pixels of a row need.
            const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
            for (int x = 0; x < w; ++x) {
                const uint32_t p = row[x];
                // Each pixel is one 32-bit word in the machine's byte order, with alpha in the top
                // 8 bits, then red, green and blue. Reading whole words and shifting therefore
                // works for either byte order.
                const uint32_t a = p >> 24;
                uint8_t* o = &out[(static_cast<size_t>(y) * w + x) * 4];
                // Cairo keeps colours premultiplied; the PNG writer wants them straight.
                for (int c = 0; c < 3; ++c) {
                    const uint32_t v = (p >> (16 - 8 * c)) & 255;
                    // Divides the alpha out again, with a / 2 added for rounding: a stored 64 at
                    // alpha 128 becomes (64 * 255 + 64) / 128 = 128. The limit of 255 catches
                    // values that round too high, and an alpha of 0 gives black instead of a
                    // division by zero.
                    o[c] = a ? static_cast<uint8_t>(std::min<uint32_t>(255, (v * 255 + a / 2) / a)) : 0;
                }
                o[3] = static_cast<uint8_t>(a);
            }
        }
        return out;
    }

    // The picture's size in pixels. These are ints, so p.w / 2 drops a half pixel for odd sizes
    // while p.w / 2.0 keeps it.
    int w, h;
    cairo_surface_t* surface;
    cairo_t* cr;
};

// The shorter side as a double, so that divisions in the callers keep their fractions. Round
// details are sized by it to keep their proportions in long, narrow pictures.
double Smaller(const Painter& p) {
    return std::min(p.w, p.h);
}

// ---- The caption of fallback pictures, in the 3 x 5 pixel font at one pixel a font pixel.
constexpr int kGlyphAdvance = 4;
constexpr int kGlyphHeight = 5;

// Pixel text at (x, y), each font pixel `scale` wide.
void PixelText(Painter& p, const std::string& text, double x, double y, double scale, Colour c) {
    // Each character takes four font pixels across, three for the glyph and one blank, so
    // character n starts at x + 4 * n * scale.
    for (size_t n = 0; n < text.size(); ++n) {
        const uint8_t* rows = PixelGlyphRows(text[n]);
        for (int row = 0; row < kGlyphHeight; ++row) {
            for (int col = 0; col < 3; ++col) {
                // The bit with value 4 is the left column and the bit with value 1 the right one;
                // a row of 6 lights the left and the middle pixel.
                if (rows[row] & (4 >> col)) {
                    cairo_rectangle(p.cr, x + (n * kGlyphAdvance + col) * scale, y + row * scale, scale,
                                    scale);
                }
            }
        }
    }
    // The pixels of the whole text are gathered in one path and painted together, so a text
    // without lit pixels adds nothing.
    p.Fill(c);
}

// ---- Shared shapes.
void Panel(Painter& p, double x, double y, double w, double h, Colour top, Colour bottom, Colour border) {
    // Corner and border grow with the shorter side but within limits: at 300 x 200 the radius is
    // 16 and the border 2.4, while a tiny panel still gets a radius of 3 and a border of 1.5.
    const double r = std::clamp(std::min(w, h) * 0.08, 3.0, 22.0);
    const double edge = std::clamp(std::min(w, h) * 0.012, 1.5, 4.0);
    p.RoundRect(x, y, w, h, r);
    p.Fill(Darker(bottom, 0.45));
    // Cairo strokes to both sides of a path. Inset by half the border's width, the stroke ends at
    // the panel's edge; on the edge itself its outer half would fall outside a panel that fills
    // the picture.
    p.RoundRect(x + edge * 0.5, y + edge * 0.5, w - edge, h - edge, r - edge * 0.5);
    // The path is kept here so that the border below follows exactly the shape that was filled.
    p.FillVertical(top, bottom, y, y + h, true);
    p.Stroke(border, edge);
    // A thin dark line inside the border and a faint light one at the top.
    const double in = edge * 2.2;
    p.RoundRect(x + in, y + in, w - 2 * in, h - 2 * in, std::max(1.0, r - in));
    p.Stroke(WithAlpha(kInkDark, 0.55), std::max(1.0, edge * 0.5));
    p.Line(x + r, y + in + edge, x + w - r, y + in + edge);
    p.Stroke(WithAlpha(Lighter(top, 0.5), 0.35), std::max(1.0, edge * 0.5));
}

void Window(Painter& p) {
    Panel(p, 0, 0, p.w, p.h, kPanelTop, kPanelBottom, kGold);
}

void Plate(Painter& p) {
    Panel(p, 0, 0, p.w, p.h, Lighter(kPanelBottom, 0.08), Darker(kPanelBottom, 0.25),
          Mix(kGold, kPanelTop, 0.5));
}

void Header(Painter& p) {
    Panel(p, 0, 0, p.w, p.h, Rgb(0x6a4a22), Rgb(0x45301a), kGold);
}

void Balloon(Painter& p) {
    // The lowest 22% of the height are set aside for the tail and the bubble takes the rest, so
    // both stay inside the picture.
    const double tail = p.h * 0.22;
    const double bh = p.h - tail;
    const double r = std::clamp(Smaller(p) * 0.2, 4.0, 30.0);
    p.RoundRect(1.5, 1.5, p.w - 3, bh - 3, r);
    p.Poly({{p.w * 0.22, bh - 4}, {p.w * 0.18, p.h - 1.5}, {p.w * 0.36, bh - 4}});
    cairo_set_fill_rule(p.cr, CAIRO_FILL_RULE_WINDING);
    p.FillVertical(kPanelTop, kPanelBottom, 0, p.h, true);
    p.Stroke(Lighter(kPanelTop, 0.6), 2.5);
}

void Button(Painter& p, ButtonRole role) {
    const Colour base = ButtonColour(role);
    const double w = p.w, h = p.h;
    // The close button is a round disc with a cross, sized by the shorter side whatever the shape
    // of the box. It returns early, so the rectangular key below is not drawn under it.
    if (role == ButtonRole::Close) {
        const double cx = w / 2, cy = h / 2, r = Smaller(p) / 2 - 1.5;
        p.Circle(cx, cy, r);
        p.FillKeep(Darker(base, 0.5));
        p.Circle(cx, cy, r - 2.5);
        p.FillVertical(Lighter(base, 0.2), Darker(base, 0.15), cy - r, cy + r);
        p.Circle(cx, cy, r);
        p.Stroke(Rgb(0xf2f2f2), std::max(2.0, r * 0.1));
        const double k = r * 0.42;
        p.Line(cx - k, cy - k, cx + k, cy + k);
        p.Line(cx + k, cy - k, cx - k, cy + k);
        cairo_set_line_cap(p.cr, CAIRO_LINE_CAP_ROUND);
        p.Stroke(Rgb(0xffffff), std::max(2.0, r * 0.22));
        return;
    }
    const double r = std::clamp(std::min(w, h) * 0.22, 3.0, 16.0);
    // The bevel sets how much of the dark base shows round the face. At 120 x 40 it is 3.2: the
    // face starts 1.92 below the top and is 33.6 high, which leaves 4.48 of the base beneath it
    // and gives the button its depth.
    const double bevel = std::clamp(std::min(w, h) * 0.08, 1.5, 5.0);
    p.RoundRect(0, 0, w, h, r);
    p.Fill(Darker(base, 0.55));
    // The face: lighter at the top, darker under it, the lower edge thicker like a key's side.
    p.RoundRect(bevel * 0.6, bevel * 0.6, w - bevel * 1.2, h - bevel * 2.0, r - bevel * 0.6);
    p.FillVertical(Lighter(base, 0.12), Darker(base, 0.12), 0, h);
    // The shine covers about a third of the face and fades from 30% to 6% white, so it lightens
    // the role's colour without hiding it.
    p.RoundRect(bevel * 1.4, bevel * 1.2, w - bevel * 2.8, (h - bevel * 2.0) * 0.34, r * 0.7);
    p.FillVertical(WithAlpha(Rgb(0xffffff), 0.30), WithAlpha(Rgb(0xffffff), 0.06), bevel, h * 0.45);
    // The face's outline is built again, because the fills in between have cleared the path; it
    // must use the same numbers as the face or the line will sit beside it.
    p.RoundRect(bevel * 0.6, bevel * 0.6, w - bevel * 1.2, h - bevel * 2.0, r - bevel * 0.6);
    p.Stroke(WithAlpha(Lighter(base, 0.55), 0.8), std::max(1.0, bevel * 0.45));
    if (role == ButtonRole::Arrow) {
        // Chevrons at the right end.
        const double s = h * 0.18, cx = w - h * 0.32, cy = h / 2 - bevel * 0.5;
        p.Poly({{cx - s, cy - s * 1.3}, {cx + s, cy}, {cx - s, cy + s * 1.3}});
        p.Fill(WithAlpha(Rgb(0xffffff), 0.85));
    }
    if (role == ButtonRole::Slot) {
        p.RoundRect(w * 0.14, h * 0.12, w * 0.72, h * 0.66, r * 0.6);
        p.Fill(WithAlpha(kInkDark, 0.35));
    }
}

// The empty box; its tick is a picture of its own (the "_cross" frame), shown only while selected.
void CheckBox(Painter& p, bool tick) {
    const double s = Smaller(p);
    if (tick) {
        p.Poly({{s * 0.24, s * 0.52}, {s * 0.42, s * 0.72}, {s * 0.78, s * 0.28}, {s * 0.42, s * 0.6}});
        p.Fill(Rgb(0x8fe07a));
        return;
    }
    p.RoundRect(2, 2, s - 4, s - 4, s * 0.18);
    p.FillVertical(Rgb(0x24364f), Rgb(0x17243a), 0, s, true);
    p.Stroke(kGold, std::max(1.5, s * 0.06));
}

void Bar(Painter& p, const std::string& stem) {
    // Green unless the name says otherwise. The tests run one after the other and each may
    // overwrite the last, so a name holding both "damage" and "gauge" ends up amber.
    Colour fill = Rgb(0x46b84a);
    if (stem.find("damage") != std::string::npos) fill = Rgb(0xd8452f);
    if (stem.find("gauge") != std::string::npos) fill = Rgb(0xe0a820);
    if (stem.find("condition") != std::string::npos) fill = Rgb(0x38b4d8);
    const double h = p.h, w = p.w, r = h / 2;
    p.RoundRect(0, 0, w, h, r);
    p.Fill(Rgb(0x151c26));
    // The margin between the dark trough and the coloured fill is 14% of the height but at least
    // one pixel, so thin bars keep a visible rim.
    const double in = std::max(1.0, h * 0.14);
    p.RoundRect(in, in, w - 2 * in, h - 2 * in, r - in);
    p.FillVertical(Lighter(fill, 0.35), Darker(fill, 0.25), in, h - in);
    p.RoundRect(in * 2, in * 1.3, w - 4 * in, (h - 2 * in) * 0.35, r * 0.5);
    p.Fill(WithAlpha(Rgb(0xffffff), 0.28));
}

void MenuBar(Painter& p, bool top) {
    const double w = p.w, h = p.h;
    // The edge at the screen's border is one flat colour on both bars; the shade runs towards the
    // screen's middle.
    cairo_rectangle(p.cr, 0, 0, w, h);
    p.Fill(Rgb(0x15223a));
    // The shade starts light at the edge facing the screen and reaches the flat colour a quarter
    // of the height before the other edge. At a height of 80 the top bar blends from 80 up to 20
    // and the bottom bar from 0 down to 60; since the blend ends in the flat colour, no step shows
    // where it stops.
    const double in = top ? h : 0, out = top ? h * 0.25 : h * 0.75;
    cairo_rectangle(p.cr, 0, top ? h * 0.25 : 0, w, h * 0.75);
    p.FillVertical(Rgb(0x2a4060), Rgb(0x15223a), in, out);
    // Gold trim on the edge that faces the screen, slots for what the bar shows.
    const double trimY = top ? h - 4 : 0;
    cairo_rectangle(p.cr, 0, trimY, w, 4);
    p.Fill(kGold);
    cairo_rectangle(p.cr, 0, top ? trimY - 1.5 : 4, w, 1.5);
    p.Fill(kGoldDark);
    const int slots = top ? 4 : 5;
    // One gap stands before each slot and one after the last, hence slots + 1. For the top bar at
    // a width of 640 the gap is 9.6 and each slot (640 - 48) / 4 = 148 wide.
    const double gap = w * 0.015, sw = (w - gap * (slots + 1)) / slots;
    for (int i = 0; i < slots; ++i) {
        const double x = gap + i * (sw + gap);
        p.RoundRect(x, top ? h * 0.18 : h * 0.2, sw, h * 0.58, h * 0.14);
        p.FillKeep(WithAlpha(kInkDark, 0.45));
        p.Stroke(WithAlpha(Lighter(kPanelTop, 0.3), 0.6), 1.5);
    }
}

void ScrollBar(Painter& p) {
    const double w = p.w, h = p.h;
    p.RoundRect(w * 0.25, 0, w * 0.5, h, w * 0.25);
    p.Fill(Rgb(0x18222f, 0.85));
    // The radius asked for is larger than half of the thumb's width, w - 1, so RoundRect cuts it
    // down and the thumb gets round ends.
    p.RoundRect(0.5, h * 0.05, w - 1, h * 0.3, w * 0.5);
    p.FillVertical(Lighter(kGold, 0.2), kGoldDark, 0, h * 0.35);
}

// A deterministic run of numbers for scattered details.
class Scatter {
public:
    // The lowest bit is set, so an even seed and the odd number after it start the same run: 2 and
    // 3 give equal numbers.
    explicit Scatter(uint32_t seed) : mState(seed | 1u) {}
    double Next() {
        mState = mState * 1664525u + 1013904223u;
        // The top 24 bits divided by 2^24 give a value from 0 up to, but not including, 1.
        return (mState >> 8) / 16777216.0;
    }

private:
    uint32_t mState;
};

void Clouds(Painter& p, double y0, double y1, uint32_t seed, int count, double alpha = 0.75) {
    // Each cloud takes its numbers from the run in a fixed order. An extra call to Next inside the
    // loop would move and resize the clouds that come after it, in each picture that uses this
    // function.
    Scatter s(seed);
    for (int i = 0; i < count; ++i) {
        const double cx = s.Next() * p.w, cy = y0 + s.Next() * (y1 - y0);
        const double rx = p.w * (0.05 + s.Next() * 0.07);
        for (int k = 0; k < 3; ++k) {
            p.Ellipse(cx + (k - 1) * rx * 0.7, cy - (k == 1 ? rx * 0.18 : 0), rx * 0.6, rx * 0.3);
        }
        // The three puffs are filled together, so their overlaps are no whiter than the rest of
        // the cloud; three separate fills would show darker and lighter patches at this alpha.
        p.Fill(WithAlpha(Rgb(0xffffff), alpha));
    }
}

void WaveLines(Painter& p, double y0, double y1, uint32_t seed, Colour c) {
    Scatter s(seed);
    const int rows = 7;
    for (int i = 0; i < rows; ++i) {
        const double t = (i + 0.5) / rows;
        // Squaring t crowds the rows towards y0 and spreads them towards y1, which reads as
        // distance: the middle row, with t = 0.5, lies a quarter of the way down. Length, opacity
        // and line width grow with t in the same sense.
        const double y = y0 + (y1 - y0) * t * t;
        const double len = p.w * (0.04 + 0.06 * t);
        // A row starts up to three lengths in, and each step is 2.2 to 4.2 lengths, so there is at
        // least 1.2 lengths of open water between two strokes of a row.
        for (double x = s.Next() * len * 3; x < p.w; x += len * (2.2 + s.Next() * 2)) {
            cairo_move_to(p.cr, x, y);
            cairo_curve_to(p.cr, x + len * 0.3, y - len * 0.12, x + len * 0.7, y - len * 0.12, x + len, y);
        }
        p.Stroke(WithAlpha(c, 0.25 + 0.3 * t), std::max(1.0, p.h * 0.004 * (1 + t)));
    }
}

// `deep`: the battle's sky, a deeper blue with faint clouds, since the battle writes its white figures
// straight over it.
void SeaAndSky(Painter& p, double horizon, uint32_t seed, bool sun, bool deep = false) {
    // On whole pixels, so that no seam lets the picture's alpha fall below opaque.
    const double w = p.w, h = p.h, y = std::round(h * horizon);
    cairo_rectangle(p.cr, 0, 0, w, y);
    p.FillVertical(deep ? Rgb(0x173e70) : Rgb(0x3d86d4), deep ? Rgb(0x3a73ad) : Rgb(0xb8dff5), 0, y);
    if (sun) {
        p.Circle(w * 0.86, y * 0.4, Smaller(p) * 0.07);
        p.Fill(Rgb(0xfff3c0));
        // The halo is painted over the sun in the same colour, so it leaves the disc unchanged and
        // shows just as a ring around it.
        p.Circle(w * 0.86, y * 0.4, Smaller(p) * 0.1);
        p.Fill(WithAlpha(Rgb(0xfff3c0), 0.3));
    }
    Clouds(p, y * 0.15, y * 0.8, seed, 5, deep ? 0.22 : 0.75);
    cairo_rectangle(p.cr, 0, y, w, h - y);
    p.FillVertical(Rgb(0x2a82bd), Rgb(0x0f3a63), y, h);
    // The bright line along the horizon is at least one pixel high, so that it does not fade out
    // in low pictures.
    cairo_rectangle(p.cr, 0, y, w, std::max(1.0, h * 0.006));
    p.Fill(WithAlpha(Rgb(0xffffff), deep ? 0.2 : 0.6));
    // The changed seed gives the waves a run of numbers different from the clouds', which would
    // otherwise start from the same one.
    WaveLines(p, y + 2, h, seed ^ 0x5bd1e995u, Rgb(0xdff4ff));
}

void SeaNear(Painter& p, uint32_t seed) {
    const double w = p.w, h = p.h, crest = h * 0.3;
    // One wave for about each 40 pixels of width, but no fewer than three: a strip of 640 gets 16.
    const int waves = std::max(3, p.w / 40);
    cairo_move_to(p.cr, 0, h);
    cairo_line_to(p.cr, 0, crest);
    // Both control points lie 0.25 h above the crest line. A curve like this rises to three
    // quarters of that, so the tops reach 0.3 h - 0.1875 h = 0.1125 h and stay inside the picture.
    // Each wave starts where the last one ended, and the outline meets both sides at the same
    // height.
    for (int i = 0; i < waves; ++i) {
        const double x0 = w * i / waves, x1 = w * (i + 1) / waves;
        cairo_curve_to(p.cr, x0 + (x1 - x0) * 0.3, crest - h * 0.25, x0 + (x1 - x0) * 0.7, crest - h * 0.25,
                       x1, crest);
    }
    cairo_line_to(p.cr, w, h);
    cairo_close_path(p.cr);
    p.FillVertical(Rgb(0x3a9ad0), Rgb(0x145a8a), 0, h, true);
    p.Stroke(WithAlpha(Rgb(0xeaf8ff), 0.9), std::max(1.0, h * 0.05));
    WaveLines(p, crest + h * 0.1, h, seed, Rgb(0xdff4ff));
}

// ---- Ships and their parts. Each is drawn to fill its box, with transparent space around the shape.
void HullShape(Painter& p, double x, double y, double w, double h) {
    // Only builds the path, with the deck line at y and the keel at y + h; filling, stroking or
    // clipping is left to the caller. The right end hangs over further than the left, which makes
    // it the bow.
    cairo_move_to(p.cr, x, y);
    cairo_line_to(p.cr, x + w, y);
    cairo_curve_to(p.cr, x + w * 0.96, y + h * 0.55, x + w * 0.85, y + h, x + w * 0.7, y + h);
    cairo_line_to(p.cr, x + w * 0.22, y + h);
    cairo_curve_to(p.cr, x + w * 0.1, y + h, x + w * 0.03, y + h * 0.5, x, y);
    cairo_close_path(p.cr);
}

void Hull(Painter& p, Colour band) {
    const double w = p.w, h = p.h;
    const double x = w * 0.03, y = h * 0.08, hw = w * 0.94, hh = h * 0.88;
    HullShape(p, x, y, hw, hh);
    p.FillVertical(Lighter(kWood, 0.1), kWoodDark, y, y + hh, true);
    p.Stroke(Darker(kWoodDark, 0.4), std::max(1.5, h * 0.015));
    // The hull is built a second time because the stroke above cleared the path. As a clip it
    // trims the plank lines, the coloured band and the row of holes to the hull's curved sides, so
    // those can be drawn across the full width.
    cairo_save(p.cr);
    HullShape(p, x, y, hw, hh);
    cairo_clip(p.cr);
    for (int i = 1; i < 5; ++i) {
        p.Line(0, y + hh * i / 5.0, w, y + hh * i / 5.0);
    }
    p.Stroke(WithAlpha(Darker(kWoodDark, 0.3), 0.6), std::max(1.0, h * 0.008));
    cairo_rectangle(p.cr, 0, y + hh * 0.12, w, hh * 0.1);
    p.Fill(band);
    for (int i = 0; i < 5; ++i) {
        p.Circle(x + hw * (0.22 + i * 0.14), y + hh * 0.42, std::max(1.5, hh * 0.05));
    }
    p.Fill(Rgb(0x20140a));
    // The clip has to be lifted here, since the rail stands above the hull and would be cut away
    // by it.
    cairo_restore(p.cr);
    // The rail along the deck.
    cairo_rectangle(p.cr, x, y - h * 0.05, hw, h * 0.05);
    p.Fill(kWoodDark);
    // Thirteen posts at even distances. The last one is moved left by its own width, so that it
    // ends flush with the hull instead of standing beyond it.
    for (int i = 0; i <= 12; ++i)
        cairo_rectangle(p.cr, x + hw * i / 12.0 - (i == 12 ? h * 0.02 : 0), 0, h * 0.02, y);
    p.Fill(kWoodDark);
}

void Mast(Painter& p) {
    const double w = p.w, h = p.h;
    cairo_rectangle(p.cr, w * 0.4, h * 0.08, w * 0.2, h * 0.92);
    p.FillVertical(Lighter(kWood, 0.15), kWoodDark, 0, h, true);
    p.Stroke(Darker(kWoodDark, 0.3), 1);
    p.RoundRect(w * 0.15, h * 0.1, w * 0.7, h * 0.08, 2);
    p.Fill(kWoodDark);
    cairo_rectangle(p.cr, w * 0.05, h * 0.35, w * 0.9, std::max(2.0, h * 0.03));
    p.Fill(kWoodDark);
}

void Sail(Painter& p, Colour stripe) {
    const double w = p.w, h = p.h;
    // The mast behind, the yard, the billowing cloth with a stripe of the part's colour, the sheets.
    cairo_rectangle(p.cr, w / 2 - std::max(1.5, w * 0.012), 0, std::max(3.0, w * 0.024), h);
    p.Fill(kWoodDark);
    cairo_rectangle(p.cr, w * 0.06, h * 0.04, w * 0.88, std::max(2.0, h * 0.06));
    p.Fill(kWoodDark);
    cairo_move_to(p.cr, w * 0.1, h * 0.1);
    cairo_line_to(p.cr, w * 0.9, h * 0.1);
    cairo_curve_to(p.cr, w * 0.98, h * 0.45, w * 0.96, h * 0.75, w * 0.86, h * 0.94);
    cairo_curve_to(p.cr, w * 0.6, h * 0.86, w * 0.4, h * 0.86, w * 0.14, h * 0.94);
    cairo_curve_to(p.cr, w * 0.04, h * 0.75, w * 0.02, h * 0.45, w * 0.1, h * 0.1);
    cairo_close_path(p.cr);
    p.FillVertical(kCanvas, Darker(kCanvas, 0.18), 0, h, true);
    // The cloth's path is needed once more for its outline, but the clip below uses it up, so a
    // copy is taken while it is still there.
    cairo_path_t* cloth = cairo_copy_path(p.cr);
    cairo_save(p.cr);
    cairo_clip(p.cr);
    cairo_rectangle(p.cr, 0, h * 0.42, w, h * 0.16);
    p.Fill(stripe);
    cairo_restore(p.cr);
    // The outline is stroked after the clip is gone and the stripe painted, so the stripe cannot
    // cover its inner half. The copied path belongs to this function and is freed once it has been
    // appended.
    cairo_append_path(p.cr, cloth);
    cairo_path_destroy(cloth);
    p.Stroke(Darker(kCanvas, 0.5), std::max(1.0, Smaller(p) * 0.02));
    p.Line(w * 0.14, h * 0.94, w * 0.5, h);
    p.Line(w * 0.86, h * 0.94, w * 0.5, h);
    p.Stroke(WithAlpha(kWoodDark, 0.8), std::max(1.0, Smaller(p) * 0.015));
}

void Cannon(Painter& p, Colour band, int count) {
    const double w = p.w, h = p.h;
    for (int i = 0; i < count; ++i) {
        // The picture is split into `count` columns of equal width. Horizontal measures are shares
        // of a column and vertical ones shares of the whole height, so two guns are narrower than
        // one but just as tall.
        const double cw = w / count, x = i * cw;
        // Carriage, wheels, barrel pointing right.
        p.RoundRect(x + cw * 0.12, h * 0.55, cw * 0.5, h * 0.25, 3);
        p.Fill(kWoodDark);
        p.Circle(x + cw * 0.22, h * 0.82, h * 0.12);
        p.Circle(x + cw * 0.52, h * 0.82, h * 0.12);
        p.Fill(Darker(kWoodDark, 0.3));
        p.RoundRect(x + cw * 0.08, h * 0.32, cw * 0.84, h * 0.26, h * 0.12);
        p.FillVertical(Lighter(kIron, 0.35), Darker(kIron, 0.4), h * 0.32, h * 0.58);
        cairo_rectangle(p.cr, x + cw * 0.3, h * 0.32, cw * 0.06, h * 0.26);
        p.Fill(band);
        cairo_rectangle(p.cr, x + cw * 0.84, h * 0.29, cw * 0.08, h * 0.32);
        p.Fill(Darker(kIron, 0.3));
    }
}

void Deck(Painter& p, Colour band) {
    const double w = p.w, h = p.h;
    // Planking over most of the box (the coating covers it), a band of the part's colour and the rail.
    p.RoundRect(w * 0.02, h * 0.3, w * 0.96, h * 0.68, h * 0.08);
    p.FillVertical(Lighter(kWood, 0.2), kWoodDark, h * 0.3, h * 0.98, true);
    p.Stroke(Darker(kWoodDark, 0.4), 1.5);
    for (int i = 1; i < 8; ++i) p.Line(w * i / 8.0, h * 0.32, w * i / 8.0, h * 0.96);
    for (int i = 1; i < 3; ++i)
        p.Line(w * 0.03, h * (0.3 + 0.68 * i / 3), w * 0.97, h * (0.3 + 0.68 * i / 3));
    p.Stroke(WithAlpha(Darker(kWoodDark, 0.3), 0.7), 1);
    cairo_rectangle(p.cr, w * 0.02, h * 0.24, w * 0.96, h * 0.1);
    p.Fill(band);
    // Eleven posts, of which the last starts at 0.96 of the width and ends at 0.972, just inside
    // the rail's end at 0.98.
    for (int i = 0; i <= 10; ++i) cairo_rectangle(p.cr, w * (0.03 + i * 0.093), h * 0.06, w * 0.012, h * 0.2);
    p.Fill(kWoodDark);
    cairo_rectangle(p.cr, w * 0.02, h * 0.04, w * 0.96, h * 0.05);
    p.Fill(kWoodDark);
}

void Ornament(Painter& p, Colour band) {
    const double w = p.w, h = p.h;
    // A bowsprit with a flag: reads as a ship's front piece at any width.
    cairo_move_to(p.cr, w * 0.05, h * 0.8);
    cairo_line_to(p.cr, w * 0.95, h * 0.35);
    p.Stroke(kWoodDark, std::max(2.0, h * 0.08));
    cairo_rectangle(p.cr, w * 0.6, h * 0.05, std::max(2.0, w * 0.015), h * 0.5);
    p.Fill(kWoodDark);
    p.Poly({{w * 0.615, h * 0.06}, {w * 0.8, h * 0.16}, {w * 0.615, h * 0.28}});
    p.Fill(band);
    p.Circle(w * 0.2, h * 0.62, h * 0.16);
    p.Fill(kGold);
}

void ShipPart(Painter& p, const std::string& stem, const ArtFacts& facts) {
    // The part's id is the name up to the first underscore, so "pt0012" and "pt0012_list" share
    // category and element. A name without an underscore is taken whole, since substr accepts npos
    // as a length.
    const std::string id = stem.substr(0, stem.find('_'));
    // A part listed in the facts is drawn by its own data. An unknown one gets a category from 0
    // to 3 and an element from 0 to 5 from the hash of its id, so it still looks the same in each
    // of its pictures.
    const auto found = facts.parts.find(id);
    const ArtFacts::Part part = found != facts.parts.end() ? found->second
                                                           : ArtFacts::Part{static_cast<int>(Hash(id) % 4),
                                                                            static_cast<int>(Hash(id) % 6)};
    const Colour band = ElementColour(part.element);
    if (EndsWith(stem, "_list") || EndsWith(stem, "_load")) {
        // A list tile: the part on a rounded plate.
        Panel(p, 0, 0, p.w, p.h, Rgb(0x355273), Rgb(0x1e3350), Mix(band, kGold, 0.4));
        // The "_load" tile shows a ring in place of the part. It returns before the save below, so
        // saves and restores stay in pairs.
        if (EndsWith(stem, "_load")) {
            p.Circle(p.w / 2, p.h / 2, Smaller(p) * 0.22);
            p.Stroke(WithAlpha(Rgb(0xffffff), 0.5), Smaller(p) * 0.05);
            return;
        }
        // The part's drawing functions fill the whole painter, so the coordinates are moved and
        // shrunk instead: on a 100 x 100 tile the part lands in x 10 to 90 and y 25 to 75. Line
        // widths shrink along with it.
        cairo_save(p.cr);
        cairo_translate(p.cr, p.w * 0.1, p.h * 0.25);
        cairo_scale(p.cr, 0.8, 0.5);
    }
    // Category 0 is a deck, 1 a pair of guns and 2 a sail. Category 3 and any value the master
    // file may hold beyond it end up as the ornament.
    switch (part.category) {
        case 0:
            Deck(p, band);
            break;
        case 1:
            Cannon(p, band, 2);
            break;
        case 2:
            Sail(p, band);
            break;
        default:
            Ornament(p, band);
            break;
    }
    // Undoes the save made for a list tile. The condition must stay in step with the one above, as
    // a restore without its save puts the context into an error state.
    if (EndsWith(stem, "_list")) cairo_restore(p.cr);
}

void Boat(Painter& p) {
    const double w = p.w, h = p.h;
    HullShape(p, w * 0.05, h * 0.35, w * 0.9, h * 0.55);
    p.FillVertical(Lighter(kWood, 0.2), kWoodDark, h * 0.35, h * 0.9, true);
    p.Stroke(Darker(kWoodDark, 0.4), 1.5);
}

void Cabin(Painter& p) {
    const double w = p.w, h = p.h;
    cairo_rectangle(p.cr, w * 0.08, h * 0.3, w * 0.84, h * 0.7);
    p.FillVertical(Lighter(kWood, 0.25), kWood, h * 0.3, h, true);
    p.Stroke(kWoodDark, 2);
    p.Poly({{0, h * 0.32}, {w * 0.5, 0}, {w, h * 0.32}});
    p.Fill(Rgb(0x7a2f24));
    for (int i = 0; i < 3; ++i) p.RoundRect(w * (0.16 + i * 0.26), h * 0.48, w * 0.16, h * 0.22, 2);
    p.Fill(Rgb(0xf2d98a));
}

void Peg(Painter& p) {
    p.Circle(p.w / 2, p.h / 2, Smaller(p) * 0.4);
    p.FillKeep(kGold);
    p.Stroke(kGoldDark, 1.5);
}

void Rail(Painter& p) {
    const double w = p.w, h = p.h;
    cairo_rectangle(p.cr, 0, h * 0.1, w, h * 0.2);
    cairo_rectangle(p.cr, 0, h * 0.8, w, h * 0.2);
    // Seven posts, the last pulled back by its own width so that it ends at the picture's right
    // edge and is not cut off.
    for (int i = 0; i <= 6; ++i)
        cairo_rectangle(p.cr, w * i / 6.0 - (i == 6 ? w * 0.06 : 0), h * 0.1, w * 0.06, h * 0.9);
    p.Fill(kWoodDark);
}

void Flag(Painter& p, Colour c) {
    const double w = p.w, h = p.h;
    cairo_rectangle(p.cr, w * 0.1, 0, std::max(2.0, w * 0.08), h);
    p.Fill(kWoodDark);
    cairo_move_to(p.cr, w * 0.18, h * 0.08);
    cairo_curve_to(p.cr, w * 0.5, 0, w * 0.6, h * 0.2, w * 0.95, h * 0.12);
    cairo_line_to(p.cr, w * 0.95, h * 0.52);
    cairo_curve_to(p.cr, w * 0.6, h * 0.6, w * 0.5, h * 0.4, w * 0.18, h * 0.5);
    cairo_close_path(p.cr);
    p.Fill(c);
    p.Circle(w * 0.55, h * 0.3, h * 0.09);
    p.Fill(Rgb(0xf5f5f5));
}

void Lamp(Painter& p) {
    const double w = p.w, h = p.h;
    p.Circle(w / 2, h * 0.55, Smaller(p) * 0.45);
    p.Fill(WithAlpha(Rgb(0xffe28a), 0.35));
    p.RoundRect(w * 0.25, h * 0.3, w * 0.5, h * 0.5, 3);
    p.FillKeep(Rgb(0xffd45a));
    p.Stroke(kIron, 2);
    p.Poly({{w * 0.2, h * 0.32}, {w * 0.5, h * 0.1}, {w * 0.8, h * 0.32}});
    p.Fill(kIron);
}

void Palm(Painter& p) {
    const double w = p.w, h = p.h;
    cairo_move_to(p.cr, w * 0.45, h);
    cairo_curve_to(p.cr, w * 0.5, h * 0.7, w * 0.4, h * 0.45, w * 0.55, h * 0.28);
    p.Stroke(Rgb(0x7a5530), std::max(3.0, w * 0.12));
    for (int i = 0; i < 5; ++i) {
        // The angles run from 1.1 pi to 1.9 pi. With y growing downwards that is the upper half of
        // a circle, so the five fronds fan out from the left over the top to the right.
        const double a = M_PI * (1.1 + i * 0.2);
        const double ex = w * 0.55 + std::cos(a) * w * 0.48,
                     ey = h * 0.28 + std::sin(a) * h * 0.12 + h * 0.08;
        cairo_move_to(p.cr, w * 0.55, h * 0.28);
        cairo_curve_to(p.cr, (w * 0.55 + ex) / 2, h * 0.12, ex, ey - h * 0.05, ex, ey);
        p.Stroke(Rgb(0x2f8a3a), std::max(2.0, w * 0.1));
    }
}

void Island(Painter& p) {
    const double w = p.w, h = p.h;
    p.Ellipse(w / 2, h * 0.78, w * 0.48, h * 0.22);
    p.Fill(Rgb(0xe3c98a));
    p.Ellipse(w / 2, h * 0.62, w * 0.34, h * 0.3);
    p.FillVertical(Rgb(0x4fae4a), Rgb(0x2a7030), h * 0.3, h * 0.9);
    p.Ellipse(w * 0.62, h * 0.5, w * 0.05, h * 0.04);
    p.Fill(Rgb(0x7a5530));
}

void Monster(Painter& p, uint32_t seed) {
    const double w = p.w, h = p.h, s = Smaller(p);
    // seed % 5 gives 0 to 4, and adding 1 picks one of the five real elements, so a monster does
    // not get the grey of element 0.
    const Colour body = ElementColour(1 + static_cast<int>(seed % 5));
    for (int i = 0; i < 3; ++i) {
        cairo_move_to(p.cr, w * (0.3 + i * 0.2), h * 0.6);
        cairo_curve_to(p.cr, w * (0.2 + i * 0.25), h * 0.8, w * (0.4 + i * 0.2), h * 0.9,
                       w * (0.25 + i * 0.25), h * 0.98);
        p.Stroke(Darker(body, 0.2), s * 0.12);
    }
    p.Ellipse(w / 2, h * 0.45, w * 0.38, h * 0.32);
    p.FillVertical(Lighter(body, 0.25), Darker(body, 0.3), h * 0.13, h * 0.77);
    for (int i = 0; i < 2; ++i) {
        p.Circle(w * (0.38 + i * 0.24), h * 0.4, s * 0.09);
        p.Fill(Rgb(0xffffff));
        p.Circle(w * (0.39 + i * 0.24), h * 0.42, s * 0.045);
        p.Fill(kInkDark);
    }
}

void BossBody(Painter& p) {
    const double w = p.w, h = p.h, s = Smaller(p);
    const Colour body = Rgb(0x8a3f8f);
    p.Ellipse(w / 2, h * 0.5, w * 0.44, h * 0.42);
    p.FillVertical(Lighter(body, 0.25), Darker(body, 0.35), 0, h);
    for (int i = 0; i < 6; ++i) {
        // i % 3 is the column and i / 3, a whole-number division, the row, which makes two rows of
        // three spots.
        p.Circle(w * (0.25 + (i % 3) * 0.25), h * (0.3 + (i / 3) * 0.3), s * 0.04);
    }
    p.Fill(WithAlpha(Lighter(body, 0.5), 0.7));
    for (int i = 0; i < 2; ++i) {
        p.Ellipse(w * (0.36 + i * 0.28), h * 0.46, s * 0.1, s * 0.07);
        p.Fill(Rgb(0xffe05a));
        p.Ellipse(w * (0.36 + i * 0.28), h * 0.46, s * 0.025, s * 0.06);
        p.Fill(kInkDark);
    }
}

void Tentacle(Painter& p) {
    const double w = p.w, h = p.h;
    cairo_move_to(p.cr, w * 0.3, h);
    cairo_curve_to(p.cr, w * 0.1, h * 0.6, w * 0.9, h * 0.45, w * 0.55, h * 0.06);
    cairo_curve_to(p.cr, w * 0.95, h * 0.4, w * 0.4, h * 0.65, w * 0.75, h);
    cairo_close_path(p.cr);
    p.FillVertical(Rgb(0xa55aa8), Rgb(0x5f2a66), 0, h);
    for (int i = 0; i < 6; ++i) p.Circle(w * (0.48 + 0.05 * std::sin(i)), h * (0.3 + i * 0.11), w * 0.05);
    p.Fill(Rgb(0xe8b8e0));
}

// ---- Cards.
void Emblem(Painter& p, double cx, double cy, double r, uint32_t seed, Colour c) {
    // The seed's remainder picks the shape, so a caller can also ask for a certain one: TitleView
    // and Logo pass 3 to get the anchor. The closed shapes leave their path for the Fill at the
    // end, while the anchor and the wheel consist of strokes, paint themselves and return.
    switch (seed % 6) {
        case 0:
            p.Star(cx, cy, r, r * 0.45, 5);
            break;
        case 1:
            p.Star(cx, cy, r, r * 0.7, 8);
            break;
        case 2:
            p.Poly({{cx, cy - r}, {cx + r * 0.8, cy}, {cx, cy + r}, {cx - r * 0.8, cy}});
            break;
        case 3:
            // An anchor: ring, shank, arms.
            p.Circle(cx, cy - r * 0.75, r * 0.2);
            p.Stroke(c, r * 0.12);
            cairo_rectangle(p.cr, cx - r * 0.08, cy - r * 0.55, r * 0.16, r * 1.4);
            cairo_rectangle(p.cr, cx - r * 0.45, cy - r * 0.35, r * 0.9, r * 0.14);
            p.Fill(c);
            // Going backwards from 0.95 pi to 0.05 pi passes pi / 2, which points down because y
            // grows downwards. The arc is therefore the lower half of the circle and forms the
            // anchor's arms.
            cairo_arc_negative(p.cr, cx, cy + r * 0.1, r * 0.75, M_PI * 0.95, M_PI * 0.05);
            p.Stroke(c, r * 0.16);
            return;
        case 4:
            // A shield.
            cairo_move_to(p.cr, cx - r * 0.75, cy - r * 0.8);
            cairo_line_to(p.cr, cx + r * 0.75, cy - r * 0.8);
            cairo_curve_to(p.cr, cx + r * 0.75, cy + r * 0.2, cx + r * 0.3, cy + r * 0.7, cx, cy + r);
            cairo_curve_to(p.cr, cx - r * 0.3, cy + r * 0.7, cx - r * 0.75, cy + r * 0.2, cx - r * 0.75,
                           cy - r * 0.8);
            cairo_close_path(p.cr);
            break;
        default:
            // A ship's wheel.
            p.Circle(cx, cy, r * 0.6);
            p.Stroke(c, r * 0.16);
            for (int i = 0; i < 8; ++i) {
                const double a = i * M_PI / 4;
                p.Line(cx, cy, cx + std::cos(a) * r, cy + std::sin(a) * r);
            }
            cairo_set_line_cap(p.cr, CAIRO_LINE_CAP_ROUND);
            p.Stroke(c, r * 0.12);
            return;
    }
    p.Fill(c);
}

// Looks a card up by its name before the first underscore, so pictures of the same card in several
// sizes agree.
ArtFacts::Card CardFacts(const std::string& stem, const ArtFacts& facts) {
    const std::string id = stem.substr(0, stem.find('_'));
    const auto found = facts.cards.find(id);
    if (found != facts.cards.end()) return found->second;
    // A card missing from the facts gets an element from 1 to 5 and a rarity from 0 to 4. The
    // division by 5 keeps the two apart: a hash of 23 gives element 23 % 5 + 1 = 4 and rarity 23 /
    // 5 % 5 = 4, while 18 gives element 4 and rarity 3.
    return {static_cast<int>(Hash(id) % 5) + 1, static_cast<int>(Hash(id) / 5 % 5)};
}

void Card(Painter& p, const std::string& stem, const ArtFacts& facts) {
    const ArtFacts::Card card = CardFacts(stem, facts);
    const Colour frame = ElementColour(card.element);
    const double w = p.w, h = p.h, s = Smaller(p);
    // The frame is 7% of the shorter side, and the layout below is counted in this unit. The
    // picture area starts one edge down and is h - 2.8 edges high, which leaves a foot of 1.8
    // edges for the rarity marks.
    const double edge = s * 0.07, r = s * 0.07;
    p.RoundRect(0, 0, w, h, r);
    p.FillVertical(Lighter(frame, 0.2), Darker(frame, 0.35), 0, h);
    p.RoundRect(edge * 0.3, edge * 0.3, w - edge * 0.6, h - edge * 0.6, r * 0.8);
    // From rarity 3 upwards the inner line is gold, below that a light tint of the element's
    // colour.
    p.Stroke(card.rarity >= 3 ? kGold : Lighter(frame, 0.45), std::max(1.0, edge * 0.25));
    // The picture area: a sky in the element's tint and the card's emblem.
    const double ax = edge, ay = edge, aw = w - 2 * edge, ah = h - edge * 2.8;
    p.RoundRect(ax, ay, aw, ah, r * 0.5);
    p.FillVertical(Lighter(frame, 0.65), Lighter(frame, 0.2), ay, ay + ah);
    // The seed leaves out what follows the underscore, so the card keeps its emblem in each size.
    const uint32_t seed = Hash(stem.substr(0, stem.find('_')));
    p.Circle(ax + aw / 2, ay + ah * 0.48, std::min(aw, ah) * 0.34);
    p.Fill(WithAlpha(Rgb(0xffffff), 0.35));
    Emblem(p, ax + aw / 2, ay + ah * 0.48, std::min(aw, ah) * 0.28, seed, Darker(frame, 0.45));
    // Rarity: one mark per step along the foot.
    const int marks = card.rarity + 1;
    // The width limit makes room for five marks: on a card 130 wide the radius is at most 10, the
    // marks stand 24 apart, and five of them span 4 * 24 + 20 = 116.
    const double mr = std::min(edge * 0.7, w / (2.6 * 5));
    for (int i = 0; i < marks; ++i) {
        // Centres the row for any count: three marks sit at -1, 0 and 1 steps from the middle, two
        // at -0.5 and 0.5.
        const double mx = w / 2 + (i - (marks - 1) / 2.0) * mr * 2.4;
        p.Star(mx, h - edge * 1.4, mr, mr * 0.45, 5);
    }
    p.Fill(Rgb(0xffd84a));
}

void CardBack(Painter& p) {
    const double w = p.w, h = p.h, s = Smaller(p);
    p.RoundRect(0, 0, w, h, s * 0.07);
    p.FillVertical(Rgb(0x2a3f66), Rgb(0x16223d), 0, h);
    p.RoundRect(s * 0.07, s * 0.07, w - s * 0.14, h - s * 0.14, s * 0.05);
    p.Stroke(kGold, std::max(1.0, s * 0.025));
    p.Star(w / 2, h / 2, s * 0.25, s * 0.1, 4, 0);
    p.Fill(WithAlpha(kGold, 0.8));
    p.Circle(w / 2, h / 2, s * 0.32);
    p.Stroke(WithAlpha(kGold, 0.6), std::max(1.0, s * 0.02));
}

void Character(Painter& p, int element) {
    const double w = p.w, h = p.h, s = Smaller(p);
    const Colour c = ElementColour(element);
    p.Circle(w / 2, h / 2, s * 0.48);
    p.FillRadial(Lighter(c, 0.5), Darker(c, 0.2), w / 2, h * 0.4, s * 0.05, s * 0.5);
    // The shoulders reach below the disc and would stick out of it, so the figure is clipped to
    // the circle. The clip is lifted again before the rim is drawn on top.
    cairo_save(p.cr);
    p.Circle(w / 2, h / 2, s * 0.48);
    cairo_clip(p.cr);
    // Shoulders, head, hat.
    p.Ellipse(w / 2, h * 0.95, s * 0.36, s * 0.26);
    p.Fill(Darker(c, 0.5));
    p.Circle(w / 2, h * 0.48, s * 0.17);
    p.Fill(Rgb(0xf0c9a0));
    p.Poly({{w / 2 - s * 0.26, h * 0.38}, {w / 2, h * 0.2}, {w / 2 + s * 0.26, h * 0.38}});
    p.Fill(kInkDark);
    cairo_restore(p.cr);
    p.Circle(w / 2, h / 2, s * 0.48 - 1);
    p.Stroke(Lighter(c, 0.6), std::max(1.5, s * 0.025));
}

// ---- Icons: a disc with a glyph.
void Disc(Painter& p, Colour c, bool fullForm = false) {
    // One pixel is kept free at the edge of the picture, so that the smoothed rim of the disc is
    // not cut off.
    const double s = Smaller(p), cx = p.w / 2.0, cy = p.h / 2.0, r = s / 2 - 1;
    p.Circle(cx, cy, r);
    p.Fill(fullForm ? kGold : Darker(c, 0.5));
    // The first disc stays visible as a rim 7% of the size wide, at least 1.5 pixels. For the full
    // form that rim is gold, otherwise a dark shade of the face's colour.
    p.Circle(cx, cy, r - std::max(1.5, s * 0.07));
    p.FillRadial(Lighter(c, 0.35), Darker(c, 0.15), cx - r * 0.3, cy - r * 0.3, r * 0.1, r * 1.2);
}

void ElementGlyph(Painter& p, int element) {
    const double s = Smaller(p), cx = p.w / 2.0, cy = p.h / 2.0, r = s * 0.24;
    const Colour ink = Rgb(0xffffff);
    // Elements 6 to 10 show the signs of 1 to 5 and differ from them just in the gold rim that
    // ElementIcon asks for. Element 0 and whatever lies beyond the known numbers get the plain
    // bar.
    switch (element > 5 ? element - 5 : element) {
        case 1:
            p.Circle(cx, cy, r * 0.8);
            break;  // rock
        case 2:
            p.RoundRect(cx - r * 0.8, cy - r * 0.9, r * 1.6, r * 1.8, r * 0.2);
            break;  // paper
        case 3:     // scissors
            p.Line(cx - r * 0.8, cy - r, cx, cy + r * 0.9);
            p.Line(cx + r * 0.8, cy - r, cx, cy + r * 0.9);
            cairo_set_line_cap(p.cr, CAIRO_LINE_CAP_ROUND);
            p.Stroke(ink, r * 0.45);
            return;
        case 4:
            p.Star(cx, cy, r * 1.1, r * 0.55, 8);
            break;  // light
        case 5:     // dark: a crescent
            // The outer arc runs round the left side from top to bottom or back, and the second
            // arc, shifted to the right and drawn in the opposite direction, returns along the
            // inner edge. Closing the path joins their ends to a crescent that opens to the right.
            cairo_arc(p.cr, cx, cy, r, M_PI * 0.3, M_PI * 1.7);
            cairo_arc_negative(p.cr, cx + r * 0.5, cy, r * 0.75, M_PI * 1.55, M_PI * 0.45);
            cairo_close_path(p.cr);
            break;
        default:
            cairo_rectangle(p.cr, cx - r * 0.7, cy - r * 0.15, r * 1.4, r * 0.3);
            break;
    }
    p.Fill(ink);
}

int ElementOfIcon(const std::string& stem) {
    // These icons count from 0, so one is added: "partnum_02" is element 3. "partnum_off" stands
    // for element 0, and so does a name without a number, as -1 + 1 is 0.
    if (stem.rfind("partnum_", 0) == 0) return stem == "partnum_off" ? 0 : NumberIn(stem) + 1;
    const int n = NumberIn(stem);
    // Other names carry the element itself, so "zk03_L" is element 3. A missing number or one
    // above 10 gives element 0.
    return n >= 0 && n <= 10 ? n : 0;
}

void ElementIcon(Painter& p, const std::string& stem) {
    const int element = ElementOfIcon(stem);
    Disc(p, ElementColour(element), element > 5);
    ElementGlyph(p, element);
}

void RarityIcon(Painter& p, const std::string& stem) {
    // Numbers start at 0 for one star: "ra2" shows three. A name without a number gives -1 + 1 =
    // 0, which the clamp lifts to one star, and high numbers stop at five.
    const int stars = std::clamp(NumberIn(stem) + 1, 1, 5);
    const double w = p.w, h = p.h;
    Panel(p, 0, h * 0.15, w, h * 0.7, Rgb(0x3a2a55), Rgb(0x221836), kGold);
    // The width limit leaves room for the whole row: with five stars the radius is at most w /
    // 12.5, while the row spans 4 * 2.3 + 2 = 11.2 radii.
    const double r = std::min(h * 0.2, w / (stars * 2.4 + 0.5));
    for (int i = 0; i < stars; ++i) p.Star(w / 2 + (i - (stars - 1) / 2.0) * r * 2.3, h / 2, r, r * 0.45, 5);
    p.Fill(Rgb(0xffd84a));
}

void Chest(Painter& p) {
    const double w = p.w, h = p.h, s = Smaller(p);
    // The chest is laid out in a centred square of the shorter side, so a wide picture does not
    // stretch it: at 200 x 100 it starts at x = 60, y = 20 and is 80 wide and 62 high.
    const double x = (w - s) / 2 + s * 0.1, y = (h - s) / 2 + s * 0.2, cw = s * 0.8, ch = s * 0.62;
    p.RoundRect(x, y, cw, ch * 0.4, s * 0.12);
    p.FillVertical(Lighter(kWood, 0.25), kWood, y, y + ch * 0.4, true);
    p.Stroke(kWoodDark, std::max(1.0, s * 0.04));
    cairo_rectangle(p.cr, x, y + ch * 0.38, cw, ch * 0.62);
    p.FillVertical(kWood, kWoodDark, y + ch * 0.4, y + ch, true);
    p.Stroke(kWoodDark, std::max(1.0, s * 0.04));
    cairo_rectangle(p.cr, x + cw * 0.42, y + ch * 0.28, cw * 0.16, ch * 0.3);
    cairo_rectangle(p.cr, x, y + ch * 0.38, cw, std::max(1.0, s * 0.05));
    p.Fill(kGold);
}

// Square cells side by side (a sheet of sprite frames), a chest in each.
void ChestStrip(Painter& p) {
    // The number of whole squares that fit side by side: 256 x 64 gives 4. The inner limit avoids
    // a division by zero, and the outer one draws one cell even when the picture is narrower than
    // it is high.
    const int cells = std::max(1, p.w / std::max(1, p.h));
    for (int i = 0; i < cells; ++i) {
        cairo_save(p.cr);
        cairo_rectangle(p.cr, i * p.h, 0, p.h, p.h);
        cairo_clip(p.cr);
        cairo_translate(p.cr, i * p.h, 0);
        // Chest draws to the size of the painter it is given, so each cell is painted on a small
        // square painter of its own and then copied into the sheet.
        Painter cell(p.h, p.h);
        Chest(cell);
        // The flush completes the drawing on the cell before its surface serves as a source.
        cairo_surface_flush(cell.surface);
        // The source's origin is placed in the current coordinates. The translate above therefore
        // has to come first, as it is what moves the copy into cell i.
        cairo_set_source_surface(p.cr, cell.surface, 0, 0);
        cairo_paint(p.cr);
        cairo_restore(p.cr);
    }
}

void Coin(Painter& p) {
    const double s = Smaller(p), cx = p.w / 2.0, cy = p.h / 2.0;
    p.Circle(cx, cy, s / 2 - 1);
    p.Fill(kGoldDark);
    p.Circle(cx, cy, s / 2 - std::max(2.0, s * 0.1));
    p.FillRadial(Rgb(0xffe9a0), Rgb(0xd09a30), cx - s * 0.1, cy - s * 0.1, 0, s / 2);
    p.Star(cx, cy, s * 0.2, s * 0.09, 5);
    p.Fill(kGoldDark);
}

void StarIcon(Painter& p) {
    const double s = Smaller(p);
    // A five-pointed star reaches a full radius up but just 0.81 of it down, so its centre is set
    // a little lower to make it look centred.
    p.Star(p.w / 2.0, p.h / 2.0 + s * 0.04, s * 0.48, s * 0.2, 5);
    p.FillKeep(Rgb(0xffd84a));
    p.Stroke(Rgb(0xa87412), std::max(1.0, s * 0.05));
}

// The lock star while unlocked: the same star, hollow and grey.
void StarOffIcon(Painter& p) {
    const double s = Smaller(p);
    // The numbers match those of StarIcon, so the star does not jump when one picture takes the
    // place of the other. Change them together.
    p.Star(p.w / 2.0, p.h / 2.0 + s * 0.04, s * 0.48, s * 0.2, 5);
    p.FillKeep(Rgb(0x3a4656, 0.6));
    p.Stroke(Rgb(0xb8c2cc), std::max(1.0, s * 0.06));
}

void ItemIcon(Painter& p, const std::string& stem) {
    // The remainder by 5 picks the colour and the quotient the shape, so the two vary separately:
    // a seed of 17 gives element 17 % 5 + 1 = 3, and 17 / 5 % 3 = 0, the gem.
    const uint32_t seed = Hash(stem);
    const Colour c = ElementColour(1 + static_cast<int>(seed % 5));
    const double s = Smaller(p), cx = p.w / 2.0, cy = p.h / 2.0;
    p.RoundRect(cx - s / 2 + 1, cy - s / 2 + 1, s - 2, s - 2, s * 0.2);
    p.FillVertical(Rgb(0x3a5478), Rgb(0x1e3150), 0, p.h, true);
    p.Stroke(WithAlpha(kGold, 0.8), std::max(1.0, s * 0.04));
    // A gem, a potion or a scroll, by name.
    switch (seed / 5 % 3) {
        case 0:
            p.Poly({{cx - s * 0.25, cy - s * 0.1},
                    {cx - s * 0.12, cy - s * 0.25},
                    {cx + s * 0.12, cy - s * 0.25},
                    {cx + s * 0.25, cy - s * 0.1},
                    {cx, cy + s * 0.28}});
            p.FillVertical(Lighter(c, 0.5), c, cy - s * 0.25, cy + s * 0.28);
            break;
        case 1:
            p.Circle(cx, cy + s * 0.06, s * 0.2);
            cairo_rectangle(p.cr, cx - s * 0.07, cy - s * 0.28, s * 0.14, s * 0.2);
            p.FillVertical(Lighter(c, 0.4), c, cy - s * 0.28, cy + s * 0.26);
            break;
        default:
            p.RoundRect(cx - s * 0.26, cy - s * 0.18, s * 0.52, s * 0.36, s * 0.06);
            p.Fill(kCanvas);
            p.Line(cx - s * 0.16, cy - s * 0.05, cx + s * 0.16, cy - s * 0.05);
            p.Line(cx - s * 0.16, cy + s * 0.06, cx + s * 0.1, cy + s * 0.06);
            p.Stroke(c, std::max(1.0, s * 0.04));
            break;
    }
}

void RankIcon(Painter& p, const std::string& stem) {
    // A name without a number counts as rank 0, so the index into the medal colours below cannot
    // be negative.
    const int rank = std::max(0, NumberIn(stem));
    const double s = Smaller(p), cx = p.w / 2.0, cy = p.h / 2.0;
    static constexpr Colour kMedals[] = {Rgb(0x9a6a3a), Rgb(0x8f99a6), Rgb(0xc99a16),
                                         Rgb(0x3a9ab0), Rgb(0xb04a8a), Rgb(0xd0402f)};
    // Ranks above 5 share the last colour, which keeps the index inside the table.
    const Colour c = kMedals[std::min(rank, 5)];
    p.Poly({{cx - s * 0.3, cy - s * 0.48},
            {cx - s * 0.1, cy - s * 0.48},
            {cx + s * 0.05, cy},
            {cx - s * 0.15, cy}});
    p.Poly({{cx + s * 0.3, cy - s * 0.48},
            {cx + s * 0.1, cy - s * 0.48},
            {cx - s * 0.05, cy},
            {cx + s * 0.15, cy}});
    p.Fill(Rgb(0x2f5aa8));
    p.Circle(cx, cy + s * 0.12, s * 0.34);
    p.FillKeep(c);
    p.Stroke(Darker(c, 0.45), std::max(1.0, s * 0.05));
    // Shows one chevron more than the rank, up to four: rank 0 has one, rank 2 three, and rank 3
    // and above four. Above that the colour of the medal tells the ranks apart.
    for (int i = 0; i <= std::min(rank, 3); ++i) {
        const double y = cy + s * (0.02 + i * 0.08);
        cairo_move_to(p.cr, cx - s * 0.14, y);
        cairo_line_to(p.cr, cx, y + s * 0.07);
        cairo_line_to(p.cr, cx + s * 0.14, y);
    }
    p.Stroke(Rgb(0xffffff), std::max(1.0, s * 0.04));
}

void NewBadge(Painter& p) {
    const double w = p.w, h = p.h, s = Smaller(p);
    const double bh = s * 0.5, by = (h - bh) / 2;
    p.RoundRect(1, by, w - 2, bh, bh * 0.3);
    p.FillVertical(Rgb(0xe0452f), Rgb(0xa82418), by, by + bh, true);
    p.Stroke(Rgb(0xffe08a), std::max(1.0, s * 0.03));
    // "NEW" in five by five cells, one letter each.
    static constexpr uint8_t kLetters[3][5] = {
        {17, 25, 21, 19, 17}, {31, 16, 30, 16, 31}, {17, 17, 21, 27, 17}};
    // The word is 17 cells wide, three letters of 5 and two gaps of 1. Cells are whole pixels so
    // that the letters stay sharp: an 80 x 40 badge allows min(72 / 18, 20 * 0.6 / 5) = 2.4, which
    // is rounded down to 2. In very small badges a cell is still one pixel.
    const double cell = std::max(1.0, std::floor(std::min((w - 8) / 18.0, bh * 0.6 / 5)));
    const double left = (w - 17 * cell) / 2, top = (h - 5 * cell) / 2;
    for (int letter = 0; letter < 3; ++letter) {
        for (int row = 0; row < 5; ++row) {
            for (int col = 0; col < 5; ++col) {
                // The bit with value 16 is the leftmost of the five columns. A letter starts 6
                // cells after the one before it.
                if (kLetters[letter][row] & (16 >> col)) {
                    cairo_rectangle(p.cr, left + (letter * 6 + col) * cell, top + row * cell, cell, cell);
                }
            }
        }
    }
    p.Fill(Rgb(0xffffff));
}

void Badge(Painter& p, const std::string& stem) {
    const uint32_t seed = Hash(stem);
    Colour c = ElementColour(1 + static_cast<int>(seed % 5));
    // Names starting with "que" do not take their colour from the hash: those with "boss" in them
    // are red, the others teal.
    if (stem.rfind("que", 0) == 0) c = stem.find("boss") != std::string::npos ? Rgb(0xa8303a) : Rgb(0x2f7a8a);
    Disc(p, Mix(c, kPanelTop, 0.35));
    const double s = Smaller(p), cx = p.w / 2.0, cy = p.h / 2.0;
    // The special marks are tested before the general emblem and return at once, so a name that
    // holds both "cross" and "help" gets the cross.
    if (stem.find("cross") != std::string::npos) {
        p.Line(cx - s * 0.2, cy - s * 0.2, cx + s * 0.2, cy + s * 0.2);
        p.Line(cx + s * 0.2, cy - s * 0.2, cx - s * 0.2, cy + s * 0.2);
        cairo_set_line_cap(p.cr, CAIRO_LINE_CAP_ROUND);
        p.Stroke(Rgb(0xffffff), s * 0.1);
        return;
    }
    if (stem.find("help") != std::string::npos || stem.find("tips") != std::string::npos ||
        stem.find("tutorial") != std::string::npos) {
        // A question mark: a hook, its stem and the dot.
        const double r = s * 0.13;
        // The arc runs from the left over the top and round to the lower right, and the line goes
        // on from its end down to the middle, which forms the hook in one stroke.
        cairo_arc(p.cr, cx, cy - r * 0.9, r, M_PI * 1.05, M_PI * 2.35);
        cairo_line_to(p.cr, cx, cy + r * 0.55);
        cairo_set_line_cap(p.cr, CAIRO_LINE_CAP_ROUND);
        p.Stroke(Rgb(0xffffff), s * 0.085);
        p.Circle(cx, cy + r * 1.45, s * 0.05);
        p.Fill(Rgb(0xffffff));
        return;
    }
    Emblem(p, cx, cy, s * 0.24, seed, Rgb(0xffffff));
}

void ArrowIcon(Painter& p, const std::string& stem) {
    const double w = p.w, h = p.h;
    const bool down = stem.find("down") != std::string::npos;
    const bool select = stem.find("select") != std::string::npos;
    // "select" wins over "down" for the colour as well as for the shape below: a yellow pointer,
    // otherwise a red arrow down or a green arrow up.
    const Colour c = select ? Rgb(0xffd84a) : down ? Rgb(0xd8452f) : Rgb(0x46b84a);
    if (select) {
        p.Poly({{w * 0.1, h * 0.1}, {w * 0.9, h * 0.1}, {w * 0.5, h * 0.9}});
    } else if (down) {
        p.Poly({{w * 0.35, h * 0.1},
                {w * 0.65, h * 0.1},
                {w * 0.65, h * 0.5},
                {w * 0.85, h * 0.5},
                {w * 0.5, h * 0.9},
                {w * 0.15, h * 0.5},
                {w * 0.35, h * 0.5}});
    } else {
        p.Poly({{w * 0.35, h * 0.9},
                {w * 0.65, h * 0.9},
                {w * 0.65, h * 0.5},
                {w * 0.85, h * 0.5},
                {w * 0.5, h * 0.1},
                {w * 0.15, h * 0.5},
                {w * 0.35, h * 0.5}});
    }
    // The branches above only leave a path, so they share this fill and outline. No background is
    // drawn, which lets BuffIcon put the arrow on a plate of its own.
    p.FillKeep(c);
    p.Stroke(Darker(c, 0.5), std::max(1.0, Smaller(p) * 0.05));
}

void SpeedIcon(Painter& p, const std::string& stem) {
    const double w = p.w, h = p.h;
    p.RoundRect(1, 1, w - 2, h - 2, h * 0.25);
    p.FillVertical(kPanelTop, kPanelBottom, 0, h, true);
    p.Stroke(kGold, 1.5);
    const int arrows = stem.find("fast") != std::string::npos ? 2 : 1;
    const double aw = h * 0.34;
    for (int i = 0; i < arrows; ++i) {
        // Places one arrow in the middle, or two side by side around it. For two, the first runs
        // from -1.05 to -0.05 arrow widths and the second from 0.05 to 1.05.
        const double x = w / 2 + (i - (arrows - 1) / 2.0) * aw * 1.1 - aw / 2;
        p.Poly({{x, h * 0.28}, {x + aw, h * 0.5}, {x, h * 0.72}});
    }
    p.Fill(Rgb(0xffffff));
}

void BuffIcon(Painter& p, const std::string& stem) {
    const int n = std::max(0, NumberIn(stem));
    // Odd numbers and those from 8 up count as lowering effects: 3 and 8 point down, 4 points up.
    // Without a number n is 0 and the arrow points up.
    const bool down = n % 2 == 1 || n >= 8;
    const double s = Smaller(p);
    p.RoundRect(1, 1, p.w - 2, p.h - 2, s * 0.2);
    p.FillVertical(down ? Rgb(0x7a2a3a) : Rgb(0x2a6a3a), down ? Rgb(0x4a1622) : Rgb(0x16401f), 0, p.h);
    // ArrowIcon reads its direction from the name, so the plain words stand in for one here; the
    // picture's own name could hold other words it looks for.
    ArrowIcon(p, down ? "down" : "up");
}

// ---- Shots and effects.
void Shot(Painter& p, int element) {
    const double s = Smaller(p), cx = p.w / 2.0, cy = p.h / 2.0, r = s * 0.3;
    p.Circle(cx, cy, r * 1.5);
    // The glow fades to the same colour at alpha 0, so it keeps its hue to the edge. The dark ball
    // is drawn over it and covers the inner part.
    p.FillRadial(WithAlpha(ElementColour(element), 0.55), WithAlpha(ElementColour(element), 0), cx, cy,
                 r * 0.8, r * 1.5);
    p.Circle(cx, cy, r);
    p.FillRadial(Rgb(0x8a929e), Rgb(0x1a1d22), cx - r * 0.35, cy - r * 0.35, r * 0.1, r * 1.1);
}

void Bomb(Painter& p, int element) {
    // The ball sits a little below the middle to leave room for the fuse and its spark above.
    const double s = Smaller(p), cx = p.w / 2.0, cy = p.h / 2.0 + s * 0.06, r = s * 0.3;
    p.Circle(cx, cy, r);
    p.FillRadial(Lighter(ElementColour(element), 0.3), Darker(ElementColour(element), 0.6), cx - r * 0.35,
                 cy - r * 0.35, r * 0.1, r * 1.1);
    cairo_move_to(p.cr, cx + r * 0.4, cy - r * 0.8);
    cairo_curve_to(p.cr, cx + r * 0.6, cy - r * 1.3, cx + r * 0.9, cy - r * 1.2, cx + r * 1.0, cy - r * 1.4);
    p.Stroke(kWood, std::max(1.5, s * 0.05));
    p.Star(cx + r * 1.0, cy - r * 1.45, s * 0.09, s * 0.04, 6);
    p.Fill(Rgb(0xffd84a));
}

void Burst(Painter& p, const std::string& stem) {
    const uint32_t seed = Hash(stem);
    const int n = NumberIn(stem);
    // Element families (ef010 to ef026) take the element in their last digit.
    const bool family = n >= 10 && n <= 26;
    // The last digit may be above 5, and ElementColour folds it back: ef013 is element 3, and
    // ef017 gives 7, which takes the colour of element 2. Numbers outside the families are orange.
    const Colour c = family ? ElementColour(n % 10) : Rgb(0xff9a2a);
    const double w = p.w, h = p.h, cx = w / 2, cy = h / 2;
    cairo_save(p.cr);
    cairo_translate(p.cr, cx, cy);
    // Scaled like this, -1 to 1 spans the picture in both directions, so the burst stretches to
    // fill a box that is not square.
    cairo_scale(p.cr, w / 2, h / 2);
    // The hash varies the number of points from 7 to 11 and the turn from 0 to 1.8 radians, so
    // bursts with different names can look different.
    p.Star(0, 0, 0.95, 0.5, 7 + static_cast<int>(seed % 5), seed % 7 * 0.3);
    cairo_restore(p.cr);
    p.Fill(WithAlpha(c, 0.85));
    cairo_save(p.cr);
    cairo_translate(p.cr, cx, cy);
    cairo_scale(p.cr, w / 2, h / 2);
    p.Circle(0, 0, 0.5);
    // The scale is undone before the fill, because the gradient below is given in pixels. The path
    // has already been built and keeps its shape.
    cairo_restore(p.cr);
    p.FillRadial(Rgb(0xffffff), WithAlpha(Rgb(0xffe58a), 0.9), cx, cy, 0, Smaller(p) * 0.25);
}

void Splash(Painter& p) {
    const double w = p.w, h = p.h, s = Smaller(p);
    for (int i = 0; i < 7; ++i) {
        // The drops lie on an arc from 1.1 pi to 1.88 pi, the upper half, and are painted together
        // with the pool at the end, so overlaps do not show in the translucent colour.
        const double a = M_PI * (1.1 + i * 0.13);
        p.Ellipse(w / 2 + std::cos(a) * s * 0.32, h * 0.7 + std::sin(a) * s * 0.45, s * 0.06, s * 0.1);
    }
    p.Ellipse(w / 2, h * 0.78, s * 0.38, s * 0.12);
    p.Fill(WithAlpha(Rgb(0xdff4ff), 0.9));
}

void WaveBand(Painter& p) {
    const double w = p.w, h = p.h;
    // One crest for about each 48 pixels of width, at least two. The curves start and end at half
    // the height, so the crests join up and the outline is equally high at both sides.
    const int waves = std::max(2, p.w / 48);
    cairo_move_to(p.cr, 0, h);
    cairo_line_to(p.cr, 0, h * 0.5);
    for (int i = 0; i < waves; ++i) {
        const double x0 = w * i / waves, x1 = w * (i + 1) / waves;
        cairo_curve_to(p.cr, x0 + (x1 - x0) * 0.3, 0, x0 + (x1 - x0) * 0.6, 0, x1, h * 0.5);
    }
    cairo_line_to(p.cr, w, h);
    cairo_close_path(p.cr);
    p.FillVertical(WithAlpha(Rgb(0xffffff), 0.95), WithAlpha(Rgb(0x8fd0f0), 0.4), 0, h);
}

void Bubbles(Painter& p, uint32_t seed) {
    Scatter s(seed);
    for (int i = 0; i < 7; ++i) {
        const double r = Smaller(p) * (0.08 + s.Next() * 0.12);
        // The centre is kept at least one radius away from each side, so a bubble lies inside the
        // picture; its radius is at most 0.2 of the shorter side.
        p.Circle(r + s.Next() * (p.w - 2 * r), r + s.Next() * (p.h - 2 * r), r);
        p.FillKeep(WithAlpha(Rgb(0xbfe8ff), 0.35));
        p.Stroke(WithAlpha(Rgb(0xffffff), 0.85), std::max(1.0, r * 0.15));
    }
}

void Spark(Painter& p) {
    p.Circle(p.w / 2.0, p.h / 2.0, Smaller(p) / 2);
    // White fades to white at alpha 0 just where the circle ends, so the spark has no visible rim.
    p.FillRadial(Rgb(0xffffff), WithAlpha(Rgb(0xffffff), 0), p.w / 2.0, p.h / 2.0, 0, Smaller(p) / 2);
}

// A solid disc: the finger's scratch line strokes the coating with this picture, opening what it covers.
void Marker(Painter& p) {
    const double s = Smaller(p), cx = p.w / 2.0, cy = p.h / 2.0;
    p.Circle(cx, cy, s * 0.48);
    p.Fill(Rgb(0xffffff));
    p.Circle(cx, cy, s * 0.36);
    p.Stroke(Rgb(0xffd84a), s * 0.08);
}

void PullBand(Painter& p) {
    const double w = p.w, h = p.h;
    p.RoundRect(w * 0.3, 0, w * 0.4, h, w * 0.2);
    p.FillVertical(Rgb(0xd0a060), Rgb(0x8a5a2a), 0, h);
    p.Circle(w / 2, h - w / 2, w * 0.45);
    p.Fill(Rgb(0xffd84a));
}

void SilverCap(Painter& p) {
    const double s = Smaller(p), cx = p.w / 2.0, cy = p.h / 2.0;
    p.Circle(cx, cy, s / 2 - 1);
    p.FillRadial(Rgb(0xf4f6f8), Rgb(0x8a9098), cx - s * 0.15, cy - s * 0.15, 0, s * 0.55);
    p.Circle(cx, cy, s / 2 - 1);
    p.Stroke(Rgb(0x5a6068), 1.5);
}

void Target(Painter& p, const std::string& stem) {
    // The number picks the drawing: 1 and 3 show a star, 4 and 5 a chest, and the rest, including
    // names without a number, the ringed target.
    const int n = std::max(0, NumberIn(stem));
    const double s = Smaller(p), cx = p.w / 2.0, cy = p.h / 2.0;
    // Weak points as a red target, stars, treasure.
    if (n == 1 || n == 3) {
        StarIcon(p);
    } else if (n == 4 || n == 5) {
        Chest(p);
    } else {
        for (int i = 0; i < 3; ++i) {
            p.Circle(cx, cy, s * (0.45 - i * 0.14));
            p.Fill(i % 2 ? Rgb(0xffffff) : Rgb(0xd8352f));
        }
    }
}

void PlankTile(Painter& p) {
    // Seamless: plank rows of a quarter each, seams at offsets that wrap.
    const double w = p.w, h = p.h, row = h / 4;
    cairo_rectangle(p.cr, 0, 0, w, h);
    p.Fill(Rgb(0x6a4526));
    for (int i = 0; i < 4; ++i) {
        // Each plank is drawn two pixels lower than its row, one at the top and one at the bottom,
        // and the darker ground shows through as the joint.
        cairo_rectangle(p.cr, 0, i * row + 1, w, row - 2);
        p.Fill(i % 2 ? Rgb(0x7a5130) : Rgb(0x734b2b));
        // fmod brings offsets beyond the width back into the tile: the four rows have their seams
        // at 0.30, 0.67, 0.04 and 0.41 of the width, so no two lie in line.
        const double seam = std::fmod(w * (0.3 + 0.37 * i), w);
        cairo_rectangle(p.cr, seam, i * row, 2, row);
        p.Fill(Rgb(0x4a2f18));
    }
}

void MenuBack(Painter& p) {
    const double w = p.w, h = p.h;
    cairo_rectangle(p.cr, 0, 0, w, h);
    p.FillVertical(Rgb(0x1c2c44), Rgb(0x0e1626), 0, h);
    // A faint lattice and a compass rose.
    const double step = std::max(8.0, Smaller(p) / 10);
    // The loop begins at -h, because a diagonal crossing the lower left corner starts that far
    // outside the picture. The step is at least 8, so small pictures are not filled with lines.
    for (double x = -h; x < w; x += step) {
        p.Line(x, 0, x + h, h);
        p.Line(x + h, 0, x, h);
    }
    p.Stroke(WithAlpha(Rgb(0x6f8fb8), 0.08), 1);
    p.Star(w / 2, h / 2, Smaller(p) * 0.36, Smaller(p) * 0.06, 8, -M_PI / 2);
    p.Fill(WithAlpha(Rgb(0x8fb0d8), 0.06));
    p.Circle(w / 2, h / 2, Smaller(p) * 0.3);
    p.Stroke(WithAlpha(Rgb(0x8fb0d8), 0.08), std::max(1.0, Smaller(p) * 0.01));
}

void Wipe(Painter& p) {
    const double w = p.w, h = p.h;
    cairo_rectangle(p.cr, 0, 0, w, h);
    p.FillVertical(Rgb(0x18273f), Rgb(0x0c1424), 0, h);
    const double step = std::max(8.0, Smaller(p) / 8);
    // Bands one step wide with one step between them, each leaning to the right by the full
    // height. Starting at -h covers the upper left part as well.
    for (double x = -h; x < w; x += step * 2) {
        p.Poly({{x, h}, {x + step, h}, {x + step + h, 0}, {x + h, 0}});
    }
    p.Fill(WithAlpha(Rgb(0x2a4266), 0.5));
}

void ShipSilhouette(Painter& p, double x, double y, double s, Colour c) {
    // A three-masted ship seen from the side, `s` wide, its waterline at y.
    HullShape(p, x, y - s * 0.18, s, s * 0.2);
    p.Fill(c);
    for (int i = 0; i < 3; ++i) {
        // The middle mast rises 0.62 s above the waterline and the outer two 0.52 s. `top` is
        // measured upwards, so a larger share gives a smaller y.
        const double mx = x + s * (0.28 + i * 0.22), top = y - s * (0.62 - (i == 1 ? 0 : 0.1));
        cairo_rectangle(p.cr, mx - s * 0.008, top, s * 0.016, y - s * 0.18 - top);
        p.Fill(c);
        cairo_move_to(p.cr, mx - s * 0.09, top + s * 0.06);
        cairo_curve_to(p.cr, mx - s * 0.06, top + s * 0.2, mx + s * 0.06, top + s * 0.2, mx + s * 0.09,
                       top + s * 0.06);
        cairo_line_to(p.cr, mx + s * 0.1, top + s * 0.36);
        cairo_curve_to(p.cr, mx + s * 0.04, top + s * 0.44, mx - s * 0.04, top + s * 0.44, mx - s * 0.1,
                       top + s * 0.36);
        cairo_close_path(p.cr);
        // The sails are the hull's colour moved 85% towards white, so one colour argument sets the
        // whole ship.
        p.Fill(WithAlpha(Lighter(c, 0.85), c.a));
    }
    // The bowsprit ends at 1.15 s, so the ship needs a little more room on the right than its
    // width `s` says.
    p.Poly({{x + s * 0.98, y - s * 0.16}, {x + s * 1.15, y - s * 0.26}, {x + s * 0.98, y - s * 0.12}});
    p.Fill(c);
}

void TitleView(Painter& p) {
    // The seed is a constant, so the sky is the same whatever the picture is called.
    SeaAndSky(p, 0.62, 0x7171u, true);
    const double w = p.w, h = p.h;
    ShipSilhouette(p, w * 0.08, h * 0.7, Smaller(p) * 0.5, Rgb(0x3a2716));
    // A ribbon with a crest where the title sits.
    const double rw = w * 0.46, rh = h * 0.16, rx = (w - rw) / 2, ry = h * 0.1;
    // Swallow tails behind both ends, a little lower.
    for (int side = 0; side < 2; ++side) {
        // `out` points away from the ribbon, which lets one set of points serve both ends. The
        // tails begin 0.3 rh inside the ribbon and are painted before it, so it covers their inner
        // ends.
        const double edge = side ? rx + rw : rx, out = side ? 1.0 : -1.0;
        p.Poly({{edge - out * rh * 0.3, ry + rh * 0.3},
                {edge + out * rh * 0.9, ry + rh * 0.3},
                {edge + out * rh * 0.55, ry + rh * 0.75},
                {edge + out * rh * 0.9, ry + rh * 1.2},
                {edge - out * rh * 0.3, ry + rh * 1.2}});
    }
    p.Fill(Rgb(0x7a1f1a));
    p.RoundRect(rx, ry, rw, rh, rh * 0.2);
    p.FillVertical(Rgb(0xc23a2a), Rgb(0x8a2418), ry, ry + rh, true);
    p.Stroke(kGold, std::max(2.0, rh * 0.06));
    Emblem(p, rx + rw / 2, ry + rh / 2, rh * 0.32, 3, kGold);
}

void HomeView(Painter& p) {
    // This outer save holds the clip to the rounded corners, which SeaAndSky and the ship would
    // otherwise paint over. The inner pair only moves and shrinks the island.
    cairo_save(p.cr);
    p.RoundRect(0, 0, p.w, p.h, std::min(p.w, p.h) * 0.05);
    cairo_clip(p.cr);
    SeaAndSky(p, 0.58, 0x4242u, true);
    // A small island on the horizon and the player's ship in front.
    cairo_save(p.cr);
    // Island lays itself out by the painter's full size, so the coordinates are changed to fit it
    // into a box 0.26 wide and 0.2 high. The box spans 0.44 to 0.64 of the height, across the
    // horizon at 0.58.
    cairo_translate(p.cr, p.w * 0.66, p.h * 0.44);
    cairo_scale(p.cr, 0.26, 0.2);
    Island(p);
    cairo_restore(p.cr);
    ShipSilhouette(p, p.w * 0.08, p.h * 0.86, Smaller(p) * 0.55, Rgb(0x4a3120));
    cairo_restore(p.cr);
    // Inset by 1.5, half of the stroke's width, so that the gold border lies fully inside the
    // picture.
    p.RoundRect(1.5, 1.5, p.w - 3, p.h - 3, std::min(p.w, p.h) * 0.05);
    p.Stroke(kGold, 3);
}

void Logo(Painter& p) {
    const double w = p.w, h = p.h, s = Smaller(p);
    cairo_rectangle(p.cr, 0, 0, w, h);
    p.FillVertical(Rgb(0x15223a), Rgb(0x0b1322), 0, h);
    p.Circle(w / 2, h / 2, s * 0.3);
    p.FillKeep(Rgb(0x23385a));
    p.Stroke(kGold, std::max(2.0, s * 0.02));
    Emblem(p, w / 2, h / 2, s * 0.2, 3, kGold);
    p.Circle(w / 2, h / 2, s * 0.36);
    p.Stroke(WithAlpha(kGold, 0.35), std::max(1.0, s * 0.008));
}

void TutorialPicture(Painter& p, const std::string& stem) {
    const int n = std::max(0, NumberIn(stem));
    const double w = p.w, h = p.h;
    Window(p);
    // A small scene of what the pop-up teaches: the player's ship, an aimed arc, the enemy.
    const double ix = w * 0.08, iy = h * 0.1, iw = w * 0.84, ih = h * 0.55;
    // The clip rounds the scene's corners, and the translate puts its origin at the inset's corner
    // so that the copy below can be placed at 0, 0.
    cairo_save(p.cr);
    p.RoundRect(ix, iy, iw, ih, 10);
    cairo_clip(p.cr);
    cairo_translate(p.cr, ix, iy);
    {
        // Drawn into the inset through a sub-painter's coordinates.
        Painter inset(static_cast<int>(iw), static_cast<int>(ih));
        // SeaAndSky covers the whole painter it is given, which is why the scene has a painter of
        // its own. The picture's number goes into the seed, so the pages differ in their clouds
        // and waves.
        SeaAndSky(inset, 0.6, 0x1234u + n, false);
        ShipSilhouette(inset, iw * 0.06, ih * 0.78, iw * 0.26, Rgb(0x3a2716));
        ShipSilhouette(inset, iw * 0.66, ih * 0.74, iw * 0.22, Rgb(0x5a1f1f));
        cairo_move_to(inset.cr, iw * 0.3, ih * 0.5);
        cairo_curve_to(inset.cr, iw * 0.45, ih * 0.0, iw * 0.6, ih * 0.0, iw * 0.74, ih * 0.45);
        const double dash[] = {8.0, 6.0};
        // Eight pixels drawn and six left out for the flight path. The dash is part of the
        // context's state, so it is cleared after this stroke to keep later ones solid.
        cairo_set_dash(inset.cr, dash, 2, 0);
        inset.Stroke(Rgb(0xffffff), 3);
        cairo_set_dash(inset.cr, nullptr, 0, 0);
        if (n == 1 || n == 3) {
            inset.Star(iw * 0.5, ih * 0.22, ih * 0.1, ih * 0.045, 5);
            inset.Fill(Rgb(0xffd84a));
        }
        cairo_surface_flush(inset.surface);
        cairo_set_source_surface(p.cr, inset.surface, 0, 0);
        cairo_paint(p.cr);
    }
    cairo_restore(p.cr);
    p.RoundRect(ix, iy, iw, ih, 10);
    p.Stroke(Lighter(kPanelTop, 0.4), 2);
    // The page marks under the scene.
    for (int i = 0; i < 4; ++i) p.Circle(w / 2 + (i - 1.5) * 22, h * 0.88, 6);
    p.Fill(WithAlpha(Rgb(0xffffff), 0.3));
    // Page numbers start at 0 and there are four marks, 22 pixels apart and centred: page 0 lights
    // the one at -33 and page 2 the one at +11. Numbers above 3 stay on the last mark.
    p.Circle(w / 2 + (std::min(n, 3) - 1.5) * 22, h * 0.88, 6);
    p.Fill(kGold);
}

// A home-screen banner: a coloured plate (its colour from the name), an emblem and the banner's word
// (the name after "banner_") in large pixel letters.
void Banner(Painter& p, const std::string& stem, uint32_t seed) {
    const Colour c = ElementColour(1 + static_cast<int>(seed % 5));
    Panel(p, 0, 0, p.w, p.h, Lighter(c, 0.15), Darker(c, 0.35), kGold);
    const double s = Smaller(p);
    Emblem(p, s * 0.55, p.h / 2, s * 0.3, seed, kGold);
    const size_t cut = stem.find('_');
    // The cut is at the first underscore, so "gacha_rare" shows "rare". A name without one is
    // shown whole.
    const std::string word = cut == std::string::npos ? stem : stem.substr(cut + 1);
    // The word fills the plate right of the emblem, as large as it fits.
    const double room = p.w - s * 1.2;
    // The lower limit of 1 avoids a division by zero when nothing follows the underscore.
    const double fit = room / std::max<double>(1.0, static_cast<double>(word.size() * kGlyphAdvance));
    // A whole scale keeps the letters' pixels sharp. On a 400 x 120 banner a word of four letters
    // is 16 font pixels wide: room is 256, fit 16 and s * 0.09 is 10.8, so the scale is 10 and the
    // word, 160 wide, starts at 180.
    const double scale = std::max(1.0, std::floor(std::min(s * 0.09, fit)));
    const double width = static_cast<double>(word.size() * kGlyphAdvance) * scale;
    PixelText(p, word, s * 1.1 + (room - width) / 2, (p.h - kGlyphHeight * scale) / 2, scale, Rgb(0xfff4d0));
}

void PlainBack(Painter& p) {
    const double w = p.w, h = p.h;
    cairo_rectangle(p.cr, 0, 0, w, h);
    p.FillVertical(Rgb(0x4a5666), Rgb(0x36404d), 0, h);
    // Pictures under 6 pixels in either direction get no border, as it would take up much of their
    // area.
    if (w >= 6 && h >= 6) {
        // Half a pixel in, a line one pixel wide covers whole pixels; on the edge itself it would
        // be cut and blurred.
        cairo_rectangle(p.cr, 0.5, 0.5, w - 1, h - 1);
        p.Stroke(Rgb(0x252c36), 1);
    }
}

void Fallback(Painter& p, const std::string& stem) {
    PlainBack(p);
    const double h = p.h;
    // The name as a small caption in the lower left corner, left out when it does not fit.
    const int captionWidth = static_cast<int>(stem.size()) * kGlyphAdvance - 1;
    // The caption's width leaves out the blank column after the last letter: 8 characters take 8 *
    // 4 - 1 = 31 pixels and so need a picture at least 310 wide. The height must hold the letters
    // with 3 pixels above and below.
    if (captionWidth <= MaxCaptionWidth(p.w) && h >= kGlyphHeight + 6) {
        PixelText(p, stem, 3, h - kGlyphHeight - 3, 1, Rgb(0x8a96a6));
    }
}

}  // namespace

std::vector<uint8_t> DarkenArt(std::vector<uint8_t> pixels) {
    // Mostly grey and about half as bright: a dark caption still reads on it, and no role colour is
    // mistaken for a live button.
    constexpr int kColourPercent = 25;
    constexpr int kBrightnessPercent = 50;
    // Works on groups of four bytes and leaves the fourth, alpha, as it is. The test for i + 3
    // skips an incomplete group at the end.
    for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
        // The weights add up to 1000, so grey stays within 0 to 255. For (200, 100, 50) it is
        // 124200 / 1000 = 124.
        const int grey = (pixels[i] * 299 + pixels[i + 1] * 587 + pixels[i + 2] * 114) / 1000;
        for (size_t c = 0; c < 3; ++c) {
            // A quarter of the colour is kept and the rest replaced by grey, then the result is
            // halved: 200 with a grey of 124 becomes 143 and then 71, and the whole pixel (200,
            // 100, 50) ends as (71, 59, 52).
            const int mixed = (pixels[i + c] * kColourPercent + grey * (100 - kColourPercent)) / 100;
            pixels[i + c] = static_cast<uint8_t>(mixed * kBrightnessPercent / 100);
        }
    }
    return pixels;
}

// The widest caption Fallback may write, a tenth of the picture in whole pixels: 256 gives 25,
// enough for six characters, which take 23.
int MaxCaptionWidth(int pictureWidth) {
    return pictureWidth / 10;
}

namespace {

// Five rows of three bits per character, top row first.
struct Glyph {
    // The key is stored as a capital where it is a letter, because PixelGlyphRows looks up the
    // upper-case form.
    char c;
    uint8_t rows[5];
};
constexpr Glyph kGlyphs[] = {
    {'0', {7, 5, 5, 5, 7}}, {'1', {2, 6, 2, 2, 7}}, {'2', {7, 1, 7, 4, 7}}, {'3', {7, 1, 7, 1, 7}},
    {'4', {5, 5, 7, 1, 1}}, {'5', {7, 4, 7, 1, 7}}, {'6', {7, 4, 7, 5, 7}}, {'7', {7, 1, 1, 1, 1}},
    {'8', {7, 5, 7, 5, 7}}, {'9', {7, 5, 7, 1, 7}}, {'A', {2, 5, 7, 5, 5}}, {'B', {6, 5, 6, 5, 6}},
    {'C', {3, 4, 4, 4, 3}}, {'D', {6, 5, 5, 5, 6}}, {'E', {7, 4, 6, 4, 7}}, {'F', {7, 4, 6, 4, 4}},
    {'G', {3, 4, 5, 5, 3}}, {'H', {5, 5, 7, 5, 5}}, {'I', {7, 2, 2, 2, 7}}, {'J', {1, 1, 1, 5, 2}},
    {'K', {5, 5, 6, 5, 5}}, {'L', {4, 4, 4, 4, 7}}, {'M', {5, 7, 7, 5, 5}}, {'N', {6, 5, 5, 5, 5}},
    {'O', {2, 5, 5, 5, 2}}, {'P', {6, 5, 6, 4, 4}}, {'Q', {2, 5, 5, 6, 3}}, {'R', {6, 5, 6, 5, 5}},
    {'S', {3, 4, 2, 1, 6}}, {'T', {7, 2, 2, 2, 2}}, {'U', {5, 5, 5, 5, 7}}, {'V', {5, 5, 5, 5, 2}},
    {'W', {5, 5, 7, 7, 5}}, {'X', {5, 5, 2, 5, 5}}, {'Y', {5, 5, 2, 2, 2}}, {'Z', {7, 1, 2, 4, 7}},
    {'_', {0, 0, 0, 0, 7}}, {'.', {0, 0, 0, 0, 2}}, {'-', {0, 0, 7, 0, 0}}, {'/', {1, 1, 2, 4, 4}},
    {' ', {0, 0, 0, 0, 0}}, {':', {0, 2, 0, 2, 0}}, {'%', {5, 1, 2, 4, 5}}, {'+', {0, 2, 7, 2, 0}},
    {',', {0, 0, 0, 2, 4}}, {'!', {2, 2, 2, 0, 2}}, {'(', {1, 2, 2, 2, 1}}, {')', {4, 2, 2, 2, 4}},
};
// Drawn for a character the table lacks, so a gap in the font shows up in the picture instead of
// passing as a space.
constexpr uint8_t kUnknownGlyph[5] = {7, 1, 2, 0, 2};

}  // namespace

// Returns five rows in static storage, valid for the whole run and not null, so callers may read
// them without a check and must not free them.
const uint8_t* PixelGlyphRows(char c) {
    // The cast matters for bytes above 127: toupper is undefined for negative values, which a
    // signed char would give.
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const Glyph& glyph : kGlyphs) {
        if (glyph.c == upper) return glyph.rows;
    }
    return kUnknownGlyph;
}

ArtChoice ChooseArt(const std::string& path) {
    const std::string folder = Folder(path);
    const std::string stem = Stem(path);
    for (const ArtRow& row : kArtRows) {
        // A folder matches whole parts of the directory, either all of it, its end or its
        // beginning. "Card" therefore matches "Card", "data/Card" and also "Card/Buff", but not
        // "MyCard"; this is why the rows for "Card/Bullet" and "Card/Buff" stand before those for
        // "Card".
        const std::string want = row.folder;
        const bool folderMatches = want.empty() || folder == want || EndsWith(folder, "/" + want) ||
                                   folder.rfind(want + "/", 0) == 0;
        // rfind with position 0 can only match at the start, which makes it a prefix test. Prefix
        // and suffix may overlap, so the name "bg" alone satisfies the row that asks for "bg" at
        // both ends.
        if (folderMatches && stem.rfind(row.prefix, 0) == 0 && EndsWith(stem, row.suffix)) {
            return {row.kind, row.role};
        }
    }
    // No row matched, so the choice keeps the defaults of ArtChoice.
    return {};
}

// Draws one picture from start to end on a painter of its own and returns its pixels. A new kind
// needs a row in the table and a case here; a kind without a case would come out fully
// transparent, since the surface starts that way.
std::vector<uint8_t> DrawArt(const std::string& path, int width, int height, const ArtFacts& facts) {
    Painter p(width, height);
    const std::string stem = Stem(path);
    const ArtChoice choice = ChooseArt(path);
    const uint32_t seed = Hash(stem);
    // The last digit of the first number in the name, or 0 without a number: "tm013" gives 3.
    // Shots and bombs use it as their element.
    const int digit = std::max(0, NumberIn(stem)) % 10;
    switch (choice.kind) {
        case K::Window:
            Window(p);
            break;
        case K::Plate:
            Plate(p);
            break;
        case K::Header:
            Header(p);
            break;
        case K::Balloon:
            Balloon(p);
            break;
        case K::Bar:
            Bar(p, stem);
            break;
        case K::MenuBar:
            // The word "status" in the name marks the bar at the top of the screen; any other name
            // gets the layout of the bottom bar.
            MenuBar(p, stem.find("status") != std::string::npos);
            break;
        case K::Button:
            Button(p, choice.role);
            break;
        case K::CheckBox:
            CheckBox(p, stem.size() > 6 && stem.compare(stem.size() - 6, 6, "_cross") == 0);
            break;
        case K::ScrollBar:
            ScrollBar(p);
            break;
        case K::SeaSky:
            SeaAndSky(p, 0.68, seed, false, true);
            break;
        case K::SeaNear:
            SeaNear(p, seed);
            break;
        case K::HomeView:
            HomeView(p);
            break;
        case K::TitleView:
            TitleView(p);
            break;
        case K::MenuBack:
            MenuBack(p);
            break;
        case K::Wipe:
            Wipe(p);
            break;
        case K::Logo:
            Logo(p);
            break;
        case K::PlankTile:
            PlankTile(p);
            break;
        case K::TutorialPicture:
            TutorialPicture(p, stem);
            break;
        case K::Card:
            Card(p, stem, facts);
            break;
        case K::CardBack:
            CardBack(p);
            break;
        case K::Character:
            // A character takes its element from the card facts under the same id, so it matches
            // its card's colour; without facts both fall back to the same hash.
            Character(p, CardFacts(stem, facts).element);
            break;
        case K::Hull:
            Hull(p, ElementColour(1 + static_cast<int>(seed % 5)));
            break;
        case K::ShipPart:
            ShipPart(p, stem, facts);
            break;
        case K::Mast:
            Mast(p);
            break;
        case K::Sail:
            Sail(p, Rgb(0xc4402f));
            break;
        case K::Boat:
            Boat(p);
            break;
        case K::Cabin:
            Cabin(p);
            break;
        case K::Deck:
            Deck(p, Rgb(0xc4402f));
            break;
        case K::Gun:
            Cannon(p, kGold, 1);
            break;
        case K::Peg:
            Peg(p);
            break;
        case K::Rail:
            Rail(p);
            break;
        case K::Flag:
            Flag(p, Rgb(0x1a1a1a));
            break;
        case K::Lamp:
            Lamp(p);
            break;
        case K::Palm:
            Palm(p);
            break;
        case K::Island:
            Island(p);
            break;
        case K::Monster:
            Monster(p, seed);
            break;
        case K::BossBody:
            BossBody(p);
            break;
        case K::Tentacle:
            Tentacle(p);
            break;
        case K::ElementIcon:
            ElementIcon(p, stem);
            break;
        case K::RarityIcon:
            RarityIcon(p, stem);
            break;
        case K::ItemIcon:
            ItemIcon(p, stem);
            break;
        case K::ChestStrip:
            ChestStrip(p);
            break;
        case K::Chest:
            Chest(p);
            break;
        case K::Coin:
            Coin(p);
            break;
        case K::Star:
            StarIcon(p);
            break;
        case K::StarOff:
            StarOffIcon(p);
            break;
        case K::RankIcon:
            RankIcon(p, stem);
            break;
        case K::NewBadge:
            NewBadge(p);
            break;
        case K::Badge:
            Badge(p, stem);
            break;
        case K::ArrowIcon:
            ArrowIcon(p, stem);
            break;
        case K::SpeedIcon:
            SpeedIcon(p, stem);
            break;
        case K::BuffIcon:
            BuffIcon(p, stem);
            break;
        case K::Shot:
            // The digits 6 to 9 are drawn without an element here. ElementColour would otherwise
            // fold them onto 1 to 4.
            Shot(p, digit <= 5 ? digit : 0);
            break;
        case K::Bomb:
            Bomb(p, digit <= 5 ? digit : 0);
            break;
        case K::Burst:
            Burst(p, stem);
            break;
        case K::Splash:
            Splash(p);
            break;
        case K::Wave:
            WaveBand(p);
            break;
        case K::Bubble:
            Bubbles(p, seed);
            break;
        case K::Spark:
            Spark(p);
            break;
        case K::Marker:
            Marker(p);
            break;
        case K::PullBand:
            PullBand(p);
            break;
        case K::SilverCap:
            SilverCap(p);
            break;
        case K::Target:
            Target(p, stem);
            break;
        // Nothing is drawn, so the picture keeps its size but is fully transparent.
        case K::Invisible:
            break;
        case K::Banner:
            Banner(p, stem, seed);
            break;
        case K::PlainBack:
            PlainBack(p);
            break;
        case K::Fallback:
            Fallback(p, stem);
            break;
    }
    return p.Pixels();
}

namespace {

// The rows of a master file (JSON with "//" comments, its rows under "rows").
bool ReadRows(const fs::path& path, rapidjson::Document* document, bool* found, std::string* problem) {
    // A missing file is no error: the function returns true with *found false, and the document is
    // left unparsed. The caller has to check found before it touches "rows". False is returned for
    // a file that can be opened but does not hold the expected list, with the reason in *problem.
    std::ifstream in(path, std::ios::binary);
    *found = static_cast<bool>(in);
    if (!in) return true;
    std::stringstream text;
    text << in.rdbuf();
    const std::string bytes = text.str();
    // This form of Parse copies the strings into the document, so the document stays valid after
    // `bytes` goes out of scope at the end of the function.
    document->Parse<rapidjson::kParseCommentsFlag>(bytes.c_str());
    // The order of the tests matters: members may only be looked up in an object, and a document
    // that failed to parse has no usable content.
    if (document->HasParseError() || !document->IsObject() || !document->HasMember("rows") ||
        !(*document)["rows"].IsArray()) {
        *problem = path.string() + ": " +
                   (document->HasParseError() ? rapidjson::GetParseError_En(document->GetParseError())
                                              : "no \"rows\" list");
        return false;
    }
    return true;
}

// A missing member or one that is not a whole number counts as 0. The row must be an object; the
// callers make sure of that by skipping rows without a picture name.
int IntMember(const rapidjson::Value& row, const char* name) {
    return row.HasMember(name) && row[name].IsInt() ? row[name].GetInt() : 0;
}

// Gives the bare name that DrawArt also derives from a path, so the two can be compared. An empty
// result tells the caller to skip the row.
std::string PictureStem(const rapidjson::Value& row) {
    if (!row.HasMember("picture") || !row["picture"].IsString()) return {};
    return Stem(row["picture"].GetString());
}

}  // namespace

// Adds to what facts already holds, and a later row with the same picture replaces an earlier one.
// The cards are stored before the parts are read, so when the second file fails, facts has already
// received the cards.
bool ReadArtFacts(const fs::path& masterDir, ArtFacts* facts, std::string* problem) {
    rapidjson::Document cards;
    bool found = false;
    if (!ReadRows(masterDir / "card_list.json", &cards, &found, problem)) return false;
    if (found) {
        // The check for an object comes before any member is looked up, so stray values in the
        // list are passed over instead of being read as rows.
        for (const rapidjson::Value& row : cards["rows"].GetArray()) {
            const std::string stem = row.IsObject() ? PictureStem(row) : std::string();
            if (!stem.empty()) facts->cards[stem] = {IntMember(row, "element"), IntMember(row, "rare")};
        }
    }
    rapidjson::Document parts;
    // ReadRows sets found anew on each call, so the result for the cards does not carry over to
    // the parts.
    if (!ReadRows(masterDir / "parts_list.json", &parts, &found, problem)) return false;
    if (found) {
        for (const rapidjson::Value& row : parts["rows"].GetArray()) {
            const std::string stem = row.IsObject() ? PictureStem(row) : std::string();
            // The values are matched to the fields by position: category then element for a part,
            // but element then rarity for a card. Swapped values would compile without complaint,
            // as they are all ints.
            if (!stem.empty()) facts->parts[stem] = {IntMember(row, "category"), IntMember(row, "element")};
        }
    }
    return true;
}

}  // namespace layoutgen
