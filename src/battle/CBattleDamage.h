// The hit numbers of a battle: the damage (or heal) of one hit with its share of the ship in percent,
// and the ring of small running numbers placed at each hit of a chained explosion.
#pragma once

#include <vector>

#include "battle/CWBase.h"

namespace eng::ui {
class Widget;
}

class CBattleDamage {
public:
    // Layouts of the damage and the heal panel.
    static constexpr const char* kDamageLayout = "UI/hit_damage_2.json";
    static constexpr const char* kHealLayout = "UI/hit_heal.json";

    class COne : public CWBase {
    public:
        eng::ui::Widget* mNumber = nullptr;
        eng::ui::Widget* mPercent = nullptr;
        bool mShown = false;
    };

    CBattleDamage() = default;
    ~CBattleDamage() { Terminate(); }
    CBattleDamage(const CBattleDamage&) = delete;
    CBattleDamage& operator=(const CBattleDamage&) = delete;

    void Initialize(eng::Node* parent, int z);
    void Set(const eng::Point& point, int value, float ratio, bool heal);
    void Show(bool show);
    bool IsInitialized() const { return mPanels[0] != nullptr; }
    void Terminate();
    // 0 the damage panel, 1 the heal panel (null before Initialize).
    COne* Panel(int index) const { return index == 0 || index == 1 ? mPanels[index] : nullptr; }

private:
    COne* mPanels[2] = {nullptr, nullptr};
};

class CBattleCombo {
public:
    static constexpr const char* kLayout = "UI/hit_combo.json";
    // Numbers sit this far above the hit, in units.
    static constexpr float kRaise = 16.0f;
    static constexpr float kScale = 0.25f;

    class COne : public CWBase {
    public:
        eng::ui::Widget* mNumber = nullptr;
    };

    CBattleCombo() = default;
    ~CBattleCombo() { Terminate(); }
    CBattleCombo(const CBattleCombo&) = delete;
    CBattleCombo& operator=(const CBattleCombo&) = delete;

    void Initialize(eng::Node* parent, int z, unsigned count);
    void Set(const eng::Point& point, unsigned n);
    void Clear();
    // Entry i modulo the ring size; null for an empty ring.
    COne* at(unsigned i) const { return mRing ? mPanels[i % mRing] : nullptr; }
    void Terminate();

private:
    std::vector<COne*> mPanels;
    unsigned mNext = 0;
    unsigned mRing = 0;
};
