/*
 * Tests that input relayed by one child of a CContainScrollSyncUI is replayed on its siblings. A
 * click goes only to siblings of the same class, moved by the offset between their rectangles.
 * Keys, characters, wheel and scroll changes go to every other child. Input enters either through
 * a child's own handler or directly as UIMSG_SYNC_INPUT, with the source control in wparam and a
 * UISyncInputData record in lparam. The Synced fixture records what each probe receives, so the
 * tests can count the mirrored messages.
 */
#include "uicontrol/CContainScrollSyncUI.h"

#include "framework/UIMessage.h"
#include "uicontrol/ControlProbe.h"
#include "xmldesigner/XmlBuilder.h"

#include <gtest/gtest.h>

using namespace TNC;

namespace {

// Two views of one class and one of another, side by side in a scroll-sync container.
struct OtherProbe : ControlProbe {
    // Only the class name differs from ControlProbe, so this probe is left out of class-matched
    // mirroring and nothing else.
    const char* GetObjectClassName() const override { return "OtherProbe"; }
};

struct Synced {
    RecordingManager manager;  // outlives the registry, which deletes the controls
    RegistryScope registry;
    CContainScrollSyncUI* sync = new CContainScrollSyncUI;
    ControlProbe* left = new ControlProbe;
    ControlProbe* right = new ControlProbe;
    OtherProbe* other = new OtherProbe;
    Synced()
    {
        sync->Create(&manager, "sync", "", 0, RECT{0, 0, 400, 100}, nullptr, 0);
        // Left starts at x 0 and right at x 200, both with top 0, so a point in left maps to right
        // by adding 200 to x alone. Other sits at 300 and belongs to another class.
        left->Create(&manager, "left", "", 0, RECT{0, 0, 100, 100}, sync, 0);
        right->Create(&manager, "right", "", 0, RECT{200, 0, 300, 100}, sync, 0);
        other->Create(&manager, "other", "", 0, RECT{300, 0, 400, 100}, sync, 0);
        // Drops whatever the probes recorded during Create, so every count below starts at zero.
        Clear();
    }
    void Clear()
    {
        left->received.clear();
        right->received.clear();
        other->received.clear();
    }
    // Keeps the probe's recorded messages with this id, in arrival order, and returns an empty
    // vector when there are none.
    static std::vector<RecordingManager::Message> Of(const ControlProbe* probe, UINT message)
    {
        std::vector<RecordingManager::Message> found;
        for (const RecordingManager::Message& m : probe->received)
            if (m.message == message)
                found.push_back(m);
        return found;
    }
};

}  // namespace

TEST(CContainScrollSyncUI, AClickReachesTheSameClassAtTheSameRelativePoint)
{
    Synced s;
    // The input reaches the left view, which relays it to the container.
    s.left->OnMessageHandler(UIMSG_BUTTONDOWN, UIMouseWParam(UI_MOUSE_LEFT, 0), UIPackPoint(30, 40));
    auto mirrored = Synced::Of(s.right, UIMSG_BUTTONDOWN);
    ASSERT_EQ(mirrored.size(), 1u);
    // Worked case: (30, 40) in left, which starts at x 0, becomes (230, 40) in right, which starts
    // at x 200. The button state in wparam is passed on unchanged.
    EXPECT_EQ(mirrored[0].lparam, UIPackPoint(230, 40));
    EXPECT_EQ(mirrored[0].wparam, UIMouseWParam(UI_MOUSE_LEFT, 0));
    EXPECT_TRUE(Synced::Of(s.other, UIMSG_BUTTONDOWN).empty()) << "another class";
    // The right view relayed the mirror back; it was not mirrored a second time.
    EXPECT_EQ(Synced::Of(s.left, UIMSG_BUTTONDOWN).size(), 1u);
}

TEST(CContainScrollSyncUI, KeysCharactersAndScrollsReachEveryOtherChild)
{
    struct Case {
        UINT message;
        UINT mirrored;
    };
    // Maps each input to what the siblings receive. Characters and IME commits both arrive as
    // UIMSG_CHAR_MIRROR, a scroll change arrives as UIMSG_SCROLL_SETPOS, and the rest keep their
    // id.
    const Case cases[] = {
        {UIMSG_KEYDOWN, UIMSG_KEYDOWN},   {UIMSG_KEYUP, UIMSG_KEYUP},
        {UIMSG_MOUSEWHEEL, UIMSG_MOUSEWHEEL}, {UIMSG_CHAR, UIMSG_CHAR_MIRROR},
        {UIMSG_IME_COMMIT, UIMSG_CHAR_MIRROR}, {UIMSG_SCROLL_CHANGED, UIMSG_SCROLL_SETPOS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // A fresh fixture for each case, so messages from earlier cases cannot be counted.
        Synced s;
        // The second scroll value, 70000, does not fit in 16 bits, so the equality check below
        // shows the packed lparam reaches siblings whole.
        const LPARAM value = c.message == UIMSG_SCROLL_CHANGED ? UIPackScrollPos(12, 70000) : LPARAM(0x41);
        UISyncInputData record{c.message, 2, value};
        EXPECT_EQ(s.sync->OnMessageHandler(UIMSG_SYNC_INPUT, reinterpret_cast<WPARAM>(s.left),
                                           reinterpret_cast<LPARAM>(&record)),
                  1);
        // Both receivers get the message although other is a different class: only clicks are
        // matched by class.
        for (ControlProbe* receiver : {static_cast<ControlProbe*>(s.right), static_cast<ControlProbe*>(s.other)}) {
            auto got = Synced::Of(receiver, c.mirrored);
            ASSERT_EQ(got.size(), 1u);
            EXPECT_EQ(got[0].wparam, 2u);
            EXPECT_EQ(got[0].lparam, value);
        }
        EXPECT_TRUE(Synced::Of(s.left, c.mirrored).empty()) << "not back to the source";
    }
}

// A missing record (lparam 0) returns 0. A missing source returns 1 but mirrors nothing, and so
// does a message outside the mirrored set, such as UIMSG_REFRESH.
TEST(CContainScrollSyncUI, WithoutARecordOrSourceNothingIsMirrored)
{
    Synced s;
    EXPECT_EQ(s.sync->OnMessageHandler(UIMSG_SYNC_INPUT, reinterpret_cast<WPARAM>(s.left), 0), 0);
    UISyncInputData click{UIMSG_BUTTONUP, 0, UIPackPoint(5, 5)};
    EXPECT_EQ(s.sync->OnMessageHandler(UIMSG_SYNC_INPUT, 0, reinterpret_cast<LPARAM>(&click)), 1);
    UISyncInputData other{UIMSG_REFRESH, 0, 0};
    EXPECT_EQ(s.sync->OnMessageHandler(UIMSG_SYNC_INPUT, reinterpret_cast<WPARAM>(s.left),
                                       reinterpret_cast<LPARAM>(&other)),
              1);
    EXPECT_TRUE(s.right->received.empty());
    EXPECT_TRUE(s.other->received.empty());
}

// The layout names the class through its Class attribute, and GCManager finds the built control by
// its Name within this manager.
TEST(CContainScrollSyncUI, ALayoutFileBuildsIt)
{
    RecordingManager manager;  // outlives the registry, which deletes the controls
    RegistryScope registry;
    XmlBuilder builder;
    builder.LoadBuffer("<UI><Control Class='CContainScrollSyncUI' Name='sync' layout='200,100'/></UI>", &manager,
                       nullptr, nullptr, nullptr, 1);
    EXPECT_NE(dynamic_cast<CContainScrollSyncUI*>(GCManager()->FindControl("sync", &manager)), nullptr);
}
