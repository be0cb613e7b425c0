/*
 * Pins down when reference-counted objects die under the autorelease pool, and what the log
 * capture records. Probes set a flag of the test from their destructor, so the flag must outlive
 * the object. Draining the pool by hand makes the moment of each release exact.
 */
#include "engine/base/Ref.h"

#include <gtest/gtest.h>

#include "support/TestSupport.h"

namespace {

struct Probe : eng::Ref {
    explicit Probe(bool* deleted) : mDeleted(deleted) {}
    ~Probe() override { *mDeleted = true; }
    bool* mDeleted;
};

TEST(RefTest, AutoreleasedObjectLivesUntilTheDrain) {
    bool deleted = false;
    Probe* probe = eng::MakeAutoreleased<Probe>(&deleted);
    // Two holders now: the pool and the test. The drain gives up the pool's share, leaving 1.
    probe->retain();
    EXPECT_EQ(probe->getReferenceCount(), 2u);
    eng::AutoreleasePool::current().drain();
    EXPECT_FALSE(deleted);
    EXPECT_EQ(probe->getReferenceCount(), 1u);
    probe->release();
    EXPECT_TRUE(deleted);
}

TEST(RefTest, AutoreleaseDuringDrainWaitsForTheNextDrain) {
    bool firstDeleted = false;
    bool secondDeleted = false;
    struct Chained : eng::Ref {
        Chained(bool* deleted, eng::Ref* next) : mDeleted(deleted), mNext(next) {}
        ~Chained() override {
            *mDeleted = true;
            // Runs in the middle of the drain that destroys this object, so the pool grows while
            // it is being emptied.
            if (mNext) mNext->autorelease();
        }
        bool* mDeleted;
        eng::Ref* mNext;
    };
    // The single reference from `new` passes to the pool when the first object dies; the test must
    // not release it.
    auto* second = new Probe(&secondDeleted);
    eng::MakeAutoreleased<Chained>(&firstDeleted, second);
    eng::AutoreleasePool::current().drain();
    EXPECT_TRUE(firstDeleted);
    EXPECT_FALSE(secondDeleted);
    eng::AutoreleasePool::current().drain();
    EXPECT_TRUE(secondDeleted);
}

TEST(LogTest, CaptureSeesTaggedLinesAndErrors) {
    testing_support::LogCapture capture;
    eng::LogTagged(eng::LogLevel::Info, "brivel", "value %d", 7);
    EXPECT_FALSE(capture.HasErrors());
    eng::LogError("broken %s", "table");
    EXPECT_TRUE(capture.Contains("brivel: value 7"));
    // Untagged errors carry the default tag "eng".
    EXPECT_TRUE(capture.Contains("eng: broken table"));
    EXPECT_TRUE(capture.HasErrors());
}

}  // namespace
