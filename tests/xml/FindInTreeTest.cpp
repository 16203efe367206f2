/*
 * Checks that the document's search for the tree item of a line gives the same answer as a plain
 * walk over the same tree. A small text is parsed into the element tree, then every line number is
 * looked up both ways and the two items must be identical. The walk relies on siblings standing in
 * order of their lines.
 */
#include "ParsedDocFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The descent step by step, along every sibling: what the quick search
// must always agree with.
HTREEITEM WalkForLine(const CElementTree& tree, int nTarget, HTREEITEM hParent)
{
    for (;;) {
        HTREEITEM hChild = tree.GetChildItem(hParent);
        if (!hChild)
            return hParent;
        for (;;) {
            const int nLine = tree.GetItemData(hChild);
            if (nLine == nTarget)
                return hChild;
            if (nLine > nTarget) {
                if (!tree.GetPrevSiblingItem(hChild))
                    return hChild;
                hParent = tree.GetPrevSiblingItem(hChild);
                break;
            }
            if (!tree.GetNextSiblingItem(hChild)) {
                hParent = hChild;
                break;
            }
            hChild = tree.GetNextSiblingItem(hChild);
        }
    }
}

TEST(FindInTreeTest, EveryLineFindsTheItemOfTheStepByStepDescent)
{
    CQuilletDoc doc;
    SetText(doc, "<?xml version=\"1.0\"?>\n"
                 "<root id=\"r\">\n"
                 "  <a id=\"x\" name=\"y\"><b/><c>\n"
                 "    text\n"
                 "  </c></a>\n"
                 "  <d/><e k=\"v\"/>\n"
                 "\n"
                 "  <f>\n"
                 "    <g><h/></g>\n"
                 "    <i\n"
                 "      j=\"1\"/>\n"
                 "  </f>\n"
                 "</root>\n");
    ASSERT_TRUE(doc.ParseDocument());
    const CElementTree& tree = doc.ElementTree();
    // Goes one past the last line, where no item starts, so the walk follows the last sibling at
    // each level.
    for (int nLine = 1; nLine <= doc.TextBuffer().LineCount() + 1; ++nLine) {
        SCOPED_TRACE(nLine);
        const HTREEITEM hItem = doc.FindItemForLine(nLine, tree.GetRootItem());
        EXPECT_EQ(hItem, WalkForLine(tree, nLine, tree.GetRootItem()));
        // Searching backwards from position 0 can match only there, so this tests for a prefix.
        EXPECT_EQ(doc.ItemPath(hItem).rfind("/root id=\"r\"", 0), 0u);
    }
    // An item without children is its own answer.
    const HTREEITEM hLeaf = tree.GetChildItem(tree.GetRootItem());
    ASSERT_FALSE(tree.ItemHasChildren(hLeaf));
    EXPECT_EQ(doc.FindItemForLine(1, hLeaf), hLeaf);
    EXPECT_EQ(doc.ItemPath(hLeaf), "/root id=\"r\"/id=\"r\"");
}

} // namespace
