// Find In Tree on the 100 MB generated document (about 26,000 children
// under the document element): from the last line's number to its tree
// item and path, and the whole command in the program's window, the tree
// pane and the text answering it.
//
// Reads bench/data/crlf-100M.xml; make it with
//   python3 bench/genxml.py --size 100M --seed 1 -o bench/data/crlf-100M.xml

#include "BenchSupport.h"
#include "RunFixtures.h"
#include "app/CMainFrame.h"
#include "res/ResourceData.h"
#include "xml/CQuilletDoc.h"
#include "xmlui/CQuilletView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>

#include <string>

namespace {

// The document opened and parsed in the program's frame, shown.
struct Fixture {
    bool Open(benchmark::State& state)
    {
        const std::string strPath = BenchDataPath("crlf-100M.xml");
        if (!NeedBenchFile(state, strPath, FileSize(strPath)))
            return false;
        InitResourceData();
        if (!frame.LoadFrame(IDR_MAINFRAME, &doc) || !doc.OnOpenDocument(strPath)) {
            state.SkipWithError("the document did not open");
            return false;
        }
        frame.InitialUpdateFrame(&doc);
        frame.show();
        QApplication::processEvents();
        return doc.ElementTree().GetRootItem() != 0;
    }
    CQuilletView& Xml() { return *static_cast<CQuilletView*>(doc.FindXmlView()); }
    int LastLine() const { return doc.TextBuffer().LineCount() - 1; }
    // Find In Tree as from the menu, with the caret at the start of nLine.
    void FindInTree(int nLine)
    {
        Xml().PlaceCaret(CPoint(0, nLine));
        frame.ExecuteCommand(ID_XML_FIND_IN_TREE);
        QApplication::processEvents();
    }

    CQuilletDoc doc;
    CMainFrame frame;
};

Fixture* Opened(benchmark::State& state)
{
    static Fixture& s_fixture = CRunFixtures::Keep<Fixture>();
    static const bool s_bOpened = s_fixture.Open(state);
    return s_bOpened ? &s_fixture : nullptr;
}

// The descent and the path alone.
void BM_FindItemForLastLine(benchmark::State& state)
{
    Fixture* f = Opened(state);
    if (!f)
        return;
    const HTREEITEM hTop = f->doc.ElementTree().GetRootItem();
    std::string strPath;
    for (auto _ : state) {
        const HTREEITEM hItem = f->doc.FindItemForLine(f->LastLine() + 1, hTop);
        strPath = f->doc.ItemPath(hItem);
        benchmark::DoNotOptimize(strPath.data());
    }
    state.SetLabel(strPath);
}
BENCHMARK(BM_FindItemForLastLine)->Unit(benchmark::kMicrosecond);

// The command from the last line and from the second record's first line
// in turn, so that the tree selection changes every time: the pane opens
// the branch and scrolls, the text selects the item's line; both repaint.
// The first command of all, which also lists and opens the document
// element's 26,000 rows, is counted apart. Times are CPU times of this
// thread (the machine may be busy with other work).
void BM_FindInTreeCommand(benchmark::State& state)
{
    Fixture* f = Opened(state);
    if (!f)
        return;
    QElapsedTimer timer;
    timer.start();
    f->FindInTree(f->LastLine());
    state.counters["first_ms"] = double(timer.nsecsElapsed()) / 1e6;
    f->FindInTree(5);
    for (auto _ : state) {
        f->FindInTree(f->LastLine());
        f->FindInTree(5);
    }
    state.SetItemsProcessed(state.iterations() * 2);
    state.SetLabel(f->frame.GetMessageText());
}
BENCHMARK(BM_FindInTreeCommand)->Unit(benchmark::kMicrosecond);

} // namespace
