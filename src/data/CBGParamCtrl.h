// Scroll curves of the animated battle backgrounds: named background parts whose value runs from a start
// to an end value over each period and jumps back. tBGParam is a constant table; CBGParamCtrl is what an
// animation player keeps to read its parts' values at the elapsed time.
#pragma once

#include <memory>
#include <vector>

struct tBGParamOne {
    const char* mName;
    // In the units by which the controller is advanced.
    float mPeriod;
    float mStart;
    float mEnd;

    // start + (end - start) * (phase within the period / period). Periods below 1 do not repeat.
    float Get(float time) const;
};

struct tBGParam {
    const char* mId;
    // Ended by an entry with a null name.
    const tBGParamOne* mCurves;

    // The row "bg00" or "bg01", else null.
    static const tBGParam* Find(const char* id);
    // This row's curve named `name`, or null.
    const tBGParamOne* FindOne(const char* name) const;
};

class CBGParamCtrl {
public:
    // A controller for the background's curves, or null when the background has none.
    static std::unique_ptr<CBGParamCtrl> create(const char* backgroundId);

    // Appends the curve of that part name, or a null entry, so positions follow the caller's numbering.
    void Regist(const char* partName);
    void Update(float dt) { mElapsed += dt; }
    // Writes the value of entry `index` at the elapsed time; writes nothing for a null or missing entry.
    void Get(float& out, int index) const;

private:
    explicit CBGParamCtrl(const tBGParam* row) : mParam(row) {}

    const tBGParam* mParam;
    float mElapsed = 0.0f;
    std::vector<const tBGParamOne*> mCurves;
};
