// One finger's touch: an id, and its current, previous and start locations in design (GL) coordinates,
// y upward. Touches are injected in design coordinates; the view location is derived through the
// director's fit.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace eng {

class Touch : public Ref {
public:
    Touch(int id, const Point& location)
        : mId(id), mLocation(location), mPrevious(location), mStart(location) {}

    int getID() const { return mId; }
    const Point& getLocation() const { return mLocation; }
    const Point& getPreviousLocation() const { return mPrevious; }
    const Point& getStartLocation() const { return mStart; }
    Point getDelta() const { return mLocation - mPrevious; }
    // The location in the view (pixels, top-left origin).
    Point getLocationInView() const;
    // Moves the touch; the old location becomes the previous one.
    void moveTo(const Point& location) {
        mPrevious = mLocation;
        mLocation = location;
    }

private:
    int mId;
    Point mLocation;
    Point mPrevious;
    Point mStart;
};

}  // namespace eng
