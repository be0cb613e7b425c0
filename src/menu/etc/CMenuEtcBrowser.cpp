#include "menu/etc/CMenuEtcBrowser.h"

CMenuEtcBrowser::CInitData* CMenuEtcBrowser::CInitData::create(int32_t index, const std::string& text) {
    CInitData* data = eng::MakeAutoreleased<CInitData>();
    data->mIndex = index;
    data->mText = text;
    return data;
}
