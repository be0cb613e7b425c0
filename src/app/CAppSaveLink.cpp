/*
 * Keeps one set of function pointers for the whole program; each call tests its own pointer, so a
 * partly filled set works too.
 */
#include "app/CAppSaveLink.h"

namespace {

CAppSaveLink::tLinks gLinks;

}  // namespace

void CAppSaveLink::Install(const tLinks& links) {
    gLinks = links;
}

bool CAppSaveLink::Exists() {
    return gLinks.isOptionFlag != nullptr || gLinks.writeIfChanged != nullptr;
}

bool CAppSaveLink::IsOptionFlag(unsigned option) {
    return gLinks.isOptionFlag != nullptr && gLinks.isOptionFlag(option);
}

void CAppSaveLink::WriteIfChanged() {
    if (gLinks.writeIfChanged != nullptr) gLinks.writeIfChanged();
}
