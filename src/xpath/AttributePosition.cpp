// Where an attribute's name stands within its start tag.

#include "xpath/AttributePosition.h"

#include "xpath/CTextCursor.h"

namespace {

// A start tag with many long values is still only this long.
constexpr size_t MAX_TAG_SCAN = 1 << 20;

bool IsSpace(char ch)
{
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r';
}

} // namespace

// On entry nLine, counted from 1, and nColumn give the tag's "<"; on success they give the
// attribute's name. In every other case they are left unchanged, so the caller still has the tag's
// position.
void FindAttributePosition(const CTextBuffer& text, std::string_view strQName, int& nLine, int& nColumn)
{
    CTextCursor cursor(text, nLine - 1, nColumn, MAX_TAG_SCAN);
    if (cursor.Peek() != '<')
        return;
    while (!cursor.AtEnd() && !IsSpace(cursor.Peek()) && cursor.Peek() != '>' && cursor.Peek() != '/')
        cursor.Next();
    for (;;) {
        while (IsSpace(cursor.Peek()))
            cursor.Next();
        const char ch = cursor.Peek();
        if (cursor.AtEnd() || ch == '>' || ch == '/')
            return;
        // Kept before the name is skipped, since the cursor moves past it.
        const int nNameLine = cursor.Line();
        const int nNameColumn = cursor.Column();
        if (cursor.LooksAt(strQName)) {
            cursor.Skip(strQName.size());
            // What follows must end the name, so that "id" does not match the start of "idref".
            if (IsSpace(cursor.Peek()) || cursor.Peek() == '=') {
                nLine = nNameLine + 1;
                nColumn = nNameColumn;
                return;
            }
        }
        // Skips the whole quoted value, so in title="id=1" id="x" the first "id" is passed over.
        while (!cursor.AtEnd() && cursor.Peek() != '"' && cursor.Peek() != '\'')
            cursor.Next();
        const char chQuote = cursor.Peek();
        cursor.Next();
        // Only the same kind of quote closes the value; the other kind may stand inside it.
        while (!cursor.AtEnd() && cursor.Peek() != chQuote)
            cursor.Next();
        cursor.Next();
    }
}
