// The bullet maker registry: empty in the battle, found by exact name with the argument passed on, and
// refusing makers beyond its 32 entries. The table is shared by the whole program, so one test walks it.
#include <gtest/gtest.h>

#include "battle/CBattleBulletFactoryMethod.h"
#include "support/TestSupport.h"

namespace {

const char* gMadeName = nullptr;
void* gMadeArgument = nullptr;

IAppFactoryObject* Maker(const char* name, void* argument) {
    gMadeName = name;
    gMadeArgument = argument;
    return nullptr;
}

TEST(BulletFactory, EmptyUntilRegisteredThenFoundByNameAndFull) {
    testing_support::LogCapture log;
    EXPECT_EQ(CBattleBulletFactoryMethod::Size(), 0u) << "the battle registers no bullet maker";
    EXPECT_EQ(CBattleBulletFactoryMethod::Create("shell", nullptr), nullptr);

    static CBattleBulletFactoryMethod shell("shell", Maker);
    ASSERT_TRUE(shell.RegistFactory(&shell));
    int argument = 0;
    CBattleBulletFactoryMethod::Create("shell", &argument);
    EXPECT_STREQ(gMadeName, "shell");
    EXPECT_EQ(gMadeArgument, &argument);
    gMadeName = nullptr;
    EXPECT_EQ(CBattleBulletFactoryMethod::Create("Shell", nullptr), nullptr);
    EXPECT_EQ(gMadeName, nullptr);

    while (CBattleBulletFactoryMethod::Size() < CBattleBulletFactoryMethod::kCapacity) {
        ASSERT_TRUE(shell.RegistFactory(&shell));
    }
    EXPECT_FALSE(shell.RegistFactory(&shell));
    EXPECT_EQ(CBattleBulletFactoryMethod::Size(), CBattleBulletFactoryMethod::kCapacity);
}

}  // namespace
