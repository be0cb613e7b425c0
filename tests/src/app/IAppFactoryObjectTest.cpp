// Objects made by kind name: first record of a name wins, failed initialisation gives null without a
// leak, a full table refuses more records, unknown kinds are logged.
#include <gtest/gtest.h>

#include "app/IAppFactoryObject.h"
#include "engine/scene/Node.h"
#include "support/TestSupport.h"

namespace {

// Counts the living CKindA objects, CKindB included, so a leaked object shows as a number that is
// too high.
int gLive = 0;

// Initialize succeeds only with a parameter, so a test forces a failure by passing null.
class CKindA : public eng::Node, public IAppFactoryObject {
public:
    CKindA() { ++gLive; }
    ~CKindA() override { --gLive; }
    bool Initialize(void* param) override { return param != nullptr; }
    void Terminate() override {}
};

class CKindB : public CKindA {};

TEST(IAppFactoryObjectTest, MakesTheFirstRegisteredKindAndReleasesFailures) {
    static const CAppFactoryMethod a{"normal", &IAppFactoryMethod<CKindA>};
    static const CAppFactoryMethod b{"boss", &IAppFactoryMethod<CKindB>};
    static const CAppFactoryMethod again{"normal", &IAppFactoryMethod<CKindB>};
    TAppFactoryTable<2> table;
    EXPECT_TRUE(table.RegistFactory(&a));
    EXPECT_TRUE(table.RegistFactory(&b));
    testing_support::LogCapture log;
    // Both places are taken, so the third record is refused.
    EXPECT_FALSE(table.RegistFactory(&again));
    EXPECT_TRUE(log.Contains("factory table full"));

    int param = 1;
    IAppFactoryObject* made = table.Create("normal", &param);
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made->GetFactoryName(), "normal");
    // The refused record would have made a CKindB under this name.
    EXPECT_EQ(dynamic_cast<CKindB*>(made), nullptr);
    IAppFactoryObject* boss = table.Create("boss", &param);
    EXPECT_NE(dynamic_cast<CKindB*>(boss), nullptr);
    EXPECT_EQ(gLive, 2);

    EXPECT_EQ(table.Create("normal", nullptr), nullptr);  // Initialize refused
    // Still two: the object whose Initialize failed was destroyed again.
    EXPECT_EQ(gLive, 2);
    EXPECT_EQ(table.Create("ghost", &param), nullptr);
    EXPECT_TRUE(log.Contains("\"ghost\""));

    // The interface is not a Node, so a cross cast is needed to reach release(). The caller owns
    // the reference that Create gave out.
    dynamic_cast<eng::Node*>(made)->release();
    dynamic_cast<eng::Node*>(boss)->release();
    EXPECT_EQ(gLive, 0);
}

}  // namespace
