#include "xml/CElementTree.h"
#include "xml/IElementTreeObserver.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

// Turns notifications into strings holding the handle, so one comparison checks both their order
// and their items.
class CObserverLog : public IElementTreeObserver {
public:
    std::vector<std::string> log;
    void OnBeforeDeleteAll() override { log.push_back("before"); }
    void OnAfterDeleteAll() override { log.push_back("after"); }
    void OnItemInserted(HTREEITEM hItem) override { log.push_back("insert " + std::to_string(hItem)); }
    void OnItemTextChanged(HTREEITEM hItem) override { log.push_back("text " + std::to_string(hItem)); }
};

TEST(ElementTreeTest, WalksChildrenSiblingsAndParents)
{
    CElementTree tree;
    const HTREEITEM hRoot = tree.InsertItem(TVI_ROOT, "root", 0, 1, 1);
    const HTREEITEM hA = tree.InsertItem(hRoot, "a", 0, 1, 2);
    const HTREEITEM hAttr = tree.InsertItem(hA, "id=\"1\"", 3, 3, 2);
    const HTREEITEM hB = tree.InsertItem(hRoot, "b", 0, 1, 5);
    const HTREEITEM hC = tree.InsertItem(hRoot, "c", 0, 1, 6);
    // More than one item may stand at the top level; this one becomes the next sibling of root.
    const HTREEITEM hSecondTop = tree.InsertItem(TVI_ROOT, "second", 0, 1, 9);

    EXPECT_EQ(tree.GetRootItem(), hRoot);
    EXPECT_EQ(tree.GetChildItem(hRoot), hA);
    EXPECT_EQ(tree.GetNextSiblingItem(hA), hB);
    EXPECT_EQ(tree.GetNextSiblingItem(hB), hC);
    EXPECT_EQ(tree.GetNextSiblingItem(hC), 0u);
    EXPECT_EQ(tree.GetPrevSiblingItem(hC), hB);
    EXPECT_EQ(tree.GetPrevSiblingItem(hB), hA);
    EXPECT_EQ(tree.GetPrevSiblingItem(hA), 0u);
    EXPECT_EQ(tree.GetParentItem(hAttr), hA);
    EXPECT_EQ(tree.GetParentItem(hA), hRoot);
    // An item inserted under TVI_ROOT reports 0 as its parent, not TVI_ROOT.
    EXPECT_EQ(tree.GetParentItem(hRoot), 0u);
    EXPECT_EQ(tree.GetNextSiblingItem(hRoot), hSecondTop);
    EXPECT_EQ(tree.GetPrevSiblingItem(hSecondTop), hRoot);
    EXPECT_EQ(tree.GetPrevSiblingItem(hRoot), 0u);
    EXPECT_EQ(tree.GetChildItem(hB), 0u);
    EXPECT_TRUE(tree.ItemHasChildren(hA));
    EXPECT_FALSE(tree.ItemHasChildren(hAttr));
    EXPECT_EQ(tree.GetItemText(hAttr), "id=\"1\"");
    EXPECT_EQ(tree.GetItemData(hB), 5);
    EXPECT_EQ(tree.GetItemImage(hAttr), 3);
    EXPECT_EQ(tree.GetItemSelectedImage(hA), 1);
    // Attributes count as items too.
    EXPECT_EQ(tree.GetCount(), 6u);
}

// Items come in document order: under the last item or one of its
// ancestors. One under an item whose items are closed is refused, and the
// tree stays as it was.
TEST(ElementTreeTest, ItemsOutOfDocumentOrderAreRefused)
{
    CElementTree tree;
    const HTREEITEM hRoot = tree.InsertItem(TVI_ROOT, "root", 0, 1, 1);
    const HTREEITEM hA = tree.InsertItem(hRoot, "a", 0, 1, 2);
    const HTREEITEM hB = tree.InsertItem(hRoot, "b", 0, 1, 3);
    const HTREEITEM hB1 = tree.InsertItem(hB, "b1", 0, 1, 4);
    EXPECT_THROW(tree.InsertItem(hA, "a1", 0, 1, 5), std::invalid_argument);
    EXPECT_THROW(tree.InsertItem(hRoot + 99, "none", 0, 1, 5), std::invalid_argument);
    EXPECT_EQ(tree.GetCount(), 4u);
    EXPECT_EQ(tree.GetChildItem(hA), 0u);
    EXPECT_EQ(tree.GetNextSiblingItem(hA), hB);
    EXPECT_EQ(tree.GetNextSiblingItem(hB1), 0u);
    // The last item's ancestors, the top level among them, still take items.
    const HTREEITEM hC = tree.InsertItem(hRoot, "c", 0, 1, 6);
    EXPECT_EQ(hC, hB1 + 1);
    EXPECT_EQ(tree.GetNextSiblingItem(hB), hC);
    EXPECT_EQ(tree.GetPrevSiblingItem(hC), hB);
    EXPECT_EQ(tree.GetNextSiblingItem(tree.InsertItem(TVI_ROOT, "second", 0, 1, 7)), 0u);
    EXPECT_THROW(tree.InsertItem(hC, "c1", 0, 1, 8), std::invalid_argument);

    tree.DeleteAllItems();
    const HTREEITEM hTop = tree.InsertItem(TVI_ROOT, "top", 0, 1, 1);
    const HTREEITEM hChild = tree.InsertItem(hTop, "child", 0, 1, 2);
    EXPECT_EQ(tree.GetChildItem(hTop), hChild);
    EXPECT_EQ(tree.GetPrevSiblingItem(hChild), 0u);
}

// root 1 { a 2 { id 2, a1 3 { a11 4 } }, b 5 { b1 6 }, c 7 }
TEST(ElementTreeTest, LastItemBeforeADataValueInDocumentOrder)
{
    struct Item {
        const char* label;
        const char* parent;
        int data;
    };
    const Item aDocumentOrder[] = {{"root", "", 1}, {"a", "root", 2}, {"id", "a", 2}, {"a1", "a", 3},
                                   {"a11", "a1", 4}, {"b", "root", 5}, {"b1", "b", 6}, {"c", "root", 7}};
    const struct {
        const char* parent;
        int data;
        const char* expected;
    } cases[] = {
        {"root", 1, "none"}, {"root", 2, "none"}, {"root", 3, "id"}, {"root", 5, "a11"}, {"root", 6, "b"},
        {"root", 100, "c"},  {"a", 4, "a1"},      {"a", 3, "id"},    {"b", 6, "none"},  {"b", 7, "b1"},
        {"c", 100, "none"},
    };
    CElementTree tree;
    std::map<std::string, HTREEITEM> mapItems;
    for (const Item& item : aDocumentOrder)
        mapItems[item.label] = tree.InsertItem(*item.parent ? mapItems[item.parent] : TVI_ROOT, item.label, 0, 1,
                                               item.data);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.parent) + " " + std::to_string(c.data));
        const HTREEITEM hFound = tree.LastItemBefore(mapItems[c.parent], c.data);
        EXPECT_EQ(hFound ? std::string(tree.GetItemText(hFound)) : "none", c.expected);
    }
}

TEST(ElementTreeTest, LabelsChangeAndSurviveManyItems)
{
    CElementTree tree;
    const std::string strHuge(5'000'000, 'h'); // longer than a block of labels
    const HTREEITEM hTop = tree.InsertItem(TVI_ROOT, "top", 0, 1, 1);
    std::vector<HTREEITEM> items;
    // The huge label sits between ordinary ones, so labels stored after it are tested as well.
    for (int i = 0; i < 300'000; ++i)
        items.push_back(tree.InsertItem(hTop, i == 7 ? strHuge : "item " + std::to_string(i), 0, 1, i));
    // Changes a label with many stored after it; the neighbours below must read as before.
    tree.SetItemText(items[5], "renamed");
    EXPECT_EQ(tree.GetItemText(items[5]), "renamed");
    EXPECT_EQ(tree.GetItemText(items[7]), strHuge);
    EXPECT_EQ(tree.GetItemText(items[299'999]), "item 299999");
    EXPECT_EQ(tree.GetItemText(tree.GetPrevSiblingItem(items[299'999])), "item 299998");
    EXPECT_EQ(tree.GetItemText(hTop), "top");
    EXPECT_EQ(tree.GetItemText(tree.InsertItem(hTop, "", 0, 1, 0)), "");
}

TEST(ElementTreeTest, LabelsSharedWithTheItemBeforeStayTheirOwn)
{
    CElementTree tree;
    const HTREEITEM hElement = tree.InsertItem(TVI_ROOT, "book id=\"b1\"", 0, 1, 1);
    // Skipping the five characters of "book " leaves the attribute's text as a view into the label
    // the tree already stores, so InsertItem is handed its own bytes.
    const HTREEITEM hAttribute = tree.InsertItem(hElement, tree.GetItemText(hElement).substr(5), 3, 3, 1);
    EXPECT_EQ(tree.GetItemText(hAttribute), "id=\"b1\"");
    // The attribute may share those bytes, so renaming the element must not change them in place.
    tree.SetItemText(hElement, "renamed");
    EXPECT_EQ(tree.GetItemText(hAttribute), "id=\"b1\"");
    EXPECT_EQ(tree.GetItemText(hElement), "renamed");
    // Image 4 is out of range. The count below shows that the refused item was not added.
    EXPECT_THROW(tree.InsertItem(hElement, "x", 4, 0, 1), std::out_of_range);
    EXPECT_EQ(tree.GetCount(), 2u);
}

// A short label met again shares the bytes of the first; once the tree is
// deleted, whose label blocks the next tree fills again, a label of the old
// tree is not taken for one of the new.
TEST(ElementTreeTest, RepeatedLabelsSurviveTheReuseOfTheirBlocks)
{
    CElementTree tree;
    const HTREEITEM hOldTop = tree.InsertItem(TVI_ROOT, "top", 0, 1, 1);
    // Fills a good deal of label storage, so that "late" lies well behind the start of it.
    for (int i = 0; i < 100'000; ++i)
        tree.InsertItem(hOldTop, "filler " + std::to_string(i), 3, 3, i);
    tree.InsertItem(hOldTop, "late", 3, 3, 0);
    tree.DeleteAllItems();
    // The same text as a label of the deleted tree. Reusing the remembered place of the old one
    // would make this label change once the new items overwrite that storage.
    const HTREEITEM hTop = tree.InsertItem(TVI_ROOT, "late", 0, 1, 1);
    std::vector<HTREEITEM> items;
    for (int i = 0; i < 100'000; ++i)
        items.push_back(tree.InsertItem(hTop, i % 2 ? "enabled=\"true\"" : "new " + std::to_string(i), 3, 3, i));
    EXPECT_EQ(tree.GetItemText(hTop), "late");
    // Stops at the first wrong label instead of reporting up to 100,000 of them.
    for (int i = 0; i < 100'000; ++i)
        ASSERT_EQ(tree.GetItemText(items[i]), i % 2 ? "enabled=\"true\"" : "new " + std::to_string(i)) << i;
    // Equal addresses, not just equal texts, show that the repeated label is stored once.
    EXPECT_EQ(tree.GetItemText(items[1]).data(), tree.GetItemText(items[3]).data());
    // An element met again: its attribute items still share its label.
    const HTREEITEM hElement = tree.InsertItem(hTop, "new 0", 0, 1, 1);
    const HTREEITEM hAttribute = tree.InsertItem(hElement, tree.GetItemText(hElement).substr(4), 3, 3, 1);
    EXPECT_EQ(tree.GetItemText(hAttribute), "0");
    // "new 0" was first stored for items[0] and is shared by the later element; its attribute is
    // the part from offset 4, so it points four bytes into that same text.
    EXPECT_EQ(tree.GetItemText(hAttribute).data(), tree.GetItemText(items[0]).data() + 4);
}

// The memory of deleted items is reused; nothing of the old tree may show.
TEST(ElementTreeTest, DeleteAllStartsAFreshTree)
{
    CElementTree tree;
    // A large, a small and again a large tree: the small one overwrites only part of the old
    // memory, and the third then grows back into the rest.
    for (int nRound = 0; nRound < 3; ++nRound) {
        SCOPED_TRACE(nRound);
        // In the first round this empties a tree that has no items yet.
        tree.DeleteAllItems();
        EXPECT_EQ(tree.GetRootItem(), 0u);
        EXPECT_EQ(tree.GetCount(), 0u);
        const int nItems = nRound == 1 ? 100 : 200'000;
        const HTREEITEM hTop = tree.InsertItem(TVI_ROOT, "top" + std::to_string(nRound), 0, 1, nRound);
        HTREEITEM hLast = 0;
        for (int i = 0; i < nItems; ++i)
            hLast = tree.InsertItem(hTop, std::to_string(nRound) + "-" + std::to_string(i), 3, 3, i);
        EXPECT_EQ(tree.GetItemText(tree.GetRootItem()), "top" + std::to_string(nRound));
        EXPECT_EQ(tree.GetNextSiblingItem(tree.GetRootItem()), 0u);
        EXPECT_EQ(tree.GetItemText(tree.GetChildItem(hTop)), std::to_string(nRound) + "-0");
        EXPECT_EQ(tree.GetItemText(hLast), std::to_string(nRound) + "-" + std::to_string(nItems - 1));
        // The last item has neither child nor sibling, so a link left in the reused memory would
        // show up here and in the next check.
        EXPECT_EQ(tree.GetChildItem(hLast), 0u);
        EXPECT_EQ(tree.GetNextSiblingItem(hLast), 0u);
        // One more for the top item.
        EXPECT_EQ(tree.GetCount(), static_cast<size_t>(nItems) + 1);
    }
}

// A plain tree of nodes to check the compact one against.
struct MODELITEM {
    HTREEITEM hParent;
    std::vector<HTREEITEM> children;
    std::string strLabel;
    int nImage;
    int nSelectedImage;
    int nData;
};

// Makes the same change to the tree and to the model, so that Check can compare them. Items must
// be added and renamed through Insert and SetText, or the two drift apart.
class CTreeAndModel {
public:
    CElementTree tree;
    std::vector<MODELITEM> items{MODELITEM{}}; // [0]: the top level

    // strLabel may lie within the parent's label, as an attribute's does.
    // Every third label is stored as one of the Unique kind.
    HTREEITEM Insert(HTREEITEM hParent, std::string_view strLabel, int nImage, int nSelected, int nData)
    {
        // Copied before the insertion, so the model has its own bytes whatever the tree does with
        // the storage the view may point into.
        const std::string strCopy(strLabel);
        // The size is the handle about to be given out, so items 3, 6, 9 and so on are Unique.
        const LabelKind kind = items.size() % 3 ? LabelKind::Common : LabelKind::Unique;
        const HTREEITEM hItem = tree.InsertItem(hParent ? hParent : TVI_ROOT, strLabel, nImage, nSelected, nData, kind);
        // The model finds items by handle, so a skipped or reused handle would make the later
        // comparisons meaningless.
        EXPECT_EQ(hItem, items.size());
        items.push_back({hParent, {}, strCopy, nImage, nSelected, nData});
        items[hParent].children.push_back(hItem);
        return hItem;
    }
    void SetText(HTREEITEM hItem, const std::string& strLabel)
    {
        tree.SetItemText(hItem, strLabel);
        items[hItem].strLabel = strLabel;
    }
    // Every item's links, label, images and data; LastItemBefore when data
    // never decreases in document order.
    void Check(bool bDataInOrder) const
    {
        // The model has one entry more, for the top level, which is no item of the tree.
        ASSERT_EQ(tree.GetCount(), items.size() - 1);
        EXPECT_EQ(tree.GetRootItem(), items[0].children.empty() ? 0u : items[0].children[0]);
        for (HTREEITEM h = 0; h < items.size(); ++h) {
            const std::vector<HTREEITEM>& children = items[h].children;
            // Next links are checked for all children. With 2,000 siblings or more only each
            // thousandth has its previous link checked, as walking from the first sibling for all
            // of them would take quadratic time.
            for (size_t i = 0; i < children.size(); ++i) {
                const HTREEITEM hChild = children[i];
                ASSERT_EQ(tree.GetNextSiblingItem(hChild), i + 1 < children.size() ? children[i + 1] : 0u) << hChild;
                // Of many siblings, some: the test stays quick.
                if (children.size() < 2000 || i % 1000 == 0) {
                    ASSERT_EQ(tree.GetPrevSiblingItem(hChild), i > 0 ? children[i - 1] : 0u) << hChild;
                }
            }
            // Entry 0 only lists the top level items; it has no label, images or data to compare.
            if (h == 0)
                continue;
            const MODELITEM& item = items[h];
            ASSERT_EQ(tree.GetParentItem(h), item.hParent) << h;
            ASSERT_EQ(tree.GetChildItem(h), children.empty() ? 0u : children[0]) << h;
            ASSERT_EQ(tree.GetItemText(h), item.strLabel) << h;
            ASSERT_EQ(tree.GetItemImage(h), item.nImage) << h;
            ASSERT_EQ(tree.GetItemSelectedImage(h), item.nSelectedImage) << h;
            ASSERT_EQ(tree.GetItemData(h), item.nData) << h;
        }
        if (!bDataInOrder)
            return;
        // A fixed seed, so a failing search can be repeated.
        std::mt19937 rng(7);
        for (int i = 0; i < 300; ++i) {
            // May be 0, which searches the whole tree from the top level.
            const HTREEITEM hParent = static_cast<HTREEITEM>(rng() % items.size());
            // Takes the data of some item and moves it by -1, 0 or 1, so the searches fall just
            // below, on and just above values that occur.
            const int nData = items[1 + rng() % (items.size() - 1)].nData + static_cast<int>(rng() % 3) - 1;
            ASSERT_EQ(tree.LastItemBefore(hParent, nData), LastBefore(hParent, nData)) << hParent << " " << nData;
        }
    }

private:
    // The plain answer to LastItemBefore: visits the items below hParent in document order and
    // remembers the last one before the first whose data is at least nData. The result is 0 if the
    // first child already stops the walk.
    HTREEITEM LastBefore(HTREEITEM hParent, int nData) const
    {
        HTREEITEM hLast = 0;
        std::function<bool(HTREEITEM)> walk = [&](HTREEITEM h) {
            for (HTREEITEM hChild : items[h].children) {
                if (items[hChild].nData >= nData)
                    return false;
                hLast = hChild;
                // A stop deep in the tree has to end the loops of the outer levels too, or items
                // behind the stopping one would be visited.
                if (!walk(hChild))
                    return false;
            }
            return true;
        };
        walk(hParent);
        return hLast;
    }
};

// Elements in document order, each followed by attributes that carry its
// line and, some of them, a part of its label.
void AddDocument(CTreeAndModel& m, std::mt19937& rng, int nElements, int& nLine)
{
    // The path of open elements, with the top level at the bottom. Its last entry is the parent of
    // the next element.
    std::vector<HTREEITEM> open{0};
    for (int i = 0; i < nElements; ++i) {
        // The size test keeps the top level on the path, so there is always a parent to insert
        // under.
        if (open.size() > 1 && rng() % 3 == 0)
            open.pop_back();
        // Grows by 0 to 2, or now and then by 70,000, but never shrinks. Check relies on this when
        // it tests LastItemBefore. As nLine is a reference, a second call continues from where the
        // first ended.
        nLine += rng() % 50 == 0 ? 70000 : static_cast<int>(rng() % 3);
        const std::string strLabel = "e" + std::to_string(i) + (rng() % 2 ? " id=\"" + std::to_string(rng() % 9) + "\"" : "");
        const HTREEITEM hElement = m.Insert(open.back(), strLabel, 0, 1, nLine);
        const size_t nId = strLabel.find(' ');
        // Adds up to three attributes. The last takes the part of the element's label after the
        // blank, if there is one: for e12 id="4" it is id="4", passed as a view into the stored
        // label.
        for (int nAttr = static_cast<int>(rng() % 4); nAttr > 0; --nAttr) {
            if (nAttr == 1 && nId != std::string::npos)
                m.Insert(hElement, m.tree.GetItemText(hElement).substr(nId + 1), 3, 3, nLine);
            else
                m.Insert(hElement, "a=\"" + std::to_string(rng() % 5) + "\"", 3, 3, nLine);
        }
        // About half of the elements stay open and receive the ones after them as children.
        if (rng() % 2)
            open.push_back(hElement);
    }
}

// New data for every item, as Format Document gives them: most items move
// with the items of their line, some apart from them, some to their
// parent's line, some to data kept aside; then more items come.
void RemapData(CTreeAndModel& m)
{
    std::vector<int> arrNew(m.items.size());
    m.tree.RemapData([&m, &arrNew](HTREEITEM hItem, int nImage, int nData) {
        EXPECT_EQ(nImage, m.items[hItem].nImage) << hItem;
        EXPECT_EQ(nData, m.items[hItem].nData) << hItem;
        const HTREEITEM hParent = m.items[hItem].hParent;
        int nNew = nData ^ 0x10;
        if (hItem % 5 == 0)
            nNew = nData ^ 0x20;
        else if (hItem % 13 == 0 && hParent)
            nNew = arrNew[hParent];
        else if (hItem % 17 == 0)
            nNew = -static_cast<int>(hItem);
        else if (hItem % 19 == 0)
            nNew = 0xFFFFFFF;
        return arrNew[hItem] = nNew;
    });
    for (HTREEITEM h = 1; h < m.items.size(); ++h)
        m.items[h].nData = arrNew[h];
    m.Check(false);
    const HTREEITEM hLast = static_cast<HTREEITEM>(m.items.size() - 1);
    m.Insert(hLast, "after", 3, 3, arrNew[hLast]);
    m.Insert(hLast, "after", 0, 1, arrNew[hLast]);
    m.Insert(m.items[hLast].hParent, "sibling", 0, 1, 1);
}

// The compact tree implies what document order implies and keeps aside
// what its fields cannot hold: each shape must read back as it was built.
TEST(ElementTreeTest, EveryShapeReadsBackAsBuilt)
{
    const struct {
        const char* name;
        bool bDataInOrder;
        std::function<void(CTreeAndModel&, std::mt19937&)> build;
    } shapes[] = {
        {"document order", true,
         [](CTreeAndModel& m, std::mt19937& rng) {
             int nLine = 1;
             AddDocument(m, rng, 20000, nLine);
         }},
        // Children 70,000 items after their parent, each with a child of
        // its own, some a level deeper; siblings more than 4,095 items
        // after each other.
        {"wide and far", false,
         [](CTreeAndModel& m, std::mt19937&) {
             const HTREEITEM hTop = m.Insert(0, "top", 0, 1, 1);
             HTREEITEM hLeaf = hTop; // every 10,000th leaf goes under the one before
             for (int i = 0; i < 70000; ++i) {
                 hLeaf = m.Insert(i % 10000 ? hTop : hLeaf, "l", 0, 1, 2);
                 m.Insert(hLeaf, "c", 3, 3, 2);
             }
             const HTREEITEM hWide = m.Insert(hTop, "wide", 0, 1, 3);
             for (int i = 0; i < 5000; ++i)
                 m.Insert(hWide, "w", 0, 1, 3);
             m.Insert(hTop, "after wide", 0, 1, 3);
             m.Insert(0, "last", 0, 1, 5);
         }},
        // A chain 100,000 deep, then a leaf under each of its items on the
        // way back up: tens of thousands of far parents within one segment
        // of items, more than its list holds.
        {"deep and far", false,
         [](CTreeAndModel& m, std::mt19937&) {
             std::vector<HTREEITEM> chain{0};
             for (int i = 0; i < 100000; ++i)
                 chain.push_back(m.Insert(chain.back(), "d", 0, 1, 2));
             for (size_t i = chain.size(); i-- > 1;)
                 m.Insert(chain[i], "leaf", 0, 1, 3);
         }},
        // Data kept aside and decreasing; attached items of an element
        // whose data is kept aside; more attributes than may be attached.
        {"data and attributes at the limits", false,
         [](CTreeAndModel& m, std::mt19937&) {
             const HTREEITEM hTop = m.Insert(0, "top", 0, 1, 5);
             for (int nData : {INT_MIN, -1, 0, 0xFFFFFFE, 0xFFFFFFF, INT_MAX, 7, 6}) {
                 const HTREEITEM hElement = m.Insert(hTop, "e", 0, 1, nData);
                 m.Insert(hElement, "a", 3, 3, nData);
                 m.Insert(hElement, "b", 3, 3, nData);
                 m.Insert(hElement, "other data", 3, 3, nData ^ 1); // no overflow at INT_MAX
                 m.Insert(hElement, "other image", 2, 3, nData);
             }
             const HTREEITEM hMany = m.Insert(hTop, "many", 0, 1, 9);
             for (int i = 0; i < 1500; ++i)
                 m.Insert(hMany, std::to_string(i), 3, 3, 9);
             m.Insert(hMany, "child", 0, 1, 10);
         }},
        // Parts of a long label, near and far into it, of lengths around
        // what fits in a reference to them; labels around the length of
        // the recent ones shared, and longer than a block of the pool.
        {"labels at the limits", false,
         [](CTreeAndModel& m, std::mt19937&) {
             std::string strLong(140000, 'p');
             for (size_t i = 0; i < strLong.size(); ++i)
                 strLong[i] = static_cast<char>('a' + i * 7 % 26);
             const HTREEITEM hElement = m.Insert(0, strLong, 0, 1, 1);
             for (const auto& part : {std::pair<size_t, size_t>{0, 1}, {10, 0xFFFF}, {10, 0x10000}, {0x7FFF, 5},
                                      {0x8000, 5}, {0, 140000}, {139999, 1}}) {
                 m.Insert(hElement, m.tree.GetItemText(hElement).substr(part.first, part.second), 3, 3, 1);
                 m.Insert(hElement, m.tree.GetItemText(hElement).substr(part.first, part.second), 0, 1, 1);
             }
             m.Insert(hElement, "", 3, 3, 1);
             for (size_t nLength : {size_t(47), size_t(48), size_t(49), size_t(3) << 20})
                 for (int i = 0; i < 2; ++i)
                     m.Insert(hElement, std::string(nLength, 'r'), 3, 3, 1);
             m.SetText(hElement, "renamed");
         }},
    };
    for (const auto& shape : shapes) {
        SCOPED_TRACE(shape.name);
        CTreeAndModel m;
        std::mt19937 rng(11);
        shape.build(m, rng);
        m.Check(shape.bDataInOrder);
        for (int i = 0; i < 20; ++i) {
            const HTREEITEM hItem = static_cast<HTREEITEM>(1 + rng() % (m.items.size() - 1));
            m.SetText(hItem, i % 2 ? m.items[hItem].strLabel + " more" : "new " + std::to_string(i));
        }
        m.Check(false);
        RemapData(m);
        m.Check(false);
        // The same tree again in the reused memory.
        m.tree.DeleteAllItems();
        CTreeAndModel again;
        again.tree.SwapItems(m.tree);
        rng.seed(11);
        shape.build(again, rng);
        again.Check(shape.bDataInOrder);
    }
}

TEST(ElementTreeTest, ObserverHearsEveryChange)
{
    CElementTree tree;
    CObserverLog observer;
    tree.SetObserver(&observer);
    const HTREEITEM hTop = tree.InsertItem(TVI_ROOT, "top", 0, 1, 1);
    tree.InsertItem(hTop, "a", 0, 1, 2);
    tree.SetItemText(hTop, "top a");
    tree.DeleteAllItems();
    // The observer is destroyed before the tree, being declared after it, so the tree must let go
    // of the pointer first.
    tree.SetObserver(nullptr);
    tree.InsertItem(TVI_ROOT, "unheard", 0, 1, 1);
    // Deleting is reported once before and once after, not per item, and the insertion made
    // without an observer leaves no entry.
    EXPECT_EQ(observer.log, (std::vector<std::string>{"insert 1", "insert 2", "text 1", "before", "after"}));
}

} // namespace
