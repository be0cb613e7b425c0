// The holder of a collection book: makes the book's panel, keeps the entries in their sort order and
// the sort type, and answers the panel's words ("CLOSE" pops the page, any other word steps the sort).
// The two books are its subclasses. Lives inside its scene; main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "ui/CUIDelegate.h"

class CUIEtcLibBase;

class CMenuEtcLibBase : public eng::Node, public CUIDelegate {
public:
    ~CMenuEtcLibBase() override;

    void callbackMenu(const char* word) override;
    // A word other than "CLOSE": the next sort order, shown at once.
    virtual void callbackMenuyUnique(const char* word) = 0;
    virtual const char* GetClassName() const = 0;
    void Terminate();

    CUIEtcLibBase* GetPanel() const { return mPanel; }
    uint32_t GetSortType() const { return mSortType; }

protected:
    // A cell of the book in sort order: its book number and its label.
    struct tCell {
        int mNumber;
        std::string mLabel;
    };

    // Lays the cells out in their order and shows the sort's label (null keeps it). Positions count
    // cells only: a number without a cell, or one met twice, takes none.
    void PlaceCells(const std::vector<tCell>& cells, const char* sortLabel);
    // Retains the panel (null leaves the holder without one).
    void SetPanel(CUIEtcLibBase* panel);
    // Whether bit `number` of a 1,024-bit collection set is on; a number beyond the set counts as not
    // collected (a warning names the entry when `id` is given).
    template <class Library>
    static bool IsCollected(const Library* library, uint32_t number, const char* id);
    static void WarnBeyondLibrary(const char* id, uint32_t number, uint32_t bits);

    uint32_t mSortType = 0;

private:
    CUIEtcLibBase* mPanel = nullptr;
};

template <class Library>
bool CMenuEtcLibBase::IsCollected(const Library* library, uint32_t number, const char* id) {
    constexpr uint32_t kBits = static_cast<uint32_t>(Library::kWordNum * Library::kBitsPerWord);
    if (number >= kBits) {
        if (id) WarnBeyondLibrary(id, number, kBits);
        return false;
    }
    return library && library->IsOn(number);
}
