#include "function/XMLItem.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

using namespace TNC;

namespace {

constexpr int kTrees = 12;
constexpr int kNodes = 5000;

// Trees handed from the thread that builds them to the one that frees them.
class TreeQueue {
public:
    void Push(XMLItemA* tree)
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_trees.push_back(tree);
        m_ready.notify_one();
    }

    // Waits for a tree; the builder ends with a null one.
    XMLItemA* Pop()
    {
        std::unique_lock<std::mutex> hold(m_lock);
        m_ready.wait(hold, [this] { return !m_trees.empty(); });
        XMLItemA* tree = m_trees.front();
        m_trees.pop_front();
        return tree;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_ready;
    std::deque<XMLItemA*> m_trees;
};

// A tree of count children, the child i tagged with i's digits.
XMLItemA* MakeTree(int count)
{
    auto* tree = new XMLItemA;
    for (int i = 0; i < count; ++i)
        tree->AppendChild(std::to_string(i).c_str(), "text", XMLItemKind_String, 1);
    return tree;
}

// Every child still carries what it was made with: a block handed out twice would not.
bool Intact(const XMLItemA* tree, int count)
{
    int i = 0;
    for (const XMLItemA* child = tree->FirstChild(); child; child = child->NextSibling(), ++i)
        if (child->Parent() != tree || child->LabelPair().first != std::to_string(i).c_str() ||
            child->LabelPair().second != "text" || child->Kind() != XMLItemKind_String)
            return false;
    return i == count;
}

}  // namespace

// Nodes made on one thread and freed on another, while both go on making and freeing their
// own: more than a thread keeps free, so blocks also pass through the list the threads share,
// and a thread that ends with free blocks leaves them to the others.
TEST(XMLItemThreads, NodesFreedOnAnotherThreadStayWhole)
{
    TreeQueue queue;
    std::thread freer([&queue] {
        int checked = 0;
        while (XMLItemA* tree = queue.Pop()) {
            EXPECT_TRUE(Intact(tree, kNodes)) << "tree " << checked;
            delete tree;
            XMLItemA* own = MakeTree(kNodes / 10);
            EXPECT_TRUE(Intact(own, kNodes / 10));
            delete own;
            ++checked;
        }
        EXPECT_EQ(kTrees, checked);
    });
    std::thread builder([&queue] {
        for (int t = 0; t < kTrees; ++t) {
            queue.Push(MakeTree(kNodes));
            XMLItemA* own = MakeTree(kNodes / 10);
            EXPECT_TRUE(Intact(own, kNodes / 10));
            delete own;
        }
        queue.Push(nullptr);
    });
    builder.join();
    freer.join();

    XMLItemA* last = MakeTree(3 * kNodes);
    EXPECT_TRUE(Intact(last, 3 * kNodes));
    delete last;
}
