// The share posts to Twitter and Facebook: the sign-in lives on the real sites, so what a post answers
// is what a test queued; without a queued status the canned reply stands. A post that went while the
// service's share reward was due refills the stamina and stamps the service's reward time.
#include "devserver/GameState.h"

namespace devserver {

namespace {
constexpr int kTwitterShareAction = 35;
}  // namespace

void GameState::QueueShareStatuses(std::initializer_list<int> statuses) {
    mShareStatuses.insert(mShareStatuses.end(), statuses.begin(), statuses.end());
}

std::optional<Reply> GameState::OnSharePost(const ActionRequest& request, Player* player) {
    if (mShareStatuses.empty()) return std::nullopt;
    const int status = mShareStatuses.front();
    mShareStatuses.pop_front();
    Reply reply;
    JsonValue& sns = reply.Block("sns");
    PutInt(sns, "st", status, reply.Allocator());
    PutInt(sns, "pa", 0, reply.Allocator());
    // A post while the service's reward is due fills the stamina and starts the day's wait again.
    constexpr uint32_t kRewardWait = 86399;
    const char* rewardKey = request.action == kTwitterShareAction ? "st" : "sf";
    if (status == 0 && player && player->GetU32(rewardKey) + kRewardWait < request.now) {
        player->SetU32(rewardKey, request.now);
        player->SetInt("ap", player->GetInt("am"));
        player->SetU32("au", request.now);
        WriteStatus(*player, reply);
    }
    return reply;
}

}  // namespace devserver
