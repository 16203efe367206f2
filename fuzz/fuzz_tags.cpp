// The tag scan over arbitrary text, at positions spread over it: a tag it
// reports stands where it says, with the position in its name; a partner
// has the same name, is of the other kind and lies on the side it should;
// the open element is a start tag before the position; and a bounded scan
// reads no more than its bounds allow.
#include "support/FuzzCheck.h"
#include "support/FuzzText.h"
#include "textbuffer/CTextBuffer.h"
#include "xml/CTagScan.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <string>

namespace {

constexpr int kMostPositions = 300;
// Of TagAt, PartnerOf and OpenElementBefore together, the parts that have
// a bound each.
constexpr uint64_t kBoundedParts = 7;

void CheckTag(const CTextBuffer& buffer, const TAGNAME& tag)
{
    FUZZ_CHECK(tag.ptOpen.y >= 0 && tag.ptOpen.y < buffer.LineCount());
    const char* pChars = buffer.LineChars(tag.ptOpen.y);
    const int nLen = buffer.LineLength(tag.ptOpen.y);
    FUZZ_CHECK(tag.ptOpen.x >= 0 && tag.nNameStart == tag.ptOpen.x + (tag.bEndTag ? 2 : 1));
    FUZZ_CHECK(tag.nNameLength > 0 && tag.nNameStart + tag.nNameLength <= nLen);
    FUZZ_CHECK(pChars[tag.ptOpen.x] == '<' && (!tag.bEndTag || pChars[tag.ptOpen.x + 1] == '/'));
    FUZZ_CHECK(CTagScan::IsNameStart(pChars[tag.nNameStart]));
}

void CheckAt(const CTextBuffer& buffer, CPoint pos, uint64_t nBound)
{
    CTagScan scan(buffer, nBound);
    TAGNAME tag, partner, element;
    if (scan.TagAt(pos, tag) == CTagScan::FOUND) {
        CheckTag(buffer, tag);
        FUZZ_CHECK(tag.ptOpen.y == pos.y && pos.x >= tag.nNameStart && pos.x <= tag.nNameStart + tag.nNameLength);
        if (scan.PartnerOf(tag, partner) == CTagScan::FOUND) {
            CheckTag(buffer, partner);
            FUZZ_CHECK(partner.bEndTag != tag.bEndTag && scan.NameOf(partner) == scan.NameOf(tag));
            FUZZ_CHECK(tag.bEndTag ? partner.ptOpen < tag.ptOpen : tag.ptOpen < partner.ptOpen);
        }
    }
    if (scan.OpenElementBefore(pos, element) == CTagScan::FOUND) {
        CheckTag(buffer, element);
        FUZZ_CHECK(!element.bEndTag && element.ptOpen < pos);
    }
    FUZZ_CHECK(nBound == CTagScan::kNoBound || scan.BytesRead() <= kBoundedParts * nBound);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    FuzzedDataProvider input(pData, nSize);
    const uint64_t nBound = input.ConsumeIntegralInRange<uint64_t>(0, 48);
    const std::string strText = input.ConsumeRemainingBytesAsString();
    CTextBuffer buffer;
    LoadFuzzText(buffer, strText);
    int nPositions = 0;
    for (int nLine = 0; nLine < buffer.LineCount(); ++nLine)
        nPositions += buffer.LineLength(nLine) + 1;
    const int nStep = nPositions / kMostPositions + 1;
    int nIndex = 0;
    for (int nLine = 0; nLine < buffer.LineCount(); ++nLine) {
        for (int nChar = 0; nChar <= buffer.LineLength(nLine); ++nChar, ++nIndex) {
            if (nIndex % nStep == 0)
                CheckAt(buffer, CPoint(nChar, nLine), nBound);
        }
    }
    return 0;
}
