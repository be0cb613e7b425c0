// The battle's scene keys and the battle scene: the scene covers the screen, shows a tip, and builds the
// battle layer on its second frame, so that one whole frame shows the covered screen and the tip before
// the long build. The request scenes add nothing to their kinds but the values their factories write.
#include "battle/CBattleScene.h"

#include "app/CAppCall.h"
#include "app/CFade.h"
#include "app/CGameTool.h"
#include "battle/CBattleLayer2.h"
#include "battle/CTestData.h"
#include "data/tItemParam.h"
#include "data/tQuestGameData.h"
#include "data/tUserItem.h"
#include "engine/action/ActionInstant.h"
#include "engine/base/Log.h"
#include "network/CNetworkSceneFactory.h"
#include "ui/common/CUITips.h"

namespace {

constexpr const char* kLogTag = "CBattleScene";
// The layer is built on this run of the per-frame call, not before.
constexpr int32_t kBuildFrame = 2;
constexpr char kQuestRewardKey[] = "QuestReward";

CSceneBase* MakeDoubleScratch(const char* key, eng::Ref* param) {
    // Made right before the request goes out, so an earlier pending use never leaks into it.
    SetPendingItemUse(CNetworkSceneDoubleScratch::kItemUseId);
    return IRequestSceneFactoryMethod<CNetworkSceneDoubleScratch, CNetworkManager::kUseItem>(key, param);
}

CSceneBase* MakePvpBattleLose(const char* key, eng::Ref* param) {
    // A duel that reached its end goes on to the reward; a lost one goes back.
    const tQuestGameData* session = tQuestGameData::Instance();
    if (session && session->mIsBattleEnd != 0) {
        return IRequestSceneFactoryMethod<CNetworkScenePvpBattleLose, CNetworkManager::kPvpEnd,
                                          kQuestRewardKey>(key, param);
    }
    return IRequestSceneFactoryMethod<CNetworkScenePvpBattleLose, CNetworkManager::kPvpEnd>(key, param);
}

const CSceneFactoryMethod kBattleScenes[] = {
    {CBattleStartNetworkScene::kSceneKey,
     &IRequestSceneFactoryMethod<CBattleStartNetworkScene, CNetworkManager::kQuest,
                                 CBattleStartNetworkScene::kNextKey>,
     CSceneFactoryMethod::kInTable},
    {CBattleScene::kSceneKey, &ISceneFactoryMethod<CBattleScene, CSceneBase::kFlagShowUnderPush>,
     CSceneFactoryMethod::kInTable},
    {CNetworkSceneDoubleScratch::kSceneKey, &MakeDoubleScratch, CSceneFactoryMethod::kInTable},
    {CNetworkSceneRaivalBattleLose::kSceneKey,
     &IRequestSceneFactoryMethod<CNetworkSceneRaivalBattleLose, CNetworkManager::kQuestFailed>,
     CSceneFactoryMethod::kInTable},
    {CNetworkScenePvpBattleLose::kSceneKey, &MakePvpBattleLose, CSceneFactoryMethod::kInTable},
};

}  // namespace

std::span<const CSceneFactoryMethod> BattleSceneTable() {
    return kBattleScenes;
}

bool SetPendingItemUse(const char* useId) {
    const tItemUseParam* use = tItemUseParam::Find(useId);
    tUserItem* items = tUserItem::Instance();
    if (!use || !items) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "item use %s: %s", useId ? useId : "(null)",
                       use ? "no player data" : "no master row");
        return false;
    }
    items->mUseId = use->Id();
    items->mUseItemId = use->ItemId(0) ? use->ItemId(0) : "";
    items->mUseItemNum = static_cast<int32_t>(use->Count(0));
    return true;
}

CBattleScene::~CBattleScene() {
    Terminate();
}

bool CBattleScene::Initialize(eng::Ref* /*param*/) {
    if (CFadeST* fade = CFadeST::mpInstance) {
        if (!fade->IsFadeOut()) fade->Fade(CFade::kColorBlack, CFade::kFadeCover, 0.0f, nullptr);
    }
    mTips = CUITips::create(kTipsOptions);
    if (mTips) {
        mTips->retain();
        addChild(mTips);
    }
    mFrame = 0;
    if (CAppCall* calls = CAppCall::mpInstance) {
        mCallId = calls->RegistUpdate(eng::CallFunc::create([this] { InitializeFunc(); }));
    } else {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "no per-frame call list: the battle cannot be built");
    }
    return true;
}

void CBattleScene::InitializeFunc() {
    if (++mFrame < kBuildFrame || mLayer) return;
    if (CGameTool::Data::IsTutorial()) CTestData::Set("tutorial");
    const tQuestGameData* session = tQuestGameData::Instance();
    const std::string questId = session ? session->mQuestId : std::string();
    const int rank = session ? session->mRank : 0;
    CBattleLayer2* layer = CBattleLayer2::create();
    if (layer) {
        mLayer = layer;
        addChild(layer);
        if (!layer->Initialize(questId.c_str(), rank)) {
            eng::LogTagged(eng::LogLevel::Error, kLogTag, "the battle of quest %s could not be built",
                           questId.c_str());
        }
    }
    ReleaseTips();
    if (CAppCall* calls = CAppCall::mpInstance) calls->UnRegistUpdate(mCallId);
    mCallId = 0;
}

void CBattleScene::Terminate() {
    if (mLayer) {
        mLayer->Terminate();
        mLayer = nullptr;
    }
    ReleaseTips();
    if (mCallId != 0) {
        if (CAppCall* calls = CAppCall::mpInstance) calls->UnRegistUpdate(mCallId);
        mCallId = 0;
    }
}

void CBattleScene::ReleaseTips() {
    if (!mTips) return;
    mTips->Terminate();
    mTips->removeFromParentAndCleanup(true);
    mTips->release();
    mTips = nullptr;
}
