#include "ssplayer/SSPlayer.h"

#include "ssplayer/SSSprite.h"

void SSPlayer::createShaderCache() {
    CCCustomSSSpriteCache::Create();
}
