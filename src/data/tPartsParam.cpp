/*
 * Fetches part rows from the master-data holder and builds the skill line shown with a part.
 * Without a holder, a single lookup gives null and the list lookups leave the vector as it was.
 */
#include "data/tPartsParam.h"

#include "data/CResourceData.h"

const tPartsParam* tPartsParam::Find(const char* id) {
    const CResourceData* data = CResourceData::Instance();
    return data ? data->pParts(id) : nullptr;
}

void tPartsParam::Find(time_t now, std::vector<const tPartsParam*>& list) {
    if (const CResourceData* data = CResourceData::Instance()) data->pParts(now, list);
}

void tPartsParam::FindByPic(std::vector<const tPartsParam*>& list) {
    if (const CResourceData* data = CResourceData::Instance()) data->pParts(list);
}

bool tPartsParam::IsBody(const char* id) {
    return id && std::strstr(id, "bd") != nullptr;
}

std::string tPartsParam::SkillText() const {
    const char* kind = SkillKind();
    // An unknown or null kind keeps this empty caption, so the line starts with the value.
    const char* caption = "";
    if (kind && std::strcmp(kind, "hp") == 0) caption = "HPが";
    if (kind && std::strcmp(kind, "atk") == 0) caption = "ＡＴＫが";
    if (kind && std::strcmp(kind, "def") == 0) caption = "硬さが";
    return std::string(caption) + std::to_string(SkillValue()) + "アップする";
}
