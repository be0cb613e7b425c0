/*
 * Passes addresses to CJavaAccessor::OpenBrowser, which does the scheme check and the logging.
 */
#include "bridge/Browser.h"

#include "bridge/CJavaAccessor.h"

void Browser::Open(const char* url) {
    CJavaAccessor::OpenBrowser(url);
}
