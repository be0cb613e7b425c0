// The placeholder art: every picture the content names is drawn by its kind (a window, a button of a
// role, a bar, a background, a card, a ship's hull or part, an icon, a shot or an effect), the kind
// chosen from the picture's folder and name in one table. Only pictures of no known kind show their
// name, as a small caption in a corner.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace layoutgen {

// What the master data tells the drawing about the pictures it names; a picture it does not name gets
// a look made from its name alone.
struct ArtFacts {
    struct Card {
        int element = 0;  // 0 none, 1 to 5
        int rarity = 0;   // 0 to 4
    };
    struct Part {
        int category = 0;  // 0 deck, 1 cannon, 2 sail, 3 ornament
        int element = 0;
    };
    std::map<std::string, Card> cards;  // by picture stem ("cd0001")
    std::map<std::string, Part> parts;  // by picture stem ("pt0001")
};

// Reads card_list.json and parts_list.json of `masterDir`; a missing file names nothing. False (with the
// reason) when a file is there but unreadable.
bool ReadArtFacts(const std::filesystem::path& masterDir, ArtFacts* facts, std::string* problem);

enum class ArtKind {
    Window,
    Plate,
    Header,
    Balloon,
    Bar,
    MenuBar,
    Button,
    CheckBox,
    ScrollBar,
    SeaSky,
    SeaNear,
    HomeView,
    TitleView,
    MenuBack,
    Wipe,
    Logo,
    PlankTile,
    TutorialPicture,
    Card,
    CardBack,
    Character,
    Hull,
    ShipPart,
    Mast,
    Sail,
    Boat,
    Cabin,
    Deck,
    Gun,
    Peg,
    Rail,
    Flag,
    Lamp,
    Palm,
    Island,
    Monster,
    BossBody,
    Tentacle,
    ElementIcon,
    RarityIcon,
    ItemIcon,
    Chest,
    ChestStrip,
    Coin,
    Star,
    StarOff,
    RankIcon,
    NewBadge,
    Badge,
    ArrowIcon,
    SpeedIcon,
    BuffIcon,
    Shot,
    Bomb,
    Burst,
    Splash,
    Wave,
    Bubble,
    Spark,
    Marker,
    PullBand,
    SilverCap,
    Target,
    Invisible,
    Banner,
    // A plain panel behind other widgets (the fallback without its caption).
    PlainBack,
    Fallback,
};

// A button's role, which gives its colour.
enum class ButtonRole { Confirm, Cancel, Neutral, Tab, Arrow, Close, Off, Skill, Slot };

struct ArtChoice {
    ArtKind kind = ArtKind::Fallback;
    ButtonRole role = ButtonRole::Neutral;
};

// The kind of the picture at `path` (a path under the content root or UI/, or an atlas frame name).
ArtChoice ChooseArt(const std::string& path);

// The picture drawn at its size: width x height RGBA pixels, not premultiplied, rows top first.
std::vector<uint8_t> DrawArt(const std::string& path, int width, int height, const ArtFacts& facts);

// A button's dark (disabled) look from its normal picture: greyed towards its brightness and darkened,
// the transparency kept.
std::vector<uint8_t> DarkenArt(std::vector<uint8_t> pixels);

// The widest caption a fallback picture of that width shows (a tenth of it).
int MaxCaptionWidth(int pictureWidth);

// The built-in 3 x 5 pixel font of the captions (and of the bitmap font when no TrueType font can be
// read): five rows of three bits, the top row first, high bit leftmost; a stand-in glyph for characters
// it lacks.
const uint8_t* PixelGlyphRows(char c);

}  // namespace layoutgen
