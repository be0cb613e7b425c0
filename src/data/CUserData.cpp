/*
 * Publishes the player-data container through the shared singleton pointer while it lives.
 */
#include "data/CUserData.h"

CUserData::CUserData() {
    TSingleton<CUserData>::mpInstance = this;
}

CUserData::~CUserData() {
    if (TSingleton<CUserData>::mpInstance == this) TSingleton<CUserData>::mpInstance = nullptr;
}
