/*
 * Notice text is split at each line break in init, and each line then goes through toLabelText,
 * which cuts it into runs, and createLabel, which lets analysisTag turn tags into flags before it
 * builds the widgets. The finished panels wait in mPanels, in line order, until setToScrollView
 * scales, places and adds them, so that call has to come after init and before terminate. A tapped
 * link comes back through CNoticeLabel::OnRelease to the static callbackToBrowser, which needs no
 * CAppNotice object. Malformed markup is not an error: it stays on screen as text.
 */
#include "app/CAppNotice.h"

#include <algorithm>
#include <cstdlib>

#include "app/CAppSound.h"
#include "app/CSceneManager.h"
#include "bridge/CJavaAccessor.h"
#include "engine/action/ActionColor.h"
#include "engine/action/ActionComposite.h"
#include "engine/base/Array.h"
#include "engine/base/Log.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/UIScrollView.h"
#include "menu/etc/CMenuEtcBrowser.h"

namespace {

constexpr const char* kLineBreak = "[BR]";
constexpr const char* kCenterTag = "[/CENTER]";
constexpr const char* kTagOpen = "[/";
constexpr const char* kEndTag = "[/END]";
constexpr const char* kColorTag = "[/COLOR";
constexpr const char* kFadeTag = "[/FADE]";
constexpr const char* kImageTag = "[/IMAGE]";
constexpr const char* kUrlTag = "[/URL]";
// Used as a plain prefix: the picture name from the run is appended to it.
constexpr const char* kPictureFormat = "notice/";
constexpr const char* kSelectSound = "Sound/se/SE_SELECT.mp3";
// One blink: down to invisible and back, half a second each, for as long as the label lives.
constexpr float kBlinkHalfSeconds = 0.5f;
// At one second a blink this count lasts about 68 years, so it never runs out in practice.
constexpr unsigned kBlinkRepeats = 2147483647u;
constexpr uint8_t kOpaque = 255;
constexpr uint8_t kClear = 0;
const eng::Color3B kWhite(255, 255, 255);
const eng::Color3B kBlack(0, 0, 0);
constexpr float kHalf = 0.5f;

bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

bool EndsWith(const std::string& text, const std::string& suffix) {
    // The size test comes first because the subtraction would wrap around for a text shorter than
    // the suffix.
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The text is the server's: only a plain name of a file directly under "notice/" is loaded.
bool IsPlainFileName(const std::string& name) {
    // The ".." test looks at the whole name, so "a..b.png" is refused as well as a step to the
    // parent directory.
    return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find("..") == std::string::npos;
}

// Reads the decimal number in [begin, end) of the tag. A position that was not found, or a
// reversed range, gives 0, and so does text that does not start with a number.
uint8_t ReadComponent(const std::string& tag, size_t begin, size_t end) {
    if (begin == std::string::npos || end == std::string::npos || end < begin) return 0;
    const std::string digits = tag.substr(begin, end - begin);
    // strtoll saturates on overflow, so an absurd number still gives a defined low byte.
    const long long value = std::strtoll(digits.c_str(), nullptr, 10);
    // Keeps the low byte instead of clamping: 300 becomes 44 and 256 becomes 0.
    return static_cast<uint8_t>(static_cast<unsigned long long>(value) & 0xFFu);
}

}  // namespace

CNoticePanel* CNoticePanel::create() {
    return eng::CreateInitialized<CNoticePanel>();
}

CNoticeLabel* CNoticeLabel::create() {
    return eng::CreateInitialized<CNoticeLabel>();
}

bool CNoticeLabel::init() {
    if (!eng::ui::Label::init()) return false;
    setFontName(kFontFile);
    setFontSize(kFontSize);
    setAnchorPoint(eng::Point(kHalf, kHalf));
    setPosition(eng::Point(0.0f, 0.0f));
    setColor(kWhite);
    return true;
}

void CNoticeLabel::OnRelease(eng::Ref* sender) {
    CAppNotice::callbackToBrowser(sender);
}

CAppNotice::~CAppNotice() {
    terminate();
}

CAppNotice* CAppNotice::create(const std::string& text) {
    CAppNotice* notice = eng::MakeAutoreleased<CAppNotice>();
    // The base initialiser is named in full because init is overloaded here; the text overload on
    // the next line does not call it.
    notice->eng::Node::init();
    notice->init(text);
    return notice;
}

bool CAppNotice::init(const std::string& text) {
    // Lets init run again on the same object: the old lines and panels go before new ones are
    // made.
    terminate();
    mPanels = eng::Array::create();
    // The array is held here until terminate releases it, since it has to outlast the call that
    // made it.
    mPanels->retain();
    const std::string lineBreak(kLineBreak);
    size_t start = 0;
    while (start < text.size()) {
        const size_t found = text.find(lineBreak, start);
        // The entry is added before the search result is known, so two breaks in a row give an
        // empty line, which still gets its own panel. A break at the very end adds none: "A[BR]"
        // is one line, "A[BR][BR]" is two.
        LabelInfo& line = mLines.emplace_back();
        if (found == std::string::npos) {
            line.mText.assign(text, start);
            break;
        }
        line.mText.assign(text, start, found - start);
        start = found + lineBreak.size();
    }
    std::vector<LabelInfo> runs;
    for (LabelInfo& line : mLines) {
        // The vector is reused between lines, and toLabelText only appends, so without this a line
        // would repeat the runs of those before it.
        runs.clear();
        toLabelText(line, runs);
        createLabel(runs);
    }
    return true;
}

void CAppNotice::terminate() {
    mLines.clear();
    if (mPanels != nullptr) {
        mPanels->release();
        mPanels = nullptr;
    }
}

// Walks the line from left to right and cuts it where tagged stretches begin and end. "Hi
// [/FADE]new[/END]!" gives three runs: "Hi ", "[/FADE]new[/END]" and "!". Tags stay in the runs
// for analysisTag to read, except the centring prefix, which is skipped here. An empty line gives
// no runs.
void CAppNotice::toLabelText(LabelInfo& line, std::vector<LabelInfo>& runs) {
    const std::string center(kCenterTag);
    // Only a line prefix centres: the tag elsewhere is text and must not cost the line its start.
    line.mCenter = StartsWith(line.mText, center);
    const std::string& text = line.mText;
    const size_t size = text.size();
    const size_t endSize = std::char_traits<char>::length(kEndTag);
    auto addRun = [&](size_t begin, size_t end) {
        LabelInfo& run = runs.emplace_back();
        run.mCenter = line.mCenter;
        run.mText.assign(text, begin, end - begin);
    };
    size_t rest = line.mCenter ? center.size() : 0;
    while (rest < size) {
        const size_t open = text.find(kTagOpen, rest);
        if (open == std::string::npos) {
            addRun(rest, size);
            break;
        }
        // Plain text ahead of a tag becomes its own run; the next pass then finds the tag exactly
        // at rest and takes the branch below.
        if (open > rest) {
            addRun(rest, open);
            rest = open;
            continue;
        }
        // The first end tag closes the run whatever tags lie between, so several tags can share
        // one end tag but runs cannot nest.
        const size_t close = text.find(kEndTag, rest);
        if (close == std::string::npos) {
            addRun(rest, size);
            break;
        }
        addRun(rest, close + endSize);
        rest = close + endSize;
    }
}

// Takes one tag per pass and erases it, so the next search finds the following one.
// "[/COLOR(255,0,0)][/FADE]new[/END]" sets mColor and mFade and leaves "new". Every branch must
// either shorten the text or return, or the loop would not end.
void CAppNotice::analysisTag(LabelInfo& run) {
    std::string& text = run.mText;
    for (;;) {
        const size_t open = text.find(kTagOpen);
        if (open == std::string::npos) return;
        const size_t close = text.find(']');
        // A "]" before the tag ends nothing: the run stays as it is.
        if (close == std::string::npos || close < open) return;
        const std::string tag = text.substr(open, close - open + 1);
        if (tag.find(kColorTag) != std::string::npos) {
            run.mColor = true;
            run.mRGB = analysisColor(tag);
            // Erases from the start of the run, not just the tag; the other branches cut only from
            // the tag onwards.
            text.erase(0, close + 1);
        } else if (tag == kFadeTag) {
            run.mFade = true;
            text.erase(open, tag.size());
        } else if (tag == kImageTag) {
            run.mImage = true;
            // A picture run is centred even when its line has no centring prefix.
            run.mCenter = true;
            text.erase(open, tag.size());
        } else if (tag == kUrlTag) {
            run.mLink = true;
            text.erase(open, tag.size());
        } else if (tag == kEndTag) {
            text.erase(open);
            return;
        } else {
            // An unknown tag ends the reading: it and what follows stay in the text, while flags
            // already set are kept.
            return;
        }
    }
}

// Each separator is searched for only after the previous one was found, so a missing one leaves
// all later positions unset and ReadComponent turns those parts into 0. "[/COLOR(10,20)]" has no
// second comma and gives (10, 0, 0).
eng::Color3B CAppNotice::analysisColor(const std::string& tag) {
    const size_t paren = tag.find('(');
    const size_t comma1 = paren == std::string::npos ? std::string::npos : tag.find(',', paren + 1);
    const size_t comma2 = comma1 == std::string::npos ? std::string::npos : tag.find(',', comma1 + 1);
    const size_t close = comma2 == std::string::npos ? std::string::npos : tag.find(')', comma2 + 1);
    const size_t redBegin = paren == std::string::npos ? std::string::npos : paren + 1;
    const size_t greenBegin = comma1 == std::string::npos ? std::string::npos : comma1 + 1;
    const size_t blueBegin = comma2 == std::string::npos ? std::string::npos : comma2 + 1;
    return eng::Color3B(ReadComponent(tag, redBegin, comma1), ReadComponent(tag, greenBegin, comma2),
                        ReadComponent(tag, blueBegin, close));
}

// Lays the runs out from left to right, with width as the running left edge. The runs are changed
// on the way, because analysisTag strips their tags. A line without runs still adds a panel of
// size zero, which keeps the panels matched to the lines.
void CAppNotice::createLabel(std::vector<LabelInfo>& runs) {
    CNoticePanel* panel = CNoticePanel::create();
    float width = 0.0f;
    float height = 0.0f;
    for (LabelInfo& run : runs) {
        // A run cut off without its "[/END]" is plain text, tags included.
        if (EndsWith(run.mText, kEndTag)) analysisTag(run);
        if (run.mImage) {
            // By now the tags are gone and the text is the bare file name. A refused picture takes
            // no room, and the rest of the line is still built.
            if (IsPlainFileName(run.mText)) {
                eng::ui::ImageView* image = eng::ui::ImageView::create();
                image->loadTexture(kPictureFormat + run.mText);
                const eng::Size size = image->getSize();
                image->setPositionX(width + (1.0f - image->getAnchorPoint().x) * size.width);
                width += size.width;
                height += size.height;
                panel->addChild(image);
            } else {
                eng::LogError("CAppNotice: picture name refused (not a plain file name)");
            }
        } else {
            CNoticeLabel* label = CNoticeLabel::create();
            label->setTouchEnabled(false);
            label->setText(run.mText);
            const eng::Size size = label->getSize();
            // Labels are anchored at their centre, so x is the left edge plus half the width: with
            // 100 already used, a label 60 wide sits at 130 and the next run starts at 160.
            label->setPositionX(width + (1.0f - label->getAnchorPoint().x) * size.width);
            height = std::max(height, size.height);
            if (run.mColor) label->setColor(run.mRGB);
            if (run.mFade) {
                auto* blink = eng::Sequence::create(eng::FadeTo::create(kBlinkHalfSeconds, kClear),
                                                    eng::FadeTo::create(kBlinkHalfSeconds, kOpaque), nullptr);
                label->runAction(eng::Repeat::create(blink, kBlinkRepeats));
                // A black copy at the same place does not blink, so the words stay readable in
                // black while the coloured label fades out. It adds nothing to the width.
                CNoticeLabel* shadow = CNoticeLabel::create();
                shadow->setTouchEnabled(false);
                shadow->setText(run.mText);
                shadow->setColor(kBlack);
                shadow->setPosition(label->getPosition());
                panel->addChild(shadow);
            }
            // Addresses come from the server: only web addresses open the browser, others stay text.
            if (run.mLink && CJavaAccessor::IsWebAddress(run.mText.c_str())) {
                label->setTouchEnabled(true);
                // The label is its own target, so the handler cannot outlive the widget that calls
                // it.
                label->addReleaseEvent(label, static_cast<eng::SEL_CallFuncO>(&CNoticeLabel::OnRelease));
            }
            panel->addChild(label);
            width += size.width;
        }
        // Each run overwrites this, so the last run of the line decides; a picture in last place
        // centres the whole panel.
        panel->mCenter = run.mCenter;
    }
    panel->setSize(eng::Size(width, height));
    // Heights are known only after all runs are built, so the vertical position is set in this
    // second pass.
    for (eng::ui::Widget* child : panel->getWidgetChildren()) child->setPositionY(height * kHalf);
    mPanels->addObject(panel);
}

void CAppNotice::setToScrollView(eng::ui::ScrollView* view) {
    if (view == nullptr || mPanels == nullptr || mPanels->count() == 0) return;
    const float viewWidth = view->getContentSize().width;
    for (eng::Ref* object : *mPanels) {
        auto* panel = static_cast<CNoticePanel*>(object);
        const float panelWidth = panel->getSize().width;
        // An empty line has no width to scale.
        if (panelWidth > 0.0f && viewWidth <= panelWidth) panel->setScaleX(viewWidth / panelWidth);
        if (panel->mCenter) {
            // Uses the scaled width: a 300 wide panel in a 400 wide view starts at 50, while a 500
            // wide one is first scaled to 0.8 and starts at 0.
            panel->setPositionX(viewWidth * kHalf - panelWidth * panel->getScaleX() * kHalf);
        }
        view->addChild(panel);
    }
}

// The sound plays before any check, so a tap is heard even when no browser scene can be opened.
void CAppNotice::callbackToBrowser(eng::Ref* sender) {
    CAppSound::PlaySE(kSelectSound, false);
    auto* label = dynamic_cast<CNoticeLabel*>(sender);
    if (label == nullptr) return;
    CSceneManager* manager = CSceneManager::mpInstance;
    if (manager == nullptr) {
        eng::LogError("CAppNotice: no scene manager to open the browser hand-off");
        return;
    }
    CMenuEtcBrowser::CInitData* data = CMenuEtcBrowser::CInitData::create(
        CMenuEtcBrowser::CInitData::kIndexAddress, label->getStringValue());
    manager->_State(CMenuEtcBrowser::kSceneKey, data, true);
}
