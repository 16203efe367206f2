#pragma once

#include "xml/ISAXContentHandler.h"
#include "xml/TreeItem.h"

#include <memory>
#include <string_view>
#include <vector>

class CElementTree;
class CLineDepthMap;

// Builds an element tree and a line-depth map from the reader's events:
// one item per element, labelled with its local name and its id, name and
// value attributes, with one child item per attribute; each tag writes the
// nesting depth of its line.
class CXmlContentHandler : public ISAXContentHandler {
public:
    // What the next parse builds: the tree and map it fills, and the
    // number of lines of the text it reads.
    void SetTarget(CElementTree& tree, CLineDepthMap& depths, int nLines)
    {
        m_pTree = &tree;
        m_pDepths = &depths;
        m_nLines = nLines;
    }

    void putDocumentLocator(const ISAXLocator* pLocator) override { m_pLocator = pLocator; }
    void startDocument() override;
    void endDocument() override {}
    void startElement(std::string_view strNamespaceUri, std::string_view strLocalName, std::string_view strQName,
                      const ISAXAttributes& attributes) override;
    void endElement(std::string_view strNamespaceUri, std::string_view strLocalName,
                    std::string_view strQName) override;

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

    LABELSIZES CollectAttributes(std::string_view strLocalName, const ISAXAttributes& attributes);
    static size_t LabelLength(const ATTRIBUTE& attribute);
    std::string_view WriteLabels(std::string_view strLocalName, const LABELSIZES& sizes);
    static std::string_view LabelWithin(std::string_view strLabels, const ATTRIBUTE& attribute);
    char* LabelRoom(size_t nSize);
    static char* WriteAttributeLabel(char* p, const ATTRIBUTE& attribute);

    HTREEITEM m_hCurItem = TVI_ROOT;
    const ISAXLocator* m_pLocator = nullptr;
    CElementTree* m_pTree = nullptr;
    CLineDepthMap* m_pDepths = nullptr;
    int m_nLines = 0;
    int m_nDepth = 0;
    int m_nLine = 0;
    // Reused for every element, so that labels cost no allocation each:
    // the element's label, then the labels of its other attributes.
    std::unique_ptr<char[]> m_pLabels;
    size_t m_nLabelsSize = 0;
    std::vector<ATTRIBUTE> m_vecAttributes;
    // The parents of the open elements' items, outermost first.
    std::vector<HTREEITEM> m_vecParents;
};
