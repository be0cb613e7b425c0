// The notice markup renderer: turns the server's notice text (lines split by "[BR]", runs tagged as
// coloured, blinking, pictures or links up to "[/END]") into one panel per line of labels and pictures
// side by side, and hands the panels to a scroll view. Pictures come only from plain file names under
// "notice/", and only http and https addresses become links. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/scene/Node.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIText.h"

namespace eng {
class Array;
}
namespace eng::ui {
class ScrollView;
}

// One line's panel; centred lines are placed in the middle of the view.
class CNoticePanel : public eng::ui::Panel {
public:
    static CNoticePanel* create();

    bool mCenter = false;
};

// A run's text: font size 25, anchored at its centre, white, in the font the content ships, so that line
// widths (and so the layout) are the same whatever fonts the machine has.
class CNoticeLabel : public eng::ui::Label {
public:
    static constexpr float kFontSize = 25.0f;
    static constexpr const char* kFontFile = "fonts/ipag.ttf";

    static CNoticeLabel* create();
    bool init() override;

    // Release handler of link labels; forwards to CAppNotice::callbackToBrowser.
    void OnRelease(eng::Ref* sender);
};

class CAppNotice : public eng::Node {
public:
    // One line, or one run of a line.
    struct LabelInfo {
        bool mCenter = false;
        bool mImage = false;
        bool mColor = false;
        bool mFade = false;
        bool mLink = false;
        std::string mText;
        eng::Color3B mRGB = eng::Color3B(0, 0, 0);
    };

    CAppNotice() = default;
    ~CAppNotice() override;

    // A renderer with every line panel built, autoreleased.
    static CAppNotice* create(const std::string& text);
    using eng::Node::init;
    // Splits the text into lines and builds one panel per line; always succeeds.
    bool init(const std::string& text);
    // Empties the lines and releases the panels.
    void terminate();

    // Adds every panel to the view in line order, scaled down to the view's width when wider and
    // centred when its line is.
    void setToScrollView(eng::ui::ScrollView* view);

    // A tap released on a link label: the select sound, then the browser hand-off pushed with the
    // label's address. Works from the label alone: the renderer is gone by then.
    static void callbackToBrowser(eng::Ref* sender);

    // Splits one line into runs (the "[/CENTER]" prefix centres the line).
    static void toLabelText(LabelInfo& line, std::vector<LabelInfo>& runs);
    // Reads a run's leading tags into its flags and strips them and its "[/END]".
    static void analysisTag(LabelInfo& run);
    // Red, green and blue of "[/COLOR(r,g,b)]", each kept in 8 bits.
    static eng::Color3B analysisColor(const std::string& tag);
    // Builds the panel of one line's runs and appends it.
    void createLabel(std::vector<LabelInfo>& runs);

    const std::vector<LabelInfo>& getLines() const { return mLines; }
    // The panels, in line order (null after terminate).
    eng::Array* getPanels() const { return mPanels; }

private:
    std::vector<LabelInfo> mLines;
    eng::Array* mPanels = nullptr;
};
