// The share posts to Twitter and Facebook: the sign-in lives on the real sites, so what a post answers
// is what a test queued; without a queued status the canned reply stands.
#include "devserver/GameState.h"

namespace devserver {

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
    return reply;
}

}  // namespace devserver
