/*
 * Derives a touch's view position on demand from its design location.
 */
#include "engine/input/Touch.h"

#include "engine/scene/Director.h"

namespace eng {

Point Touch::getLocationInView() const {
    return Director::instance().convertToUI(mLocation);
}

}  // namespace eng
