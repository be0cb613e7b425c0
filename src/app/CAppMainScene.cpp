#include "app/CAppMainScene.h"

#include "app/CAppSound.h"
#include "engine/scene/Director.h"

void CAppMainScene::Update() {
    CAppSound::Update(eng::Director::Instance().GetDeltaTime());
}
