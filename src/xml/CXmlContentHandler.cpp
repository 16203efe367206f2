#include "xml/CXmlContentHandler.h"

#include "xml/CElementTree.h"
#include "xml/CLineDepthMap.h"
#include "xml/ISAXAttributes.h"
#include "xml/ISAXLocator.h"

#include <algorithm>

namespace {

constexpr int IMAGE_ELEMENT = 0;
constexpr int IMAGE_ELEMENT_SELECTED = 1;
constexpr int IMAGE_ATTRIBUTE = 3;
// The =" and " around an attribute's value in its label.
constexpr size_t ATTRIBUTE_LABEL_MARKS = 3;

bool EqualsLower(std::string_view strName, std::string_view strLower)
{
    if (strName.size() != strLower.size())
        return false;
    for (size_t i = 0; i < strName.size(); ++i) {
        const char ch = strName[i];
        if ((ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch) != strLower[i])
            return false;
    }
    return true;
}

// Attributes whose labels also go into their element's label.
bool IsLabelAttribute(std::string_view strLocalName)
{
    return EqualsLower(strLocalName, "id") || EqualsLower(strLocalName, "name") || EqualsLower(strLocalName, "value");
}

} // namespace

void CXmlContentHandler::startDocument()
{
    m_pTree->DeleteAllItems();
    m_hCurItem = TVI_ROOT;
    m_nDepth = 0;
    m_pDepths->MarkNoTags(m_nLines);
}

void CXmlContentHandler::startElement(std::string_view, std::string_view strLocalName, std::string_view,
                                      const ISAXAttributes& attributes)
{
    m_nLine = m_pLocator->getLineNumber();
    m_pDepths->SetAt(m_nLine, m_nDepth);
    ++m_nDepth;

    // The element's label is complete before its item goes in, so that the
    // item is written once and the labels of its id, name and value
    // attributes can share the label's bytes.
    const int nAttributes = attributes.getLength();
    m_strLabel.assign(strLocalName);
    m_arrLabelParts.assign(nAttributes, std::string_view::npos);
    for (int i = 0; i < nAttributes; ++i) {
        const std::string_view strName = attributes.getLocalName(i);
        if (!IsLabelAttribute(strName))
            continue;
        m_strLabel.append(1, ' ');
        m_arrLabelParts[i] = m_strLabel.size();
        AppendAttributeLabel(m_strLabel, strName, attributes.getValue(i));
    }
    CElementTree& tree = *m_pTree;
    m_hCurItem = tree.InsertItem(m_hCurItem, m_strLabel, IMAGE_ELEMENT, IMAGE_ELEMENT_SELECTED, m_nLine);
    for (int i = 0; i < nAttributes; ++i) {
        const std::string_view strName = attributes.getLocalName(i);
        const std::string_view strValue = attributes.getValue(i);
        std::string_view strLabel;
        if (m_arrLabelParts[i] == std::string_view::npos) {
            m_strAttrLabel.clear();
            AppendAttributeLabel(m_strAttrLabel, strName, strValue);
            strLabel = m_strAttrLabel;
        } else {
            strLabel = tree.GetItemText(m_hCurItem).substr(m_arrLabelParts[i], strName.size() + strValue.size() + ATTRIBUTE_LABEL_MARKS);
        }
        tree.InsertItem(m_hCurItem, strLabel, IMAGE_ATTRIBUTE, IMAGE_ATTRIBUTE, m_nLine);
    }
}

void CXmlContentHandler::endElement(std::string_view, std::string_view, std::string_view)
{
    const HTREEITEM hParent = m_pTree->GetParentItem(m_hCurItem);
    m_hCurItem = hParent ? hParent : TVI_ROOT;
    m_nLine = m_pLocator->getLineNumber();
    --m_nDepth;
    m_pDepths->SetAt(m_nLine, m_nDepth);
}

// name="value", the label of an attribute's item; made room for at once,
// since this runs for every attribute of a document.
void CXmlContentHandler::AppendAttributeLabel(std::string& strLabel, std::string_view strLocalName,
                                              std::string_view strValue)
{
    const size_t nAt = strLabel.size();
    strLabel.resize(nAt + strLocalName.size() + strValue.size() + ATTRIBUTE_LABEL_MARKS);
    char* p = &strLabel[nAt];
    p = std::copy(strLocalName.begin(), strLocalName.end(), p);
    *p++ = '=';
    *p++ = '"';
    p = std::copy(strValue.begin(), strValue.end(), p);
    *p = '"';
}
