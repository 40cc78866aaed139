#include "function/XmlStorage.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

using namespace TNC;

// A load settles the counts of the labels it shares when it ends; meanwhile other threads may
// copy and drop labels of an earlier load that share the same blocks. No block may go early,
// and every count must come out exact.
TEST(XmlStorageThreads, LabelsOfEarlierLoadsMoveWhileAnotherLoadRuns)
{
    std::string xml = "<r>";
    for (int i = 0; i < 200; ++i)
        xml += "<item k='v'/>";
    xml += "</r>";
    XmlStorageA storage;
    ASSERT_EQ(0, storage.LoadBuffer(xml.c_str(), -1, 1));
    // Each thread copies and drops its own copy of a label of the first load, whose tree goes:
    // the table and those copies are then the block's only holders.
    std::vector<TnStringA> held;
    for (int t = 0; t < 2; ++t)
        held.push_back(storage.Root()->FirstChild()->FirstChild()->LabelPair().first);
    storage.Root()->ReleaseChild();

    std::vector<std::thread> threads;
    for (int t = 0; t < 2; ++t)
        threads.emplace_back([&held, t] {
            for (int i = 0; i < 2000; ++i) {
                TnStringA copy = held[size_t(t)];
                EXPECT_STREQ("item", copy.c_str());
            }
            held[size_t(t)] = TnStringA();
        });
    for (int i = 0; i < 20; ++i)
        ASSERT_EQ(0, storage.LoadBuffer(xml.c_str(), -1, 1));
    for (std::thread& thread : threads)
        thread.join();
    const TnStringA& item = storage.Root()->FirstChild()->FirstChild()->LabelPair().first;
    EXPECT_EQ(20 * 200 + 1, (reinterpret_cast<const StringHeadInfo*>(item.c_str()) - 1)->refs.load())
        << "the nodes of the later loads and the table";
}
