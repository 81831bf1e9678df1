// The one owner template of the kit's Win32 resources: what it gives back and
// when, and what moving, releasing, resetting and filling do to ownership; then
// the real kinds' traits against the system.
#include "skin/win/Scoped.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <utility>
#include <vector>

namespace {

// A pretend resource: a number, with 0 and -1 both meaning "nothing", and every
// give-back written down.
std::vector<int> g_closed;

struct CountingTraits {
    using Value = int;
    static Value Empty() { return 0; }
    static bool IsValid(Value v) { return v != 0 && v != -1; }
    static void Close(Value v) { g_closed.push_back(v); }
};
using Owner = ScopedResource<CountingTraits>;
using Closed = std::vector<int>;

class ScopedResourceTest : public ::testing::Test {
protected:
    void SetUp() override { g_closed.clear(); }
};

TEST_F(ScopedResourceTest, GivesBackWhatItHoldsOnceWhenItGoes) {
    {
        const Owner owner(7);
        EXPECT_EQ(owner.Get(), 7);
        EXPECT_TRUE(owner.IsValid());
        EXPECT_EQ(g_closed, Closed{});
    }
    EXPECT_EQ(g_closed, Closed{7});
}

TEST_F(ScopedResourceTest, HoldingNothingGivesNothingBack) {
    const struct {
        const char* what;
        std::function<Owner()> make;
    } cases[] = {
        {"made empty", [] { return Owner(); }},
        {"the empty value", [] { return Owner(0); }},
        {"the other nothing value", [] { return Owner(-1); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        g_closed.clear();
        {
            Owner owner = c.make();
            EXPECT_FALSE(owner.IsValid());
            owner.Reset();
        }
        EXPECT_EQ(g_closed, Closed{});
    }
}

TEST_F(ScopedResourceTest, MovingHandsOwnershipOver) {
    {
        Owner first(1);
        Owner second(std::move(first));
        EXPECT_EQ(first.Get(), 0);  // NOLINT(bugprone-use-after-move): what a move leaves is the point
        EXPECT_EQ(second.Get(), 1);
        EXPECT_EQ(g_closed, Closed{});

        Owner third(2);
        third = std::move(second);  // what `third` held goes back now
        EXPECT_EQ(g_closed, Closed{2});
        EXPECT_EQ(third.Get(), 1);
        EXPECT_EQ(second.Get(), 0);  // NOLINT(bugprone-use-after-move)

        Owner& same = third;
        third = std::move(same);  // onto itself: nothing changes hands
        EXPECT_EQ(third.Get(), 1);
        EXPECT_EQ(g_closed, Closed{2});
    }
    EXPECT_EQ(g_closed, (Closed{2, 1}));  // each given back once, by its last owner
}

TEST_F(ScopedResourceTest, ReleaseGivesUpOwnership) {
    {
        Owner owner(5);
        EXPECT_EQ(owner.Release(), 5);
        EXPECT_EQ(owner.Get(), 0);
        EXPECT_FALSE(owner.IsValid());
    }
    EXPECT_EQ(g_closed, Closed{});
}

TEST_F(ScopedResourceTest, ResetGivesBackNowAndHoldsWhatItIsGiven) {
    {
        Owner owner(3);
        owner.Reset();
        EXPECT_EQ(g_closed, Closed{3});
        EXPECT_EQ(owner.Get(), 0);
        owner.Reset(4);
        EXPECT_EQ(g_closed, Closed{3});
        owner.Reset(6);
        EXPECT_EQ(g_closed, (Closed{3, 4}));
        EXPECT_EQ(owner.Get(), 6);
    }
    EXPECT_EQ(g_closed, (Closed{3, 4, 6}));
}

TEST_F(ScopedResourceTest, PutGivesBackAndHandsOutTheSlotToFill) {
    {
        Owner owner(8);
        int* slot = owner.Put();
        EXPECT_EQ(g_closed, Closed{8});
        ASSERT_NE(slot, nullptr);
        EXPECT_EQ(*slot, 0);
        *slot = 9;
        EXPECT_EQ(owner.Get(), 9);
    }
    EXPECT_EQ(g_closed, (Closed{8, 9}));
}

// The kinds the kit uses, each with something real: alive while owned, gone once
// given back, left alive when released.
TEST(ScopedResourceKinds, GiveTheirResourceBackToTheSystem) {
    const auto handleAlive = [](HANDLE h) {
        DWORD flags = 0;
        return ::GetHandleInformation(h, &flags) != FALSE;
    };
    const auto gdiAlive = [](HGDIOBJ o) { return ::GetObjectType(o) != 0; };
    {
        ScopedHandle event(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
        ASSERT_TRUE(event.IsValid());
        const HANDLE h = event.Get();
        EXPECT_TRUE(handleAlive(h));
        event.Reset();
        EXPECT_FALSE(handleAlive(h));
        EXPECT_FALSE(ScopedHandle(INVALID_HANDLE_VALUE).IsValid());
    }
    {
        ScopedGdiObject brush(::CreateSolidBrush(RGB(1, 2, 3)));
        const HGDIOBJ o = brush.Get();
        ASSERT_TRUE(gdiAlive(o));
        const HGDIOBJ mine = brush.Release();
        EXPECT_TRUE(gdiAlive(o)) << "released, not deleted";
        ScopedGdiObject again(mine);
        again = ScopedGdiObject();
        EXPECT_FALSE(gdiAlive(o));
    }
    {
        const HDC dc = ::CreateCompatibleDC(nullptr);
        ASSERT_NE(dc, nullptr);
        { const ScopedMemoryDC owner(dc); }
        EXPECT_EQ(::GetObjectType(dc), 0u);
    }
}

}  // namespace
