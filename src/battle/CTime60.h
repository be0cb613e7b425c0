// Fixed-step clock of the battle: hands out whole sixtieths of a second of frame time, at most four a
// frame, so that bullets move the same on every frame rate and a long stall is caught up over the
// following frames rather than in one jump.
#pragma once

class CTime60 {
public:
    // Most steps handed out in one frame.
    static constexpr int kMaxStepsPerFrame = 4;
    static constexpr float kStepSeconds = 1.0f / 60.0f;

    void Init(float seconds);
    // Adds the frame delta and answers the number of 1/60 s steps to run now.
    int Update(float dt);

private:
    float mConsumed = 0.0f;
    float mElapsed = 0.0f;
};
