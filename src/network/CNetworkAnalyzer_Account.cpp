/*
 * Stores the account blocks of a reply in the player, sharing, save, system and response data.
 * Each reader fetches the singletons it fills and stores nothing in one that does not exist.
 * Fields are overwritten outright: a key left out of a block sets its field to 0, false or an
 * empty string instead of keeping the old value. The same short key can be read differently from
 * block to block, as "st" is here, so the getter must match the block.
 */
#include <string>

#include "data/CSaveData.h"
#include "data/CSystemData.h"
#include "data/CUserData.h"
#include "engine/base/Log.h"
#include "network/CNetworkAnalyzer.h"

void CNetworkAnalyzer::AnalyzeStatus(const eng::Dictionary* block) {
    tUserStatus* status = tUserStatus::Instance();
    tSNSData* sns = tSNSData::Instance();
    // Both objects are required before the first assignment, so neither is filled without the
    // other.
    if (!status || !sns) return;
    status->mId = getString(block, "id");
    status->mName = getString(block, "na");
    status->mLevel = getInt(block, "lv");
    status->mExp = getInt(block, "ex");
    status->mAp = getInt(block, "ap");
    status->mApMax = getInt(block, "am");
    // A field read with getU32 must arrive as decimal text and one read with getInt as a number;
    // text given to getInt, or a number given to getU32, reads as 0.
    status->mApTime = getU32(block, "au");
    status->mCardMax = getInt(block, "cs");
    status->mCardNum = getInt(block, "us");
    status->mFriendNum = getInt(block, "fr");
    status->mCardDeckNo = getInt(block, "de");
    status->mShipDeckNo = getInt(block, "sh");
    status->mMoney = getInt(block, "mo");
    status->mFriendPoint = getInt(block, "sc");
    status->mShipBaseId = getString(block, "bd");
    // "bt" and "bw" come with the block and are not kept.
    status->mLastLoginTime = getU32(block, "li");
    status->mBp = getInt(block, "bp");
    status->mBpTime = getU32(block, "bu");
    status->mKp = getInt(block, "kp");
    status->mKpReach = getInt(block, "mk");
    status->mDefenseTime = getU32(block, "du");
    status->mKpTime = getU32(block, "ku");
    status->mWinCount = getInt(block, "wc");
    status->mPvpWin = getU32(block, "pw");
    status->mPvpBattle = getU32(block, "pl");
    status->mRivalListTime = getU32(block, "pt");
    status->mKpReachNext = getInt(block, "km");
    status->mShipParamRate = getFloat(block, "cr");
    sns->mTwitterTime = getU32(block, "st");
    sns->mFacebookTime = getU32(block, "sf");
    // Runs after mId is set, because the id is taken from there. Missing save data costs only this
    // copy; the fields above stay filled.
    if (tSaveData* save = tSaveData::Instance()) {
        save->SetUserId(status->mId.c_str());
    } else {
        Warn("no save data to take the user id");
    }
}

void CNetworkAnalyzer::AnalyzeStartUp(const eng::Dictionary* block) {
    tUserStatus* status = tUserStatus::Instance();
    if (!status) return;
    // Cleared by the block's mere presence; only the tutorial flag depends on a key.
    status->mIsNewUid = false;
    status->mIsTutorial = getBool(block, "st");
}

void CNetworkAnalyzer::AnalyzeTransferData(const eng::Dictionary* block) {
    tUserStatus* status = tUserStatus::Instance();
    if (!status) return;
    status->mTransferCode = getString(block, "cd");
    status->mTransferLimitTime = getU32(block, "ti");
}

void CNetworkAnalyzer::AnalyzeUserParam(const eng::Dictionary* block) {
    CSystemData* system = TSingleton<CSystemData>::mpInstance;
    if (!system) {
        Warn("no system data to take the network id");
        return;
    }
    // The network id is a secret: it is stored and written, never logged.
    system->Data().SetNetworkId(getString(block, "sc").c_str());
    // A failed write is only logged; the id set above is not taken back.
    if (!system->Write()) Warn("the system file could not be written");
}

void CNetworkAnalyzer::AnalyzeTransferCheckResult(const eng::Dictionary* block) {
    if (tUserStatus* status = tUserStatus::Instance()) status->mTransferName = getString(block, "na");
}

void CNetworkAnalyzer::AnalyzeSNSStatus(const eng::Dictionary* block) {
    // "pa" comes with the block and is not kept.
    if (tSNSData* sns = tSNSData::Instance()) sns->mShareStatus = getInt(block, "st");
}

void CNetworkAnalyzer::AnalyzePurchaseCheckResult(const eng::Dictionary* block) {
    if (tUserStatus* status = tUserStatus::Instance()) status->mPurchaseCheck = getInt(block, "rs");
}

void CNetworkAnalyzer::AnalyzeVersion(const eng::Dictionary* block) {
    if (tUserStatus* status = tUserStatus::Instance()) status->mServerResourceVersion = getInt(block, "rv");
}

void CNetworkAnalyzer::AnalyzeUserAskId(const eng::Dictionary* block) {
    // Kept in the response status, so it must be stored after that status is reset; the status
    // header precedes this block in the handler table.
    if (tResponseData* response = tResponseData::Instance()) response->mAskId = getString(block, "id");
}

void CNetworkAnalyzer::AnalyzeInfomation(const eng::Dictionary* block) {
    tUserStatus* status = tUserStatus::Instance();
    if (!status) return;
    std::string text = getString(block, "tx");
    // Compared before the old text is replaced below. An unchanged text leaves the flag as it is,
    // so this reader raises it but never clears it.
    if (text != status->mNoticeText) status->mIsNoticePending = true;
    status->mNoticeText = std::move(text);
}
