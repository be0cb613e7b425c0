// A recording stand-in for the battle mediator as the scratch targets and monster controllers see it:
// every call is logged with its values; gives, takes and cards are scripted per monster.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "battle/CBattleMoveAction.h"
#include "battle/IBattleTargetMediator.h"

namespace target_test {

// Stands in for the battle mediator by logging calls into one list and answering from values a
// test scripts beforehand. The overrides that report something pass through Add, which appends to
// mCalls, and Calls and Count then filter that list by name. StarPicture, toLocal, MapNode and
// FindBossBom only answer and leave no entry. A test fills in the answers first, runs the targets
// or monsters, then reads the log.
class FakeTargetMediator : public IBattleTargetMediator {
public:
    // What mPoint, mA and mB hold depends on the call named in mName; values a call does not carry
    // stay zero. mObject is a bare address for comparing identity, and the log does not own the
    // object.
    struct tCall {
        std::string mName;
        eng::Point mPoint;
        int mA = 0;
        int mB = 0;
        const void* mObject = nullptr;
    };
    struct tGive {
        int mGive = -1;
        int mTake = -1;
    };

    void ScratchIconAppear(eng::Sprite* icon, tScratchIconSet*) override {
        Add("ScratchIconAppear", {}, 0, 0, icon);
    }
    void ScratchBom(const eng::Point& world, int content, eng::Sprite* icon, unsigned position,
                    unsigned count) override {
        // Two numbers share mB: position 3 of count 7 is logged as 307. They can be told apart
        // only while count stays below 100.
        Add("ScratchBom", world, content, static_cast<int>(position * 100 + count), icon);
    }
    void ScratchItem(const eng::Point& world, int content, eng::Sprite* picture, float) override {
        Add("ScratchItem", world, content, 0, picture);
    }
    void AddScratchItem(int content, int slot) override { Add("AddScratchItem", {}, content, slot); }
    void SetCombo(const eng::Point& map, unsigned count) override {
        Add("SetCombo", map, static_cast<int>(count), 0);
    }
    void ScratchItemCut(int index, int content, const eng::Point& world) override {
        Add("ScratchItemCut", world, index, content);
    }
    eng::Sprite* StarPicture() override { return mStar; }
    eng::Point toLocal(const eng::Point& world) override { return world - mMapOrigin; }
    const eng::Node* MapNode() override { return nullptr; }

    int HitMonsterGive(tBulletParam::nMove, const CBattleMoveAction* monster, int* take) override {
        // The look-up tests count before using the subscript, because the subscript alone would
        // insert an entry for each unscripted monster. Such a monster gets -1 for both give and
        // take.
        const tGive g = mGives.count(monster) ? mGives[monster] : tGive{};
        *take = g.mTake;
        Add("HitMonsterGive", {}, g.mGive, g.mTake, monster);
        return g.mGive;
    }
    // No monster is passed in here, so the single script mKind3 answers for every card hit.
    int HitMonsterGiveByCard(tBulletParam::nMove, const tCardParamEx&, int* take) override {
        *take = mKind3.mTake;
        Add("HitMonsterGiveByCard", {}, mKind3.mGive, mKind3.mTake);
        return mKind3.mGive;
    }
    tCardParamEx FindBossBom(const CBattleMoveAction*) override { return mCard; }
    tCardParamEx FindBossBomByType(unsigned kind) override {
        Add("FindBossBomByType", {}, static_cast<int>(kind), 0);
        return mCard;
    }
    void BossBom(CBattleMoveAction* monster, unsigned index, const tEnemyParamEx&,
                 const eng::Point& direction) override {
        Add("BossBom", direction, static_cast<int>(index), 0, monster);
    }
    void BossFire(CBattleMoveAction* monster, unsigned index, const tEnemyParamEx&) override {
        Add("BossFire", {}, static_cast<int>(index), 0, monster);
    }
    // The seconds travel in the point's x because mA and mB are ints and would cut 0.5 down to 0.
    void HitStop(float seconds) override { Add("HitStop", eng::Point(seconds, 0), 0, 0); }

    // The calls of one name, in order.
    std::vector<tCall> Calls(const std::string& name) const {
        // The result is a copy, so it stays usable after a test clears mCalls.
        std::vector<tCall> out;
        for (const tCall& c : mCalls) {
            if (c.mName == name) out.push_back(c);
        }
        return out;
    }
    size_t Count(const std::string& name) const { return Calls(name).size(); }

    std::vector<tCall> mCalls;
    std::map<const CBattleMoveAction*, tGive> mGives;
    tGive mKind3;
    tCardParamEx mCard;
    eng::Sprite* mStar = nullptr;
    eng::Point mMapOrigin;

private:
    void Add(const char* name, const eng::Point& p, int a, int b, const void* object = nullptr) {
        mCalls.push_back(tCall{name, p, a, b, object});
    }
};

}  // namespace target_test
