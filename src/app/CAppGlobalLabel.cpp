/*
 * Keeps one reference-counted label and appends formatted lines to it. Holder owns the instance,
 * while mpInstance is the pointer callers use and is cleared by the destructor. Text is dropped
 * until Initialize has made the label and Regist has given it a parent.
 */
#include "app/CAppGlobalLabel.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "app/CAppFontCode.h"
#include "engine/render/LabelBMFont.h"
#include "engine/scene/Director.h"

namespace {

constexpr size_t kTextBufferBytes = 1024;

}  // namespace

std::unique_ptr<CAppGlobalLabel>& CAppGlobalLabel::Holder() {
    static std::unique_ptr<CAppGlobalLabel> holder;
    return holder;
}

void CAppGlobalLabel::Initialize(int unused) {
    if (Holder()) return;
    Holder() = std::make_unique<CAppGlobalLabel>();
    mpInstance = Holder().get();
    eng::LabelBMFont* label = eng::LabelBMFont::create("", kFontFile);
    if (!label) return;
    // This reference keeps the label alive while it has no parent; the destructor releases it.
    label->retain();
    // Anchor (0, 1) is the label's top-left corner, so added lines grow downwards from the top of
    // the visible area.
    label->setAnchorPoint(eng::Point(0.0f, 1.0f));
    label->setPosition(eng::Point(0.0f, eng::Director::instance().getVisibleSize().height));
    mpInstance->mLabel = label;
}

void CAppGlobalLabel::Terminate() {
    Holder().reset();
}

CAppGlobalLabel::~CAppGlobalLabel() {
    if (mLabel) {
        mLabel->removeFromParentAndCleanup(true);
        mLabel->release();
    }
    mLabel = nullptr;
    mParent = nullptr;
    if (mpInstance == this) mpInstance = nullptr;
}

void CAppGlobalLabel::Regist(eng::Node* node) {
    mParent = node;
    if (mParent && mLabel) {
        // The label must leave its old parent before it joins a new one; the reference from
        // Initialize carries it across.
        mLabel->removeFromParentAndCleanup(false);
        mParent->addChild(mLabel, kLabelZOrder);
    }
}

void CAppGlobalLabel::SetText(const char* format, ...) {
    if (!mParent || !mLabel || !format) return;
    char buffer[kTextBufferBytes];
    va_list args;
    va_start(args, format);
    vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    std::string text = mLabel->getString();
    // The first line gets no separator: "a" followed by "b" gives "a", a newline, then "b".
    if (!text.empty()) text += "\n";
    text += buffer;
    mLabel->setString(CAppFontCode::SJis2Utf8(text));
}

void CAppGlobalLabel::Clear() {
    if (mParent && mLabel) mLabel->setString("");
}

void CAppGlobalLabel::Scale(float scale) {
    if (mLabel) mLabel->setScale(scale);
}

void CAppGlobalLabel::Color(const eng::Color3B& color) {
    if (mLabel) mLabel->setColor(color);
}

void CAppGlobalLabel::Show(bool show) {
    if (mLabel) mLabel->setVisible(show);
}
