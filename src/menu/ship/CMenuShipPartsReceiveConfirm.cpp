#include "menu/ship/CMenuShipPartsReceiveConfirm.h"

CMenuShipPartsReceiveConfirm::CInitData* CMenuShipPartsReceiveConfirm::CInitData::create(
    const std::string& partsId, bool order) {
    CInitData* data = eng::MakeAutoreleased<CInitData>();
    data->mPartsId = partsId;
    data->mOrder = order ? 1 : 0;
    return data;
}
