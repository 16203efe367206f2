// Building the element tree and the line-depth map from a document's elements
// in order.

#include "xml/CTreeBuilder.h"

#include "xml/CElementTree.h"
#include "xml/CLineDepthMap.h"
#include "xml/ShortBytes.h"

#include <algorithm>

namespace {

constexpr int IMAGE_ELEMENT = 0;
constexpr int IMAGE_ELEMENT_SELECTED = 1;
constexpr int IMAGE_ATTRIBUTE = 3;
// The =" and " around an attribute's value in its label.
constexpr size_t ATTRIBUTE_LABEL_MARKS = 3;

// Of the attributes named in their element's label, only id is this long.
constexpr size_t ID_LENGTH = 2;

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
    switch (strLocalName.size()) {
    case ID_LENGTH:
        return EqualsLower(strLocalName, "id");
    case 4:
        return EqualsLower(strLocalName, "name");
    case 5:
        return EqualsLower(strLocalName, "value");
    default:
        return false;
    }
}

// Names and values are mostly a few bytes long.
char* Append(char* p, std::string_view str)
{
    CopyShort(p, str.data(), str.size());
    return p + str.size();
}

} // namespace

void CTreeBuilder::StartDocument()
{
    m_pTree->DeleteAllItems();
    m_hCurItem = TVI_ROOT;
    m_vecParents.clear();
    m_vecAttributes.clear();
    m_nDepth = 0;
    m_pDepths->MarkNoTags(m_nLines);
}

void CTreeBuilder::StartElement(int nLine, std::string_view strLocalName)
{
    m_pDepths->SetAt(nLine, m_nDepth);
    ++m_nDepth;

    // Every label is complete before the first item goes in: the element's
    // item is written once, the labels of its id, name and value attributes
    // share its label's bytes, and the tree starts looking for the others
    // among its recent labels all at once.
    const LABELSIZES sizes = PlaceLabels(strLocalName);
    const std::string_view strLabels = WriteLabels(strLocalName, sizes);
    const std::string_view strElementLabel = strLabels.substr(0, sizes.nElement);
    const LabelKind elementKind = sizes.bElementHasId ? LabelKind::Unique : LabelKind::Common;
    CElementTree& tree = *m_pTree;
    if (elementKind == LabelKind::Common)
        tree.PrefetchLabel(strElementLabel);
    for (const ATTRIBUTE& attribute : m_vecAttributes) {
        if (!attribute.bInElementLabel)
            tree.PrefetchLabel(LabelWithin(strLabels, attribute));
    }
    m_vecParents.push_back(m_hCurItem);
    m_hCurItem = tree.InsertItem(m_hCurItem, strElementLabel, IMAGE_ELEMENT, IMAGE_ELEMENT_SELECTED, nLine,
                                 elementKind);
    for (const ATTRIBUTE& attribute : m_vecAttributes) {
        const std::string_view strWithin = attribute.bInElementLabel ? tree.GetItemText(m_hCurItem) : strLabels;
        tree.InsertItem(m_hCurItem, LabelWithin(strWithin, attribute), IMAGE_ATTRIBUTE, IMAGE_ATTRIBUTE, nLine);
    }
    m_vecAttributes.clear();
}

void CTreeBuilder::EndElement(int nLine)
{
    if (m_vecParents.empty()) {
        m_hCurItem = TVI_ROOT;
    } else {
        m_hCurItem = m_vecParents.back();
        m_vecParents.pop_back();
    }
    --m_nDepth;
    m_pDepths->SetAt(nLine, m_nDepth);
}

// Where the attributes' labels go: those of id, name and value after a
// blank within the element's label, the others after that label.
CTreeBuilder::LABELSIZES CTreeBuilder::PlaceLabels(std::string_view strLocalName)
{
    LABELSIZES sizes = {strLocalName.size(), 0, false};
    size_t nOthers = 0;
    for (ATTRIBUTE& attribute : m_vecAttributes) {
        attribute.bInElementLabel = IsLabelAttribute(attribute.strName);
        if (attribute.bInElementLabel) {
            attribute.nLabelAt = sizes.nElement + 1;
            sizes.nElement += 1 + LabelLength(attribute);
            sizes.bElementHasId |= attribute.strName.size() == ID_LENGTH;
        } else {
            attribute.nLabelAt = nOthers;
            nOthers += LabelLength(attribute);
        }
    }
    for (ATTRIBUTE& attribute : m_vecAttributes) {
        if (!attribute.bInElementLabel)
            attribute.nLabelAt += sizes.nElement;
    }
    sizes.nTotal = sizes.nElement + nOthers;
    return sizes;
}

// Room for the labels of one element, kept for the next ones; not zeroed,
// since every byte is written before it is read.
char* CTreeBuilder::LabelRoom(size_t nSize)
{
    if (nSize > m_nLabelsSize) {
        const size_t nNewSize = std::max(nSize, 2 * m_nLabelsSize);
        m_pLabels.reset(new char[nNewSize]);
        m_nLabelsSize = nNewSize;
    }
    return m_pLabels.get();
}

// The element's label, then the labels of its other attributes.
std::string_view CTreeBuilder::WriteLabels(std::string_view strLocalName, const LABELSIZES& sizes)
{
    char* pLabels = LabelRoom(sizes.nTotal);
    char* pElement = Append(pLabels, strLocalName);
    for (const ATTRIBUTE& attribute : m_vecAttributes) {
        if (attribute.bInElementLabel) {
            *pElement++ = ' ';
            pElement = WriteAttributeLabel(pElement, attribute);
        } else {
            WriteAttributeLabel(pLabels + attribute.nLabelAt, attribute);
        }
    }
    return {pLabels, sizes.nTotal};
}

// An attribute's label within the element's label (as its item holds it)
// or within all the labels WriteLabels wrote.
std::string_view CTreeBuilder::LabelWithin(std::string_view strLabels, const ATTRIBUTE& attribute)
{
    return strLabels.substr(attribute.nLabelAt, LabelLength(attribute));
}

size_t CTreeBuilder::LabelLength(const ATTRIBUTE& attribute)
{
    return attribute.strName.size() + attribute.strValue.size() + ATTRIBUTE_LABEL_MARKS;
}

// name="value", the label of an attribute's item.
char* CTreeBuilder::WriteAttributeLabel(char* p, const ATTRIBUTE& attribute)
{
    p = Append(p, attribute.strName);
    *p++ = '=';
    *p++ = '"';
    p = Append(p, attribute.strValue);
    *p++ = '"';
    return p;
}
