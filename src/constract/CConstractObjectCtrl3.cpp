/*
 * Holds the ship parts laid out on a scrollable area and lets them be picked, dragged, pinned and
 * removed. A touch is converted to the area's own space, matched to the topmost part, and then
 * each move repositions that part, tests it against the grid and pushes it back inside the area.
 * Flag changes go through SwitchA or a part's own Switch, and mDirty records when the two part
 * sets must be rebuilt before the delegate gets new totals. SetViewData and SetGridData supply the
 * rectangles for these tests, so they belong before the first part is placed.
 */
#include "constract/CConstractObjectCtrl3.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "app/CAppSound.h"
#include "app/CAppUIUtil.h"
#include "constract/CConstractRoot.h"
#include "data/tPartsParam.h"
#include "engine/base/Log.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/UIScrollView.h"

namespace {

constexpr const char* kLogTag = "CConstractObjectCtrl3";
constexpr const char* kSeSelect = "Sound/se/SE_SELECT.mp3";
const eng::Color3B kWhite(255, 255, 255);
const eng::Color3B kGrey(128, 128, 128);
const eng::Color3B kDark(64, 64, 64);

std::string Text(int value) {
    return std::to_string(value);
}

}  // namespace

// ---- one part ----

bool CConstractObjectCtrl3::CConstractObject::Initialize(const tPartsParam* record, eng::ui::Widget* parent,
                                                         const eng::ui::ImageView* pin, uint32_t priority) {
    if (!record || !parent) return false;
    mRecord = record;
    mPriority = priority;
    // The node carries everything the part draws and starts hidden; switching kSwitchShow on makes
    // it visible.
    mNode = eng::ui::Widget::create();
    mNode->setVisible(false);
    mNode->setPosition(eng::Point());
    parent->addChild(mNode, static_cast<int>(priority));

    mPicture = eng::ui::ImageView::create();
    mPicture->setAnchorPoint(eng::Point(0.5f, 0.5f));
    char path[256];
    std::snprintf(path, sizeof(path), kPictureFormat, record->Picture() ? record->Picture() : "");
    // A missing picture is only logged. The part is still created, with whatever size the image
    // view reports, so a ship with a bad picture path can still be edited.
    if (!mPicture->loadTexture(path))
        eng::LogTagged(eng::LogLevel::Warning, kLogTag, "part %s has no picture %s", record->Id(), path);
    const eng::Size size = mPicture->getSize();
    // The rectangle is centred on the node because the picture is anchored at its middle: an 80 by
    // 40 picture gives origin (-40, -20). RectL and RectW then only have to add a position.
    mRect = eng::Rect(-size.width / 2.0f, -size.height / 2.0f, size.width, size.height);

    mHighlight = eng::ui::Panel::create();
    mHighlight->setAnchorPoint(eng::Point(0.5f, 0.5f));
    mHighlight->setSize(size);
    mHighlight->setBackGroundColorType(eng::ui::BackgroundColorType::Solid);
    mHighlight->setBackGroundColor(kWhite);
    mHighlight->setBackGroundColorOpacity(kHighlightOpacity);
    mHighlight->setVisible(false);

    // The highlight goes in before the picture so that it lies behind it, and the pin comes last
    // so that it lies on top.
    mNode->addChild(mHighlight);
    mNode->addChild(mPicture);
    if (pin) {
        // The delegate's pin is only a template; each part needs its own copy, since a widget can
        // have just one parent.
        mPin = static_cast<eng::ui::ImageView*>(pin->clone());
        mPin->setEnabled(true);
        mPin->setVisible(false);
        mNode->addChild(mPin);
    }
    return true;
}

void CConstractObjectCtrl3::CConstractObject::Terminate() {
    // Removing the node takes the picture, highlight and pin with it, so all four pointers are
    // cleared together. A second call then finds no node and does nothing.
    if (mNode) mNode->removeFromParentAndCleanup(true);
    mNode = nullptr;
    mPicture = nullptr;
    mPin = nullptr;
    mHighlight = nullptr;
}

// The same number sets the drawing order and decides in ContactTarget which of several overlapping
// parts is hit, so both must change together.
void CConstractObjectCtrl3::CConstractObject::Prio(uint32_t priority) {
    mPriority = priority;
    if (mNode) mNode->setZOrder(static_cast<int>(priority));
}

// Gives the rectangle in the area's own space, the space in which the grid and area rectangles are
// compared with it.
eng::Rect CConstractObjectCtrl3::CConstractObject::RectL() const {
    const eng::Point at = mNode ? mNode->getPosition() : eng::Point();
    return eng::Rect(mRect.origin + at, mRect.size);
}

eng::Rect CConstractObjectCtrl3::CConstractObject::RectW() const {
    if (!mNode || !mNode->getParent()) return mRect;
    const eng::Point at = mNode->getParent()->convertToWorldSpace(mNode->getPosition());
    return eng::Rect(mRect.origin + at, mRect.size);
}

bool CConstractObjectCtrl3::CConstractObject::IsContact(const eng::Point& world) const {
    return RectW().containsPoint(world);
}

bool CConstractObjectCtrl3::CConstractObject::IsContactL(const eng::Point& point) const {
    return RectL().containsPoint(point);
}

void CConstractObjectCtrl3::CConstractObject::MoveStart() {
    // A pinned part records no start position, and Moving refuses it too, so it stays put during a
    // drag.
    if (mIsFix || !mNode) return;
    mIsMove = true;
    mMoveStart = mNode->getPosition();
}

void CConstractObjectCtrl3::CConstractObject::Moving(const eng::Point& delta) {
    if (mIsFix || !mNode) return;
    // The delta is the whole distance since the touch began, not the last step. A part that
    // started at x 100 and was pushed back from 130 to 120 goes to 125 when the delta becomes 25,
    // so corrections never add up.
    mNode->setPosition(mMoveStart + delta);
}

void CConstractObjectCtrl3::CConstractObject::MoveEnd(const eng::Point& delta) {
    Moving(delta);
    // Cleared even for a pinned part, which Moving has left where it was.
    mIsMove = false;
}

void CConstractObjectCtrl3::CConstractObject::ColorBG(const eng::Color3B& colour) {
    if (mHighlight) mHighlight->setBackGroundColor(colour);
}

void CConstractObjectCtrl3::CConstractObject::ColorMode(int mode) {
    if (mode == mColorMode || !mPicture || !mHighlight) return;
    mColorMode = mode;
    // Resetting the tint first means that only the modes for parts outside the grid have to darken
    // the picture.
    mPicture->setColor(kWhite);
    switch (mode) {
        case kColorIn:
            mHighlight->setVisible(false);
            break;
        case kColorInFocus:
            ColorBG(kWhite);
            mHighlight->setVisible(true);
            break;
        case kColorOutFocus:
            mPicture->setColor(kDark);
            ColorBG(kGrey);
            mHighlight->setVisible(true);
            break;
        default:
            mPicture->setColor(kDark);
            ColorBG(kGrey);
            mHighlight->setVisible(false);
            break;
    }
}

void CConstractObjectCtrl3::CConstractObject::ColorUpdate() {
    if (mIsInGrid) {
        ColorMode(mIsFocus ? kColorInFocus : kColorIn);
    } else {
        ColorMode(mIsFocus ? kColorOutFocus : kColorOut);
    }
}

// The result tells whether the part sets must be rebuilt, not whether the flag changed: it is true
// only for the grid and show kinds. SwitchA and UpdateAreaGrid turn it into mDirty.
bool CConstractObjectCtrl3::CConstractObject::Switch(int kind, bool value, bool force) {
    // The order must follow the values of the kSwitch constants, because kind is used directly as
    // the index.
    bool* flags[] = {&mIsFix, &mIsInGrid, &mIsShow, &mIsFocus, &mIsMove};
    if (kind < kSwitchFix || kind > kSwitchMove) return false;
    bool& flag = *flags[kind];
    // With force, an unchanged value still runs its side effects and reports its result;
    // UpdateAreaGridAll relies on this.
    if (flag == value && !force) return false;
    flag = value;
    switch (kind) {
        case kSwitchFix:
            if (mPin) mPin->setVisible(value);
            return false;
        case kSwitchInGrid:
            ColorUpdate();
            return true;
        case kSwitchShow:
            if (mNode) mNode->setVisible(value);
            return true;
        case kSwitchFocus:
            ColorUpdate();
            return false;
        default:
            return false;
    }
}

// ---- the area ----

CConstractObjectCtrl3* CConstractObjectCtrl3::create(eng::ui::Widget* layout,
                                                     CConstractPartsDelegate* delegate) {
    auto* area = new CConstractObjectCtrl3();
    if (!area->init() || !area->Initialize(layout, delegate)) {
        delete area;
        return nullptr;
    }
    area->autorelease();
    return area;
}

CConstractObjectCtrl3::~CConstractObjectCtrl3() {
    // The parts take their nodes out of the area here, while the panel that is their parent still
    // exists.
    for (auto& part : mParts) part->Terminate();
}

bool CConstractObjectCtrl3::Initialize(eng::ui::Widget* layout, CConstractPartsDelegate* delegate) {
    // The delegate is called later without further checks, so an area without one must not come
    // into being. A missing focus panel is tolerated, because the methods that use it return
    // early.
    if (!layout || !delegate) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "no layout or no delegate");
        return false;
    }
    mDelegate = delegate;
    setTouchEnabled(true);
    mFocusPanel = eng::ui::WidgetAs<eng::ui::Panel>(layout->getChildByName("panel_focus"));
    if (mFocusPanel) {
        mFocusElement =
            eng::ui::WidgetAs<eng::ui::ImageView>(mFocusPanel->getChildByName("image_focus_attribute"));
        mFocusHp = mFocusPanel->getChildByName("text_focus_hp");
        mFocusDef = mFocusPanel->getChildByName("text_focus_def");
        mFocusPanel->setEnabled(false);
    } else {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "the layout has no \"panel_focus\"");
    }
    mTouchStart = eng::Point();
    mFocus = nullptr;
    mDragged = nullptr;
    UpdateAreaGridAll();
    return true;
}

void CConstractObjectCtrl3::SetViewData(eng::ui::ScrollView* view, const eng::Size& size) {
    mView = view;
    // The area begins at (0, 0) in its own space; UpdateAreaGrid keeps parts within this
    // rectangle.
    mAreaRect = eng::Rect(eng::Point(), size);
    setSize(size);
}

void CConstractObjectCtrl3::SetGridData(const eng::Rect& rect) {
    // Only stores the rectangle. Parts already placed keep their old grid state until they are
    // moved or UpdateAreaGridAll runs.
    mGridRect = rect;
}

int CConstractObjectCtrl3::AddParts(const char* partsId) {
    const tPartsParam* record = partsId ? tPartsParam::Find(partsId) : nullptr;
    if (!record) {
        eng::LogTagged(eng::LogLevel::Warning, kLogTag, "part %s has no master row; not placed",
                       partsId ? partsId : "(null)");
        return -1;
    }
    CConstractPartsDelegate::tOut out;
    mDelegate->getBaseParts(&out);
    // The counter only grows, so a new part lies above those placed or picked up before it.
    const uint32_t priority = mPriorityCounter++;
    auto part = std::make_unique<CConstractObject>();
    if (!part->Initialize(record, this, out.mPin, priority)) return -1;
    CConstractObject* added = part.get();
    mParts.push_back(std::move(part));
    // The part must already be in mParts at this point, since SwitchA walks that list and rebuilds
    // the sets from it. Focusing the new part also takes the focus from the others.
    SwitchA(added, kSwitchShow, true);
    SwitchA(added, kSwitchFocus, true);
    SwitchA(added, kSwitchFix, false);
    // The index holds only until a part before it is removed, as erasing shifts the later ones
    // down.
    return static_cast<int>(mParts.size()) - 1;
}

int CConstractObjectCtrl3::AddParts(const char* partsId, const eng::Point& point, bool pinned) {
    const int index = AddParts(partsId);
    CConstractObject* part = At(index);
    if (!part) return -1;
    part->mNode->setPosition(point);
    UpdateAreaGrid(part, false);
    CreateTempAndDelegate(false);
    if (pinned) {
        mFocus = part;
        // FocusFix toggles the pin, and a freshly added part is unpinned, so this call pins it.
        FocusFix();
    }
    // A null part with true means no focus at all: mFocus becomes null, the delegate is told
    // false, and each part loses its focus flag.
    SwitchA(nullptr, kSwitchFocus, true);
    return index;
}

bool CConstractObjectCtrl3::PratsMoveBegan(int index, const eng::Point& point) {
    CConstractObject* part = At(index);
    if (!part) return false;
    const eng::Point q = convertToNodeSpace(point);
    // The part is put under the finger before MoveStart stores its position as the start of the
    // drag, so the first delta is measured from there.
    part->mNode->setPosition(q);
    MoveStart(part, q, false);
    mDirty = true;
    return true;
}

bool CConstractObjectCtrl3::PratsMoving(int index, const eng::Point& point) {
    if (!At(index)) return false;
    // The index is only checked for validity; what moves is mDragged, set by PratsMoveBegan.
    DragMoved(point);
    return true;
}

bool CConstractObjectCtrl3::PratsMoveEnd(int index, const eng::Point& point) {
    if (!At(index)) return false;
    DragEnded(point);
    return true;
}

void CConstractObjectCtrl3::FocusFix() {
    if (mFocus) SwitchA(mFocus, kSwitchFix, !mFocus->mIsFix);
}

void CConstractObjectCtrl3::FocusOff() {
    StartFocusData(false, nullptr);
    if (mFocus) mFocus->Switch(kSwitchFocus, false, false);
    mFocus = nullptr;
    mDragged = nullptr;
    mDelegate->setFocus(false);
}

void CConstractObjectCtrl3::FocusDelete() {
    // A local copy is needed because hiding the part makes SwitchA clear mFocus. Hiding comes
    // first so that the totals sent to the delegate already leave the part out while the object
    // still exists.
    CConstractObject* part = mFocus;
    if (!part) return;
    SwitchA(part, kSwitchShow, false);
    if (mDragged == part) mDragged = nullptr;
    if (mFocus == part) mFocus = nullptr;
    // Sub takes the first part of that id; a twin placed earlier must not go in this one's place.
    for (auto it = mParts.begin(); it != mParts.end(); ++it) {
        if (it->get() == part) {
            part->Terminate();
            mParts.erase(it);
            break;
        }
    }
    StartFocusData(false, nullptr);
}

void CConstractObjectCtrl3::SetDefault() {
    // Find returns the first part with the given id, and for the id of the part at index 0 that is
    // this very part, so each pass removes the front one. The break prevents an endless loop
    // should a removal fail.
    while (CConstractObject* first = At(0)) {
        if (!Sub(first->mRecord->Id())) break;
    }
    mFocus = nullptr;
    mDragged = nullptr;
    mOverScroll = false;
    UpdateAreaGridAll();
    StartFocusData(false, nullptr);
    mDelegate->setFocus(false);
}

void CConstractObjectCtrl3::CreateTemp(bool force) {
    // Moves during a drag come here repeatedly, so the sets are rebuilt only after a change that
    // matters or on request.
    if (!mDirty && !force) return;
    mWork.Clear();
    mTemp.Clear();
    for (const auto& part : mParts) {
        if (!part->mIsShow) continue;
        tShipParts one;
        one.mPartsId = part->mRecord->Id();
        one.mPosition = part->mNode->getPosition();
        one.mPriority = part->mPriority;
        one.mHp = static_cast<int32_t>(part->mRecord->Hp());
        one.mHardness = static_cast<int32_t>(part->mRecord->Hardness());
        one.mElement = static_cast<int32_t>(part->mRecord->Element());
        one.mIsInGrid = part->mIsInGrid ? 1 : 0;
        one.mIsFix = part->mIsFix ? 1 : 0;
        // mWork receives each shown part and mTemp only those in the grid: with three shown and
        // one of them outside, they get three and two entries.
        mWork.Add(one);
        if (one.mIsInGrid) mTemp.Add(one);
    }
    mDirty = false;
}

// Pass force when current positions or pins are needed, since moving a part without crossing the
// grid's edge, or pinning it, does not mark the sets as changed.
const tShipPartsSet& CConstractObjectCtrl3::CreateWork(bool force) {
    CreateTemp(force);
    return mWork;
}

const tShipPartsSet& CConstractObjectCtrl3::CreateTempAndDelegate(bool force) {
    CreateTemp(force);
    // The delegate is told on each call, even when CreateTemp had nothing to rebuild.
    mDelegate->setNumPartsView(mTemp.mParts);
    mDelegate->setParamView(static_cast<uint32_t>(mTemp.mHp), static_cast<uint32_t>(mTemp.mHardness));
    return mTemp;
}

CConstractObjectCtrl3::CConstractObject* CConstractObjectCtrl3::Find(const char* partsId) const {
    if (!partsId) return nullptr;
    for (const auto& part : mParts) {
        // Compares the text, not the pointers. Several parts may share an id, and the one placed
        // first wins.
        if (std::string(part->mRecord->Id()) == partsId) return part.get();
    }
    return nullptr;
}

CConstractObjectCtrl3::CConstractObject* CConstractObjectCtrl3::At(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= mParts.size()) return nullptr;
    return mParts[static_cast<size_t>(index)].get();
}

bool CConstractObjectCtrl3::Sub(const char* partsId) {
    CConstractObject* part = Find(partsId);
    if (!part) return false;
    // Both pointers are dropped before the erase destroys the part. The delegate is not told here;
    // the new totals go out with the next CreateTempAndDelegate.
    if (mFocus == part) mFocus = nullptr;
    if (mDragged == part) mDragged = nullptr;
    part->Terminate();
    mParts.erase(
        std::find_if(mParts.begin(), mParts.end(), [&](const auto& one) { return one.get() == part; }));
    mDirty = true;
    return true;
}

bool CConstractObjectCtrl3::SwitchA(CConstractObject* part, int kind, bool value) {
    const bool result = part ? part->Switch(kind, value, false) : false;
    if (kind == kSwitchFocus) {
        mFocus = value ? part : nullptr;
        mDelegate->setFocus(part != nullptr && value);
        for (const auto& other : mParts) {
            // At most one part keeps the focus, so it is taken from all the others, whichever way
            // this part was switched.
            if (other.get() != part) other->Switch(kSwitchFocus, false, false);
        }
    }
    if (kind == kSwitchMove && !value && !part) {
        for (const auto& other : mParts) other->Switch(kSwitchMove, false, false);
    }
    // A hidden part may be neither pinned nor focused. These nested calls run before mDirty is set
    // below, so the rebuild for the hiding itself happens in the outer call.
    if (kind == kSwitchShow && !value) {
        SwitchA(part, kSwitchFix, false);
        SwitchA(part, kSwitchFocus, false);
    }
    if (result) mDirty = true;
    CreateTempAndDelegate(result);
    return result;
}

void CConstractObjectCtrl3::MoveFocusData(CConstractObject* part) {
    if (!mFocusPanel || !part || !part->mNode) return;
    const eng::Point at = part->mNode->getPosition() * mScale;
    const float w = part->mRect.size.width;
    const float h = part->mRect.size.height;
    // The position is that of the panel's top right corner, as StartFocusData anchors it there. At
    // scale 0.5 a part of 80 by 40 at (200, 100) has its left edge at 80 and its top at 60; the
    // panel sits half of kFocusGap left of that edge, level with the top.
    mFocusPanel->setPosition(at + eng::Point(-kFocusGap * mScale - mScale * w / 2.0f, mScale * h / 2.0f));
    mFocusPanel->setBackGroundColor(part->mIsInGrid ? kWhite : kGrey);
}

void CConstractObjectCtrl3::StartFocusData(bool show, CConstractObject* part) {
    if (!mFocusPanel) return;
    // Without a part the panel is switched off whatever show says, which lets callers close it
    // without knowing what it displayed.
    if (!part) {
        mFocusPanel->setEnabled(false);
        return;
    }
    mFocusPanel->setEnabled(show);
    if (!show) return;
    mFocusPanel->setAnchorPoint(eng::Point(1.0f, 1.0f));
    mFocusPanel->setBackGroundColorType(eng::ui::BackgroundColorType::Solid);
    mFocusPanel->setBackGroundColorOpacity(kFocusOpacity);
    MoveFocusData(part);
    if (mFocusHp) CAppUIUtil::SetText(mFocusHp, Text(static_cast<int>(part->mRecord->Hp())).c_str());
    if (mFocusDef) CAppUIUtil::SetText(mFocusDef, Text(static_cast<int>(part->mRecord->Hardness())).c_str());
    const int element = static_cast<int>(part->mRecord->Element());
    if (mFocusElement && element >= 0 && element < CConstractRoot::kElementIconCount) {
        CAppUIUtil::SetTextureWithPList(mFocusElement, CConstractRoot::gShipElementIconNames[element],
                                        CConstractRoot::kPartsAtlas);
    }
}

void CConstractObjectCtrl3::UpdateAreaGrid(CConstractObject* part, bool force) {
    if (!part || !part->mNode) return;
    // Taken before any correction, so the grid test and the push back judge the same rectangle.
    const eng::Rect r = part->RectL();
    if (part->Switch(kSwitchInGrid, IsRect(r, mGridRect), force)) mDirty = true;
    // The push back inside the area is not judged against the grid again.
    eng::Point shift;
    if (FixRect(r, mAreaRect, &shift)) part->mNode->setPosition(part->mNode->getPosition() + shift);
}

void CConstractObjectCtrl3::UpdateAreaGridAll() {
    // Forcing makes each part report a change even if its grid state is the same, which suits a
    // call made after the rectangles have changed.
    for (const auto& part : mParts) UpdateAreaGrid(part.get(), true);
    CreateTempAndDelegate(true);
}

CConstractObjectCtrl3::CConstractObject* CConstractObjectCtrl3::ContactTarget(const eng::Point& point) const {
    CConstractObject* best = nullptr;
    for (const auto& part : mParts) {
        if (!part->mIsShow || !part->IsContactL(point)) continue;
        // Among overlapping parts the highest priority wins, which is also the one drawn on top.
        // Pinned parts count as well, so they can still be selected and unpinned.
        if (!best || part->mPriority > best->mPriority) best = part.get();
    }
    return best;
}

void CConstractObjectCtrl3::MoveStart(CConstractObject* part, const eng::Point& point, bool place) {
    mDragged = part;
    if (!part) {
        StartFocusData(false, nullptr);
        return;
    }
    mTouchStart = point;
    // Picking a part up raises it above the others, for drawing and for later hits alike.
    part->Prio(mPriorityCounter++);
    SwitchA(part, kSwitchFocus, true);
    // Has to precede the part's own MoveStart, which remembers the current position as the base
    // for all later deltas.
    if (place) part->mNode->setPosition(point);
    part->MoveStart();
    SwitchA(part, kSwitchMove, true);
    UpdateAreaGrid(part, false);
    CreateTempAndDelegate(false);
    StartFocusData(true, part);
    CAppSound::PlaySE(kSeSelect, false);
}

void CConstractObjectCtrl3::Moveing(const eng::Point& point) {
    if (!mDragged) return;
    mDragged->Moving(point - mTouchStart);
    UpdateAreaGrid(mDragged, false);
    CreateTempAndDelegate(false);
    MoveFocusData(mDragged);
}

// mDragged is kept after the finger lifts; the next MoveStart replaces it, and removing the part
// or dropping the focus clears it.
void CConstractObjectCtrl3::MoveEnd(const eng::Point& point) {
    if (!mDragged) return;
    mDragged->MoveEnd(point - mTouchStart);
    UpdateAreaGrid(mDragged, false);
    CreateTempAndDelegate(false);
    MoveFocusData(mDragged);
}

bool CConstractObjectCtrl3::FixFloatLimit(float a, float b, float* out) {
    if (!(a < b)) return false;
    // The result is the shift back to the bound: -5 against a lower bound of 0 gives 5.
    // FixFloatOver does the same for the upper bound, where 110 against 100 gives -10.
    if (out) *out = b - a;
    return true;
}

bool CConstractObjectCtrl3::FixFloatOver(float a, float b, float* out) {
    if (!(a > b)) return false;
    if (out) *out = b - a;
    return true;
}

bool CConstractObjectCtrl3::FixRect(const eng::Rect& inner, const eng::Rect& outer, eng::Point* out) {
    eng::Point shift;
    bool fixed = false;
    float d = 0.0f;
    if (FixFloatLimit(inner.getMinX(), outer.getMinX(), &d)) {
        shift.x = d;
        fixed = true;
    }
    // If the inner rectangle is wider than the outer one, both horizontal tests can succeed, and
    // this later one decides, aligning the right edges. The vertical pair behaves likewise with
    // the top edges.
    if (FixFloatOver(inner.getMaxX(), outer.getMaxX(), &d)) {
        shift.x = d;
        fixed = true;
    }
    if (FixFloatLimit(inner.getMinY(), outer.getMinY(), &d)) {
        shift.y = d;
        fixed = true;
    }
    if (FixFloatOver(inner.getMaxY(), outer.getMaxY(), &d)) {
        shift.y = d;
        fixed = true;
    }
    if (fixed && out) *out = shift;
    return fixed;
}

void CConstractObjectCtrl3::Update() {
    // Scrolling runs from here rather than from touch events, so it goes on while the finger rests
    // near the border.
    if (mOverScroll) StateOverScroll();
}

void CConstractObjectCtrl3::StateOverScroll() {
    if (!mView || !mView->getParent()) return;
    const eng::Size viewSize = mView->getSize();
    const eng::Point low = mView->convertToWorldSpace(eng::Point());
    const eng::Point high = mView->convertToWorldSpace(eng::Point(viewSize.width, viewSize.height));
    const eng::Point p = mLastDrag;
    float dx = 0.0f;
    float dy = 0.0f;
    // A finger near the left or lower border moves the content by a positive step, bringing the
    // hidden part on that side into view; the opposite borders use a negative step.
    if (p.x < low.x + kScrollBandX) {
        dx = kScrollStep;
    } else if (p.x > high.x - kScrollBandX) {
        dx = -kScrollStep;
    }
    if (p.y < low.y + kScrollBandY) {
        dy = kScrollStep;
    } else if (p.y > high.y - kScrollBandY) {
        dy = -kScrollStep;
    }
    if (dx == 0.0f && dy == 0.0f) return;
    const eng::Size content = mView->getInnerContainerSize();
    eng::Point at = mView->getInnerContainerPosition() + eng::Point(dx, dy);
    // With a view 400 wide and content 1000 wide, x stays between -600 and 0. Content narrower
    // than the view gives 0 for both limits, since std::min keeps the lower limit from exceeding
    // the upper one that std::clamp requires.
    at.x = std::clamp(at.x, std::min(0.0f, viewSize.width - content.width), 0.0f);
    at.y = std::clamp(at.y, std::min(0.0f, viewSize.height - content.height), 0.0f);
    mView->setInnerContainerPosition(at);
    // The content has moved under a finger that has not, so the same world point now means another
    // place in the area; repeating the move keeps the part under the finger.
    if (mOverScroll) DragMoved(p);
}

void CConstractObjectCtrl3::DragMoved(const eng::Point& world) {
    if (!mDragged) return;
    Moveing(convertToNodeSpace(world));
    // Kept in world space, because a point in the area's space would go stale with each scroll
    // step.
    mLastDrag = world;
    mOverScroll = true;
}

void CConstractObjectCtrl3::DragEnded(const eng::Point& world) {
    // Scrolling stops first, so that no later Update can move the part after it has been put down.
    mOverScroll = false;
    if (mDragged) MoveEnd(convertToNodeSpace(world));
}

bool CConstractObjectCtrl3::onTouchBegan(const eng::Point& world) {
    const eng::Point q = convertToNodeSpace(world);
    CConstractObject* part = ContactTarget(q);
    MoveStart(part, q, false);
    // Decided once at the start and kept for the whole gesture, so a scroll does not turn into a
    // drag when the finger passes over a part.
    mTouchToView = part == nullptr;
    if (part) return true;
    SwitchA(nullptr, kSwitchFocus, true);
    // No part under the finger: the touch is the edit view's, which scrolls.
    return eng::ui::Panel::onTouchBegan(world);
}

void CConstractObjectCtrl3::onTouchMoved(const eng::Point& world) {
    // The second condition also covers a part removed in the middle of its drag, as that clears
    // mDragged.
    if (mTouchToView || !mDragged) {
        eng::ui::Panel::onTouchMoved(world);
        return;
    }
    DragMoved(world);
}

void CConstractObjectCtrl3::onTouchEnded(const eng::Point& world) {
    mOverScroll = false;
    if (mTouchToView || !mDragged) {
        eng::ui::Panel::onTouchEnded(world);
        return;
    }
    MoveEnd(convertToNodeSpace(world));
}

void CConstractObjectCtrl3::onTouchCancelled(const eng::Point& world) {
    // A cancelled touch counts as a normal end: the part stays where it was dragged and does not
    // return to its start.
    onTouchEnded(world);
}
