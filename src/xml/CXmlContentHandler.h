#pragma once

#include "xml/ISAXContentHandler.h"
#include "xml/TreeItem.h"

#include <string>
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
    static void AppendAttributeLabel(std::string& strLabel, std::string_view strLocalName, std::string_view strValue);

    HTREEITEM m_hCurItem = TVI_ROOT;
    const ISAXLocator* m_pLocator = nullptr;
    CElementTree* m_pTree = nullptr;
    CLineDepthMap* m_pDepths = nullptr;
    int m_nLines = 0;
    int m_nDepth = 0;
    int m_nLine = 0;
    // Reused for every element, so labels cost no allocation each.
    std::string m_strLabel;
    std::string m_strAttrLabel;
    // Where each attribute's label starts in the element's label; npos for
    // attributes that are not part of it.
    std::vector<size_t> m_arrLabelParts;
};
