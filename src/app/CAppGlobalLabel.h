// An on-screen text overlay for debugging: one bitmap-font label at the top-left corner of a node the
// game registers, to which lines are appended. Main thread only.
#pragma once

#include <memory>

#include "app/TSingleton.h"
#include "engine/base/Color.h"

namespace eng {
class LabelBMFont;
class Node;
}  // namespace eng

class CAppGlobalLabel : public TSingleton<CAppGlobalLabel> {
public:
    static constexpr const char* kFontFile = "UI/font/font.fnt";
    // Above every screen of the node it is shown on.
    static constexpr int kLabelZOrder = 20000;

    // Makes the instance (once) and its empty label at the top-left corner; no parent yet.
    static void Initialize(int unused);
    // Destroys the instance (the label leaves its parent).
    static void Terminate();

    CAppGlobalLabel() = default;
    ~CAppGlobalLabel();
    CAppGlobalLabel(const CAppGlobalLabel&) = delete;
    CAppGlobalLabel& operator=(const CAppGlobalLabel&) = delete;

    // Shows the label on `node` at z order 20000.
    void Regist(eng::Node* node);
    // Appends the printf-style text (at most 1,023 bytes) as a new line.
    void SetText(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void Clear();
    void Scale(float scale);
    void Color(const eng::Color3B& color);
    void Show(bool show);
    eng::LabelBMFont* GetLabel() const { return mLabel; }

private:
    static std::unique_ptr<CAppGlobalLabel>& Holder();

    eng::Node* mParent = nullptr;
    eng::LabelBMFont* mLabel = nullptr;
};
