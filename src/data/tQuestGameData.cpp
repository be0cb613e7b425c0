#include "data/tQuestGameData.h"

#include "data/CUserData.h"

tQuestGameData* tQuestGameData::Instance() {
    CUserData* data = TSingleton<CUserData>::mpInstance;
    return data ? &data->mQuestGame : nullptr;
}
