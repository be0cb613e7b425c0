/*
 * Builds the edit panel from the layout and keeps its zoom, scroll position and status figures in
 * step. Start-up has a fixed order: the widgets give the panel size, that size gives the scroll
 * content for each zoom level, and only then is the placement area put on the panel. Player
 * actions are forwarded to that area, and its delegate calls come back here to update the status
 * display or the root. When no panel fits the ship base, neither the area nor the status display
 * is created, so the forwarding methods test for them first.
 */
#include "constract/CConstractEdit.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/CAppTool.h"
#include "app/CAppUIUtil.h"
#include "constract/CConstractRoot.h"
#include "data/CUserData.h"
#include "data/tShipbaseParam.h"
#include "data/tUserShip.h"
#include "engine/base/Log.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIScrollView.h"

namespace {

constexpr const char* kLogTag = "CConstractEdit";
constexpr const char* kArrowUp = "parthp_up.png";
constexpr const char* kArrowDown = "parthp_down.png";
constexpr const char* kContentImage = "ImageView_15219";

// The text belongs to the user data, so use it at once and do not keep the pointer.
const char* ShipBaseId() {
    CUserData* user = TSingleton<CUserData>::mpInstance;
    return user ? user->mStatus.mShipBaseId.c_str() : "";
}

}  // namespace

// ---- status display ----

void CConstractEdit::CStatusUI::Initialize(eng::ui::Widget* layout, unsigned slots) {
    if (!layout) return;
    // This number is also the threshold for the too-many caution and the bound of the slot loops
    // in SetNumParts.
    mSlotNum = std::min<unsigned>(slots, kSlotMax);
    mCaution01 = layout->getChildByName("caution_01");
    mCaution02 = layout->getChildByName("caution_02");
    eng::ui::Widget* panel = layout->getChildByName("parts_num");
    if (!panel) eng::LogTagged(eng::LogLevel::Error, kLogTag, "the layout has no \"parts_num\"");
    if (panel) {
        mHp = panel->getChildByName("parts_hp");
        mHpUp = eng::ui::WidgetAs<eng::ui::ImageView>(panel->getChildByName("parts_hp_up"));
        mDef = panel->getChildByName("parts_def");
        mDefUp = eng::ui::WidgetAs<eng::ui::ImageView>(panel->getChildByName("parts_def_up"));
        for (int i = 0; i < kSlotMax; ++i) {
            char name[16];
            std::snprintf(name, sizeof(name), "partsnum_%02d", i);
            mSlots[i] = eng::ui::WidgetAs<eng::ui::ImageView>(panel->getChildByName(name));
            // Slots the base does not offer are switched off: with 6 slots, partsnum_06 to
            // partsnum_09.
            if (mSlots[i] && static_cast<unsigned>(i) >= mSlotNum) mSlots[i]->setEnabled(false);
        }
        mAttribute = eng::ui::WidgetAs<eng::ui::ImageView>(panel->getChildByName("parts_attribute"));
    }
    Caution(kCautionNone);
}

// Both widgets are set on each call, so a new caution replaces the old one; kCautionNone (-1)
// matches neither and clears both.
void CConstractEdit::CStatusUI::Caution(int caution) {
    if (mCaution01) mCaution01->setEnabled(caution == kCautionNoParts);
    if (mCaution02) mCaution02->setEnabled(caution == kCautionTooMany);
}

// The widgets' enabled flags are the only record of the current caution.
bool CConstractEdit::CStatusUI::IsCaution() const {
    return (mCaution01 && mCaution01->isEnabled()) || (mCaution02 && mCaution02->isEnabled());
}

// The sign of the change picks colour and arrow: value 120 with change -30 shows a red 120 and the
// down arrow; change 0 shows white and hides the arrow.
void CConstractEdit::CStatusUI::SetValue(eng::ui::Widget* label, eng::ui::ImageView* arrow, int32_t value,
                                         int32_t change) {
    if (label) {
        CAppUIUtil::SetText(label, std::to_string(value).c_str());
        CAppUIUtil::SetWidgetColor(label, change < 0   ? CAppUIUtil::kColorRed
                                          : change > 0 ? CAppUIUtil::kColorGreen
                                                       : CAppUIUtil::kColorWhite);
    }
    if (!arrow) return;
    arrow->setVisible(change != 0);
    if (change != 0)
        CAppUIUtil::SetTextureWithPList(arrow, change < 0 ? kArrowDown : kArrowUp,
                                        CConstractRoot::kPartsAtlas);
}

void CConstractEdit::CStatusUI::SetHp(int32_t value, int32_t change) {
    SetValue(mHp, mHpUp, value, change);
}

void CConstractEdit::CStatusUI::SetDef(int32_t value, int32_t change) {
    SetValue(mDef, mDefUp, value, change);
}

// Shows the parts grouped by element rather than in placement order, then works out the ship
// element from the same counts.
void CConstractEdit::CStatusUI::SetNumParts(const std::deque<tShipParts>& parts) {
    const size_t n = parts.size();
    Caution(n > mSlotNum ? kCautionTooMany : n == 0 ? kCautionNoParts : kCautionNone);
    mCounts.fill(0);
    // Counts only the parts that fit, so the counts add up to mSlotNum at most and the fill below
    // stays within the slots. Each slot is blanked first, or icons would remain after parts are
    // removed.
    for (unsigned i = 0; i < mSlotNum; ++i) {
        if (i < n) {
            const int32_t element = parts[i].mElement;
            if (element >= 0 && element < static_cast<int32_t>(mCounts.size())) ++mCounts[element];
        }
        SetPartsElement(i, 0);
    }
    unsigned slot = 0;
    // Parts with elements 3, 1, 3 on five slots give the frames 1, 3, 3, off, off. Element 0 is
    // skipped: such a part is in the counts, but its slot keeps the off frame.
    for (unsigned element = 1; element < mCounts.size(); ++element) {
        for (int32_t k = 0; k < mCounts[element]; ++k) SetPartsElement(slot++, element);
    }
    CalcShipElement();
}

// Element 0 is the off frame and 5 the last entry of kSlotFrames; anything beyond, or a slot
// without a widget, is ignored.
void CConstractEdit::CStatusUI::SetPartsElement(unsigned slot, unsigned element) {
    if (slot >= kSlotMax || element > 5 || !mSlots[slot]) return;
    CAppUIUtil::SetTextureWithPList(mSlots[slot], kSlotFrames[element], CConstractRoot::kPartsAtlas);
}

// Needs mCounts filled for the current parts. An element without an icon is still stored, and the
// picture stays as it was.
void CConstractEdit::CStatusUI::CalcShipElement() {
    mElement = tUserShipOne::CalcElement(mCounts, ShipBaseId());
    if (mAttribute && mElement >= 0 && mElement < CConstractRoot::kElementIconCount) {
        CAppUIUtil::SetTextureWithPList(mAttribute, CConstractRoot::gShipElementIconNames[mElement],
                                        CConstractRoot::kPartsAtlas);
    }
}

// ---- edit view ----

CConstractEdit* CConstractEdit::create(CConstractRoot* root) {
    auto* edit = new CConstractEdit();
    if (!edit->Initialize(root)) {
        // Drops the reference that new gave; on success autorelease hands that reference over
        // instead, so a caller who keeps the view must hold it.
        edit->release();
        return nullptr;
    }
    edit->autorelease();
    return edit;
}

CConstractEdit::~CConstractEdit() {
    Terminate();
}

// Fails only when the layout cannot be built. A ship base without a master row still returns true,
// with no edit panel.
bool CConstractEdit::Initialize(CConstractRoot* root) {
    mRoot = root;
    if (!BuildOnLayer(root, kLayoutFile, kLayoutAlignCenter, kLogTag)) return false;
    InitializeWidget();
    InitializeScaleData();
    InitializeObjectCtrl();
    return true;
}

// May run more than once. The placement area is left alone because it is a child of the edit
// panel.
void CConstractEdit::Terminate() {
    if (mStatus) mStatus->Terminate();
    mStatus.reset();
}

void CConstractEdit::Update(float dt) {
    CWidgetBase::Update(dt);
    if (mObjectCtrl) mObjectCtrl->Update();
}

void CConstractEdit::InitializeWidget() {
    eng::ui::Panel* root = GetWidget();
    const tShipbaseParam* base = tShipbaseParam::FindNow();
    if (!base) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "the ship base %s has no master row; no edit panel",
                       ShipBaseId());
    }
    // Hull size 1 picks "edit_m". Without a row, -1 matches no name, so the size panels found are
    // all disabled.
    mEditSize = base ? static_cast<int>(base->HullSize()) : -1;
    mEditView = eng::ui::WidgetAs<eng::ui::ScrollView>(root->getChildByName("edit_view"));
    if (mEditView) {
        mEditView->setDirection(eng::ui::ScrollDirection::Both);
        mEditView->setBounceEnabled(false);
    }
    mLayout = root->getChildByName("layout");
    if (mLayout) {
        mLayoutPos = mLayout->getPosition();
        mLayoutSize = mLayout->getSize();
    }
    mPin = eng::ui::WidgetAs<eng::ui::ImageView>(root->getChildByName("pin"));
    if (mPin) mPin->setVisible(false);
    if (eng::ui::Widget* parts = mLayout ? mLayout->getChildByName("image_parts") : nullptr)
        parts->setVisible(false);
    for (int i = 0; i < static_cast<int>(std::size(kEditSizeNames)); ++i) {
        auto* panel = eng::ui::WidgetAs<eng::ui::Panel>(root->getChildByName(kEditSizeNames[i]));
        if (!panel) continue;
        if (i == mEditSize) {
            mEditPanel = panel;
            // Position and size are kept unscaled; CalcZoom starts from them each time, so
            // repeated zooming does not add up.
            mEditPos = panel->getPosition();
            mEditSizeValue = panel->getSize();
        } else {
            panel->setEnabled(false);
        }
    }
    // A panel is chosen only when the master row exists, so base is not null from here on.
    if (!mEditPanel) return;
    mGrid = mEditPanel->getChildByName("grid");
    if (mGrid) mGridRect = eng::Rect(mGrid->getPosition(), mGrid->getSize());
    if (eng::ui::Widget* tile = mLayout ? mLayout->getChildByName("image_gridone") : nullptr) {
        const eng::Size one = tile->getSize();
        if (mGrid && one.width > 0.0f && one.height > 0.0f) {
            // Whole tiles only: a grid 410 wide with tiles of 40 gets 10 columns.
            const int columns = static_cast<int>(mGridRect.size.width / one.width);
            const int rows = static_cast<int>(mGridRect.size.height / one.height);
            for (int i = 0; i < columns; ++i) {
                for (int j = 0; j < rows; ++j) {
                    eng::ui::Widget* copy = tile->clone();
                    copy->setAnchorPoint(eng::Point());
                    copy->setPosition(eng::Point(one.width * i, one.height * j));
                    mGrid->addChild(copy);
                }
            }
        }
        tile->setEnabled(false);
    }
    if (auto* picture = eng::ui::WidgetAs<eng::ui::ImageView>(mEditPanel->getChildByName("base"))) {
        // Saved before the master offset is added, because AddParts places saved parts relative to
        // this point.
        mBaseOrigin = picture->getPosition();
        picture->setPosition(mBaseOrigin + eng::Point(base->OffsetX(), base->OffsetY()));
        picture->setAnchorPoint(eng::Point(0.5f, 0.5f));
        char path[256];
        // A null picture name becomes "", since %s must not be given a null pointer.
        std::snprintf(path, sizeof(path), CConstractObjectCtrl3::kPictureFormat,
                      base->Picture() ? base->Picture() : "");
        CAppUIUtil::SetTextureWithFile(picture, path);
    }
    mStatus = std::make_unique<CStatusUI>();
    mStatus->Initialize(root, base->PartCount());
}

void CConstractEdit::InitializeScaleData() {
    if (!mEditView) return;
    const eng::Size view = mEditView->getSize();
    for (int i = 0; i < kZoomLevels; ++i) {
        // The content is at least as large as the view: a panel 800 wide at scale 0.5 is 400, but
        // in a view of 640 the content is 640.
        eng::Size size(mEditSizeValue.width * kZoomScales[i], mEditSizeValue.height * kZoomScales[i]);
        size.width = std::max(size.width, view.width);
        size.height = std::max(size.height, view.height);
        mContentSizes[i] = size;
    }
    mZoomLevel = 0;
    CalcZoom();
}

void CConstractEdit::AddZoomLevel() {
    // Steps through the scales 0.5, 0.75, 1.0 and back to 0.5.
    mZoomLevel = (mZoomLevel + 1) % kZoomLevels;
    CalcZoom();
}

// Applies the current zoom level to content, panel and placement area, then scrolls so that the
// focused part stays at its place on screen, or, without a focus, by half the change in content
// size.
void CConstractEdit::CalcZoom() {
    if (!mEditView || !mEditPanel) return;
    mZoomLevel = std::min(mZoomLevel, kZoomLevels - 1);
    const float s = kZoomScales[mZoomLevel];
    // Scroll position, content size and the focus's screen position must be read before anything
    // is resized.
    const eng::Point oldPos = mEditView->getInnerContainerPosition();
    const eng::Size oldSize = mEditView->getInnerContainerSize();
    CConstractObjectCtrl3::CConstractObject* focus = mObjectCtrl ? mObjectCtrl->GetFocus() : nullptr;
    const eng::Point oldScreen =
        focus && focus->mNode ? focus->mNode->getParent()->convertToWorldSpace(focus->mNode->getPosition())
                              : eng::Point();
    const eng::Size content = mContentSizes[mZoomLevel];
    mEditView->setInnerContainerSize(content);
    if (eng::ui::Widget* image = mEditView->getChildByName(kContentImage)) image->setSize(content);
    mEditPanel->setScale(s);
    eng::Point at = mEditPos * s;
    const eng::Size scaled(mEditSizeValue.width * s, mEditSizeValue.height * s);
    // Centres a panel narrower than the content: 400 in 640 moves it right by 120.
    if (scaled.width < content.width) {
        at = at + eng::Point((content.width - scaled.width) / 2.0f, (content.height - scaled.height) / 2.0f);
    }
    mEditPanel->setPosition(at);
    if (mLayout) mLayout->setPosition(at);
    if (mObjectCtrl) mObjectCtrl->SetDisplayScale(s);
    eng::Point next;
    if (focus && focus->mNode) {
        // Restores the old scroll position before measuring, so the difference holds only what the
        // zoom moved. A part that went from 300 to 340 on screen scrolls the content by -40.
        mEditView->setInnerContainerPosition(oldPos);
        const eng::Point newScreen =
            focus->mNode->getParent()->convertToWorldSpace(focus->mNode->getPosition());
        next = oldPos + (oldScreen - newScreen);
    } else {
        // Content growing from 640 to 800 moves by -80, half the growth on each side.
        next = oldPos +
               eng::Point((oldSize.width - content.width) / 2.0f, (oldSize.height - content.height) / 2.0f);
    }
    const eng::Size view = mEditView->getSize();
    // Keeps the content covering the view: with view 640 and content 800, x stays within -160 and
    // 0. The inner min keeps the lower bound from exceeding the upper, which std::clamp requires.
    next.x = std::clamp(next.x, std::min(0.0f, view.width - content.width), 0.0f);
    next.y = std::clamp(next.y, std::min(0.0f, view.height - content.height), 0.0f);
    mEditView->setInnerContainerPosition(next);
    // Comes after the final scroll position is set. A focus can only come from mObjectCtrl, so it
    // is not null here.
    if (focus) mObjectCtrl->MoveFocusData(focus);
}

void CConstractEdit::InitializeObjectCtrl() {
    // A second call keeps the existing area.
    if (mObjectCtrl || !mEditPanel) return;
    mObjectCtrl = CConstractObjectCtrl3::create(GetWidget(), this);
    if (!mObjectCtrl) return;
    mObjectCtrl->SetViewData(mEditView, mEditSizeValue);
    mObjectCtrl->SetGridData(mGridRect);
    mObjectCtrl->setAnchorPoint(eng::Point());
    mObjectCtrl->setPosition(eng::Point());
    mEditPanel->addChild(mObjectCtrl);
    // The first CalcZoom ran before the area existed, so the scale is passed on here.
    mObjectCtrl->SetDisplayScale(kZoomScales[mZoomLevel]);
    if (mEditView) {
        const eng::Size view = mEditView->getSize();
        const eng::Size content = mEditView->getInnerContainerSize();
        // Starts centred: view 640 and content 800 give -80.
        mEditView->setInnerContainerPosition(
            eng::Point((view.width - content.width) * 0.5f, (view.height - content.height) * 0.5f));
    }
    mObjectCtrl->CreateTempAndDelegate(false);
}

// Returns -1 when there is no placement area, as does the overload without a point.
int CConstractEdit::AddParts(const char* partsId, const eng::Point& point, bool pinned) {
    return mObjectCtrl ? mObjectCtrl->AddParts(partsId, point + mBaseOrigin, pinned) : -1;
}

int CConstractEdit::AddParts(const char* partsId) {
    return mObjectCtrl ? mObjectCtrl->AddParts(partsId) : -1;
}

bool CConstractEdit::PratsMoveBegan(int index, const eng::Point& point) {
    return mObjectCtrl && mObjectCtrl->PratsMoveBegan(index, point);
}

bool CConstractEdit::PratsMoving(int index, const eng::Point& point) {
    return mObjectCtrl && mObjectCtrl->PratsMoving(index, point);
}

bool CConstractEdit::PratsMoveEnd(int index, const eng::Point& point) {
    return mObjectCtrl && mObjectCtrl->PratsMoveEnd(index, point);
}

// Returns a reference; the fallback is a member so that it stays valid as long as this view.
const tShipPartsSet& CConstractEdit::CreateWork(bool force) {
    return mObjectCtrl ? mObjectCtrl->CreateWork(force) : mEmpty;
}

const tShipPartsSet& CConstractEdit::CreateTempAndDelegate(bool force) {
    return mObjectCtrl ? mObjectCtrl->CreateTempAndDelegate(force) : mEmpty;
}

void CConstractEdit::FocusOff() {
    if (mObjectCtrl) mObjectCtrl->FocusOff();
}

void CConstractEdit::FocusFix() {
    if (mObjectCtrl) mObjectCtrl->FocusFix();
}

void CConstractEdit::FocusDelete() {
    if (mObjectCtrl) mObjectCtrl->FocusDelete();
}

void CConstractEdit::SetDefault() {
    if (mObjectCtrl) mObjectCtrl->SetDefault();
}

// Fills in only the pin, which is null when the layout has none.
void CConstractEdit::getBaseParts(tOut* out) {
    if (out) out->mPin = mPin;
}

void CConstractEdit::setNumPartsView(const std::deque<tShipParts>& parts) {
    if (mStatus) mStatus->SetNumParts(parts);
}

void CConstractEdit::setParamView(uint32_t hp, uint32_t hardness) {
    if (!mStatus || !mRoot) return;
    // Made signed before subtracting, so 100 against a loaded 150 gives -50 instead of wrapping to
    // a huge number.
    const int32_t h = static_cast<int32_t>(hp);
    const int32_t d = static_cast<int32_t>(hardness);
    mStatus->SetHp(h, h - static_cast<int32_t>(mRoot->GetLoadedHp()));
    mStatus->SetDef(d, d - static_cast<int32_t>(mRoot->GetLoadedDef()));
}

void CConstractEdit::setFocus(bool focused) {
    if (mRoot) mRoot->PartsFocus(focused);
}

// How far zoom and centring have moved the panel from its layout position: 100 in the layout and
// 170 now gives -70.
eng::Point CConstractEdit::getEditSubPos() const {
    return mEditPanel ? mEditPos - mEditPanel->getPosition() : eng::Point();
}
