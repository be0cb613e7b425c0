/*
 * Answers the server client's questions about the player data and passes responses and replies on
 * to it. A call goes first to the matching hook, if one is installed, and otherwise to the live
 * singleton. The getters turn a missing singleton into an empty string, while a response status
 * without a singleton lands in two file-level variables.
 */
#include "network/CNetworkReply.h"

#include <utility>

#include "data/CUserData.h"
#include "engine/base/Log.h"
#include "network/CNetworkAnalyzer.h"

namespace {

CNetworkReply::tHooks& Hooks() {
    static CNetworkReply::tHooks hooks;
    return hooks;
}

int32_t gFallbackCode = 0;
std::string gFallbackMessage;

}  // namespace

CNetworkReply::tHooks CNetworkReply::SetHooks(tHooks hooks) {
    // The whole set is swapped, so members left empty in `hooks` go back to the built-in
    // behaviour. Passing the returned set in again restores the earlier state.
    return std::exchange(Hooks(), std::move(hooks));
}

std::string CNetworkReply::PlayerId() {
    if (Hooks().playerId) return Hooks().playerId();
    const tUserStatus* status = tUserStatus::Instance();
    return status != nullptr ? status->mId : "";
}

std::string CNetworkReply::AskId() {
    if (Hooks().askId) return Hooks().askId();
    const tResponseData* response = tResponseData::Instance();
    return response != nullptr ? response->mAskId : "";
}

std::string CNetworkReply::GachaName() {
    if (Hooks().gachaName) return Hooks().gachaName();
    const CUserData* data = TSingleton<CUserData>::mpInstance;
    return data != nullptr ? data->mGacha.mGachaId : "";
}

void CNetworkReply::SetResponse(int32_t code, const char* message) {
    if (Hooks().setResponse) {
        Hooks().setResponse(code, message != nullptr ? message : "");
        return;
    }
    if (tResponseData* response = tResponseData::Instance()) {
        // The reset comes first, since it would otherwise be free to wipe the code and message set
        // below.
        response->reset();
        response->mErrorCode = code;
        response->mErrorMessage = message != nullptr ? message : "";
        return;
    }
    gFallbackCode = code;
    gFallbackMessage = message != nullptr ? message : "";
}

void CNetworkReply::Analyze(std::string_view json) {
    if (Hooks().analyze) {
        Hooks().analyze(json);
        return;
    }
    CNetworkAnalyzer::Analyze(json);
}

int32_t CNetworkReply::GetFallbackCode() {
    return gFallbackCode;
}

const std::string& CNetworkReply::GetFallbackMessage() {
    return gFallbackMessage;
}
