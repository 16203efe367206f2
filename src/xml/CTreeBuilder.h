#pragma once

#include "xml/TreeItem.h"

#include <memory>
#include <string_view>
#include <vector>

class CElementTree;
class CLineDepthMap;

// Builds an element tree and a line-depth map from a document's elements in
// document order: one item per element, labelled with its local name and
// its id, name and value attributes, with one child item per attribute;
// each tag writes the nesting depth of its line.
class CTreeBuilder {
public:
    // What the next document builds: the tree and map it fills, and the
    // number of lines of its text.
    void SetTarget(CElementTree& tree, CLineDepthMap& depths, int nLines)
    {
        m_pTree = &tree;
        m_pDepths = &depths;
        m_nLines = nLines;
    }
    const CElementTree* Tree() const { return m_pTree; }

    void StartDocument();
    // The attributes of the next element, in document order, before it.
    void NextAttribute(std::string_view strLocalName, std::string_view strValue)
    {
        m_vecAttributes.push_back({strLocalName, strValue, 0, false});
    }
    void StartElement(int nLine, std::string_view strLocalName);
    void EndElement(int nLine);

private:
    // An attribute of the element being added, and where its label is
    // written: within the element's label, or after it.
    struct ATTRIBUTE {
        std::string_view strName;
        std::string_view strValue;
        size_t nLabelAt;
        bool bInElementLabel;
    };

    // The lengths of an element's label and of all its labels together.
    struct LABELSIZES {
        size_t nElement;
        size_t nTotal;
        bool bElementHasId; // its label names it by its id, unlike any other
    };

    LABELSIZES PlaceLabels(std::string_view strLocalName);
    static size_t LabelLength(const ATTRIBUTE& attribute);
    std::string_view WriteLabels(std::string_view strLocalName, const LABELSIZES& sizes);
    static std::string_view LabelWithin(std::string_view strLabels, const ATTRIBUTE& attribute);
    char* LabelRoom(size_t nSize);
    static char* WriteAttributeLabel(char* p, const ATTRIBUTE& attribute);

    HTREEITEM m_hCurItem = TVI_ROOT;
    CElementTree* m_pTree = nullptr;
    CLineDepthMap* m_pDepths = nullptr;
    int m_nLines = 0;
    int m_nDepth = 0;
    // Reused for every element, so that labels cost no allocation each:
    // the element's label, then the labels of its other attributes.
    std::unique_ptr<char[]> m_pLabels;
    size_t m_nLabelsSize = 0;
    std::vector<ATTRIBUTE> m_vecAttributes;
    // The parents of the open elements' items, outermost first.
    std::vector<HTREEITEM> m_vecParents;
};
